/*
 * Keeps a student's progress on a posted test in web_attempts, one row per account, test name,
 * class and student. Each row holds the answers as a form-encoded string, a revision, and an exam
 * number that stays 0 until hand-in. Posted tests are found only through test_classes for the
 * session's class. SaveAnswers accepts a save only while the row is not handed in and the incoming
 * revision is newer. HandInAnswers builds a HandIn from the answers, stores it with InsertHandIn
 * and marks the row in the same transaction; ReopenAttempt clears that mark so saving can start
 * again.
 */
#include "attempts.h"

#include "database.h"
#include "handins.h"
#include "modes.h"

namespace Server::Web {

namespace {

// Each kept value is cut to this many QString characters (UTF-16 units).
constexpr int kMaxAnswerChars = 50000;

} // namespace

QList<PostedTestRow> TestsForClass(Database& db, const Session& session)
{
    QList<PostedTestRow> tests;
    Sql query(db,
              QStringLiteral("SELECT t.id, t.name FROM tests t WHERE t.account_id = ? AND EXISTS"
                             " (SELECT 1 FROM test_classes c WHERE c.test_id = t.id AND c.account_id = ?"
                             " AND c.class_number = ?) ORDER BY t.name"),
              {session.accountId, session.accountId, session.classNumber});
    // The posting bytes are not selected here and are left empty; TestForClass loads them.
    if (query.Exec())
        while (query.Next())
            tests.append({query.Int(0), query.Text(1), QByteArray()});
    return tests;
}

std::optional<PostedTestRow> TestForClass(Database& db, const Session& session, qint64 testId)
{
    Sql query(db,
              QStringLiteral("SELECT t.id, t.name, t.posting FROM tests t WHERE t.id = ? AND t.account_id = ?"
                             " AND EXISTS (SELECT 1 FROM test_classes c WHERE c.test_id = t.id"
                             " AND c.account_id = ? AND c.class_number = ?)"),
              {testId, session.accountId, session.accountId, session.classNumber});
    // A test of another account, or one not linked to the session's class, gives nothing, just as
    // an unknown id does.
    if (!query.Exec() || !query.Next())
        return std::nullopt;
    return PostedTestRow{query.Int(0), query.Text(1), query.Bytes(2)};
}

// toPercentEncoding also encodes '+' and blanks, so ParseFormText turning '+' into a blank cannot
// change a stored value: "a+b c" is stored as "a%2Bb%20c".
QString AnswersText(const Answers& answers)
{
    QStringList parts;
    for (const auto& [key, value] : answers)
        parts << QString::fromLatin1(key.toUtf8().toPercentEncoding() + '=' +
                                     value.toUtf8().toPercentEncoding());
    return parts.join(QLatin1Char('&'));
}

Answers AnswersFromText(const QString& text)
{
    return ParseFormText(text.toUtf8());
}

// Empty parts from "&&" are skipped, and a part without '=' gets an empty value. '+' becomes a
// blank before %XX decoding, and parsing stops after 5000 pairs.
Answers ParseFormText(const QByteArray& body)
{
    Answers answers;
    for (const QByteArray& part : body.split('&')) {
        if (part.isEmpty())
            continue;
        const qsizetype eq = part.indexOf('=');
        QByteArray key = eq < 0 ? part : part.left(eq);
        QByteArray value = eq < 0 ? QByteArray() : part.mid(eq + 1);
        key.replace('+', ' ');
        value.replace('+', ' ');
        answers.append({QString::fromUtf8(QByteArray::fromPercentEncoding(key)),
                        QString::fromUtf8(QByteArray::fromPercentEncoding(value))});
        if (answers.size() >= 5000)
            break;
    }
    return answers;
}

// The result follows the test's key order, not the posted order. The first posted value for a key
// wins, and keys that were not posted are left out.
Answers KeptAnswers(const PostedTest& test, const Answers& posted)
{
    QStringList keys;
    for (int i = 1; i <= test.requests.size(); ++i)
        keys << QStringLiteral("IN%1").arg(i);
    keys << ResponseKeys(test);
    Answers kept;
    for (const QString& key : keys) {
        for (const auto& [k, v] : posted) {
            if (k == key) {
                kept.append({key, v.left(kMaxAnswerChars)});
                break;
            }
        }
    }
    return kept;
}

Attempt LoadAttempt(Database& db, const Session& session, const QString& testName)
{
    Attempt attempt;
    Sql query(
        db,
        QStringLiteral("SELECT answers, revision, exam_number, handed_at FROM web_attempts"
                       " WHERE account_id = ? AND test_name = ? AND class_number = ? AND student_id = ?"),
        {session.accountId, testName, session.classNumber, session.studentId});
    // With no row, the default Attempt comes back: no answers, revision 0, not handed in.
    if (query.Exec() && query.Next()) {
        attempt.answers = AnswersFromText(query.Text(0));
        attempt.revision = query.Int(1);
        attempt.examNumber = query.Int(2);
        attempt.handedAt = query.Text(3);
    }
    return attempt;
}

SaveResult SaveAnswers(Database& db, const Session& session, const QString& testName, qint64 revision,
                       const Answers& answers)
{
    Transaction tx(db);
    Sql query(
        db,
        QStringLiteral("SELECT revision, exam_number FROM web_attempts"
                       " WHERE account_id = ? AND test_name = ? AND class_number = ? AND student_id = ?"),
        {session.accountId, testName, session.classNumber, session.studentId});
    if (!query.Exec())
        return SaveResult::Failed;
    if (query.Next()) {
        // A handed-in row refuses saves before the revision is even compared.
        if (query.Int(1) > 0)
            return SaveResult::HandedIn;
        // An older save that arrives late never replaces a newer one.
        if (query.Int(0) >= revision)
            return SaveResult::Stale;
        // Example: a stored revision of 5 rejects a save with 5 or 4 as Stale and accepts 6. The
        // exam_number = 0 condition repeats the hand-in check inside the statement.
        Sql update(db,
                   QStringLiteral("UPDATE web_attempts SET answers = ?, revision = ?, saved_at = ?"
                                  " WHERE account_id = ? AND test_name = ? AND class_number = ?"
                                  " AND student_id = ? AND exam_number = 0"),
                   {AnswersText(answers), revision, NowText(), session.accountId, testName,
                    session.classNumber, session.studentId});
        if (!update.Exec())
            return SaveResult::Failed;
    } else {
        // A first save creates the row with the client's revision.
        Sql insert(db,
                   QStringLiteral("INSERT INTO web_attempts (account_id, test_name, class_number, student_id,"
                                  " answers, revision, saved_at) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {session.accountId, testName, session.classNumber, session.studentId, AnswersText(answers),
                    revision, NowText()});
        if (!insert.Exec())
            return SaveResult::Failed;
    }
    return tx.Commit() ? SaveResult::Saved : SaveResult::Failed;
}

HandInResult HandInAnswers(Database& db, const Session& session, const PostedTest& test,
                           const Answers& answers)
{
    HandInResult result;
    Transaction tx(db);
    Sql query(
        db,
        QStringLiteral("SELECT exam_number FROM web_attempts"
                       " WHERE account_id = ? AND test_name = ? AND class_number = ? AND student_id = ?"),
        {session.accountId, test.name, session.classNumber, session.studentId});
    if (!query.Exec())
        return result;
    // known decides below whether the row is updated or inserted.
    const bool known = query.Next();
    // A repeated hand-in returns the stored exam number with already set and stores nothing new.
    if (known && query.Int(0) > 0) {
        result.ok = true;
        result.already = true;
        result.examNumber = query.Int(0);
        return result;
    }
    HandIn handIn;
    handIn.testName = test.name;
    handIn.student = session.name;
    handIn.studentPassword = session.password;
    // Gives one input per request in order, empty when a request was not answered. If a key
    // appears twice the last value wins, unlike in KeptAnswers.
    for (int i = 1; i <= test.requests.size(); ++i) {
        QString value;
        for (const auto& [k, v] : answers)
            if (k == QStringLiteral("IN%1").arg(i))
                value = v;
        handIn.inputs << value;
    }
    // Only non-empty answers whose key begins with QNAME_QN go in as responses.
    for (const auto& [k, v] : answers)
        if (k.startsWith(QLatin1String("QNAME_QN")) && !v.isEmpty())
            handIn.responses.append({k, v});
    // No number means the hand-in was not stored, and result.ok stays false.
    const std::optional<qint64> number = InsertHandIn(db, session.accountId, handIn);
    if (!number)
        return result;
    const QString text = AnswersText(answers);
    // Both statements take the same values in the same order; the update leaves revision as it
    // was.
    Sql mark(db,
             known
                 ? QStringLiteral("UPDATE web_attempts SET answers = ?, exam_number = ?, handed_at = ?,"
                                  " saved_at = ? WHERE account_id = ? AND test_name = ? AND class_number = ?"
                                  " AND student_id = ?")
                 : QStringLiteral("INSERT INTO web_attempts (answers, exam_number, handed_at, saved_at,"
                                  " account_id, test_name, class_number, student_id)"
                                  " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
             {text, *number, NowText(), NowText(), session.accountId, test.name, session.classNumber,
              session.studentId});
    if (!mark.Exec() || !tx.Commit())
        return result;
    result.ok = true;
    result.examNumber = *number;
    return result;
}

bool ReopenAttempt(Database& db, qint64 accountId, qint64 attemptId)
{
    Sql update(db,
               QStringLiteral("UPDATE web_attempts SET exam_number = 0, handed_at = '', revision = 0"
                              " WHERE id = ? AND account_id = ?"),
               {attemptId, accountId});
    // Matching both id and account limits a teacher to attempts of their own account. The answers
    // are kept, and revision 0 lets the student's next save with any revision above 0 be accepted.
    return update.Exec() && update.RowsAffected() == 1;
}

} // namespace Server::Web
