/*
 * Posts form-encoded requests with Qt's network manager and turns each transfer into a PostResult.
 * PostTransfer starts the post in its constructor, refusing addresses that may not receive
 * credentials, then reacts to reply signals, a deadline timer and an optional heartbeat. Stop
 * records the first outcome and aborts; Finish, guarded by m_done, settles the result once and
 * emits finished. Replies either accumulate up to maxReplyBytes or, with a reply sink, are handed
 * on in pieces as they arrive. PostRequest wraps a transfer in a local event loop to give callers
 * a blocking call.
 */
#include "net/transport.h"

#include "core/settings.h"
#include "core/textutil.h"
#include "net/encoding.h"
#include "net/serveraddress.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace Net {

namespace {

// How often the progress callback is polled even when no bytes move, so a cancel is noticed while
// a transfer stalls.
constexpr int kHeartbeatMs = 100;
// 1 MiB read buffer for replies that a sink consumes.
constexpr qint64 kSinkBufferBytes = 1 << 20;

// Only trailing spaces are removed; leading spaces and tabs remain.
QString TrimmedRight(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

QNetworkRequest FormRequestFor(const QUrl& address)
{
    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/x-www-form-urlencoded"));
    // A redirect would carry the credentials to an address nobody checked.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Replies hold account data: they are never kept in a disk cache.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    return request;
}

} // namespace

Status PostResult::ToStatus() const
{
    return Ok() ? Status::Success() : Status::Failure(error);
}

// An empty host or port means no proxy, as does a port that ToIntLoose turns into zero, a negative
// or anything above 65535, such as 70000.
std::optional<QNetworkProxy> ProxyFromSettings(const globalsetuptype& settings)
{
    const QString host = TrimmedRight(settings.proxyHost);
    const QString port = TrimmedRight(settings.proxyPort);
    if (host.isEmpty() || port.isEmpty())
        return std::nullopt;
    const int number = ToIntLoose(port);
    if (number <= 0 || number > 65535)
        return std::nullopt;
    return QNetworkProxy(QNetworkProxy::HttpProxy, host, static_cast<quint16>(number));
}

void ConfigureHttpClient(QNetworkAccessManager& client, const globalsetuptype& settings)
{
    // Without a usable proxy the manager is set to NoProxy explicitly, so no previously set or
    // application-wide proxy is used.
    client.setProxy(ProxyFromSettings(settings).value_or(QNetworkProxy(QNetworkProxy::NoProxy)));
}

PostTransfer::PostTransfer(QNetworkAccessManager& client, const QUrl& address, const QString& requestText,
                           PostMode mode, PostOptions options, QObject* parent)
    : QObject(parent), m_options(std::move(options))
{
    // Start gets a pointer to this local and uses it only before it returns.
    const QByteArray body =
        mode == PostMode::Direct ? DirectModeBody(requestText) : FileModeBody(requestText);
    Start(client, address, &body, nullptr);
}

PostTransfer::PostTransfer(QNetworkAccessManager& client, const QUrl& address, const StreamedBody& body,
                           PostOptions options, QObject* parent)
    : QObject(parent), m_options(std::move(options))
{
    Start(client, address, nullptr, &body);
}

// Each constructor passes exactly one of bytes and streamed. On refusal no reply is created and
// Finish is queued to the event loop, so finished is emitted only after construction returns.
void PostTransfer::Start(QNetworkAccessManager& client, const QUrl& address, const QByteArray* bytes,
                         const StreamedBody* streamed)
{
    if (!MaySendCredentials(address)) {
        m_stopped = PostResult{PostResult::Outcome::Refused,
                               {},
                               QStringLiteral("The account details may go only over HTTPS or to this "
                                              "computer; %1 was not contacted.")
                                   .arg(address.toDisplayString(QUrl::RemoveUserInfo))};
        QTimer::singleShot(0, this, [this] { Finish(*m_stopped); });
        return;
    }
    // Either a streamed upload or a sink-consumed reply counts; in that mode any progress restarts
    // the deadline.
    m_streaming = streamed || m_options.replySink;
    if (streamed) {
        // With its length given and no copy kept for a resend, the body is
        // read from the device as it goes out, never held whole.
        QNetworkRequest request = FormRequestFor(address);
        request.setHeader(QNetworkRequest::ContentLengthHeader, streamed->size);
        request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        // m_body holds the device so it stays referenced while the reply reads from it.
        m_body = streamed->device;
        m_reply = client.post(request, m_body.get());
    } else {
        m_reply = client.post(FormRequestFor(address), *bytes);
    }
    connect(m_reply, &QNetworkReply::uploadProgress, this, &PostTransfer::OnProgress);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &PostTransfer::OnDownload);
    connect(m_reply, &QNetworkReply::finished, this, &PostTransfer::OnReplyFinished);
    if (m_options.replySink) {
        // The network waits while this much is unread, so a reply of any
        // size never piles up in memory. Told again once the reply has
        // begun: the network side hears of it only while a reply exists.
        m_reply->setReadBufferSize(kSinkBufferBytes);
        connect(m_reply, &QNetworkReply::metaDataChanged, m_reply,
                [reply = m_reply.data()] { reply->setReadBufferSize(kSinkBufferBytes); });
        connect(m_reply, &QNetworkReply::readyRead, this, &PostTransfer::OnReadyRead);
    }
    // A server on this machine (the one a first try starts, with a
    // self-signed certificate) is trusted as plain HTTP to it is: nothing
    // between the two can read or change the traffic.
    if (IsLoopbackHost(address))
        connect(m_reply, &QNetworkReply::sslErrors, m_reply,
                [reply = m_reply.data()] { reply->ignoreSslErrors(); });

