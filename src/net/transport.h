#pragma once

#include "core/status.h"

#include <QByteArray>
#include <QNetworkProxy>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;
struct globalsetuptype;

// Posting a request to the form handler: one HTTP POST of a form body whose
// reply body comes back in memory. Every request carries the account
// credentials, so nothing is posted to an address that MaySendCredentials
// rejects, and the body never touches the disk.
namespace Net {

class ServerEndpoint;

enum class PostMode {
    Direct, // the request text percent-decoded (DirectModeBody)
    File,   // the encoded text and CR LF, as a post file would hold it (FileModeBody)
};

// Bytes done and the total (-1 while unknown) of the current direction.
// Returning false cancels the transfer. It is also called about ten times a
// second while the server is silent, so a Cancel button acts at any moment.
using ProgressCallback = std::function<bool(qint64 done, qint64 total)>;
// Takes the reply's bytes as they arrive; false stops the transfer.
using ReplySink = std::function<bool(const QByteArray& bytes)>;

struct PostOptions
{
    // The whole exchange, connection to last byte; for a streamed body or
    // reply, the longest time without any byte moving.
    int timeoutMs = 60'000;
    qint64 maxReplyBytes = 64LL * 1024 * 1024; // larger replies are refused
    ProgressCallback progress;
    // When set, the reply goes here piece by piece instead of into
    // PostResult::body, and only the sink bounds it.
    ReplySink replySink;
};

// A request body read from a device while it is sent, for bodies too large
// to hold (a backup); its size is known beforehand.
struct StreamedBody
{
    std::shared_ptr<QIODevice> device;
    qint64 size = 0;
};

struct PostResult
{
    enum class Outcome {
        Ok,        // body holds the reply
        Refused,   // not sent: the address may not receive credentials
        Failed,    // connection or transfer failure; error says which
        TimedOut,  // no complete reply within the time-out
        Cancelled, // the progress callback or Abort() stopped it
        TooLarge,  // the reply exceeded the bound
    };
    Outcome outcome = Outcome::Failed;
    QByteArray body;
    QString error;
    // Failed because the server's name could not be looked up.
    bool hostNotFound = false;

    bool Ok() const { return outcome == Outcome::Ok; }
    // Ok, or Failure with the error text.
    Status ToStatus() const;
};

// The proxy of the settings: both host and port non-empty after removing
// trailing blanks, the port read leniently; nothing otherwise.
std::optional<QNetworkProxy> ProxyFromSettings(const globalsetuptype& settings);
// Applies the settings' proxy to the client, or no proxy when none is set.
void ConfigureHttpClient(QNetworkAccessManager& client, const globalsetuptype& settings);

// One post in flight. It finishes exactly once, with finished(), and is
// deleted by its owner (or with the parent).
class PostTransfer : public QObject
{
    Q_OBJECT
public:
    // Starts at once; a refused address finishes on the next event-loop turn
    // without any connection having been made.
    PostTransfer(QNetworkAccessManager& client, const QUrl& address, const QString& requestText,
                 PostMode mode, PostOptions options, QObject* parent = nullptr);
    PostTransfer(QNetworkAccessManager& client, const QUrl& address, const StreamedBody& body,
                 PostOptions options, QObject* parent = nullptr);
    ~PostTransfer() override;

    // Stops the transfer; the outcome becomes Cancelled unless it had already
    // finished.
    void Abort();
    bool IsFinished() const { return m_done; }
    const PostResult& Result() const { return m_result; }

signals:
    void finished();

private:
    void Start(QNetworkAccessManager& client, const QUrl& address, const QByteArray* bytes,
               const StreamedBody* streamed);
    void OnProgress(qint64 done, qint64 total);
    void OnReadyRead();
    void OnDownload(qint64 done, qint64 total);
    void OnHeartbeat();
    void OnReplyFinished();
    void Stop(PostResult::Outcome outcome, const QString& error);
    void Finish(PostResult result);

    PostOptions m_options;
    std::shared_ptr<QIODevice> m_body;
    bool m_streaming = false;
    QPointer<QNetworkReply> m_reply;
    QTimer m_deadline;
    QTimer m_heartbeat;
    qint64 m_lastDone = 0;
    qint64 m_lastTotal = -1;
    std::optional<PostResult> m_stopped;
    PostResult m_result;
    bool m_done = false;
};

// Posts and waits in a local event loop (windows stay responsive).
PostResult PostRequest(QNetworkAccessManager& client, const QUrl& address, const QString& requestText,
                       PostMode mode, const PostOptions& options = {});
// The same, to the endpoint's form-handler address.
PostResult PostRequest(QNetworkAccessManager& client, const ServerEndpoint& endpoint,
                       const QString& requestText, PostMode mode, const PostOptions& options = {});
PostResult PostRequest(QNetworkAccessManager& client, const QUrl& address, const StreamedBody& body,
                       const PostOptions& options = {});

} // namespace Net
