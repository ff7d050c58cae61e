/*
 * Dispatches each posted form to the function registered for its FORMMODE value, checking the
 * account first when that mode needs one. The constructor fills a hash that maps each mode name to
 * its refusal style, its need for an account and its function. Handle parses the body and passes
 * the form to Run. A body held in memory is parsed directly; a spooled file is scanned so that
 * values over kMaxSmallValue stay in the file. Run builds a ModeCall holding the database, account
 * store, configuration, form and an empty reply. The mode fills the reply and may set a stream,
 * and Run copies both into the HandlerResult with the mode and account number for the log.
 */
#include "formhandler.h"

#include "database.h"
#include "formrequest.h"
#include "modes.h"
#include "spooledform.h"

#include <QDateTime>

namespace Server {

namespace {

// Values up to this size are read into the form; larger ones stay in the
// spooled body.
constexpr qint64 kMaxSmallValue = 1 << 20;

} // namespace

QString BadAccessText()
{
    return QStringLiteral("The server did not accept your account name and password.  Check them in the "
                          "Registration window.");
}

QString ThrottledText(std::chrono::seconds wait)
{
    // Rounds up to whole minutes so a short wait never reads as zero: 61 seconds gives (61 + 59) /
    // 60 = 2, and 60 seconds gives 1.
    const qint64 minutes = (wait.count() + 59) / 60;
    return QStringLiteral("Too many wrong passwords were given for this account.  The server accepts no "
                          "logon for it for the next %1 minute(s); please try again then.")
        .arg(minutes);
}

QString NowText()
{
    // ListSharedFiles shows the first ten characters of this UTC ISO text, its date part, as the
    // sending date.
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

FormHandler::FormHandler(Database& db, HandlerConfig config)
    : m_db(db), m_accounts(db), m_config(std::move(config))
{
    using R = Mode::Refusal;
    // The third argument decides whether Run checks credentials before the mode runs; here only
    // REGUSER and NEWPWORD run without an authenticated account.
    Add("REGUSER", R::StatusWord, false, Register);
    Add("NEWPWORD", R::StatusWord, false, ChangePassword);
    Add("STARTUP", R::MessageOnly, true, Startup);
    Add("EDCLASS", R::StatusWord, true, AnswerEditedClasses);
    Add("POSTEXAM", R::StatusWord, true, PostExam);
    Add("SENDGINFO", R::StatusWord, true, PostGradebookInfo);
    Add("SENDGBOOK", R::StatusWord, true, PostAdminGradebook);
    Add("GETGBOOK", R::MessageOnly, true, GetGradebook);
    Add("GETADMFILE", R::MessageOnly, true, GetAdminFile);
    Add("POSTHTML", R::StatusWord, true, PostReport);
    Add("POSTLESSON", R::StatusWord, true, PostLesson);
    Add("SENDTOSUPPORT", R::StatusWord, true, SendToSupport);
    Add("SENDEMAILS", R::StatusWord, true, QueueEmails);
    Add("PBACK", R::StatusWord, true, PostBackup);
    Add("GETRLIST", R::MessageOnly, true, ListBackups);
    Add("GETRFILE", R::MessageOnly, true, GetBackup);
    Add("SHARTE", R::MessageOnly, true, ShareFile);
    Add("GETSLIST", R::MessageOnly, true, ListSharedFiles);
    Add("GETSHFILE", R::MessageOnly, true, GetSharedFile);
    Add("SHAR_DL", R::StatusWord, true, DeleteSharedFiles);
    Add("SHAR_DLA", R::StatusWord, true, DeleteAllSharedFiles);
    Add("GETEXAMS", R::MessageOnly, true, GetExams);
    Add("GETENR", R::MessageOnly, true, GetEnrollments);
    Add("GETTOKEN", R::MessageOnly, true, IssueLoginToken);
}

void FormHandler::Add(const char* name, Mode::Refusal refusal, bool needsAccount,
                      std::function<void(ModeCall&)> run)
{
    // QHash::insert replaces an entry of the same name, so a later Add for a mode wins.
    m_modes.insert(QByteArray(name), Mode{refusal, needsAccount, std::move(run)});
}

HandlerResult FormHandler::Handle(const QByteArray& body)
{
    return Run(FormRequest::Parse(body), nullptr);
}

HandlerResult FormHandler::Handle(SpooledBody& body)
{
    // A body still held in memory takes the plain path, and its modes get no spooled values.
    if (!body.InFile())
        return Handle(body.Memory());
    const SpooledForm spooled = ScanSpooledForm(*body.File(), kMaxSmallValue);
    return Run(spooled.small, &spooled);
}

qint64 FormHandler::LargeBodyAllowance(const QByteArray& head)
{
    // Only the fields before the first large value are complete.
    const qsizetype lastField = head.lastIndexOf('&');
    // With no '&' in the head, nothing is parsed and the mode is empty, so the allowance is 0.
    const FormRequest form = FormRequest::Parse(head.left(std::max<qsizetype>(lastField, 0)));
    // Credentials are checked here only for PBACK; any other mode, or a failed check, gets no
    // extra bytes.
    if (form.Mode() != "PBACK" || !m_accounts.Authenticate(form))
        return 0;
    // Every byte may travel as "%XX".
    return m_config.maxBackupBytes * 3;
}

HandlerResult FormHandler::Run(const FormRequest& form, const SpooledForm* spooled)
{
    HandlerResult result;
    // Clipped to 32 bytes so an overlong mode cannot bloat the log; the unknown-mode message uses
    // the same clip.
    result.mode = form.Mode().left(32);
    const auto it = m_modes.constFind(form.Mode());
    if (it == m_modes.constEnd()) {
        result.body = Reply()
                          .Message(QStringLiteral("The server does not know the request \"%1\".")
                                       .arg(QString::fromLatin1(ZoneSafe(form.Mode().left(32)))))
                          .Body();
        return result;
    }
    ModeCall call{m_db, m_accounts, m_config, form, Account(), Reply(), spooled};
    if (it->needsAccount) {
        std::chrono::seconds wait{0};
        std::optional<Account> account = m_accounts.Authenticate(form, &wait);
        if (!account) {
            // A start-up without any account name is the program before its
            // first registration: nothing to say.
            if (form.Mode() == "STARTUP" && RequestAccountName(form).isEmpty())
                return result;
            // Status-word modes get BADACCESS ahead of the message, while message-only modes get
            // the message alone; a positive wait from Authenticate picks the throttling text.
            if (it->refusal == Mode::Refusal::StatusWord)
                call.reply.Status("BADACCESS");
            call.reply.Message(wait.count() > 0 ? ThrottledText(wait) : BadAccessText());
            result.body = call.reply.Body();
            return result;
        }
        call.account = *account;
    }
    it->run(call);
    result.body = call.reply.Body();
    result.stream = std::move(call.stream);
    // An account id of 0 means no account was set, as in the modes that run without one, and is
    // logged as 0.
    result.accountNumber = call.account.id ? call.account.Number() : 0;
    return result;
}

} // namespace Server
