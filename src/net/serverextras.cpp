/*
 * Carries out what a server reply embeds: ExtrasRun walks the events that ParseReply gives, shows
 * messages through the context's Prompter, and runs commands. A command either changes and saves
 * settings, moves the endpoint, asks the teacher, or appends an ExtraAction for the caller.
 * Commands that answer a question, or that confirm class edits, post a follow-up through the
 * environment's sender, and that reply is fed back into Process one level deeper. All levels write
 * into one ExtrasResult held by reference, so its lists keep the order in which commands ran
 * across nested replies.
 */
#include "net/serverextras.h"

#include "core/appcontext.h"
#include "core/prompter.h"
#include "core/settings.h"
#include "core/startup.h"
#include "net/encoding.h"
#include "net/reply.h"
#include "net/serveraddress.h"
#include "net/servercommands.h"
#include "net/transport.h"

namespace Net {

namespace {

const QString kUpdateGradebooks =
    QStringLiteral("Would you like to update your gradebook based on the changes you made on-line?");
const QString kOverwriteLocal =
    QStringLiteral("The information from the Internet will over-write the data on your hard-drive.  "
                   "Are you sure you want to continue?");
const QString kNewEnrollments = QStringLiteral("New students have enrolled on-line in your classes.  "
                                               "Would you like to retrieve the new student information?");
const QString kNewExams = QStringLiteral("Would you like to receive new exams posted by students?");

// Surrounding whitespace is trimmed before parsing, and anything toInt rejects gives nullopt
// rather than zero, so " 42 " gives 42 while "4x" or an empty argument gives nullopt.
std::optional<int> WholeNumber(const QString& argument)
{
    bool ok = false;
    const int value = argument.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Holds references to the caller's environment and result for one ProcessServerExtras call and
// owns neither, so both must outlive it.
class ExtrasRun
{
public:
    ExtrasRun(ExtrasEnvironment& environment, ExtrasResult& result) : m_env(environment), m_result(result) {}

    // Messages show at any depth, but commands run only up to kMaxExtrasLevel. With the top reply
    // at level 1 and a limit of 3, a chain of questions can send follow-ups from levels 1, 2 and
    // 3, and the commands of the level-4 reply are only listed as ignored.
    void Process(const QByteArray& body, int level)
    {
        for (const ReplyEvent& event : ParseReply(body)) {
            if (event.kind == ReplyEvent::Kind::Message)
                ShowMessage(event);
            else if (level > kMaxExtrasLevel)
                Ignore(event);
            else
                Run(event, level);
        }
    }

private:
    Prompter& Ask() { return m_env.context.GetPrompter(); }
    globalsetuptype& Settings() { return m_env.context.Settings(); }

    // The link, when present, comes first and then each message line on its own line; text that is
    // blank after trimming shows nothing, so an empty event opens no dialog.
    void ShowMessage(const ReplyEvent& event)
    {
        QStringList parts;
        if (!event.link.isEmpty())
            parts << event.link;
        parts << event.lines;
        const QString text = parts.join(QLatin1Char('\n'));
        if (!text.trimmed().isEmpty())
            Ask().Inform(text);
    }

    void Ignore(const ReplyEvent& event)
    {
        m_result.ignored << (event.name + QLatin1Char(' ') + event.argument);
    }

    // Records an action with no class numbers, page 0 and no text; commands that need those fields
    // build their ExtraAction directly.
    void Act(ExtraAction::Kind kind) { m_result.actions << ExtraAction{kind, {}, 0, {}}; }

    // A failed save is collected instead of stopping the run, so later commands still execute and
    // the caller sees every error.
    void Save()
    {
        const Status saved = SaveSettings(m_env.context);
        if (!saved)
            m_result.saveErrors << saved.Error();
    }

    // The request is listed in sent before the call, so it appears even when no sender is set; the
    // empty reply that then results is still processed one level deeper.
    void Send(const QString& mode, const QString& payload, int level)
    {
        m_result.sent << (mode + QLatin1Char('/') + payload);
        const QByteArray reply = m_env.send ? m_env.send(mode, payload) : QByteArray();
        Process(reply, level + 1);
    }

    void Run(const ReplyEvent& event, int level)
    {
        const QString& argument = event.argument;
        switch (ParseCommandName(event.name)) {
        case ServerCommandKind::Unknown:
            Ignore(event);
            return;
        case ServerCommandKind::ShareFiles:
            if (!m_env.editorOpen)
                Act(ExtraAction::Kind::RetrieveSharedFiles);
            return;
        case ServerCommandKind::RunBackup:
            Act(ExtraAction::Kind::StartBackup);
            return;
        case ServerCommandKind::RunStudentList:
            Act(ExtraAction::Kind::RetrieveStudentList);
            return;
        case ServerCommandKind::DefaultServer:
            if (const auto choice = ParseServerChoice(argument)) {
                // For a registered account a valid choice is dropped without being listed as
                // ignored.
                if (!Settings().registered)
                    m_result.defaultServerChoice = *choice;
            } else {
                Ignore(event);
            }
            return;
        case ServerCommandKind::TempHost:
            // ReplaceBase decides which addresses it accepts; a refusal is listed as ignored.
            if (!m_env.endpoint.ReplaceBase(argument))
                Ignore(event);
            return;
        case ServerCommandKind::ScriptPath:
            if (!m_env.endpoint.ReplaceScriptPath(argument))
                Ignore(event);
            return;
        case ServerCommandKind::EditedClasses:
            EditedClasses(argument, level);
            return;
        case ServerCommandKind::Enrollments:
            // With an editor open the teacher is not asked at all, and a No answer is not listed
            // as ignored.
            if (!m_env.editorOpen && Ask().AskYesNo(kNewEnrollments))
                Act(ExtraAction::Kind::RetrieveEnrollments);
            return;
        case ServerCommandKind::HandedInExams:
            if (!m_env.editorOpen && Ask().AskYesNo(kNewExams)) {
                Act(ExtraAction::Kind::RetrieveExams);
                m_result.actions << ExtraAction{ExtraAction::Kind::ShowMainPage, {}, 1, {}};
            }
            return;
        case ServerCommandKind::LastExamNumber:
            if (const auto number = WholeNumber(argument)) {
                // Stored as the re-formatted parsed number, so " 007" is saved as "7".
                Settings().lastExamNumber = QString::number(*number);
                Save();
            } else {
                Ignore(event);
            }
            return;
        case ServerCommandKind::ShowMessage:
            Ask().Inform(argument);
            return;
        case ServerCommandKind::TurnOn:
            Save();
            return;
        case ServerCommandKind::RegistrationMode:
            // Only the exact text YES registers the account; any other argument, including
            // lower-case yes or an empty one, sets it unregistered.
            Settings().registered = argument == QLatin1String("YES");
            if (Settings().registered)
                Settings().registrationPending = false;
            Save();
            return;
        case ServerCommandKind::AccountNumber:
            // Negative numbers are refused along with non-numbers, so -1 is ignored while 0 is
            // stored.
            if (const auto number = WholeNumber(argument); number && *number >= 0) {
                Settings().accountNumber = *number;
                Save();
            } else {
                Ignore(event);
            }
            return;
        case ServerCommandKind::OpenBrowser:
            // OpenInBrowser takes http and https addresses only and tells the
            // teacher when it cannot open one.
            OpenInBrowser(m_env.context, argument);
            return;
        case ServerCommandKind::AskYesNo:
            if (const auto split = SplitModeQuestion(argument)) {
                // The answer goes back under the mode taken from the argument, and Send processes
                // the server's reply to it one level deeper.
                const bool yes = Ask().AskYesNo(split->question);
                Send(split->mode, yes ? QStringLiteral("YES") : QStringLiteral("NO"), level);
            } else {
                Ignore(event);
            }
            return;
        case ServerCommandKind::AskText:
            if (const auto split = SplitModeQuestion(argument)) {
                const std::optional<QString> answer =
                    Ask().AskText(QStringLiteral("?"), split->question, QString());
                // When AskText gives no answer, ABORT is sent, so the server can tell it apart
                // from an empty answer.
                Send(split->mode, answer ? *answer : QStringLiteral("ABORT"), level);
            } else {
                Ignore(event);
            }
            return;
        case ServerCommandKind::LatestVersion: {
            const VersionNotice notice = LatestVersionNotice(argument);
            // One notice can yield both actions; the link action is appended before the support
            // text.
            if (notice.showOldVersionLink)
                Act(ExtraAction::Kind::ShowOldVersionLink);
            if (!notice.supportLine.isEmpty())
                m_result.actions << ExtraAction{
                    ExtraAction::Kind::ShowLatestVersion, {}, 0, notice.supportLine};
            return;
        }
        }
    }

    void EditedClasses(const QString& argument, int level)
    {
        // Nothing is sent when the gradebook editor is open or the first question is declined;
        // past it, EDCLASS is sent and page 2 requested whether or not the overwrite was confirmed
        // and the account registered.
        if (m_env.gradebookEditorOpen || !Ask().AskYesNo(kUpdateGradebooks))
            return;
        // Yes destroys the local copies, so Enter means No.
        if (Ask().AskYesNoDefaultNo(kOverwriteLocal) && Settings().registered) {
            // Only pieces that parse as whole numbers are kept, re-formatted: "3, x,07" gives 3
            // and 7, and empty pieces are dropped by the split.
            QStringList classes;
            for (const QString& part : argument.split(QLatin1Char(','), Qt::SkipEmptyParts))
                if (const auto number = WholeNumber(part))
                    classes << QString::number(*number);
            if (!classes.isEmpty())
                m_result.actions << ExtraAction{ExtraAction::Kind::RefreshGradebooks, classes, 0, {}};
        }
        Send(QStringLiteral("EDCLASS"), QString(), level);
        m_result.actions << ExtraAction{ExtraAction::Kind::ShowMainPage, {}, 2, {}};
    }

    ExtrasEnvironment& m_env;
    ExtrasResult& m_result;
};

} // namespace

// Besides the returned result, the call may change the environment's endpoint and save settings.
ExtrasResult ProcessServerExtras(const QByteArray& body, ExtrasEnvironment& environment)
{
    ExtrasResult result;
    ExtrasRun(environment, result).Process(body, 1);
    return result;
}

RequestSender PostingSender(QNetworkAccessManager& client, const ServerEndpoint& endpoint,
                            AppContext& context, const PostOptions& options)
{
    // The client, endpoint and context are captured by reference and must outlive the sender,
    // while options are copied. Because the endpoint is read at each call, a change made to that
    // object after the sender is built applies to later requests.
    return [&client, &endpoint, &context, options](const QString& mode, const QString& payload) {
        const QString text = GenericRequestText(mode, context.Settings(), payload);
        const PostResult posted = PostRequest(client, endpoint, text, PostMode::Direct, options);
        return posted.Ok() ? posted.body : QByteArray();
    };
}

} // namespace Net
