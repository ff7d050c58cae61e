/*
 * Keeps browser sessions and login-failure counts in two database tables. OpenSession makes a
 * random token and stores only its digest, together with the person's account, role, class,
 * student ID, name, typed password and a fresh form key. FindSession looks that digest up again
 * while the row is unexpired and rebuilds a Session from it, and CloseSession deletes the row.
 * LoginWait, RecordLoginFailure and ClearLoginFailures share rows keyed by account and a
 * normalized login text. A caller checks the wait first, then the password, then records the
 * failure or clears the count.
 */
#include "sessions.h"

#include "database.h"
#include "passwords.h"

#include <QDateTime>

namespace Server::Web {

namespace {

// Twelve hours from opening; FindSession only compares against this time and never moves it later.
constexpr qint64 kSessionSeconds = 12 * 3600;
// Free tries before waiting; each further failure doubles the wait.
constexpr int kFreeFailures = 5;
// Wait after the first failure past the free ones, in seconds.
constexpr qint64 kFirstWait = 30;
// Cap on any wait, so a login is never held off longer than fifteen minutes.
constexpr qint64 kLongestWait = 15 * 60;

qint64 Now()
{
    return QDateTime::currentSecsSinceEpoch();
}

// Normalizes the typed ID or name so that " Ann " and "ann" count against the same failure row;
// the 200-character cut bounds the key.
QString LoginKey(const QString& who)
{
    return who.trimmed().toLower().left(200);
}

} // namespace

QString OpenSession(Database& db, const Person& person, Role role, const QString& password)
{
    const QString token = NewToken();
    // Expired rows are purged each time a session opens, so the table does not keep dead sessions.
    Sql expired(db, QStringLiteral("DELETE FROM web_sessions WHERE expires_at < ?"), {Now()});
    expired.Exec();
    // Role is stored as "P" or "S"; the password is kept trimmed and upper-cased; the form key is
    // the first 32 characters of a second token.
    Sql insert(db,
               QStringLiteral("INSERT INTO web_sessions (token_hash, account_id, role, class_number,"
                              " student_id, name, password, form_key, expires_at)"
                              " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {TokenDigest(token), person.accountId,
                role == Role::Parent ? QStringLiteral("P") : QStringLiteral("S"), person.classNumber,
                person.studentId, person.name, password.trimmed().toUpper(), NewToken().left(32),
                Now() + kSessionSeconds});
    return insert.Exec() ? token : QString();
}

std::optional<Session> FindSession(Database& db, const QString& token)
{
    // Empty or overlong cookie values are rejected without a query.
    if (token.isEmpty() || token.size() > 200)
        return std::nullopt;
    Sql query(db,
              QStringLiteral("SELECT account_id, role, class_number, student_id, name, password, form_key"
                             " FROM web_sessions WHERE token_hash = ? AND expires_at >= ?"),
              {TokenDigest(token), Now()});
    if (!query.Exec() || !query.Next())
        return std::nullopt;
    Session s;
    s.accountId = query.Int(0);
    // Any stored role other than "P" reads back as Student.
    s.role = query.Text(1) == QLatin1String("P") ? Role::Parent : Role::Student;
    s.classNumber = query.Text(2);
    s.studentId = query.Text(3);
    s.name = query.Text(4);
    s.password = query.Text(5);
    s.formKey = query.Text(6);
    return s;
}

void CloseSession(Database& db, const QString& token)
{
    Sql remove(db, QStringLiteral("DELETE FROM web_sessions WHERE token_hash = ?"), {TokenDigest(token)});
    remove.Exec();
}

qint64 LoginWait(Database& db, qint64 accountId, const QString& who)
{
    Sql query(db,
              QStringLiteral("SELECT wait_until FROM web_login_failures WHERE account_id = ? AND login = ?"),
              {accountId, LoginKey(who)});
    if (!query.Exec() || !query.Next())
        return 0;
    // Clamped at 0, so a wait_until already in the past means the login may try now.
    return qMax<qint64>(0, query.Int(0) - Now());
}

void RecordLoginFailure(Database& db, qint64 accountId, const QString& who)
{
    // The count is read and rewritten inside one transaction, so the read and the write commit
    // together.
    Transaction tx(db);
    Sql query(db,
              QStringLiteral("SELECT failures FROM web_login_failures WHERE account_id = ? AND login = ?"),
              {accountId, LoginKey(who)});
    int failures = 0;
    const bool known = query.Exec() && query.Next();
    if (known)
        failures = int(query.Int(0));
    ++failures;
    const int over = failures - kFreeFailures;
    // Failures 1 to 5 give no wait; the 6th gives 30 seconds, the 7th 60, then 120, 240 and 480;
    // the 11th would be 960, capped to 900. Clamping the shift at 10 keeps 30 << n small, at most
    // 30720, before qMin applies the cap.
    const qint64 wait = over <= 0 ? 0 : qMin<qint64>(kLongestWait, kFirstWait << qMin(over - 1, 10));
    if (known) {
        Sql update(db,
                   QStringLiteral("UPDATE web_login_failures SET failures = ?, wait_until = ?"
                                  " WHERE account_id = ? AND login = ?"),
                   {failures, Now() + wait, accountId, LoginKey(who)});
        update.Exec();
    } else {
        Sql insert(db,
                   QStringLiteral("INSERT INTO web_login_failures (account_id, login, failures, wait_until)"
                                  " VALUES (?, ?, ?, ?)"),
                   {accountId, LoginKey(who), failures, Now() + wait});
        insert.Exec();
    }
    tx.Commit();
}

// Deleting the row resets the count to zero; a later failure starts again with free tries.
void ClearLoginFailures(Database& db, qint64 accountId, const QString& who)
{
    Sql remove(db, QStringLiteral("DELETE FROM web_login_failures WHERE account_id = ? AND login = ?"),
               {accountId, LoginKey(who)});
    remove.Exec();
}

} // namespace Server::Web
