// One message through the relay with libcurl's SMTP: STARTTLS (required
// unless the relay is on this machine), authentication when configured.

#include "mailqueue.h"

#include <QDateTime>
#include <QUuid>
#include <curl/curl.h>
#include <mutex>

namespace Server {

namespace {

// Holds the composed message and how far libcurl has read into it.
struct Upload
{
    QByteArray data;
    qsizetype at = 0;
};

// libcurl calls this for the message text. It copies as much as fits in size times count bytes and
// returns 0 once everything is copied, which ends the upload.
size_t ReadPart(char* buffer, size_t size, size_t count, void* user)
{
    auto* upload = static_cast<Upload*>(user);
    const qsizetype room = qsizetype(size * count);
    const qsizetype n = qMin(room, upload->data.size() - upload->at);
    memcpy(buffer, upload->data.constData() + upload->at, size_t(n));
    upload->at += n;
    return size_t(n);
}

// Header values lose line ends; texts outside ASCII are encoded words.
QByteArray HeaderText(const QString& text)
{
    QString clean = text;
    // Line ends become blanks, so a subject cannot begin a new header.
    clean.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    bool ascii = true;
    for (const QChar c : clean)
        ascii = ascii && c.unicode() < 128;
    if (ascii)
        return clean.toUtf8();
    // Any character above ASCII sends the whole text as one base64 encoded word.
    return "=?UTF-8?B?" + clean.toUtf8().toBase64() + "?=";
}

// Strips line ends and angle brackets, so an address stays inside the <> it is written in.
QByteArray Address(const QString& text)
{
    QString clean = text.trimmed();
    clean.remove(QLatin1Char('\r'))
        .remove(QLatin1Char('\n'))
        .remove(QLatin1Char('<'))
        .remove(QLatin1Char('>'));
    return clean.toUtf8();
}

QByteArray Compose(const SmtpConfig& config, const MailMessage& m, const QString& replyTo)
{
    QByteArray body = m.body.toUtf8();
    // Normalizes line ends to CRLF: "a\rb\r\nc" becomes "a\nb\nc" and then "a\r\nb\r\nc".
    body.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n");
    QByteArray out;
    out += "Date: " + QDateTime::currentDateTimeUtc().toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    out += "From: <" + Address(config.from) + ">\r\n";
    out += "To: <" + Address(m.to) + ">\r\n";
    // Reply-To is written only when the account's address is not blank and contains an @.
    if (!replyTo.trimmed().isEmpty() && replyTo.contains(QLatin1Char('@')))
        out += "Reply-To: <" + Address(replyTo) + ">\r\n";
    out += "Subject: " + HeaderText(m.subject) + "\r\n";
    out +=
        "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@markwright>\r\n";
    out += "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: "
           "8bit\r\n\r\n";
    out += body + "\r\n";
    return out;
}

} // namespace

bool IsSingleAddress(const QString& address)
{
    if (address.count(QLatin1Char('@')) != 1)
        return false;
    for (const QChar c : address)
        if (c.unicode() <= 0x20 || c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char('<') ||
            c == QLatin1Char('>') || c.unicode() == 0x7f)
            return false;
    return true;
}

QString SendMail(const SmtpConfig& config, const MailMessage& message, const QString& replyTo)
{
    static std::once_flag once;
    // libcurl's global setup runs once for the process, on the first send.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    // A bad address is refused before any connection is made, and DeliverDue then gives the
    // message up.
    if (!IsSingleAddress(message.to.trimmed()))
        return QStringLiteral("the address %1 is not valid").arg(message.to);
    CURL* curl = curl_easy_init();
    if (!curl)
        return QStringLiteral("libcurl could not start");
    Upload upload{Compose(config, message, replyTo), 0};
    const QByteArray url = config.url.toUtf8();
    const QByteArray from = "<" + Address(config.from) + ">";
    const QByteArray to = "<" + Address(message.to) + ">";
    const QByteArray user = config.user.toUtf8();
    const QByteArray password = config.password.toUtf8();
    curl_slist* recipients = curl_slist_append(nullptr, to.constData());
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadPart);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    // With requireTls set, the send fails unless STARTTLS succeeds; otherwise TLS is used only
    // when the relay offers it.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, config.requireTls ? long(CURLUSESSL_ALL) : long(CURLUSESSL_TRY));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(config.timeoutSeconds));
    // Keeps libcurl's timeout from using signals, since sends run on the queue's own thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    if (!user.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    }
    char errorText[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    const CURLcode code = curl_easy_perform(curl);
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    if (code == CURLE_OK)
        return QString();
    // libcurl's detailed error text is preferred, and the generic text for the code is the
    // fallback.
    return QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(code));
}

} // namespace Server
