// Registration, password changes and the start-up talk.

#include "database.h"
#include "formrequest.h"
#include "modes.h"

namespace Server {

namespace {

void Fixed(ModeCall& call, const Account& account)
{
    call.account = account;
    call.reply.Command("CLASSID", QString::number(account.Number()));
}

} // namespace

void Register(ModeCall& call)
{
    const QString name = RequestAccountName(call.form);
    const QByteArray password = RequestPassword(call.form);
    const Registration details = Registration::FromForm(call.form);
    if (name.isEmpty() || password.isEmpty()) {
        call.reply.Status("BADACCESS");
        return;
    }
    if (std::optional<Account> existing = call.accounts.FindByName(name)) {
        std::optional<Account> same = call.accounts.Authenticate(call.form);
        if (!same || !call.accounts.UpdateDetails(same->id, details)) {
            call.reply.Status("BADACCESS");
            return;
        }
        call.reply.Status("SUCCESS");
        Fixed(call, *same);
        return;
    }
    std::optional<Account> created = call.accounts.Create(name, password, details);
    if (!created) {
        // Taken meanwhile by another request, or not stored.
        call.reply.Status("BADACCESS");
        return;
    }
    call.reply.Status("SUCCESS");
    Fixed(call, *created);
}

void ChangePassword(ModeCall& call)
{
    std::optional<Account> account = call.accounts.Authenticate(call.form);
    const QByteArray newPassword = AccountText(call.form.Text("NEWPWORD")).toUtf8();
    if (!account || newPassword.isEmpty()) {
        call.reply.Status("BADACCESS");
        return;
    }
    if (!call.accounts.SetPassword(account->id, newPassword) ||
        !call.accounts.UpdateDetails(account->id, Registration::FromForm(call.form))) {
        call.reply.Status("NOTGOOD");
        return;
    }
    call.reply.Status("SUCCESS");
    Fixed(call, *account);
}

void Startup(ModeCall& call)
{
    Database& db = call.db;
    const qint64 id = call.account.id;
    Fixed(call, call.account);
    call.reply.Command("LMWV", QString::number(call.config.latestVersion));

    // The program reports the last hand-in it merged; those are kept no
    // longer. One read answers every question of the start-up, so a start-up
    // with nothing to forget writes nothing.
    bool ok = false;
    qint64 lastMerged = call.form.Bytes("LELNUM").trimmed().toLongLong(&ok);
    if (!ok)
        lastMerged = 0;
    Sql pending(
        db,
        QStringLiteral("SELECT (SELECT COUNT(*) FROM handins WHERE account_id = ? AND exam_number <= ?),"
                       " (SELECT COUNT(*) FROM handins WHERE account_id = ? AND exam_number > ?),"
                       " (SELECT COUNT(*) FROM enrollments WHERE account_id = ? AND id > ?),"
                       " (SELECT COUNT(*) FROM shared_files WHERE account_id = ?),"
                       " (SELECT COUNT(*) FROM gradebooks WHERE account_id = ? AND edited_online = 1)"),
        {id, lastMerged, id, lastMerged, id, call.account.enrollmentStamp, id, id});
    if (!pending.Exec() || !pending.Next())
        return;
    const qint64 merged = pending.Int(0);
    const qint64 exams = pending.Int(1);
    const qint64 enrolled = pending.Int(2);
    const qint64 shared = pending.Int(3);
    const qint64 edited = pending.Int(4);
    if (merged > 0) {
        Transaction tx(db);
        Sql forget(db, QStringLiteral("DELETE FROM handins WHERE account_id = ? AND exam_number <= ?"),
                   {id, lastMerged});
        if (forget.Exec())
            tx.Commit();
    }
    if (exams > 0)
        call.reply.Command("GEX");
    if (enrolled > 0)
        call.reply.Command("ENR");
    if (shared > 0)
        call.reply.Command("SHAREF");
    if (edited > 0) {
        Sql classes(
            db,
            QStringLiteral("SELECT class_number FROM gradebooks WHERE account_id = ? AND edited_online = 1"
                           " ORDER BY class_number"),
            {id});
        QStringList numbers;
        if (classes.Exec())
            while (classes.Next())
                numbers.append(classes.Text(0));
        call.reply.Command("EDCLASS", numbers.join(QLatin1Char(',')));
    }
}

void AnswerEditedClasses(ModeCall& call)
{
    // The teacher saw the question about the classes edited on the web.
    Sql seen(call.db, QStringLiteral("UPDATE gradebooks SET edited_online = 0 WHERE account_id = ?"),
             {call.account.id});
    call.reply.Status(seen.Exec() ? "SUCCESS2" : "NOTGOOD");
}

} // namespace Server
