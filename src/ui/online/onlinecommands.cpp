/*
 * Implements the online operations the windows start. Each one builds a request from the settings,
 * exchanges it through the context's OnlineSession, interprets the reply and reports the outcome
 * through the prompter. Two pieces of state live in the AppContext's keyed slots: the main-window
 * links stored by RegisterOnlineCommands and the step stored by SetServerOnlyStartup. Callers test
 * each link before calling it. RegisterOnlineCommands also gives the session a handler that maps
 * the server's extra actions onto these same operations and registers each operation with the
 * feature dispatch. ScheduleOnlineStartup defers RunOnlineStartup until shortly after the main
 * window exists.
 */
#include "ui/online/onlinecommands.h"

#include "core/appcontext.h"
#include "core/fileioobj.h"
#include "core/fileutil.h"
#include "core/inidocument.h"
#include "core/prompter.h"
#include "core/settings.h"
#include "core/startup.h"
#include "exams/testfile.h"
#include "exams/testshuffle.h"
#include "exams/teststate.h"
#include "gradebook/classfile.h"
#include "gradebook/classtype.h"
#include "gradebook/studenttype.h"
#include "grading/examlist.h"
#include "lessons/lessondocument.h"
#include "net/interpreters.h"
#include "net/lessonposting.h"
#include "net/onlinereplies.h"
#include "net/onlinerequests.h"
#include "net/reply.h"
#include "ui/classwindows/enroll.h"
#include "ui/classwindows/selectclasses.h"
#include "ui/dispatch/featuredispatch.h"
#include "ui/online/onlineoptions.h"
#include "ui/online/onlinesession.h"
#include "ui/online/postinghtml.h"
#include "ui/online/sendfileform.h"
#include "ui/online/sharefilesform.h"
#include "ui/widgets/randomizedialog.h"

#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QTimer>

