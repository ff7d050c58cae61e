// The files teachers send one another.

#include "database.h"
#include "formrequest.h"
#include "modes.h"

namespace Server {

namespace {

const QByteArray kSeparator = "-------------";

// Splits on ';' and keeps only the parts that read as whole numbers after trimming: '3; 5;x;'
// gives 3 and 5.
QList<qint64> NumberList(const QByteArray& text)
{
    QList<qint64> numbers;
    for (const QByteArray& part : text.split(';')) {
        bool ok = false;
        const qint64 n = part.trimmed().toLongLong(&ok);
        if (ok)
            numbers.append(n);
    }
    return numbers;
}

} // namespace

void ShareFile(ModeCall& call)
{
    const QByteArray numberText = call.form.Bytes("CN").trimmed();
    bool ok = false;
    const qint64 number = numberText.toLongLong(&ok);
    // A text that is not a number skips the lookup and is answered like an unknown account.
    std::optional<Account> recipient = ok ? call.accounts.FindByNumber(number) : std::nullopt;
    if (!recipient) {
        // Only the first 20 bytes of the number text are echoed back.
        call.reply.Message(QStringLiteral("There is no teacher with the account number %1 on this server.")
                               .arg(QString::fromLatin1(numberText.left(20))));
        return;
    }
    const QByteArray data = DecodeFileText(call.form.Bytes("FD"));
    const int type = call.form.Bytes("FT").trimmed().toInt();
    // Files that decode to nothing, or types outside 1 to 4, are refused before anything is
    // stored.
    if (data.isEmpty() || type < 1 || type > 4) {
        call.reply.Message(QStringLiteral("The document could not be read; nothing was sent."));
        return;
    }
    QString name = call.form.Text("AN").trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Document");
    // The row belongs to the recipient, and the sender's id is kept so ListSharedFiles can name
    // the sender.
    Sql insert(
        call.db,
        QStringLiteral("INSERT INTO shared_files (account_id, sender_id, name, message, doc_type, data,"
                       " sent_at) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {recipient->id, call.account.id, name, call.form.Text("MG"), type, data, NowText()});
    if (!insert.Exec()) {
        call.reply.Message(QStringLiteral("The server could not store the document; nothing was sent."));
        return;
    }
    call.reply.Status("SUCCESS");
    call.reply.Message(
        QStringLiteral("The file was sent to the teacher with the account number %1.").arg(number));
}

void ListSharedFiles(ModeCall& call)
{
    Sql query(call.db,
              QStringLiteral("SELECT f.id, f.doc_type, f.name, f.sent_at, f.message, a.name, a.id"
                             " FROM shared_files f JOIN accounts a ON a.id = f.sender_id"
                             " WHERE f.account_id = ? ORDER BY f.id"),
              {call.account.id});
    QStringList lines;
    if (query.Exec()) {
        while (query.Next()) {
            // Each file becomes a record: the separator, file id, type, name and a sender line,
            // then the message lines. The account shown is the sender's row id plus
            // kAccountNumberOffset, and the date is the first ten characters of the stored ISO
            // time.
            lines << QString::fromLatin1(kSeparator) << QString::number(query.Int(0))
                  << QString::number(query.Int(1)) << query.Text(2)
                  << QStringLiteral("From %1 (account %2), sent %3")
                         .arg(query.Text(5))
                         .arg(query.Int(6) + kAccountNumberOffset)
                         .arg(query.Text(3).left(10));
            QString message = query.Text(4);
            message.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            // A message line equal to the separator is changed so it cannot be read as the start
            // of the next record.
            for (const QString& line : message.split(QLatin1Char('\n')))
                lines << (line == QLatin1String(kSeparator) ? QStringLiteral("------------ ") : line);
        }
    }
    call.reply.ZoneOfTexts(lines);
}

void GetSharedFile(ModeCall& call)
{
    // Matching on the caller's account as well means another account's file id finds nothing; a
    // non-numeric GETFN reads as 0.
    Sql query(call.db, QStringLiteral("SELECT data FROM shared_files WHERE account_id = ? AND id = ?"),
              {call.account.id, call.form.Bytes("GETFN").trimmed().toLongLong()});
    if (!query.Exec() || !query.Next()) {
        call.reply.Message(QStringLiteral("That file is not on the server."));
        return;
    }
    call.reply.Zone(DocumentLines(query.Bytes(0)));
}

void DeleteSharedFiles(ModeCall& call)
{
    // All deletes share one transaction, which is committed only after every delete has run; the
    // first failure answers NOTGOOD without committing.
    Transaction tx(call.db);
    // Ids that match nothing, or that belong to other accounts, delete no row and still count as
    // success; an empty list answers SUCCESS2 once the commit succeeds.
    for (const qint64 id : NumberList(call.form.Bytes("ToSend"))) {
        Sql remove(call.db, QStringLiteral("DELETE FROM shared_files WHERE account_id = ? AND id = ?"),
                   {call.account.id, id});
        if (!remove.Exec()) {
            call.reply.Status("NOTGOOD");
            return;
        }
    }
    call.reply.Status(tx.Commit() ? "SUCCESS2" : "NOTGOOD");
}

void DeleteAllSharedFiles(ModeCall& call)
{
    Sql remove(call.db, QStringLiteral("DELETE FROM shared_files WHERE account_id = ?"), {call.account.id});
    call.reply.Status(remove.Exec() ? "SUCCESS2" : "NOTGOOD");
}

} // namespace Server
