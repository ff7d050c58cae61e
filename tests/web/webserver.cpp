/*
 * Runs the server binary as a child process on a loopback port and a temporary folder, and gives
 * tests two ways to talk to it. WebServer starts, stops and restarts the process, and its PostForm
 * sends raw form bodies to the script path. Teacher builds on PostForm: it adds its login fields
 * to each post and parses the tab-delimited replies. Browser keeps one session cookie and the last
 * form key across its Get and Post calls, and it encodes fields with FormBody.
 */
#include "webserver.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>
#include <QThread>

namespace {

// Listening on port 0 makes the OS pick an unused port, and the probe closes it on return. The
// number is kept in m_port, so every Start reuses it.
int FreePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Direct mode: the four form characters inside a value travel as bytes.
QByteArray DirectValue(QByteArray value)
{
    // Swapping these four characters for control bytes stops an '&' or '=' inside a value from
    // ending the field or the pair. For example, "a&b" is sent as 'a', 0x04, 'b'.
    value.replace('%', '\x02').replace('+', '\x03').replace('&', '\x04').replace('=', '\x05');
    return value;
}

} // namespace

WebServer::WebServer(QStringList extraArguments) : m_extra(std::move(extraArguments))
{
    // The port is picked once here, so a later Start after Kill listens on the same address and
    // uses the same m_dir database.
    m_port = FreePort();
    Start();
}