namespace Online {

namespace {

const QString kSending = QStringLiteral("Sending to Server");

Prompter& Ask(AppContext& context)
{
    return context.GetPrompter();
}

// Empty messages are dropped, so callers can pass an interpreter's message unconditionally even
// when it has nothing to say.
void Tell(AppContext& context, const QString& message)
{
    if (!message.isEmpty())
        Ask(context).Inform(message);
}

// The main window's pages the operations show.
enum MainPage { kExamsPage = 0, kGradebooksPage = 2 };

// The links are wrapped so they can sit in the context's keyed state. Any of them may be empty,
// since RegisterOnlineCommands defaults them to {}, so every use checks the function first.
struct LinksSlot
{
    MainWindowLinks links;
};
const StateKey<LinksSlot> kMainWindowLinks{"online main window links"};

// Holds the step that SetServerOnlyStartup stores and RunOnlineStartup runs.
struct ServerOnlyStartupSlot
{
    std::function<void(QWidget*)> step;
};
const StateKey<ServerOnlyStartupSlot> kServerOnlyStartup{"online server-only start-up"};

const MainWindowLinks& Links(AppContext& context)
{
    return context.State(kMainWindowLinks).links;
}

// This does nothing when no showPage link was given.
void ShowMainPage(AppContext& context, int page)
{
    if (Links(context).showPage)
        Links(context).showPage(page);
}

// The gradebook number and name, read quickly.
struct ClassHeader
{
    QString name;
    int number = 0;
};
// Returns nullopt when LoadClass fails; GetGradebook reports that to the teacher as the file not
// being found.
std::optional<ClassHeader> ReadClassHeader(AppContext& context, const QString& path)
{
    classtype theClass;
    if (!LoadClass(theClass, path, true, context))
        return std::nullopt;
    return ClassHeader{theClass.className, theClass.classId};
}

// The texts of the class's lesson plan: the first catalogued plan bound to
// the class by name, as the planner opens for the class.
std::optional<Net::LessonPosting> ClassLessonPosting(AppContext& context, const classtype& theClass)
{
    // Catalogue entries are 1-based, so the loop runs from 1 through Count inclusive. Plans that
    // fail to load are skipped. The first plan whose class name matches ignoring case wins, so a
    // plan for "ALGEBRA" serves class "Algebra".
    const FileIoObj& lessons = context.Catalogue(Category::Lessons);
    for (int i = 1; i <= lessons.Count(); ++i) {
        LessonDocument document;
        if (!document.Load(context, lessons.GetEntry(i).fileName))
            continue;
        if (document.Plan().className.compare(theClass.className, Qt::CaseInsensitive) == 0)
            return Net::BuildLessonPosting(document.Plan(), document.Forms(), RichTextToPostingHtml(context));
    }
    return std::nullopt;
}

bool HasStudentsWithoutPasswords(const classtype& theClass)
{
    // Student indices are 1-based and null students are skipped. Because of trimmed(), a password
    // made only of spaces counts as missing. One missing student or parent password is enough to
    // return true.
    for (int n = 1; n <= theClass.StudentCount(); ++n) {
        const studenttype* student = theClass.StudentAt(n);
        if (student &&
            (student->studentPassword.trimmed().isEmpty() || student->parentPassword.trimmed().isEmpty()))
            return true;
    }
    return false;
}

} // namespace

bool ShowRegistration(AppContext& context, QWidget* parent)
{
    // The dialog's own result is ignored and only the registered flag afterwards is returned, so
    // cancelling still yields true for an account that was already registered.
    TOnlineOptions dialog(context, parent);
    OnlineSession::Of(context).RunDialog(dialog);
    return context.Settings().registered;
}

bool PostTest(AppContext& context, const QString& path, QWidget* parent)
{
    TestDocument& document = CurrentTestDocument(context);
    // The current test document is reused when its path matches. Otherwise the file at `path` is
    // loaded and `document` is used from then on; a failed load ends the operation before anything
    // is sent.
    if (document.Path() != path && !LoadTestFile(context, path, true))
        return false;
    OnlineSession& session = OnlineSession::Of(context);
    // The randomize dialog appears only when the test has unshuffled matching items and the
    // teacher answers yes. Its checkbox decides whether multiple-choice answers are shuffled too.
    if (HasUnshuffledMatching(document.Test()) && Ask(context).AskYesNo(RandomizeBeforePrintingQuestion())) {
        RandomizeDialog dialog(parent);
        if (session.RunDialog(dialog) == QDialog::Accepted)
            RandomizeChoices(context, document.Test(), dialog.IncludeMultipleChoice());
    }
    TSelectClasses chooser(context, parent);
    chooser.Open(TSelectClasses::Mode::CheckList, QStringLiteral("Select Classes to have access to Exam"));
    // Cancelling the class chooser abandons the post before any request is built.
    if (session.RunDialog(chooser) != QDialog::Accepted)
        return false;

    const FileIoObj& books = context.Catalogue(Category::Gbooks);
    QList<Net::ClassReference> classes;
    bool withoutPasswords = false;
    // A class that fails to load is reported by name and skipped, so the post still goes ahead
    // with the remaining classes, possibly none. The password check is OR-accumulated across the
    // classes that did load.
    for (int index : chooser.Current().classes) {
        const CatalogueEntry entry = books.GetEntry(index);
        classtype theClass;
        if (!LoadClass(theClass, entry.fileName, false, context)) {
            Ask(context).Inform(QStringLiteral("Could not load class file ") + entry.name);
            continue;
        }
        classes << Net::ClassReference{theClass.className, theClass.classId};
        withoutPasswords = withoutPasswords || HasStudentsWithoutPasswords(theClass);
    }

    const Net::PostingRendering posting = RichTextPostingWriter(context).BuildTestPosting(document.Test());
    const QString request =
        Net::PostExamRequest(context.Settings(), posting, classes, document.Test(), document.Path());
    const QByteArray body = session.Exchange(request, Net::PostMode::File, kSending, parent);
    const Net::ReplyOutcome outcome = Net::InterpretExamPost(body);
    if (outcome.success) {
        // Only a test the server holds counts as posted.
        document.Test().PTOI = true;
        // The posted flag is written to the test file at once, and then the auto-save copy is
        // removed.
        SaveTestFile(context);
        QFile::remove(context.Paths().autoSaveTest);
    }
    Tell(context, outcome.message);
    // The password warning and the e-mail passwords feature follow only a successful post that
    // included at least one class with a missing password.
    if (outcome.success && withoutPasswords) {
        Ask(context).Inform(QStringLiteral(
            "Some of the classes you posted the exam to have students or parents whom do not have passwords. "
            "Without a password they will not be able to access the exam."));
        FeatureDispatch::Of(context).Run(context, EmailPasswordsRequest{}, parent);
    }
    return outcome.success;
}

bool SendFile(AppContext& context, const QString& path, const QString& documentName, QWidget* parent)
{
    // Returns false without any message when the account is not registered.
    if (!context.Settings().registered)
        return false;
    if (!FileExists(path)) {
        Ask(context).Inform(QStringLiteral("The File ") + path + QStringLiteral(" was not found on disk."));
        Ask(context).Inform(QStringLiteral("Send Aborted!"));
        return false;
    }
    TSendFileForm dialog(context, path, documentName, parent);
    // True only when the send dialog is accepted.
    return OnlineSession::Of(context).RunDialog(dialog) == QDialog::Accepted;
}

bool RetrieveHandedInExams(AppContext& context, QWidget* parent)
{
    OnlineSession& session = OnlineSession::Of(context);
    const QByteArray body =
        session.Exchange(Net::GetExamsRequest(context.Settings()), Net::PostMode::Direct, kSending, parent);
    // A failed exchange ends the operation here without adding a message of its own.
    if (session.LastPostFailed())
        return false;
    if (const Status stored = Net::StoreHandedInExams(context, body); !stored) {
        Tell(context, stored.Error());
        return false;
    }
    // The inbox goes into the exam list at once; what cannot be merged
    // stays in the inbox for the next attempt.
    TestData exams;
    // A merge problem is reported but does not make the retrieval fail.
    if (const MergeResult merged = MergeHandedInExams(context, exams); !merged.message.isEmpty())
        Tell(context, merged.message);
    // The main page is refilled even after a merge message, since part of the inbox may have
    // merged.
    if (Links(context).refill)
        Links(context).refill();
    Tell(context, QStringLiteral("Done Retrieving Exams."));
    return true;
}

bool PostGradebook(AppContext& context, const QString& path, QWidget* parent)
{
    classtype theClass;
    if (const Status loaded = LoadClass(theClass, path, false, context); !loaded) {
        Tell(context, loaded.Error());
        return false;
    }
    // The lesson plan is optional; without one, a null pointer goes into the request.
    const std::optional<Net::LessonPosting> plan = ClassLessonPosting(context, theClass);
    const QString request = Net::PostGradebookRequest(
        context.Settings(), theClass, ClassToText(theClass, context), plan ? &*plan : nullptr);
    const QByteArray body =
        OnlineSession::Of(context).Exchange(request, Net::PostMode::File, kSending, parent);
    const Net::ReplyOutcome outcome = Net::InterpretAction(body);
    Tell(context, outcome.message);
    return outcome.success;
}

bool CheckEnrollments(AppContext& context, QWidget* parent)
{
    OnlineSession& session = OnlineSession::Of(context);
    const QByteArray body = session.Exchange(Net::GetEnrollmentsRequest(context.Settings()),
                                             Net::PostMode::File, kSending, parent);
    if (session.LastPostFailed())
        return false;
    if (const Status stored = Net::StoreEnrollments(context, body); !stored) {
        Tell(context, stored.Error());
        return false;
    }
    // The new students wait in "TempEnr.ANS"; the teacher files them.
    TEnroll window(context, parent);
    if (window.Load())
        session.RunDialog(window);
    return true;
}

bool GetGradebook(AppContext& context, const QString& path, QWidget* parent)
{
    const std::optional<ClassHeader> header = ReadClassHeader(context, path);
    if (!header) {
        Tell(context, QStringLiteral("Sorry, ") + path + QStringLiteral(" could not be found."));
        return false;
    }
    OnlineSession& session = OnlineSession::Of(context);
    const QByteArray body =
        session.Exchange(Net::GetGradebookRequest(context.Settings(), header->number), Net::PostMode::File,
                         QStringLiteral("Checking Server for New GradeBook Information"), parent);
    if (session.LastPostFailed())
        return false;
    const Net::RefreshOutcome outcome = Net::RefreshGradebook(context, path, header->name, body);
    // On success the refresh's own message is shown, otherwise the status error; the return value
    // follows the status only.
    Tell(context, outcome.status ? outcome.message : outcome.status.Error());
    return bool(outcome.status);
}

void RefreshGradebooks(AppContext& context, const QStringList& classNumbers, QWidget* parent)
{
    const FileIoObj& books = context.Catalogue(Category::Gbooks);
    QStringList paths;
    for (int i = 1; i <= books.Count(); ++i) {
        const QString path = books.GetEntry(i).fileName;
        // Each gradebook's class number is read straight from its store under ClassH/IDNOC,
        // defaulting to -1 when absent. For example, with classNumbers {"12","40"}, a book whose
        // IDNOC is 40 is queued. The contains check keeps a path listed twice in the catalogue
        // from being fetched twice.
        const TMemIniFile2 store(path, TMemIniFile2::OpenOptions{context.Paths().folder, false});
        const QString number =
            QString::number(store.ReadInteger(QStringLiteral("ClassH"), QStringLiteral("IDNOC"), -1));
        if (classNumbers.contains(number) && !paths.contains(path))
            paths << path;
    }
    // Fetching happens after the scan, one GetGradebook per collected path; each one reports its
    // own outcome.
    for (const QString& path : paths)
        GetGradebook(context, path, parent);
}

bool SendSupportMessage(AppContext& context, const QString& from, const QString& subject, const QString& text,
                        QWidget* parent)
{
    const QByteArray body = OnlineSession::Of(context).Exchange(
        Net::SupportRequest(context.Settings(), from, subject, text), Net::PostMode::File, kSending, parent);
    const Net::ReplyOutcome outcome = Net::InterpretAction(body);
    Tell(context, outcome.message);
    // The exams page is shown whatever the server answered.
    ShowMainPage(context, kExamsPage);
    return outcome.success;
}

bool RetrieveAdministrativeList(AppContext& context, QWidget* parent)
{
    Ask(context).Inform(
        QStringLiteral("This option will retrieve from your school a gradebook with the list of all "
                       "students, terms, etc, that you can use for importing when creating a new "
                       "gradebook."));
    OnlineSession& session = OnlineSession::Of(context);
    const QByteArray body =
        session.Exchange(Net::AdministrativeListRequest(context.Settings()), Net::PostMode::File,
                         QStringLiteral("Requesting Administrative File"), parent);
    if (session.LastPostFailed())
        return false;
    const Status stored = Net::StoreAdministrativeList(context, body);
    if (!stored)
        Tell(context, stored.Error());
    // The gradebooks page is shown after a store success or a store failure, but not after a
    // failed exchange, which returned early.
    ShowMainPage(context, kGradebooksPage);
    return bool(stored);
}

void OpenAccountPage(AppContext& context, const QString& page, QWidget* parent)
{
    OnlineSession& session = OnlineSession::Of(context);
    const QString handler = session.Endpoint().FormHandlerUrl().toString();
    // This fallback address carries only the page, and is used whenever no token is obtained.
    QString address = handler + QStringLiteral("?FORMMODE=") + page;
    // Failures are Quiet here, so a failed token request simply leaves the fallback address in
    // place.
    const Net::PostResult result =
        session.Post(Net::LoginTokenRequest(context.Settings()), Net::PostMode::Direct, kSending, parent,
                     OnlineSession::Failures::Quiet);
    if (result.Ok()) {
        session.ProcessExtras(result.body, parent);
        // Only the first reply line is a token candidate; if AcceptLoginToken rejects it, the
        // address without a token is opened.
        const QList<QByteArray> lines = Net::ReadReplyData(result.body).lines;
        if (!lines.isEmpty())
            if (const auto token = Net::AcceptLoginToken(QString::fromLatin1(lines.first())))
                address = Net::BrowserPageAddress(handler, page, *token);
    }
    // Without a token the page asks for the logon itself.
    OpenInBrowser(context, address);
}

void SetServerOnlyStartup(AppContext& context, std::function<void(QWidget* parent)> step)
{
    // Any earlier step is replaced.
    context.State(kServerOnlyStartup).step = std::move(step);
}

void RunOnlineStartup(AppContext& context, QWidget* mainWindow)
{
    OnlineSession& session = OnlineSession::Of(context);
    // The proxy is applied first so that every later post in the start-up uses it.
    session.ApplyProxy();
    globalsetuptype& settings = context.Settings();
    // For an unregistered account, the session's default server choice is adopted if it offers
    // one. The settings are saved, the server is selected, and the registration dialog is shown
    // before any start-up request is sent.
    if (!settings.registered) {
        if (const std::optional<int> choice = session.DefaultServerChoice())
            settings.serverChoice = *choice;
        if (const Status saved = SaveSettings(context); !saved)
            Tell(context, saved.Error());
        session.ChooseServer();
        ShowRegistration(context, mainWindow);
    }
    // Runs only when data is kept on the server only and a step was actually set.
    if (settings.saveOnlyToServer)
        if (const auto& restore = context.State(kServerOnlyStartup).step)
            restore(mainWindow);
    const Net::PostResult result = session.Post(Net::StartupRequest(settings), Net::PostMode::Direct,
                                                kSending, mainWindow, OnlineSession::Failures::Quiet);
    // A non-empty reply has its extra commands carried out and ends the start-up. A successful but
    // empty reply falls through and does nothing more.
    if (result.Ok() && !result.body.isEmpty()) {
        session.ProcessExtras(result.body, mainWindow);
        return;
    }
    // After a failed start-up post, a registered account has the account menu page opened in the
    // browser, but only when context.Random(5) returns 0.
    if (!result.Ok() && settings.registered && context.Random(5) == 0)
        OpenAccountPage(context, QStringLiteral("TMENU"), mainWindow);
}

} // namespace Online