    // Without streaming the deadline bounds the whole transfer; with streaming it restarts
    // whenever the byte count moves, so it bounds only silences. A timeoutMs of 1500 reads as 1.5
    // seconds in the message.
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        Stop(
            PostResult::Outcome::TimedOut,
            QStringLiteral("The server did not answer within %1 seconds.").arg(m_options.timeoutMs / 1000.0));
    });
    m_deadline.start(m_options.timeoutMs);
    // OnHeartbeat calls the progress callback without checking it, so it is connected only when
    // one exists.
    if (m_options.progress) {
        connect(&m_heartbeat, &QTimer::timeout, this, &PostTransfer::OnHeartbeat);
        m_heartbeat.start(kHeartbeatMs);
    }
}

PostTransfer::~PostTransfer()
{
    // Disconnecting first keeps the abort's finished signal from reaching this object while it is
    // being destroyed.
    if (m_reply) {
        m_reply->disconnect(this);
        if (m_reply->isRunning())
            m_reply->abort();
        m_reply->deleteLater();
    }
}

void PostTransfer::Abort()
{
    Stop(PostResult::Outcome::Cancelled, QStringLiteral("The transfer was cancelled."));
}

void PostTransfer::OnReadyRead()
{
    // Redirect bodies never reach the sink; any other chunk goes straight to it, and a false
    // return stops the transfer as failed.
    if (m_done || m_stopped || !m_reply)
        return;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 300 && status < 400)
        return; // not followed; OnReplyFinished says why
    if (!m_options.replySink(m_reply->readAll()))
        Stop(PostResult::Outcome::Failed, QStringLiteral("The reply could not be saved."));
}

void PostTransfer::OnDownload(qint64 done, qint64 total)
{
    // The cap applies only to buffered replies and trips once either the bytes received or the
    // announced total exceed it, without waiting for the whole body; Qt reports an unknown total
    // as -1, which never trips it.
    if (!m_done && !m_stopped && !m_options.replySink &&
        (done > m_options.maxReplyBytes || total > m_options.maxReplyBytes)) {
        Stop(PostResult::Outcome::TooLarge,
             QStringLiteral("The server's reply is larger than %1 bytes.").arg(m_options.maxReplyBytes));
        return;
    }
    OnProgress(done, total);
}

// Upload and download progress both land here, so m_lastDone and m_lastTotal hold whichever
// direction reported last, and the heartbeat repeats those.
void PostTransfer::OnProgress(qint64 done, qint64 total)
{
    if (m_done || m_stopped)
        return;
    if (m_streaming && done != m_lastDone)
        m_deadline.start(m_options.timeoutMs);
    m_lastDone = done;
    m_lastTotal = total;
    if (m_options.progress && !m_options.progress(done, total))
        Abort();
}