WebServer::~WebServer()
{
    // The server is asked to stop first and gets five seconds before it is killed. The second wait
    // lets the killed process be reaped.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool WebServer::Start()
{
    m_error.clear();
    QStringList arguments = {
        QStringLiteral("--db"),      QStringLiteral("sqlite:") + m_dir.filePath(QStringLiteral("web.sqlite")),
        QStringLiteral("--data"),    m_dir.path(),
        QStringLiteral("--listen"),  QStringLiteral("127.0.0.1:%1").arg(m_port),
        QStringLiteral("--log"),     m_dir.filePath(QStringLiteral("server.log")),
        QStringLiteral("--threads"), QStringLiteral("8")};
    // Caller arguments come after the defaults, so they are appended to the command line and do
    // not replace the defaults.
    arguments << m_extra;
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(QStringLiteral(MW_SERVER_BIN), arguments);
    QElapsedTimer timer;
    timer.start();
    QByteArray out;
    // Output is polled in 200 ms slices for up to 20 seconds until the server reports "listening
    // on". The loop stops early if the process exits.
    while (timer.elapsed() < 20000) {
        m_process.waitForReadyRead(200);
        out += m_process.readAllStandardOutput();
        if (out.contains("listening on"))
            return true;
        if (m_process.state() == QProcess::NotRunning)
            break;
    }
    // The error keeps all stdout seen so far plus any stderr, so a failed start shows the server's
    // own message.
    m_error = QStringLiteral("the server did not start: ") +
              QString::fromLocal8Bit(out + m_process.readAllStandardError());
    return false;
}

void WebServer::Kill()
{
    m_process.kill();
    // Waiting after the kill keeps a following Start from racing the dying process.
    m_process.waitForFinished(5000);
}

QByteArray WebServer::PostForm(const QList<QPair<QByteArray, QByteArray>>& fields) const
{
    QByteArray body;
    for (const auto& [key, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        // Keys go out as given, and only values pass through DirectValue. Nothing is
        // percent-encoded here.
        body += key + '=' + DirectValue(value);
    }
    httplib::Client client("127.0.0.1", m_port);
    client.set_read_timeout(30);
    const auto result =
        client.Post("/cgi-bin/mw2.cgi", body.toStdString(), "application/x-www-form-urlencoded");
    // A failed connection or timeout gives an empty body.
    return result ? QByteArray::fromStdString(result->body) : QByteArray();
}

bool Teacher::Register()
{
    const QByteArray reply = server.PostForm({{"FORMMODE", "REGUSER"},
                                              {"VER", "1.66"},
                                              {"WWWNAME", name},
                                              {"WWWPASSWORD", password},
                                              {"FULLNAME", "Teacher " + name},
                                              {"EMAILADDR", name.toLower() + "@school.example"}});
    // The CLASSID command: ACK "CLASSID" BEL number BEL.
    const qsizetype at = reply.indexOf("\x06"
                                       "CLASSID\x07");
    if (at < 0)
        return false;
    // The marker is 9 bytes long (ACK, 7 letters of CLASSID, BEL), so the number starts right
    // after it and runs to the next BEL.
    const qsizetype start = at + 9;
    number = reply.mid(start, reply.indexOf('\x07', start) - start).toLongLong();
    return number > 0;
}

QByteArray Teacher::Post(const QByteArray& mode, QList<QPair<QByteArray, QByteArray>> fields) const
{
    // The fields are prepended in reverse, so the body starts FORMMODE, VER, WWWNAME, WWWPASSWORD,
    // followed by the caller's fields.
    fields.prepend({"WWWPASSWORD", password});
    fields.prepend({"WWWNAME", name});
    fields.prepend({"VER", "1.66"});
    fields.prepend({"FORMMODE", mode});
    return server.PostForm(fields);
}

QStringList Teacher::ZoneLines(const QByteArray& reply, int zone)
{
    qsizetype start = -1;
    // Zone n sits between tab 2n+1 and tab 2n+2, so each earlier zone skips two tabs. For example,
    // in "a\tX\tb\tY\t", zone 0 is X and zone 1 is Y. A missing opening tab gives an empty list.
    for (int z = 0; z <= zone; ++z) {
        start = reply.indexOf('\t', start + 1);
        if (start < 0)
            return {};
        if (z < zone)
            start = reply.indexOf('\t', start + 1);
    }
    const qsizetype end = reply.indexOf('\t', start + 1);
    QByteArray inside = reply.mid(start + 1, end - start - 1);
    if (inside.startsWith("\r\n"))
        inside = inside.mid(2);
    QStringList lines = QString::fromLatin1(inside).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

Browser::Browser(int port) : m_client("127.0.0.1", port)
{
    m_client.set_read_timeout(30);
}

void Browser::Keep(const httplib::Result& result)
{
    if (!result)
        return;
    // Only the name=value part before the first ';' is kept. A cookie with Max-Age=0 clears the
    // jar, which ends the session.
    const std::string setCookie = result->get_header_value("Set-Cookie");
    if (!setCookie.empty()) {
        const std::string pair = setCookie.substr(0, setCookie.find(';'));
        m_cookie = setCookie.find("Max-Age=0") != std::string::npos ? std::string() : pair;
    }
    static const QRegularExpression key(QStringLiteral("name=\"k\" value=\"([^\"]*)\""));
    const auto m = key.match(QString::fromStdString(result->body));
    // If a page has no hidden k field, the previous form key stays in place.
    if (m.hasMatch())
        m_formKey = m.captured(1);
}

httplib::Result Browser::Get(const std::string& path)
{
    httplib::Headers headers;
    if (!m_cookie.empty())
        headers.emplace("Cookie", m_cookie);
    auto result = m_client.Get(path.c_str(), headers);
    Keep(result);
    return result;
}

httplib::Result Browser::Post(const std::string& path, const QList<QPair<QString, QString>>& fields)
{
    httplib::Headers headers;
    if (!m_cookie.empty())
        headers.emplace("Cookie", m_cookie);
    auto result = m_client.Post(path.c_str(), headers, FormBody(fields).toStdString(),
                                "application/x-www-form-urlencoded");
    Keep(result);
    return result;
}

bool Browser::LogIn(qint64 account, const QString& who, const QString& password)
{
    const auto result = Post("/web/login", {{QStringLiteral("a"), QString::number(account)},
                                            {QStringLiteral("who"), who},
                                            {QStringLiteral("p"), password}});
    // A login counts as successful only if the server redirects with 303 and has set a cookie.
    return result && result->status == 303 && !m_cookie.empty();
}

QByteArray FormBody(const QList<QPair<QString, QString>>& fields)
{
    QByteArray body;
    for (const auto& [key, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        // Both sides are UTF-8 percent-encoded, so a space becomes %20, not '+'.
        body += key.toUtf8().toPercentEncoding() + '=' + value.toUtf8().toPercentEncoding();
    }
    return body;
}

QByteArray ReadFixture(const QString& name)
{
    QFile file(QStringLiteral(MW_TEST_DATA_DIR "/") + name);
    // A missing or unreadable fixture returns an empty array, which looks the same as an empty
    // file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
