/*
 * Stores student hand-ins and enrollments in the database and turns them back into the line
 * records the program reads. Every stored text passes through OneLine, and lists are joined with
 * '\n' so that SplitLines can restore them. Response pairs are stored as alternating key and value
 * lines. Exam numbers come from a per-account counter that InsertHandIn raises inside the caller's
 * transaction, which StoreHandIn supplies. GetExams and GetEnrollments read rows back for the
 * authenticated account; GetEnrollments also moves the account's enrollment stamp forward to the
 * DTIME the program sends.
 */
#include "handins.h"

#include "accounts.h"
#include "database.h"
#include "formrequest.h"
#include "modes.h"

#include <QDateTime>

namespace Server {

namespace {

// Records are read line by line: no value may carry a line end.
QString OneLine(const QString& text)
{
    QString out = text;
    // CR LF is replaced first so it becomes one blank rather than two.
    out.replace(QLatin1String("\r\n"), QLatin1String(" "));
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}

QString JoinLines(const QStringList& lines)
{
    QStringList clean;
    for (const QString& line : lines)
        clean.append(OneLine(line));
    return clean.join(QLatin1Char('\n'));
}

QStringList SplitLines(const QString& text)
{
    // An empty text gives no lines rather than one empty line, so an empty list survives a round
    // trip through JoinLines.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

} // namespace

std::optional<qint64> StoreHandIn(Database& db, qint64 accountNumber, HandIn handIn)
{
    Transaction tx(db);
    // Account numbers are row ids plus kAccountNumberOffset, so the offset is subtracted to get
    // the row id.
    const std::optional<qint64> examNumber = InsertHandIn(db, accountNumber - kAccountNumberOffset, handIn);
    // The commit happens only after a successful insert; on any failure nothing is committed.
    if (!examNumber || !tx.Commit())
        return std::nullopt;
    return examNumber;
}

std::optional<qint64> InsertHandIn(Database& db, qint64 accountId, HandIn handIn)
{
    // A missing date or time is filled from local time, in the forms the record uses.
    const QDateTime now = QDateTime::currentDateTime();
    if (handIn.date.isEmpty())
        handIn.date = now.toString(QStringLiteral("MM-dd-yyyy"));
    if (handIn.time.isEmpty())
        handIn.time = now.toString(QStringLiteral("HH:mm:ss"));
    QStringList responses;
    for (const auto& [key, value] : handIn.responses)
        responses << OneLine(key) << OneLine(value);

    // Raising the counter and reading it back in one transaction issues each exam number once; if
    // no row changes, there is no such account.
    Sql next(db, QStringLiteral("UPDATE accounts SET last_exam_number = last_exam_number + 1 WHERE id = ?"),
             {accountId});
    if (!next.Exec() || next.RowsAffected() != 1)
        return std::nullopt;
    Sql number(db, QStringLiteral("SELECT last_exam_number FROM accounts WHERE id = ?"), {accountId});
    const std::optional<qint64> issued = number.ReturnedId();
    if (!issued)
        return std::nullopt;
    const qint64 examNumber = *issued;
    Sql insert(
        db,
        QStringLiteral("INSERT INTO handins (account_id, exam_number, test_name, student, student_password,"
                       " inputs, responses, handed_date, handed_time) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {accountId, examNumber, OneLine(handIn.testName), OneLine(handIn.student),
         OneLine(handIn.studentPassword), JoinLines(handIn.inputs), responses.join(QLatin1Char('\n')),
         OneLine(handIn.date), OneLine(handIn.time)});
    if (!insert.Exec())
        return std::nullopt;
    return examNumber;
}

std::optional<qint64> StoreEnrollment(Database& db, qint64 accountNumber, const Enrollment& e)
{
    // Selecting from accounts means no row is inserted when no account has that id.
    Sql insert(
        db,
        QStringLiteral("INSERT INTO enrollments (account_id, class_number, name, label, field_values,"
                       " created_at) SELECT id, ?, ?, ?, ?, ? FROM accounts WHERE id = ? RETURNING id"),
        {OneLine(e.classNumber), OneLine(e.name), OneLine(e.label), JoinLines(e.fieldValues), NowText(),
         accountNumber - kAccountNumberOffset});
    return insert.ReturnedId();
}

QStringList HandInRecord(const HandIn& h, qint64 examNumber)
{
    // The count c covers the lines from the student name on up to the exam
    // number: with b inputs, c - b - 3 = 1 further line, the exam number.
    QStringList lines;
    // With two inputs the count is 6: student, password, input count, the two inputs and the exam
    // number.
    lines << QStringLiteral("-------------") << QString::number(h.inputs.size() + 4) << h.testName
          << h.student << h.studentPassword << QString::number(h.inputs.size());
    lines << h.inputs;
    lines << QString::number(examNumber) << h.date << h.time;
    for (const auto& [key, value] : h.responses) {
        // The reader drops the first character of a value when key and
        // value are both non-empty.
        lines << key << (value.isEmpty() ? QString() : QLatin1Char(' ') + value);
    }
    return lines;
}

void GetExams(ModeCall& call)
{
    Sql query(
        call.db,
        QStringLiteral("SELECT exam_number, test_name, student, student_password, inputs, responses,"
                       " handed_date, handed_time FROM handins WHERE account_id = ? ORDER BY exam_number"),
        {call.account.id});
    QStringList lines;
    if (query.Exec()) {
        while (query.Next()) {
            HandIn h;
            h.testName = query.Text(1);
            h.student = query.Text(2);
            h.studentPassword = query.Text(3);
            h.inputs = SplitLines(query.Text(4));
            const QStringList pairs = SplitLines(query.Text(5));
            // Lines are taken in pairs, and an unpaired last line is ignored.
            for (qsizetype i = 0; i + 1 < pairs.size(); i += 2)
                h.responses.append({pairs[i], pairs[i + 1]});
            h.date = query.Text(6);
            h.time = query.Text(7);
            lines << HandInRecord(h, query.Int(0));
        }
    }
    // Hand-ins stay until the program's start-up reports them merged.
    call.reply.ZoneOfTexts(lines);
}

void GetEnrollments(ModeCall& call)
{
    // A missing, non-numeric or negative DTIME counts as 0.
    const qint64 since = qMax<qint64>(0, call.form.Bytes("DTIME").trimmed().toLongLong());
    // The stamp only moves forward; a DTIME no larger than the stored stamp leaves it unchanged.
    Sql confirm(
        call.db,
        QStringLiteral("UPDATE accounts SET enrollment_stamp = ? WHERE id = ? AND enrollment_stamp < ?"),
        {since, call.account.id, since});
    confirm.Exec();
    Sql query(call.db,
              QStringLiteral("SELECT id, class_number, name, label, field_values FROM enrollments"
                             " WHERE account_id = ? AND id > ? ORDER BY id"),
              {call.account.id, since});
    QStringList records;
    // The reply's stamp is the id of the last enrollment returned, or DTIME when none is newer:
    // with DTIME 10 and rows 11 and 14, the reply ends with '--' and 14.
    qint64 stamp = since;
    if (query.Exec()) {
        while (query.Next()) {
            stamp = query.Int(0);
            records << QStringLiteral("-------------") << query.Text(1) << query.Text(2) << query.Text(3);
            records << SplitLines(query.Text(4));
        }
    }
    call.reply.ZoneOfTexts(records);
    call.reply.ZoneOfTexts({QStringLiteral("--"), QString::number(stamp)});
}

} // namespace Server