namespace {

void CarryOut(AppContext& context, const Net::ExtraAction& action, QWidget* parent)
{
    using Kind = Net::ExtraAction::Kind;
    // The parent passed in is the one chosen by the session handler. Each kind maps onto one of
    // the operations or a guarded main-window link, and an unlisted kind does nothing.
    switch (action.kind) {
    case Kind::RetrieveSharedFiles:
        TShareFilesForm::Run(context, parent, true);
        return;
    case Kind::StartBackup:
        FeatureDispatch::Of(context).Run(context, BackupToServerRequest{}, parent);
        return;
    case Kind::RetrieveStudentList:
        Online::RetrieveAdministrativeList(context, parent);
        return;
    case Kind::RefreshGradebooks:
        Online::RefreshGradebooks(context, action.classNumbers, parent);
        return;
    case Kind::RetrieveEnrollments:
        Online::CheckEnrollments(context, parent);
        return;
    case Kind::RetrieveExams:
        Online::RetrieveHandedInExams(context, parent);
        return;
    case Kind::ShowMainPage:
        Online::ShowMainPage(context, action.page);
        return;
    case Kind::ShowOldVersionLink:
        if (Online::Links(context).versionOutdated)
            Online::Links(context).versionOutdated();
        return;
    case Kind::ShowLatestVersion:
        if (Online::Links(context).latestVersion)
            Online::Links(context).latestVersion(action.text);
        return;
    }
}

// Every dispatch handler returns through Done, so the first field is always true, the second
// carries the operation's boolean and the third is null.
FeatureResult Done(bool done)
{
    return FeatureResult{true, done, nullptr};
}

} // namespace

