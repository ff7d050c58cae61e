/*
 * Turns a teacher's posted gradebooks into students with their fields, scores, attendance and
 * passwords, and answers logins from that list. PostedStudents fetches an account's gradebook
 * rows, hashes them, and reparses their INI-like text forms only when the hash differs from the
 * one cached for that account. FindLogin then overlays passwords from mailed lists newer than the
 * gradebook before comparing, while FindStudent uses the parsed gradebook as it is.
 */
#include "people.h"

#include "core/inidocument.h"
#include "core/textcodec.h"
#include "database.h"
#include "postedtext.h"

#include <QHash>
#include <QRegularExpression>
#include <mutex>
#include <openssl/crypto.h>

namespace Server::Web {

namespace {

QString Cp1252(const QByteArray& bytes)
{
    return TextCodec::DecodeCp1252(bytes.constData(), bytes.size());
}

// Passwords are made in upper case and mailed in lower case; the same
// length and bytes compare in constant time.
bool SamePassword(const QString& stored, const QString& typed)
{
    // Trimming and upper-casing both sides lets a typed lower-case password match a stored
    // upper-case one.
    const QByteArray a = stored.trimmed().toUpper().toUtf8();
    const QByteArray b = typed.trimmed().toUpper().toUtf8();
    // An empty stored password never matches; differing lengths return early, and only equal
    // lengths reach the constant-time comparison.
    return !a.isEmpty() && a.size() == b.size() &&
           CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

void ReadClass(const QString& classNumber, const QString& className, const QStringList& fieldNames,
               const QByteArray& textForm, qint64 accountId, QList<Person>& out)
{
    // The first field named "Name", in any letter case, supplies the person's name; without one,
    // field 0 does.
    int nameField = 0;
    for (int i = 0; i < fieldNames.size(); ++i)
        if (fieldNames[i].trimmed().compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0) {
            nameField = i;
            break;
        }
    QHash<QString, QString> keys;
    bool inStudent = false;
    // finish() emits the student gathered since the last header; it runs before each new header
    // and once after the last line, so the final section is not lost.
    auto finish = [&] {
        if (!inStudent)
            return;
        Person p;
        p.accountId = accountId;
        p.classNumber = classNumber;
        p.className = className;
        p.studentId = keys.value(QStringLiteral("SQURL")).trimmed();
        // A password is taken only when its companion key holds "2"; otherwise it stays empty and
        // never matches at login.
        if (keys.value(QStringLiteral("STWPB")).trimmed() == QLatin1String("2"))
            p.studentPassword = keys.value(QStringLiteral("STWP")).trimmed();
        if (keys.value(QStringLiteral("PRWPB")).trimmed() == QLatin1String("2"))
            p.parentPassword = keys.value(QStringLiteral("PRWP")).trimmed();
        const int count = qBound(0, keys.value(QStringLiteral("NF")).toInt(), 1000);
        // As many fields are produced as the larger of NF and the field-name count; with NF 3 and
        // two names the third is labelled "Field 3".
        for (int i = 1; i <= qMax(count, int(fieldNames.size())); ++i)
            p.fields.append({fieldNames.value(i - 1, QStringLiteral("Field %1").arg(i)),
                             UnescapeLineBreaks(keys.value(QStringLiteral("NF%1").arg(i)))});
        p.name = p.fields.value(nameField).second.trimmed();
        // Scores and attendance pieces come from consecutively numbered keys and stop at the first
        // gap or at the cap.
        for (int e = 1; keys.contains(QStringLiteral("ES%1").arg(e)) && e <= 5000; ++e)
            p.scores << keys.value(QStringLiteral("ES%1").arg(e));
        for (int k = 1; keys.contains(QStringLiteral("PSDIN_%1").arg(k)) && k <= 1000; ++k)
            p.attendance += keys.value(QStringLiteral("PSDIN_%1").arg(k));
        out.append(p);
    };
    for (const QByteArray& line : MergeSections(textForm)) {
        if (line.startsWith('[') && line.endsWith(']')) {
            finish();
            keys.clear();
            inStudent = line.toUpper().startsWith("[STUD");
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        // Key names are upper-cased so lookups ignore letter case, and a repeated key replaces the
        // earlier value; lines without "=", or starting with it, are skipped.
        if (inStudent && eq > 0)
            keys.insert(Cp1252(line.left(eq)).toUpper(), Cp1252(line.mid(eq + 1)));
    }
    finish();
}

} // namespace

QList<Person> PostedStudents(Database& db, qint64 accountId)
{
    // Reading a large class's text form costs far more than fetching it,
    // so the students are kept per account for as long as the posted
    // gradebooks are byte for byte the same.
    struct Cached
    {
        size_t digest = 0;
        QList<Person> people;
    };
    // The cache and mutex are shared across all calls and threads; the lock is held only to read
    // or replace an entry, never during the query or parsing.
    static std::mutex cacheMutex;
    static QHash<qint64, Cached> cache;

    struct Row
    {
        QString number, name, fields;
        QByteArray textForm;
    };
    QList<Row> rows;
    size_t digest = 0;
    Sql query(db,
              QStringLiteral("SELECT class_number, name, student_fields, text_form FROM gradebooks"
                             " WHERE account_id = ? ORDER BY class_number"),
              {accountId});
    if (query.Exec()) {
        while (query.Next()) {
            rows.append({query.Text(0), query.Text(1), query.Text(2), query.Bytes(3)});
            const Row& row = rows.last();
            // The digest folds in every row in class order, so changing any column of a row, or
            // adding or removing a gradebook, changes it.
            digest = qHashMulti(digest, row.number, row.name, row.fields, row.textForm);
        }
    }
    {
        std::lock_guard<std::mutex> lock(cacheMutex);
        const auto it = cache.constFind(accountId);
        if (it != cache.constEnd() && it->digest == digest)
            return it->people;
    }
    // Parsing runs outside the lock; two callers that miss at once both parse, and the later
    // insert replaces the earlier.
    QList<Person> people;
    for (const Row& row : rows)
        ReadClass(row.number, row.name,
                  row.fields.isEmpty() ? QStringList() : row.fields.split(QLatin1Char('\n')), row.textForm,
                  accountId, people);
    std::lock_guard<std::mutex> lock(cacheMutex);
    cache.insert(accountId, Cached{digest, people});
    return people;
}

namespace {

// Passwords mailed to students and parents after their gradebook was
// posted replace the gradebook's; a gradebook posted later wins again.
void ApplyPasswordLists(Database& db, qint64 accountId, QList<Person>& people)
{
    QHash<QString, QString> posted;
    Sql gradebooks(db, QStringLiteral("SELECT class_number, updated_at FROM gradebooks WHERE account_id = ?"),
                   {accountId});
    if (gradebooks.Exec())
        while (gradebooks.Next())
            posted.insert(gradebooks.Text(0), gradebooks.Text(1));
    Sql lists(db,
              QStringLiteral("SELECT passwords, queued_at FROM mail_batches WHERE account_id = ?"
                             " AND LENGTH(passwords) > 0 ORDER BY id"),
              {accountId});
    if (!lists.Exec())
        return;
    // Batches are read in id order, so a later batch's password for the same student overwrites an
    // earlier one.
    while (lists.Next()) {
        const QByteArray bytes = lists.Bytes(0);
        const QString at = lists.Text(1);
        const QStringList lines = TextCodec::DecodeCp1252(bytes.constData(), bytes.size())
                                      .split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
        // Each record is "---" followed by four lines: a kind whose first letter picks student or
        // parent and whose rest is the class number, one unused line, the password, and the
        // student ID; the bound ensures all four exist.
        for (qsizetype i = 0; i + 4 < lines.size(); ++i) {
            if (lines[i] != QLatin1String("---"))
                continue;
            const QString kind = lines[i + 1].trimmed();
            const QString classNumber = kind.mid(1);
            const QString password = lines[i + 3].trimmed();
            const QString studentId = lines[i + 4].trimmed();
            // Batches queued before the class's gradebook was last updated are ignored, by string
            // comparison of the two times; for a class without a gradebook the time is empty, so
            // any batch passes.
            if (password.isEmpty() || at < posted.value(classNumber))
                continue;
            for (Person& p : people) {
                if (p.classNumber != classNumber || p.studentId.compare(studentId, Qt::CaseInsensitive) != 0)
                    continue;
                if (kind.startsWith(QLatin1Char('S')))
                    p.studentPassword = password;
                else if (kind.startsWith(QLatin1Char('P')))
                    p.parentPassword = password;
            }
        }
    }
}

} // namespace

std::optional<QPair<Person, Role>> FindLogin(Database& db, qint64 accountId, const QString& who,
                                             const QString& password)
{
    const QString wanted = who.trimmed();
    if (wanted.isEmpty() || password.trimmed().isEmpty())
        return std::nullopt;
    QList<Person> people = PostedStudents(db, accountId);
    // The overlay changes only this returned list, not the cached one.
    ApplyPasswordLists(db, accountId, people);
    // The first matching person wins, and a student password is checked before the same person's
    // parent password.
    for (const Person& p : people) {
        if (p.studentId.compare(wanted, Qt::CaseInsensitive) != 0 &&
            p.name.compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        if (SamePassword(p.studentPassword, password))
            return QPair<Person, Role>{p, Role::Student};
        if (SamePassword(p.parentPassword, password))
            return QPair<Person, Role>{p, Role::Parent};
    }
    return std::nullopt;
}

std::optional<Person> FindStudent(Database& db, qint64 accountId, const QString& classNumber,
                                  const QString& studentId)
{
    // Class number and ID must match exactly, letter case included, unlike the login lookup.
    for (const Person& p : PostedStudents(db, accountId))
        if (p.classNumber == classNumber && p.studentId == studentId)
            return p;
    return std::nullopt;
}

} // namespace Server::Web