void PostTransfer::OnHeartbeat()
{
    if (!m_done && !m_stopped && !m_options.progress(m_lastDone, m_lastTotal))
        Abort();
}

// The first outcome wins: later stops are dropped, and the reply's own error after the abort is
// discarded because OnReplyFinished reports m_stopped. Without a running reply, Finish is queued
// instead.
void PostTransfer::Stop(PostResult::Outcome outcome, const QString& error)
{
    if (m_done || m_stopped)
        return;
    m_stopped = PostResult{outcome, {}, error};
    if (m_reply && m_reply->isRunning())
        m_reply->abort(); // finishes the reply, which finishes this transfer
    else
        QTimer::singleShot(0, this, [this] { Finish(*m_stopped); });
}

void PostTransfer::OnReplyFinished()
{
    if (m_stopped) {
        Finish(*m_stopped);
        return;
    }
    PostResult result;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Network errors are checked first, then a 3xx status, which arrives here because redirects
    // are left manual; these two branches leave outcome as constructed and set only the error.
    if (m_reply->error() != QNetworkReply::NoError) {
        result.error = m_reply->errorString();
        result.hostNotFound = m_reply->error() == QNetworkReply::HostNotFoundError;
    } else if (status >= 300 && status < 400) {
        result.error = QStringLiteral("The server sent the request elsewhere (HTTP %1); it was not followed.")
                           .arg(status);
    } else if (m_options.replySink) {
        // The sink gets whatever remains unread at the end.
        if (m_options.replySink(m_reply->readAll())) {
            result.outcome = PostResult::Outcome::Ok;
        } else {
            result.error = QStringLiteral("The reply could not be saved.");
        }
    } else {
        result.body = m_reply->readAll();
        // Checked again after reading, since progress signals need not have reported the final
        // size; an oversize body is cleared so no partial data is returned.
        if (result.body.size() > m_options.maxReplyBytes) {
            result.outcome = PostResult::Outcome::TooLarge;
            result.error =
                QStringLiteral("The server's reply is larger than %1 bytes.").arg(m_options.maxReplyBytes);
            result.body.clear();
        } else {
            result.outcome = PostResult::Outcome::Ok;
        }
    }
    Finish(std::move(result));
}

void PostTransfer::Finish(PostResult result)
{
    // A queued Finish and a later reply finish can both arrive; the guard emits finished only
    // once, and afterwards the reply's signals no longer reach this object.
    if (m_done)
        return;
    m_done = true;
    m_deadline.stop();
    m_heartbeat.stop();
    m_result = std::move(result);
    if (m_reply)
        m_reply->disconnect(this);
    emit finished();
}

namespace {

// Blocks in a nested event loop that keeps the thread's other events running until finished; a
// transfer already finished returns at once.
PostResult WaitFor(PostTransfer& transfer)
{
    if (!transfer.IsFinished()) {
        QEventLoop loop;
        QObject::connect(&transfer, &PostTransfer::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return transfer.Result();
}

} // namespace

PostResult PostRequest(QNetworkAccessManager& client, const QUrl& address, const QString& requestText,
                       PostMode mode, const PostOptions& options)
{
    // The transfer lives in this frame, so when the call returns its destructor disconnects the
    // reply and schedules its deletion.
    PostTransfer transfer(client, address, requestText, mode, options);
    return WaitFor(transfer);
}

PostResult PostRequest(QNetworkAccessManager& client, const QUrl& address, const StreamedBody& body,
                       const PostOptions& options)
{
    PostTransfer transfer(client, address, body, options);
    return WaitFor(transfer);
}

PostResult PostRequest(QNetworkAccessManager& client, const ServerEndpoint& endpoint,
                       const QString& requestText, PostMode mode, const PostOptions& options)
{
    // The endpoint's form handler address is taken afresh at each call.
    return PostRequest(client, endpoint.FormHandlerUrl(), requestText, mode, options);
}

} // namespace Net
