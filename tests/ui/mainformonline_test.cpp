// The commands that talk to the server and the side bar: the online account
// is checked first (with the "Registration" dialog offered), each command
// reaches its operation with the selected document, and every command with
// no operation in this build says so instead of doing nothing.

#include "core/dateutil.h"
#include "ui/main/cataloguepage.h"
#include "ui/main/themainform.h"
#include "ui/online/onlinecommands.h"
#include "ui/online/onlinesession.h"
#include "uitestsupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBox>
#include <gtest/gtest.h>

namespace {

// The prompt an account-needing command shows while Settings().registered is false; each case
// expecting it also expects the Registration feature to be offered.
const QString kRegisterFirst = QStringLiteral("Before you can use this internet command, you need to send "
                                              "your registration information to the server.");

// One row of the command table. The rows name a page index, a button object name, the starting
// registration, and a row to select (-1 leaves nothing selected). They also give the yes/no
// replies to queue, the prompt texts expected in order, and the features expected in call order.
struct OnlineCase
{
    const char* name;
    int page;
    const char* button;
    bool registered;
    // Whether the replaced Registration handler turns the account on, which decides if the command
    // carries on after the dialog.
    bool registrationRegisters; // what the "Registration" dialog does
    int selectRow;
    std::vector<bool> answers;
    QStringList texts;
    QList<Feature> features;
};

// Builds the table anew on each call; the parameterized test and its instantiation index into it
// separately, so the order must stay the same between calls.
std::vector<OnlineCase> Cases()
{
    const QString sendToTeacher = QStringLiteral("Would you like to send your exam to another teacher?");
    const QString getQuestion = QStringLiteral("This function retrieves the gradebook information posted "
                                               "on-line for this class. The data you have on-disk "
                                               "will be erased.  If you do not want to over-write your data "
                                               "on disk with the data from the web, then do not "
                                               "continue.  Do you want to continue?");
    // Among the cases, "post a test after registering" runs the dialog and then the send-on
    // question; answering no leaves only PostTest. "get a gradebook without a selection" asks its
    // question before finding there is no selection.
    return {
        {"post a test without a selection",
         TTheMainForm::ExamsPage,
         "postTest",
         true,
         false,
         -1,
         {},
         {"Please select an exam first and then click post to internet."},
         {}},
        {"post a test without an account",
         TTheMainForm::ExamsPage,
         "postTest",
         false,
         false,
         0,
         {},
         {kRegisterFirst},
         {Feature::Registration}},
        {"post a test after registering",
         TTheMainForm::ExamsPage,
         "postTest",
         false,
         true,
         0,
         {false},
         {kRegisterFirst, sendToTeacher},
         {Feature::Registration, Feature::PostTest}},
        {"post a test and send it on",
         TTheMainForm::ExamsPage,
         "postTest",
         true,
         false,
         0,
         {true},
         {sendToTeacher},
         {Feature::PostTest, Feature::SendFile}},
        {"e-mail a file without a selection",
         TTheMainForm::ExamsPage,
         "emailFile",
         true,
         false,
         -1,
         {},
         {"No file selected."},
         {}},
        {"e-mail a report",
         TTheMainForm::ReportsPage,
         "emailFile",
         true,
         false,
         0,
         {},
         {},
         {Feature::SendFile}},
        {"post a gradebook without a selection",
         TTheMainForm::GradebooksPage,
         "postGradebook",
         true,
         false,
         -1,
         {},
         {"Please select a gradebook first."},
         {}},
        {"post a gradebook",
         TTheMainForm::GradebooksPage,
         "postGradebook",
         true,
         false,
         0,
         {},
         {},
         {Feature::PostGradebook}},
        {"get a gradebook, not continued",
         TTheMainForm::GradebooksPage,
         "getGradebook",
         true,
         false,
         0,
         {false},
         {getQuestion},
         {}},
        {"get a gradebook without a selection",
         TTheMainForm::GradebooksPage,
         "getGradebook",
         true,
         false,
         -1,
         {true},
         {getQuestion, "Please select a gradebook first."},
         {}},
        {"get a gradebook",
         TTheMainForm::GradebooksPage,
         "getGradebook",
         true,
         false,
         0,
         {true},
         {getQuestion},
         {Feature::GetGradebook}},
        {"check enrollments",
         TTheMainForm::GradebooksPage,
         "checkEnrolled",
         true,
         false,
         -1,
         {},
         {},
         {Feature::CheckEnrollments}},
        {"retrieve handed-in exams",
         TTheMainForm::GradedExamsPage,
         "retrieveExams",
         true,
         false,
         -1,
         {},
         {},
         {Feature::RetrieveHandedInExams}},
        {"open graded exams without a selection",
         TTheMainForm::GradedExamsPage,
         "open",
         true,
         false,
         -1,
         {},
         {"Please select from the list first, or click NEW."},
         {}},
        {"import a Word document",
         TTheMainForm::CustomPage,
         "importWord",
         false,
         false,
         -1,
         {},
         {},
         {Feature::ImportWordDocument}},
        {"administrative list needs the account",
         TTheMainForm::CustomPage,
         "adminList",
         false,
         false,
         -1,
         {},
         {kRegisterFirst},
         {Feature::Registration}},
        {"backup to disk",
         TTheMainForm::ServerBackupPage,
         "backupToDisk",
         false,
         false,
         -1,
         {},
         {},
         {Feature::BackupToDisk}},
        {"backup to the server",
         TTheMainForm::ServerBackupPage,
         "backupToServer",
         true,
         false,
         -1,
         {},
         {},
         {Feature::BackupToServer}},
        {"send to support",
         TTheMainForm::SupportPage,
         "send",
         true,
         false,
         -1,
         {},
         {},
         {Feature::SupportMessage}},
    };
}

// Each parameter is an index into Cases().
class MainFormOnline : public ::testing::TestWithParam<size_t>
{
};

TEST_P(MainFormOnline, ChecksTheAccountAndReachesTheOperation)
{
    // A copy is taken, so the case outlives the temporary vector.
    const OnlineCase c = Cases()[GetParam()];
    SCOPED_TRACE(c.name);
    UiTestFolder f;
    f.RecordAllFeatures();
    f.Ctx().Settings().registered = c.registered;
    // Replaces the recorded Registration handler. It still records the call, sets registered to
    // c.registrationRegisters and returns that value as the result's second field. A case can thus
    // either end after the dialog or go on to the command.
    FeatureDispatch::Of(f.Ctx()).Register(Feature::Registration,
                                          [&](AppContext& context, const FeatureRequest& r, QWidget*) {
                                              f.calls.push_back({Feature::Registration, r});
                                              context.Settings().registered = c.registrationRegisters;
                                              return FeatureResult{true, c.registrationRegisters, nullptr};
                                          });
    // One document in each of three categories; the returned paths are compared with the paths
    // carried by the requests below.
    const QString test = f.AddDocument(Category::Test, QStringLiteral("Quiz"), QString());
    const QString book = f.AddDocument(Category::Gbooks, QStringLiteral("Period 2"), QString());
    const QString report = f.AddDocument(Category::Reports, QStringLiteral("Grades"), QString());
    f.Ctx().Settings().email = QStringLiteral("pat@school.example");
    f.Ctx().Settings().fullName = QStringLiteral("Pat Doe");
    TTheMainForm form(f.Ctx());
    form.show();
    form.Pages()->setCurrentIndex(c.page);
    // The subject and message fields exist only on the Support page, so each is filled only when
    // it is found.
    if (auto* subject = form.findChild<QLineEdit*>(QStringLiteral("subject")))
        subject->setText(QStringLiteral("Printing"));
    if (auto* message = form.findChild<QPlainTextEdit*>(QStringLiteral("message")))
        message->setPlainText(QStringLiteral("The margins are wrong."));
    // A page may itself be a CataloguePage or hold CataloguePages as direct children. Both are
    // gathered, and the null left by a failed qobject_cast is skipped.
    QWidget* page = form.Pages()->currentWidget();
    if (c.selectRow >= 0)
        for (CataloguePage* documents :
             page->findChildren<CataloguePage*>(QString(), Qt::FindDirectChildrenOnly) +
                 QList<CataloguePage*>{qobject_cast<CataloguePage*>(page)})
            if (documents)
                ASSERT_TRUE(documents->SelectRow(c.selectRow));
    // Replies are queued in order, one per expected question.
    for (bool answer : c.answers)
        f.prompter.Then(answer);
    // Clears what showing produced, so Texts below holds only the prompts from the click.
    f.prompter.Clear();
    auto* button = page->findChild<QPushButton*>(QString::fromLatin1(c.button));
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_EQ(f.prompter.Texts(), c.texts);
    // No queued reply may remain, which proves each expected question was actually asked.
    EXPECT_EQ(f.prompter.PendingReplies(), 0);
    EXPECT_EQ(f.CalledFeatures(), c.features);
    // Each request must carry the document the command was meant to act on.
    for (const auto& call : f.calls) {
        if (call.feature == Feature::PostTest)
            EXPECT_EQ(call.As<PostTestRequest>().path, test);
        if (call.feature == Feature::SendFile)
            EXPECT_EQ(call.As<SendFileRequest>().path, c.page == TTheMainForm::ExamsPage ? test : report);
        if (call.feature == Feature::GetGradebook)
            EXPECT_EQ(call.As<GetGradebookRequest>().path, book);
        if (call.feature == Feature::PostGradebook)
            EXPECT_EQ(call.As<PostGradebookRequest>().path, book);
        if (call.feature == Feature::BackupToServer)
            EXPECT_EQ(call.As<BackupToServerRequest>().backupName,
                      QStringLiteral("Backup ") + QDate(2026, 9, 1).toString(ShortDatePattern()));
        if (call.feature == Feature::SupportMessage) {
            EXPECT_EQ(call.As<SupportMessageRequest>().from, QStringLiteral("pat@school.example (Pat Doe)"));
            EXPECT_EQ(call.As<SupportMessageRequest>().subject, QStringLiteral("Printing"));
            EXPECT_EQ(call.As<SupportMessageRequest>().text, QStringLiteral("The margins are wrong."));
        }
    }
}

// One instance per table row, each named from its case name through TableCaseName.
INSTANTIATE_TEST_SUITE_P(Table, MainFormOnline, ::testing::Range<size_t>(0, Cases().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return TableCaseName(Cases(), info.param);
                         });

// Each side bar item either calls its feature, shows the not-available message when the feature is
// missing, or opens an address. The run is done once with every feature recorded and once with
// none.
TEST(MainFormSideBar, EveryItemDoesSomethingVisible)
{
    struct Case
    {
        const char* item;
        // Feature::Count is used here as the mark for items that open an address.
        Feature feature; // Feature::Count: opens an address instead
        const char* address;
    };
    const QString site = Build::kSiteAddress;
    const Case cases[] = {
        {"Send Email", Feature::SendEmail, nullptr},
        {"Email WWW Passwords", Feature::EmailPasswords, nullptr},
        {"Register and Setup", Feature::Registration, nullptr},
        {"Import", Feature::Import, nullptr},
        {"Export", Feature::Export, nullptr},
        {"Edit Import/Export Drivers", Feature::EditDrivers, nullptr},
        {"Help Contents", Feature::Count, "/cgibin/runhelp.cgi?HLPN=1"},
        {"FAQ", Feature::Count, "/faq.htm"},
        // Opened with a one-time token from the chosen server; none answers
        // here, so the page asks for the logon itself.
        {"Logon to WWW Teacher Account", Feature::Count, "/cgibin/mw2.cgi?FORMMODE=TMENU"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        for (bool available : {true, false}) {
            UiTestFolder f;
            if (available)
                f.RecordAllFeatures();
            // The account is registered with a name and password, and the main server is an
            // unreachable local address. The logon item must therefore use that server, and the
            // password must never appear in what is opened.
            f.Ctx().Settings().registered = true;
            f.Ctx().Settings().accountName = QStringLiteral("PAT DOE");
            f.Ctx().Settings().accountPassword = QStringLiteral("SECRET");
            const QString server = QStringLiteral("https://127.0.0.1:9");
            f.Ctx().Settings().mainServer = server;
            QStringList opened;
            // The launcher only collects its arguments and reports success, so nothing is really
            // opened.
            f.Ctx().SetLauncher([&](const QString&, const QStringList& arguments) {
                opened << arguments;
                return true;
            });
            TTheMainForm form(f.Ctx());
            form.show();
            auto* button = form.SideBar()->findChild<QPushButton*>(QString::fromLatin1(c.item));
            ASSERT_NE(button, nullptr);
            button->click();
            if (c.feature == Feature::Count) {
                // Addresses carrying FORMMODE are opened on the main server; the others are opened
                // on the program's site.
                const bool onServer = QString::fromLatin1(c.address).contains(QStringLiteral("FORMMODE"));
                EXPECT_EQ(opened, QStringList{(onServer ? server : site) + QString::fromLatin1(c.address)});
                for (const QString& address : opened)
                    EXPECT_FALSE(address.contains(QStringLiteral("SECRET")));
            } else if (available) {
                EXPECT_EQ(f.CalledFeatures(), QList<Feature>{c.feature});
            } else {
                EXPECT_EQ(f.prompter.Messages(), QStringList{FeatureNotAvailableMessage(c.feature)});
            }
        }
    }
}

// Without a handler, the click shows the not-available message and the box stays off. Once a
// handler that stores the request's on flag is registered, the box checks and the setting follows
// it.
TEST(MainFormServerPage, TheServerOnlyBoxShowsWhatTheSettingsHold)
{
    UiTestFolder f;
    f.Ctx().Settings().registered = true;
    TTheMainForm form(f.Ctx());
    form.show();
    auto* box = form.findChild<QCheckBox*>(QStringLiteral("saveOnlyToServer"));
    box->click(); // no backup feature in this build: the box stays off
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(f.prompter.Messages(), QStringList{FeatureNotAvailableMessage(Feature::SaveOnlyToServer)});
    FeatureDispatch::Of(f.Ctx()).Register(
        Feature::SaveOnlyToServer, [](AppContext& context, const FeatureRequest& r, QWidget*) {
            context.Settings().saveOnlyToServer = std::get<SaveOnlyToServerRequest>(r).on;
            return FeatureResult{true, true, nullptr};
        });
    box->click();
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(f.Ctx().Settings().saveOnlyToServer);
}

TEST(MainFormGradedExams, ListsTheTestsOfTheExamListAndOpensTheChosenOne)
{
    UiTestFolder f;
    f.RecordAllFeatures();
    // The list is filled from this provider, so two names give two rows.
    FeatureDispatch::Of(f.Ctx()).SetGradedExamNames([](AppContext&) {
        return QStringList{QStringLiteral("Quiz 1"), QStringLiteral("Midterm")};
    });
    TTheMainForm form(f.Ctx());
    form.show();
    form.Pages()->setCurrentIndex(TTheMainForm::GradedExamsPage);
    QListView* list = form.GradedExamList();
    ASSERT_EQ(list->model()->rowCount(), 2);
    // Row 1 is made current before the double-click, because the request must carry the chosen
    // name, "Midterm".
    list->setCurrentIndex(list->model()->index(1, 0));
    // Emitting the signal directly runs the open without any mouse input.
    emit list->doubleClicked(list->model()->index(1, 0));
    ASSERT_EQ(f.CalledFeatures(), QList<Feature>{Feature::OpenGradedExams});
    EXPECT_EQ(f.calls[0].As<OpenGradedExamsRequest>().testName, QStringLiteral("Midterm"));
}

} // namespace

// The server's word on the newest version reaches the Support page: a
// version a little newer names itself there, a far newer one also shows the
// download link, and this version shows neither.
TEST(MainFormSupportPage, ShowsTheLatestVersionTheServerNames)
{
    struct Case
    {
        const char* argument;
        const char* line;
        bool link;
    };
    // Per the cases, 170 shows its version line with no link, 212 shows the line and the link, and
    // 166 leaves the line empty and both hidden.
    const Case cases[] = {
        {"170", "Latest version available is v1.70", false},
        {"212", "Latest version available is v2.12", true},
        {"166", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        UiTestFolder f;
        TTheMainForm form(f.Ctx());
        form.show();
        // Only the third and fourth callbacks are given. They mark the form outdated and set the
        // version line, and the other slots stay empty.
        RegisterOnlineCommands(f.Ctx(), &form,
                               {{},
                                {},
                                [&form] { form.SetVersionOutdated(true); },
                                [&form](const QString& line) { form.SetLatestVersion(line); },
                                {}});
        OnlineSession::Of(f.Ctx()).ProcessExtras("\x06LMWV\x07" + QByteArray(c.argument) + "\x07", &form);
        auto* line = form.findChild<QLabel*>(QStringLiteral("latestVersion"));
        auto* link = form.findChild<QLabel*>(QStringLiteral("oldVersionLink"));
        ASSERT_NE(line, nullptr);
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(line->text(), QString::fromLatin1(c.line));
        // The line is visible exactly when the expected text is not empty.
        EXPECT_EQ(!line->isHidden(), *c.line != 0);
        EXPECT_EQ(!link->isHidden(), c.link);
    }
}
