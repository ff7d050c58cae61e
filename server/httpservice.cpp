/*
 * Serves the program's form posts and page requests over one or more cpp-httplib listeners, each
 * plain HTTP or HTTPS. Bind creates a server for each configured address, runs Configure on it to
 * set limits, default headers and handlers, and binds it, writing any port the system chose back
 * into the configuration. Run then starts one thread per bound server and waits for all of them,
 * and Stop, which the destructor also calls, makes each listener return. Posts are read chunk by
 * chunk into a spooled body under a size allowance before the form handler sees them, and every
 * request, refused ones included, ends in one log line.
 */
#include "httpservice.h"

#include "formhandler.h"
#include "log.h"
#include "reply.h"
#include "spooledform.h"
#include "web/site.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <httplib.h>
#include <malloc.h>
#include <thread>

namespace Server {

namespace {

// Configure registers both spellings for GET and POST, so either path reaches the same handlers.
const char* const kScriptPaths[] = {"/cgibin/mw2.cgi", "/cgi-bin/mw2.cgi"};

QString Scheme(bool tls)
{
    return tls ? QStringLiteral("https") : QStringLiteral("http");
}

// Logs the remote address, the method, the path cut to 100 characters, the mode cut to 32, the
// account number or "-" when it is zero, the status, the bytes read, the reply body size and the
// milliseconds. For a streamed reply only the head in result.body is counted.
void LogRequest(const httplib::Request& req, int status, const HandlerResult& result, qint64 bytesIn,
                qint64 elapsedMs)
{
    // The path only: a query string might hold a token.
    LogLine(QStringLiteral("%1 %2 %3 mode=%4 account=%5 status=%6 in=%7 out=%8 ms=%9")
                .arg(QString::fromStdString(req.remote_addr), QString::fromStdString(req.method),
                     QString::fromStdString(req.path).left(100),
                     QString::fromLatin1(ZoneSafe(result.mode)).left(32),
                     result.accountNumber ? QString::number(result.accountNumber) : QStringLiteral("-"))
                .arg(status)
                .arg(bytesIn)
                .arg(result.body.size())
                .arg(elapsedMs));
}

} // namespace

bool IsLoopbackHost(const QString& host)
{
    if (host == QLatin1String("localhost"))
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool ParseListenAddress(const QString& text, bool tlsDefault, ListenAddress& out)
{
    QString rest = text;
    out.tls = tlsDefault;
    if (rest.startsWith(QLatin1String("https://"))) {
        out.tls = true;
        rest = rest.mid(8);
    } else if (rest.startsWith(QLatin1String("http://"))) {
        out.tls = false;
        rest = rest.mid(7);
    }
    const qsizetype colon = rest.lastIndexOf(QLatin1Char(':'));
    // No colon, or a colon as the first character, means there is no port or no host.
    if (colon <= 0)
        return false;
    QString host = rest.left(colon);
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    bool ok = false;
    const int port = rest.mid(colon + 1).toInt(&ok);
    if (!ok || port < 0 || port > 65535 || host.isEmpty())
        return false;
    out.host = host;
    out.port = port;
    return true;
}

HttpService::HttpService(FormHandler& handler, ServiceConfig config)
    : m_handler(handler), m_config(std::move(config))
{
}

HttpService::~HttpService()
{
    Stop();
}

// Bind calls this once per listener before binding, so each listener gets its own thread pool and
// its own handler lambdas capturing this service.
void HttpService::Configure(httplib::Server& server, bool tls)
{
    const int threads = qMax(1, m_config.threads);
    server.new_task_queue = [threads] { return new httplib::ThreadPool(size_t(threads)); };
    // Larger bodies are still read off (so the program receives the reply)
    // but not kept. The connection itself is refused only beyond what a
    // backup may bring; the handler decides what is kept.
    const qint64 cap = m_config.maxBodyBytes;
    // With the defaults, four times 64 MiB is 256 MiB, which is below the 8 GiB backup bound, so a
    // connection may carry up to 8 GiB plus 1 MiB.
    server.set_payload_max_length(size_t(std::max(cap * 4, m_config.maxBackupBodyBytes)) + 1024 * 1024);
    // Replies are small and written in pieces; without this each waits for
    // the client's delayed acknowledgement.
    server.set_tcp_nodelay(true);
    server.set_keep_alive_max_count(1000);
    server.set_keep_alive_timeout(5);
    server.set_read_timeout(60);
    server.set_write_timeout(60);
    server.set_default_headers({{"Cache-Control", "no-store"}, {"X-Content-Type-Options", "nosniff"}});
    // The second call takes the place of the first, so the two common headers are repeated here
    // alongside Strict-Transport-Security.
    if (tls)
        server.set_default_headers({{"Cache-Control", "no-store"},
                                    {"X-Content-Type-Options", "nosniff"},
                                    {"Strict-Transport-Security", "max-age=31536000"}});

    // Reads the body through the content reader instead of having the library buffer it, so the
    // body can be spooled and judged while it arrives. The handler's answer is then sent either
    // whole or as a stream.
    auto post = [this, cap](const httplib::Request& req, httplib::Response& res,
                            const httplib::ContentReader& reader) {
        QElapsedTimer timer;
        timer.start();
        // Bodies beyond the usual bound go to a file; only a backup of a
        // known account may grow past it, up to what the account may keep.
        const qint64 announced =
            QByteArray::fromStdString(req.get_header_value("Content-Length")).toLongLong();
        // A missing or unreadable Content-Length makes announced 0.
        SpooledBody body(cap, announced);
        // allowance starts at the cap and is raised at most once; judged records that this one
        // raise has happened.
        qint64 allowance = cap;
        bool judged = false;
        bool tooLarge = false;
        bool spoolFailed = false;
        qint64 received = 0;
        // Every chunk is counted in received, even after the body is refused, so the refusal
        // message reports the true size.
        reader([&](const char* data, size_t length) {
            received += qint64(length);
            if (tooLarge || spoolFailed)
                return true; // read off, so the program receives the reply
            // The first chunk that would pass the cap asks the form handler how much more this
            // body may grow, given the head kept so far. Example: with a 64 MiB cap and 63 MiB
            // kept, a 2 MiB chunk arrives. If the handler grants 1 GiB, the allowance becomes 1
            // GiB plus 64 MiB and the chunk is kept.
            if (body.Size() + qint64(length) > allowance && !judged) {
                judged = true;
                allowance = cap + m_handler.LargeBodyAllowance(body.Head());
            }
            // Once even the raised allowance is passed, what was kept is replaced by an empty
            // spool, and later chunks are only counted.
            if (body.Size() + qint64(length) > allowance) {
                tooLarge = true;
                body = SpooledBody(0);
                return true;
            }
            spoolFailed = !body.Append(data, length);
            return true;
        });
        HandlerResult result;
        // A refused or unspooled body never reaches the form handler. The program gets a plain
        // message reply instead, and the mode logged is in parentheses.
        if (tooLarge) {
            result.body =
                Reply()
                    .Message(QStringLiteral("The request was too large for this server: %1 bytes "
                                            "arrived and at most %2 are accepted.  Nothing was stored.")
                                 .arg(received)
                                 .arg(allowance))
                    .Body();
            result.mode = "(too large)";
        } else if (spoolFailed) {
            result.body = Reply()
                              .Message(QStringLiteral("The server could not keep the request on its disk.  "
                                                      "Nothing was stored."))
                              .Body();
            result.mode = "(not spooled)";
        } else {
            result = m_handler.Handle(body);
        }
        // A streaming result sends result.body first as the head, then whatever the stream
        // callback writes. The provider keeps both so they last until the reply is written.
        if (result.stream) {
            auto head = std::make_shared<QByteArray>(result.body);
            auto stream = result.stream;
            // Sent as it is: this type is never compressed, and compressing
            // hundreds of megabytes of archive would take minutes.
            res.set_chunked_content_provider(
                "application/octet-stream", [head, stream](size_t, httplib::DataSink& sink) {
                    // An empty piece counts as written, so an empty head does not stop the reply.
                    auto write = [&sink](const QByteArray& bytes) {
                        return bytes.isEmpty() || sink.write(bytes.constData(), size_t(bytes.size()));
                    };
                    // sink.done is called only when the head and the whole stream were written;
                    // otherwise the provider returns without ending the reply.
                    if (write(*head) && stream(write))
                        sink.done();
                    return true;
                });
        } else {
            res.set_content(result.body.constData(), size_t(result.body.size()),
                            result.contentType.constData());
        }
        // A status the library has not yet set is negative and is logged as 200.
        LogRequest(req, res.status < 0 ? 200 : res.status, result, received, timer.elapsed());
    };
    // The FX query is answered by AnswerInstantAddress. Every other GET passes FORMMODE and TOKEN
    // to HandlePage, and the log line gets only the path.
    auto get = [this, tls](const httplib::Request& req, httplib::Response& res) {
        QElapsedTimer timer;
        timer.start();
        if (req.has_param("FX")) {
            AnswerInstantAddress(req, res, m_handler.Db(), tls);
            HandlerResult result;
            result.mode = "FX";
            LogRequest(req, res.status, result, 0, timer.elapsed());
            return;
        }
        const QByteArray mode = QByteArray::fromStdString(req.get_param_value("FORMMODE"));
        const QByteArray token = QByteArray::fromStdString(req.get_param_value("TOKEN"));
        const HandlerResult result = m_handler.HandlePage(mode, token);
        res.set_content(result.body.constData(), size_t(result.body.size()), result.contentType.constData());
        res.set_header("Referrer-Policy", "no-referrer");
        // Page requests are always logged with status 200.
        LogRequest(req, 200, result, 0, timer.elapsed());
    };
    for (const char* path : kScriptPaths) {
        server.Post(path, post);
        server.Get(path, get);
    }
    RegisterWebPages(server, m_handler.Db(), tls);
    // Requests the library answers itself are logged here too, with no mode, no account and a time
    // of 0.
    server.set_error_handler([](const httplib::Request& req, httplib::Response& res) {
        LogRequest(req, res.status, HandlerResult(), qint64(req.body.size()), 0);
    });
}

// Creates, configures and binds the listeners in configured order, and stops at the first failure
// with a message for the operator. Nothing is served until Run.
Status HttpService::Bind()
{
    // Every request allocates and frees buffers the size of its body; by
    // default the allocator hands such memory back to the system after each
    // request and faults it in again for the next (a page fault per 4 kB and
    // a TLB flush on every core). Keeping up to this much free memory per
    // arena serves the next request from memory already mapped.
    mallopt(M_MMAP_THRESHOLD, 8 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    if (m_config.listen.isEmpty())
        return Status::Failure(QStringLiteral("No address to listen on."));
    for (ListenAddress& address : m_config.listen) {
        // Plain HTTP is bound only on a loopback host unless allowHttp is set.
        if (!address.tls && !m_config.allowHttp && !IsLoopbackHost(address.host))
            return Status::Failure(
                QStringLiteral("Plain HTTP is served only on this machine (%1 is not a loopback "
                               "address); give a certificate, or --allow-http.")
                    .arg(address.host));
        std::unique_ptr<httplib::Server> server;
        if (address.tls) {
            if (m_config.certPath.isEmpty() || m_config.keyPath.isEmpty())
                return Status::Failure(QStringLiteral("HTTPS needs --cert and --key, or --self-signed."));
            const QByteArray cert = m_config.certPath.toLocal8Bit();
            const QByteArray key = m_config.keyPath.toLocal8Bit();
            auto tlsServer = std::make_unique<httplib::SSLServer>(cert.constData(), key.constData());
            if (!tlsServer->is_valid())
                return Status::Failure(QStringLiteral("The certificate or key could not be loaded."));
            server = std::move(tlsServer);
        } else {
            server = std::make_unique<httplib::Server>();
        }
        Configure(*server, address.tls);
        const std::string host = address.host.toStdString();
        // Port 0 asks the system for a free port. The chosen port is written back into m_config
        // through the reference, so Config() and Run's log line show it.
        if (address.port == 0) {
            const int port = server->bind_to_any_port(host);
            if (port <= 0)
                return Status::Failure(QStringLiteral("Cannot listen on %1.").arg(address.host));
            address.port = port;
        } else if (!server->bind_to_port(host, address.port)) {
            return Status::Failure(
                QStringLiteral("Cannot listen on %1:%2.").arg(address.host).arg(address.port));
        }
        // m_servers keeps the order of m_config.listen, which Run relies on to pair each server
        // with its address.
        m_servers.push_back(std::move(server));
    }
    return Status::Success();
}

// Runs listen_after_bind for each bound server on its own thread and blocks until all of them
// return, which happens after Stop.
void HttpService::Run()
{
    std::vector<std::thread> threads;
    // The index never passes the end of m_config.listen, because Bind adds at most one server per
    // address, in order.
    for (qsizetype i = 0; i < qsizetype(m_servers.size()); ++i) {
        const ListenAddress& address = m_config.listen[i];
        LogLine(QStringLiteral("listening on %1://%2:%3")
                    .arg(Scheme(address.tls), address.host)
                    .arg(address.port));
        httplib::Server* server = m_servers[size_t(i)].get();
        threads.emplace_back([server] { server->listen_after_bind(); });
    }
    for (std::thread& thread : threads)
        thread.join();
}

// Stopping each server ends its listen loop, which lets Run's joins finish.
void HttpService::Stop()
{
    for (auto& server : m_servers)
        server->stop();
}

} // namespace Server
