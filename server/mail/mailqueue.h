#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// Delivering the teachers' mail batches. A batch the program sends is kept
// as it came; the queue splits it into one row per message, and delivery
// works through the rows that are due, marking each one sent only once the
// relay accepted it. A refused or failed message waits longer after each
// try and is given up after many; a message is never reported as sent
// before the relay took it.
namespace Server {

class Database;

struct MailMessage
{
    QString to;
    QString subject;
    QString body;
};

// The message list of a batch: records after a line of the byte 8 and
// three hyphens, each the address, the subject and the body lines.
QList<MailMessage> ParseMessageList(const QByteArray& list);

struct SmtpConfig
{
    QString url;  // smtp://host:port or smtps://host:port
    QString user; // empty: no authentication
    QString password;
    QString from = QStringLiteral("markwright@localhost");
    // STARTTLS is required unless the relay is on this machine.
    bool requireTls = true;
    int timeoutSeconds = 30;
};

// "smtp://[user:password@]host[:port]" or "smtps://..."; false when it is not one.
bool ParseSmtpAddress(const QString& text, SmtpConfig& out, QString* error);

// One plain address: a single "@" and no blank, comma, semicolon, angle
// bracket or control character, so no message reaches a second recipient
// or adds a header, whatever the program sent.
bool IsSingleAddress(const QString& address);

// Sends one message; empty when the relay accepted it, the reason otherwise.
QString SendMail(const SmtpConfig& config, const MailMessage& message, const QString& replyTo);

class MailQueue
{
public:
    MailQueue(Database& db, SmtpConfig config);
    ~MailQueue();

    // Splits waiting batches into messages.
    int SplitBatches();
    // Tries every message that is due; how many were sent.
    int DeliverDue();

    // A thread that does both every `seconds` until Stop().
    void Start(int seconds);
    void Stop();

private:
    Database& m_db;
    SmtpConfig m_config;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
};

// Seconds to wait before try `attempt` + 1 after `attempt` failures.
qint64 RetryDelay(int attempt);

} // namespace Server
