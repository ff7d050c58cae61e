/*
 * Builds the teacher's view of web activity and handles the reopen post that view sends.
 * TeacherSection lists each attempt with its status and, for handed-in ones, a form to let the
 * student take the test again. It then adds enrollment links for each gradebook class and the mail
 * status. Every form on one rendering carries the same token, stored only as a digest in
 * login_tokens for an hour. ReopenFromTeacherPage consumes that token, reopens the attempt for the
 * token's account, and renders the section again with a new token.
 */
#include "teacherpages.h"

#include "accounts.h"
#include "attempts.h"
#include "database.h"
#include "html.h"
#include "page.h"
#include "passwords.h"

#include <QDateTime>

namespace Server::Web {

namespace {

// An action token is valid for one hour after the section is rendered.
constexpr qint64 kActionSeconds = 3600;

// Returns an empty string when the insert fails; forms then carry an empty token, which
// ReopenFromTeacherPage turns away.
QString ActionToken(Database& db, qint64 accountId)
{
    const QString token = NewToken();
    Sql insert(
        db, QStringLiteral("INSERT INTO login_tokens (token_hash, account_id, expires_at) VALUES (?, ?, ?)"),
        {TokenDigest(token), accountId, QDateTime::currentSecsSinceEpoch() + kActionSeconds});
    return insert.Exec() ? token : QString();
}

QString MailStatus(Database& db, qint64 accountId)
{
    Sql batches(db,
                QStringLiteral("SELECT COUNT(*) FROM mail_batches WHERE account_id = ? AND state = 'queued'"),
                {accountId});
    // A failed count query reads as no waiting batches.
    const qint64 waiting = batches.Exec() && batches.Next() ? batches.Int(0) : 0;
    Sql query(
        db,
        QStringLiteral("SELECT recipient, subject, state, attempts, last_error, sent_at FROM mail_messages"
                       " WHERE account_id = ? ORDER BY id DESC LIMIT 200"),
        {accountId});
    // At most the 200 newest messages, newest first. A "sent" state shows with its time, "failed"
    // reads as given up, and any other state reads as not sent yet.
    QString rows;
    if (query.Exec())
        while (query.Next())
            rows += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td>%5</td></tr>")
                        .arg(Escape(query.Text(0)), Escape(query.Text(1)),
                             Escape(query.Text(2) == QLatin1String("sent")
                                        ? QStringLiteral("sent ") + query.Text(5)
                                    : query.Text(2) == QLatin1String("failed")
                                        ? QStringLiteral("not sent, given up")
                                        : QStringLiteral("not sent yet")),
                             QString::number(query.Int(3)), Escape(query.Text(4)));
    QString out = QStringLiteral("<h2>E-mail</h2>");
    // The waiting-batch notice shows only when the count is above zero, even when no messages are
    // listed.
    if (waiting > 0)
        out += QStringLiteral(
                   "<p>%1 batch(es) waiting to be sent. If this stays, mail is not configured on this "
                   "server; nothing in them has been sent.</p>")
                   .arg(waiting);
    if (rows.isEmpty())
        return out + QStringLiteral("<p>No messages delivered or waiting.</p>");
    return out +
           QStringLiteral("<table class=\"rows\"><tr><th>To</th><th>Subject</th><th>Status</th><th>Tries</th>"
                          "<th>Last error</th></tr>") +
           rows + QStringLiteral("</table>");
}

} // namespace

QString TeacherSection(Database& db, const Account& account)
{
    // One token serves every reopen form on this rendering; the first reopen consumes it, and the
    // page returned then carries a fresh one.
    const QString token = ActionToken(db, account.id);
    QString out = QStringLiteral("<h2>Hand-ins</h2>");
    Sql query(db,
              QStringLiteral(
                  "SELECT id, test_name, class_number, student_id, exam_number, handed_at, saved_at"
                  " FROM web_attempts WHERE account_id = ? ORDER BY test_name, class_number, student_id"),
              {account.id});
    QString rows;
    if (query.Exec()) {
        while (query.Next()) {
            // A positive exam number marks a handed-in attempt; only those rows get a reopen form.
            const bool handed = query.Int(4) > 0;
            const QString action =
                handed ? QStringLiteral("<form method=\"post\" action=\"/web/teacher/reopen\">"
                                        "<input type=\"hidden\" name=\"token\" value=\"%1\">"
                                        "<input type=\"hidden\" name=\"attempt\" value=\"%2\">"
                                        "<button type=\"submit\">Let take again</button></form>")
                             .arg(Escape(token))
                             .arg(query.Int(0))
                       : QString();
            // The status cell is either the hand-in time with its exam number or the last save
            // time.
            rows += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td>%5</td></tr>")
                        .arg(Escape(query.Text(1)), Escape(query.Text(2)), Escape(query.Text(3)),
                             handed ? QStringLiteral("handed in %1 (exam %2)")
                                          .arg(Escape(query.Text(5)))
                                          .arg(query.Int(4))
                                    : QStringLiteral("in progress, saved %1").arg(Escape(query.Text(6))),
                             action);
        }
    }
    out += rows.isEmpty()
               ? QStringLiteral("<p>No student has opened a test yet.</p>")
               : QStringLiteral("<table class=\"rows\"><tr><th>Test</th><th>Class</th><th>Student</th>"
                                "<th>Status</th><th></th></tr>") +
                     rows + QStringLiteral("</table>");
    // Shows the public class id number students type at login, not the internal account id.
    out += QStringLiteral(
               "<h2>Students' pages</h2><p>Students and parents log in at <a href=\"/web/\">/web/</a> "
               "with your class id number %1.</p>")
               .arg(account.Number());
    Sql classes(db,
                QStringLiteral(
                    "SELECT class_number, name FROM gradebooks WHERE account_id = ? ORDER BY class_number"),
                {account.id});
    QString links;
    if (classes.Exec())
        while (classes.Next())
            links += QStringLiteral("<li>%1: <a href=\"/web/enroll?a=%2&amp;c=%3\">enrollment form</a></li>")
                         .arg(Escape(classes.Text(1)))
                         .arg(account.Number())
                         .arg(Escape(QString::fromLatin1(classes.Text(0).toUtf8().toPercentEncoding())));
    if (!links.isEmpty())
        out += QStringLiteral("<ul>") + links + QStringLiteral("</ul>");
    return out + MailStatus(db, account.id);
}

QString ReopenFromTeacherPage(Database& db, const QString& token, qint64 attemptId)
{
    // DELETE with RETURNING makes the token single-use: posting the same form twice finds nothing
    // the second time and shows the expired page.
    Sql take(db,
             QStringLiteral(
                 "DELETE FROM login_tokens WHERE token_hash = ? AND expires_at >= ? RETURNING account_id"),
             {TokenDigest(token), QDateTime::currentSecsSinceEpoch()});
    // An empty token skips the lookup and is treated as expired.
    const std::optional<qint64> owner = token.isEmpty() ? std::nullopt : take.ReturnedId();
    if (!owner)
        return Page(
            QStringLiteral("Teacher account"),
            QStringLiteral("<p>This page has expired. Open your account page again from Markwright.</p>"));
    const qint64 accountId = *owner;
    // The account comes from the token, not from the form, and only the attempt id is taken from
    // the post.
    const bool reopened = ReopenAttempt(db, accountId, attemptId);
    // Only the id is filled in, which is what TeacherSection reads through id and Number().
    Account account;
    account.id = accountId;
    return Page(QStringLiteral("Teacher account"),
                (reopened
                     ? QStringLiteral("<p class=\"notice\">The student can take the test again; the earlier "
                                      "hand-in stays with you.</p>")
                     : QStringLiteral("<p class=\"error\">That attempt was not found.</p>")) +
                    TeacherSection(db, account));
}

} // namespace Server::Web