void RegisterOnlineCommands(AppContext& context, QWidget* owner, MainWindowLinks links)
{
    // The links are stored before the handlers are installed, since CarryOut and the editor-state
    // query read them.
    context.State(Online::kMainWindowLinks).links = std::move(links);
    OnlineSession& session = OnlineSession::Of(context);
    // QPointer turns to null if the owner is destroyed. The handler falls back to it only when the
    // server action comes without a parent.
    QPointer<QWidget> window = owner;
    session.SetActionHandler([&context, window](const Net::ExtraAction& action, QWidget* parent) {
        CarryOut(context, action, parent ? parent : window.data());
    });
    // The editor is open when the openEditor link returns a widget. It counts as the gradebook
    // editor when QObject::inherits matches the TStudentEditor class name.
    session.SetEditorState([&context] {
        OnlineSession::EditorState state;
        const auto& openEditor = Online::Links(context).openEditor;
        if (QWidget* editor = openEditor ? openEditor() : nullptr) {
            state.editorOpen = true;
            state.gradebookEditorOpen = editor->inherits("TStudentEditor");
        }
        return state;
    });

    FeatureDispatch& dispatch = FeatureDispatch::Of(context);
    // The site address is read from the session's endpoint at each call, so it follows a later
    // server change.
    dispatch.SetSiteAddress([](AppContext& c) { return OnlineSession::Of(c).Endpoint().Base(); });
    // Each handler only unpacks the request's fields and forwards them to the matching operation.
    dispatch.Handle<RegistrationRequest>([](AppContext& c, const RegistrationRequest&, QWidget* parent) {
        return Done(Online::ShowRegistration(c, parent));
    });
    dispatch.Handle<PostTestRequest>([](AppContext& c, const PostTestRequest& r, QWidget* parent) {
        return Done(Online::PostTest(c, r.path, parent));
    });
    dispatch.Handle<SendFileRequest>([](AppContext& c, const SendFileRequest& r, QWidget* parent) {
        return Done(Online::SendFile(c, r.path, r.documentName, parent));
    });
    dispatch.Handle<RetrieveHandedInExamsRequest>(
        [](AppContext& c, const RetrieveHandedInExamsRequest&, QWidget* parent) {
            return Done(Online::RetrieveHandedInExams(c, parent));
        });
    dispatch.Handle<PostGradebookRequest>([](AppContext& c, const PostGradebookRequest& r, QWidget* parent) {
        return Done(Online::PostGradebook(c, r.path, parent));
    });
    dispatch.Handle<CheckEnrollmentsRequest>(
        [](AppContext& c, const CheckEnrollmentsRequest&, QWidget* parent) {
            return Done(Online::CheckEnrollments(c, parent));
        });
    dispatch.Handle<GetGradebookRequest>([](AppContext& c, const GetGradebookRequest& r, QWidget* parent) {
        return Done(Online::GetGradebook(c, r.path, parent));
    });
    dispatch.Handle<SupportMessageRequest>(
        [](AppContext& c, const SupportMessageRequest& r, QWidget* parent) {
            return Done(Online::SendSupportMessage(c, r.from, r.subject, r.text, parent));
        });
    dispatch.Handle<RetrieveAdministrativeListRequest>(
        [](AppContext& c, const RetrieveAdministrativeListRequest&, QWidget* parent) {
            return Done(Online::RetrieveAdministrativeList(c, parent));
        });
}

void ScheduleOnlineStartup(AppContext& context, QWidget* mainWindow)
{
    QPointer<QWidget> window = mainWindow;
    // Using mainWindow as the timer's context object drops the call if the window is deleted
    // first. The QPointer check guards the call as well.
    QTimer::singleShot(300, mainWindow, [&context, window] {
        if (window)
            Online::RunOnlineStartup(context, window);
    });
}
