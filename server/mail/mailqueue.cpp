/*
 * Turns stored mail batches into single messages and delivers them through the relay on a timer.
 * SplitBatches parses each queued batch into rows of mail_messages and marks the batch split.
 * DeliverDue sends the rows whose next_attempt has come, records success or the error, and sets
 * later tries with RetryDelay. Start runs both, in that order, on one thread until Stop.
 */
#include "mailqueue.h"

#include "core/textcodec.h"
#include "database.h"
#include "log.h"
#include "modes.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QUrl>

namespace Server {

namespace {

// A message is marked failed on its twelfth unsuccessful try.
constexpr int kMaxAttempts = 12;
// At most this many due messages are tried in one pass.
constexpr int kBatchSize = 50;

qint64 Now()
{
    return QDateTime::currentSecsSinceEpoch();
}

// The program writes a character its code page lacks as "&#N;"; the mail
// goes out in UTF-8 and carries the character itself. A reference to a
// character the code page has was typed as such and stays.
QString ResolveReferences(const QString& text)
{
    // Example: "&#128512;" is above 0xFFFF, so it becomes the character itself, while "&#65;" is
    // below 0x80 and stays as typed. Surrogate codes and codes beyond 0x10FFFF also stay as text.
    static const QRegularExpression reference(QStringLiteral("&#([0-9]{1,7});"));
    QString out;
    qsizetype at = 0;
    for (auto it = reference.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const char32_t code = char32_t(m.capturedView(1).toUInt());
        const bool lacking = code > 0xFFFF || (code >= 0x80 && TextCodec::Cp1252Byte(char16_t(code)) < 0);
        if (!lacking || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            continue;
        out += QStringView(text).mid(at, m.capturedStart() - at);
        out += QString::fromUcs4(&code, 1);
        at = m.capturedEnd();
    }
    if (at == 0)
        return text;
    out += QStringView(text).mid(at);
    return out;
}

} // namespace

// Trace: attempt 1 waits 60 s and attempt 3 waits 240 s. Attempt 10 would be 60 shifted by 9,
// 30720 s, and is cut to 21600. Zero or negative attempts give 60, and the shift is held at 16 at
// most.
qint64 RetryDelay(int attempt)
{
    // One minute, doubling, at most six hours.
    return qMin<qint64>(6 * 3600, qint64(60) << qBound(0, attempt - 1, 16));
}

// Splits on carriage returns and drops one leading line feed, so both CRLF and bare CR line ends
// work. Lines before the first separator belong to no record and are dropped, as is a record whose
// address line is blank. Example: "\b---\r\nx@y\r\nHi\r\nline\r\n" gives to x@y, subject Hi and
// body "line", with the trailing empty line removed.
QList<MailMessage> ParseMessageList(const QByteArray& list)
{
    const QString text = ResolveReferences(TextCodec::DecodeCp1252(list.constData(), list.size()));
    QList<MailMessage> messages;
    QStringList lines = text.split(QLatin1Char('\r'));
    for (QString& line : lines)
        if (line.startsWith(QLatin1Char('\n')))
            line.remove(0, 1);
    QStringList record;
    bool inRecord = false;
    auto finish = [&] {
        if (!inRecord || record.isEmpty() || record.first().trimmed().isEmpty())
            return;
        MailMessage m;
        m.to = record.value(0).trimmed();
        m.subject = record.value(1).trimmed();
        QStringList body = record.mid(2);
        while (!body.isEmpty() && body.last().isEmpty())
            body.removeLast();
        m.body = body.join(QStringLiteral("\r\n"));
        messages.append(m);
    };
    for (const QString& line : lines) {
        if (line == QStringLiteral("\b---")) {
            finish();
            record.clear();
            inRecord = true;
            continue;
        }
        record.append(line);
    }
    finish();
    return messages;
}

// Only smtp and smtps URLs with a host are accepted, and the port defaults to 465 for smtps and 25
// for smtp. TLS is not required when the host is localhost, starts with 127. or is ::1.
bool ParseSmtpAddress(const QString& text, SmtpConfig& out, QString* error)
{
    const QUrl url(text);
    if (!url.isValid() || url.host().isEmpty() ||
        (url.scheme() != QLatin1String("smtp") && url.scheme() != QLatin1String("smtps"))) {
        if (error)
            *error = QStringLiteral("--smtp takes smtp://[user:password@]host[:port] or smtps://...");
        return false;
    }
    out.user = url.userName(QUrl::FullyDecoded);
    out.password = url.password(QUrl::FullyDecoded);
    const int port = url.port(url.scheme() == QLatin1String("smtps") ? 465 : 25);
    out.url = QStringLiteral("%1://%2:%3").arg(url.scheme(), url.host()).arg(port);
    const QString host = url.host();
    out.requireTls = !(host == QLatin1String("localhost") || host.startsWith(QLatin1String("127.")) ||
                       host == QLatin1String("::1"));
    return true;
}

MailQueue::MailQueue(Database& db, SmtpConfig config) : m_db(db), m_config(std::move(config)) {}

MailQueue::~MailQueue()
{
    Stop();
}

// Reads every queued batch first, then handles each in its own transaction: one waiting row per
// message, due now, and the batch marked split. A batch counts only when all inserts succeed, the
// UPDATE still finds it queued, and the commit succeeds. A batch with no messages is still marked
// split.
int MailQueue::SplitBatches()
{
    Sql batches(m_db,
                QStringLiteral(
                    "SELECT id, account_id, messages FROM mail_batches WHERE state = 'queued' ORDER BY id"));
    QList<std::tuple<qint64, qint64, QByteArray>> waiting;
    if (batches.Exec())
        while (batches.Next())
            waiting.append({batches.Int(0), batches.Int(1), batches.Bytes(2)});
    int split = 0;
    for (const auto& [batchId, accountId, list] : waiting) {
        Transaction tx(m_db);
        bool ok = true;
        for (const MailMessage& m : ParseMessageList(list)) {
            Sql insert(
                m_db,
                QStringLiteral("INSERT INTO mail_messages (account_id, batch_id, recipient, subject, body,"
                               " state, next_attempt) VALUES (?, ?, ?, ?, ?, 'waiting', ?)"),
                {accountId, batchId, m.to, m.subject, m.body, Now()});
            ok = ok && insert.Exec();
        }
        Sql mark(m_db,
                 QStringLiteral("UPDATE mail_batches SET state = 'split' WHERE id = ? AND state = 'queued'"),
                 {batchId});
        if (ok && mark.Exec() && mark.RowsAffected() == 1 && tx.Commit())
            ++split;
    }
    return split;
}

// Each due message is sent with the account's email as Reply-To. Success stores the attempt count
// and the send time. Failure logs the first 200 characters of the error, stores up to 500, and
// sets the next try after RetryDelay, or marks the row failed.
int MailQueue::DeliverDue()
{
    struct Due
    {
        qint64 id;
        int attempts;
        MailMessage message;
        QString replyTo;
    };
    QList<Due> due;
    Sql query(m_db,
              QStringLiteral(
                  "SELECT m.id, m.attempts, m.recipient, m.subject, m.body, a.email FROM mail_messages m"
                  " JOIN accounts a ON a.id = m.account_id WHERE m.state = 'waiting' AND m.next_attempt <= ?"
                  " ORDER BY m.id LIMIT ?"),
              {Now(), kBatchSize});
    if (query.Exec())
        while (query.Next())
            due.append({query.Int(0),
                        int(query.Int(1)),
                        {query.Text(2), query.Text(3), query.Text(4)},
                        query.Text(5)});
    int sent = 0;
    for (const Due& d : due) {
        const QString error = SendMail(m_config, d.message, d.replyTo);
        const int attempts = d.attempts + 1;
        // No later try can make a bad address good.
        const bool givenUp = attempts >= kMaxAttempts || !IsSingleAddress(d.message.to.trimmed());
        if (error.isEmpty()) {
            Sql mark(m_db,
                     QStringLiteral(
                         "UPDATE mail_messages SET state = 'sent', attempts = ?, sent_at = ?, last_error = ''"
                         " WHERE id = ?"),
                     {attempts, NowText(), d.id});
            mark.Exec();
            ++sent;
            continue;
        }
        LogLine(QStringLiteral("mail: message %1 not sent (try %2): %3")
                    .arg(d.id)
                    .arg(attempts)
                    .arg(error.left(200)));
        Sql mark(m_db,
                 QStringLiteral(
                     "UPDATE mail_messages SET state = ?, attempts = ?, next_attempt = ?, last_error = ?"
                     " WHERE id = ?"),
                 {givenUp ? QStringLiteral("failed") : QStringLiteral("waiting"), attempts,
                  Now() + RetryDelay(attempts), error.left(500), d.id});
        mark.Exec();
    }
    return sent;
}

void MailQueue::Start(int seconds)
{
    // The lock is released while the work runs, so Stop can set the flag. wait_for returns early
    // when Stop notifies, and at least one second passes between passes.
    m_thread = std::thread([this, seconds] {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_stop) {
            lock.unlock();
            SplitBatches();
            DeliverDue();
            lock.lock();
            m_wake.wait_for(lock, std::chrono::seconds(qMax(1, seconds)), [this] { return m_stop; });
        }
    });
}

// Setting the flag under the mutex before notifying keeps the thread from missing the wake-up
// between its check and its wait. A second call, or a call before Start, finds no thread to join.
void MailQueue::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace Server
