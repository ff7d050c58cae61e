// The pages the program opens in the browser ("TMENU", "TBAKMENU",
// "SERVER1"). Their addresses never carry the password: the program first
// asks for a one-time token ("GETTOKEN") and opens the page with it.

#include "database.h"
#include "formhandler.h"
#include "modes.h"
#include "passwords.h"
#include "web/teacherpages.h"

#include <QDateTime>

namespace Server {

namespace {

// A token lives 120 seconds: IssueLoginToken stores now + kTokenSeconds as expires_at, and
// HandlePage accepts the row while expires_at is at least the current second.
constexpr qint64 kTokenSeconds = 120;

// Every text that comes from the database or the account passes through here before it goes into a
// page.
QString Escape(const QString& text)
{
    return text.toHtmlEscaped();
}

// The title fills both %1 places. The body goes in unescaped, so callers escape its parts. The
// two-argument arg fills both places in one pass, so a "%1" inside the body is not filled again.
QString Page(const QString& title, const QString& body)
{
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                          "<body><h1>%1</h1>%2</body></html>")
        .arg(Escape(title), body);
}

// The account id is the only bound value, and only the first column is read. A failed query and an
// empty result both show "None yet.".
QString List(Database& db, const QString& statement, qint64 accountId)
{
    Sql query(db, statement, {accountId});
    QString items;
    if (query.Exec())
        while (query.Next())
            items += QStringLiteral("<li>") + Escape(query.Text(0)) + QStringLiteral("</li>");
    return items.isEmpty() ? QStringLiteral("<p>None yet.</p>")
                           : QStringLiteral("<ul>") + items + QStringLiteral("</ul>");
}

// The backup list is built once for both pages. The TBAKMENU form shows only backups, and the full
// menu adds tests, gradebooks and Web::TeacherSection. Every list is filtered by account.id.
QString MenuPage(Database& db, const Account& account, bool backups)
{
    const QString heading =
        QStringLiteral("<p>Account %1, number %2.</p>").arg(Escape(account.name)).arg(account.Number());
    const QString backupList =
        List(db,
             QStringLiteral(
                 "SELECT name || ' (' || created_at || ')' FROM backups WHERE account_id = ? ORDER BY id"),
             account.id);
    if (backups)
        return Page(QStringLiteral("Backups on the server"),
                    heading + QStringLiteral("<h2>Backups</h2>") + backupList);
    return Page(
        QStringLiteral("Teacher account"),
        heading + QStringLiteral("<h2>Posted tests</h2>") +
            List(db, QStringLiteral("SELECT name FROM tests WHERE account_id = ? ORDER BY name"),
                 account.id) +
            QStringLiteral("<h2>Gradebooks</h2>") +
            List(db,
                 QStringLiteral("SELECT class_number || ' ' || name FROM gradebooks WHERE account_id = ?"
                                " ORDER BY class_number"),
                 account.id) +
            QStringLiteral("<h2>Backups</h2>") + backupList + Web::TeacherSection(db, account));
}

// Fixed text for the "SERVER1" page, which needs no token or account.
const QString kServerOnly = QStringLiteral(
    "<p>With this option your documents are kept on the server only: each start fetches the latest "
    "automatic backup, and each close sends a new one and removes the documents from this computer.</p>");

} // namespace

// Reply to "GETTOKEN": the caller gets the plain token in a data zone, while the table keeps only
// its digest and expiry. If the insert fails, the caller gets a message and no zone.
void IssueLoginToken(ModeCall& call)
{
    const QString token = NewToken();
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // Expired tokens are swept on every issue, whether or not the delete succeeds. A row whose
    // expires_at equals now is kept, matching the >= test in HandlePage.
    Sql expired(call.db, QStringLiteral("DELETE FROM login_tokens WHERE expires_at < ?"), {now});
    expired.Exec();
    Sql insert(
        call.db,
        QStringLiteral("INSERT INTO login_tokens (token_hash, account_id, expires_at) VALUES (?, ?, ?)"),
        {TokenDigest(token), call.account.id, now + kTokenSeconds});
    if (!insert.Exec()) {
        call.reply.Message(QStringLiteral("The server could not open a browser session."));
        return;
    }
    call.reply.ZoneOfTexts({token});
}

HandlerResult FormHandler::HandlePage(const QByteArray& mode, const QByteArray& token)
{
    HandlerResult result;
    // The result carries at most the first 32 bytes of the mode as received.
    result.mode = mode.left(32);
    result.contentType = "text/html; charset=utf-8";
    if (mode == "SERVER1") {
        result.body = Page(QStringLiteral("Keeping your data on the server"), kServerOnly).toUtf8();
        return result;
    }
    // Any mode other than the three pages gets an empty "Unknown page" and no account number.
    if (mode != "TMENU" && mode != "TBAKMENU") {
        result.body = Page(QStringLiteral("Unknown page"), QString()).toUtf8();
        return result;
    }
    std::optional<Account> account;
    // An empty token skips the lookup and leads straight to the expired-link page.
    if (!token.isEmpty()) {
        // One use only: the row goes as the page is shown.
        Sql take(
            m_db,
            QStringLiteral(
                "DELETE FROM login_tokens WHERE token_hash = ? AND expires_at >= ? RETURNING account_id"),
            {TokenDigest(QString::fromLatin1(token)), QDateTime::currentSecsSinceEpoch()});
        // The stored id plus kAccountNumberOffset gives the number that FindByNumber takes. An
        // unknown, expired or already used token finds no row and leaves account empty.
        if (take.Exec() && take.Next())
            account = m_accounts.FindByNumber(take.Int(0) + kAccountNumberOffset);
    }
    if (!account) {
        result.body =
            Page(QStringLiteral("Teacher logon"),
                 QStringLiteral("<p>This link has expired. Open the page again from Markwright.</p>"))
                .toUtf8();
        return result;
    }
    // The account number is set only when a token was taken.
    result.accountNumber = account->Number();
    result.body = MenuPage(m_db, *account, mode == "TBAKMENU").toUtf8();
    return result;
}

} // namespace Server
