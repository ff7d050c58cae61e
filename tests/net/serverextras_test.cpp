// Carrying out a reply's messages and commands: what the teacher is shown
// and asked, which settings change and reach the master file, which actions
// come back to the caller, what is sent back to the server, and the limits
// on what a server may make the program do.

#include "common/testdatafolder.h"
#include "core/settings.h"
#include "net/serveraddress.h"
#include "net/serverextras.h"
#include "printers.h"

#include <QDir>
#include <gtest/gtest.h>
#include <vector>

using namespace Net;
using Kind = ExtraAction::Kind;

namespace Net {
// Lets gtest print ExtraAction values in failure messages. It sits in namespace Net so
// argument-dependent lookup finds it next to the type.
void PrintTo(const ExtraAction& a, std::ostream* os)
{
    *os << "Action(" << int(a.kind) << ", [" << a.classNumbers.join(',').toStdString() << "], " << a.page
        << ", " << a.text.toStdString() << ")";
}
} // namespace Net

namespace {

// Builds one command element: byte 0x06, the name, byte 0x07, the argument, and a closing 0x07.
// Msg wraps plain text between two 0x07 bytes, so one body can interleave both kinds.
QByteArray Cmd(const QByteArray& name, const QByteArray& argument)
{
    return "\x06" + name + "\x07" + argument + "\x07";
}
QByteArray Msg(const QByteArray& text)
{
    return "\x07" + text + "\x07";
}
// An action with only its kind set (no class numbers, page 0, no text), so it compares equal to a
// bare action from ProcessServerExtras.
ExtraAction Action(Kind kind)
{
    return ExtraAction{kind, {}, 0, {}};
}
ExtraAction Page(int page)
{
    return ExtraAction{Kind::ShowMainPage, {}, page, {}};
}

// The alternate uses https with an explicit port, so a TEMPHOST to it passes the host check in
// ServerMovesOnlyToAcceptedAddresses.
const ServerAddresses kServers{"https://mw.example.org", "https://alt.example.org:8443"};

// A data folder with its master file open, an endpoint and a server that
// answers follow-up requests from a queue (an empty reply when it runs out).
struct ExtrasFixture
{
    TestDataFolder folder;
    ServerEndpoint endpoint{kServers};
    // Each follow-up request takes the first entry; the tests queue exactly the replies they
    // expect to be fetched.
    QList<QByteArray> replies;
    // Each launch is recorded as the program and its space-joined arguments; nothing is actually
    // started.
    QStringList launched;
    bool editorOpen = false;
    bool gradebookEditorOpen = false;

    ExtrasFixture()
    {
        // The master file is opened first, so that settings commands have somewhere to save.
        folder.Ctx().OpenMaster();
        // The launcher always reports success, so the tests observe only which launches were
        // requested.
        folder.Ctx().SetLauncher([this](const QString& program, const QStringList& arguments) {
            launched << program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
            return true;
        });
    }
    ExtrasResult Run(const QByteArray& body)
    {
        // The request callback ignores both of its string arguments. When the queue is empty it
        // answers with an empty QByteArray, which FailedFollowUpIsAnEmptyReply treats as a failed
        // follow-up.
        ExtrasEnvironment environment{folder.Ctx(), endpoint,
                                      [this](const QString&, const QString&) {
                                          return replies.isEmpty() ? QByteArray() : replies.takeFirst();
                                      },
                                      editorOpen, gradebookEditorOpen};
        return ProcessServerExtras(body, environment);
    }
    globalsetuptype& Settings() { return folder.Ctx().Settings(); }
    // The settings as the next start of the program reads them.
    globalsetuptype Reread()
    {
        // A second AppContext over the same folder with a silent prompter reads the master file
        // from disk. Only what was actually saved shows up, not the live in-memory settings.
        ScriptedPrompter quiet;
        AppContext again(folder.dir.path(), quiet);
        again.OpenMaster();
        ReadSettings(again);
        return again.Settings();
    }
};

TEST(ServerExtras, CommandsAskAndRequest)
{
    struct Case
    {
        // Fields after body are optional in the table. answers are queued for the prompter in
        // order, and sent, ignored and actions are compared with the result. An ignored command is
        // listed as its name, a space and its argument.
        const char* name;
        QByteArray body;
        std::vector<ScriptedPrompter::Reply> answers;
        // Most commands are checked against a registered account; only the EDCLASS row that turns
        // this off shows the difference.
        bool registered = true;
        bool editorOpen = false;
        bool gradebookEditorOpen = false;
        QList<QByteArray> serverReplies;
        QStringList messages;
        QStringList questions;
        QList<ExtraAction> actions;
        QStringList sent;
        QStringList ignored;
    };
    // Question texts are compared verbatim, including the double spaces between sentences.
    const QString enr = "New students have enrolled on-line in your classes.  Would you like to retrieve "
                        "the new student information?";
    const QString gex = "Would you like to receive new exams posted by students?";
    const QString update = "Would you like to update your gradebook based on the changes you made on-line?";
    const QString overwrite = "The information from the Internet will over-write the data on your "
                              "hard-drive.  Are you sure you want to continue?";
    // EDCLASS reads its argument "12, 40,x," as classes 12 and 40: spaces are trimmed, and the
    // non-number and the empty piece are dropped.
    const ExtraAction refresh{Kind::RefreshGradebooks, {"12", "40"}, 0, {}};
    // With an editor open, SHAREF and ENR produce nothing, and with the gradebook editor open
    // EDCLASS asks nothing. A No to ENR, GEX or the first EDCLASS question produces no action. A
    // CRLF inside a message is shown as a single LF. LMWV naming the running version, here 166, is
    // neither an action nor ignored.
    const Case cases[] = {
        {"SHAREF",
         Cmd("SHAREF", ""),
         {},
         true,
         false,
         false,
         {},
         {},
         {},
         {Action(Kind::RetrieveSharedFiles)}},
        {"SHAREF with an editor open", Cmd("SHAREF", ""), {}, true, true},
        {"RUN1 and RUN2 in order",
         Cmd("RUN1", "") + Cmd("RUN2", ""),
         {},
         true,
         false,
         false,
         {},
         {},
         {},
         {Action(Kind::StartBackup), Action(Kind::RetrieveStudentList)}},
        {"ENR Yes",
         Cmd("ENR", ""),
         {true},
         true,
         false,
         false,
         {},
         {},
         {enr},
         {Action(Kind::RetrieveEnrollments)}},
        {"ENR No", Cmd("ENR", ""), {false}, true, false, false, {}, {}, {enr}},
        {"ENR with an editor open asks nothing", Cmd("ENR", ""), {}, true, true},
        {"GEX Yes also shows page 1",
         Cmd("GEX", ""),
         {true},
         true,
         false,
         false,
         {},
         {},
         {gex},
         {Action(Kind::RetrieveExams), Page(1)}},
        {"GEX No", Cmd("GEX", ""), {false}, true, false, false, {}, {}, {gex}},
        {"SMSG",
         Cmd("SMSG", "Server maintenance tonight"),
         {},
         true,
         false,
         false,
         {},
         {"Server maintenance tonight"}},
        {"messages and commands keep the order of the body",
         Msg("http://mw.example.org/news\r\nFirst") + Cmd("SMSG", "Second") + Msg("Third"),
         {},
         true,
         false,
         false,
         {},
         {"http://mw.example.org/news\nFirst", "Second", "Third"}},
        {"LMWV 170: only the Support line",
         Cmd("LMWV", "170"),
         {},
         true,
         false,
         false,
         {},
         {},
         {},
         {ExtraAction{Kind::ShowLatestVersion, {}, 0, "Latest version available is v1.70"}}},
        {"LMWV 180: link and Support line",
         Cmd("LMWV", "180"),
         {},
         true,
         false,
         false,
         {},
         {},
         {},
         {Action(Kind::ShowOldVersionLink),
          ExtraAction{Kind::ShowLatestVersion, {}, 0, "Latest version available is v1.80"}}},
        {"LMWV of this version", Cmd("LMWV", "166")},
        {"unknown command",
         Cmd("FORMATDISK", "C:"),
         {},
         true,
         false,
         false,
         {},
         {},
         {},
         {},
         {},
         {"FORMATDISK C:"}},
        {"ASKYNQUEST Yes",
         Cmd("ASKYNQUEST", "SURVEY/Do you like it?"),
         {true},
         true,
         false,
         false,
         {Msg("Thanks")},
         {"Thanks"},
         {"Do you like it?"},
         {},
         {"SURVEY/YES"}},
        {"ASKYNQUEST No",
         Cmd("ASKYNQUEST", "SURVEY/Do you like it?"),
         {false},
         true,
         false,
         false,
         {},
         {},
         {"Do you like it?"},
         {},
         {"SURVEY/NO"}},
        {"ASKYNQUEST without a slash",
         Cmd("ASKYNQUEST", "Do you like it?"),
         {},
         true,
         false,
         false,
         {},
         {},
         {},
         {},
         {},
         {"ASKYNQUEST Do you like it?"}},
        {"ASKQUEST answered",
         Cmd("ASKQUEST", "ROOM/Your room number?"),
         {std::optional<QString>("B12")},
         true,
         false,
         false,
         {},
         {},
         {"Your room number?"},
         {},
         {"ROOM/B12"}},
        {"ASKQUEST cancelled",
         Cmd("ASKQUEST", "ROOM/Your room number?"),
         {std::optional<QString>()},
         true,
         false,
         false,
         {},
         {},
         {"Your room number?"},
         {},
         {"ROOM/ABORT"}},
        {"ASKQUEST reply commands run too",
         Cmd("ASKQUEST", "ROOM/Your room number?"),
         {std::optional<QString>("B12")},
         true,
         false,
         false,
         {Cmd("RUN1", "")},
         {},
         {"Your room number?"},
         {Action(Kind::StartBackup)},
         {"ROOM/B12"}},
        {"EDCLASS No: nothing sent", Cmd("EDCLASS", "12,40"), {false}, true, false, false, {}, {}, {update}},
        {"EDCLASS Yes, Yes: refresh, acknowledge, page 2",
         Cmd("EDCLASS", "12, 40,x,"),
         {true, true},
         true,
         false,
         false,
         {},
         {},
         {update, overwrite},
         {refresh, Page(2)},
         {"EDCLASS/"}},
        {"EDCLASS Yes, No: acknowledged without refresh",
         Cmd("EDCLASS", "12,40"),
         {true, false},
         true,
         false,
         false,
         {},
         {},
         {update, overwrite},
         {Page(2)},
         {"EDCLASS/"}},
        {"EDCLASS without a registered account refreshes nothing",
         Cmd("EDCLASS", "12,40"),
         {true, true},
         false,
         false,
         false,
         {},
         {},
         {update, overwrite},
         {Page(2)},
         {"EDCLASS/"}},
        {"EDCLASS with the gradebook editor open", Cmd("EDCLASS", "12,40"), {}, true, false, true},
    };
    // Each row gets a fresh fixture, so prompter answers, settings and replies never carry over
    // between rows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExtrasFixture f;
        for (const auto& answer : c.answers)
            f.folder.prompter.Then(answer);
        f.Settings().registered = c.registered;
        f.editorOpen = c.editorOpen;
        f.gradebookEditorOpen = c.gradebookEditorOpen;
        f.replies = c.serverReplies;
        const ExtrasResult result = f.Run(c.body);
        EXPECT_EQ(f.folder.prompter.Messages(), c.messages);
        EXPECT_EQ(f.folder.prompter.Questions(), c.questions);
        EXPECT_EQ(result.actions, c.actions);
        EXPECT_EQ(result.sent, c.sent);
        EXPECT_EQ(result.ignored, c.ignored);
        // Together with the next check, this requires every queued answer to be used and no
        // question to go unanswered, so a row's answers must match its questions one for one.
        EXPECT_EQ(f.folder.prompter.PendingReplies(), 0);
        EXPECT_EQ(f.folder.prompter.Unanswered(), 0);
        EXPECT_TRUE(result.saveErrors.isEmpty());
    }
}

TEST(ServerExtras, SettingsCommandsAreSaved)
{
    struct Case
    {
        const char* name;
        QByteArray body;
        std::function<void(globalsetuptype&)> before;
        std::function<void(const globalsetuptype&)> expect;
        bool ignored;
    };
    // Numeric arguments are accepted only as non-negative integers; a refused one leaves the
    // default -1 (text "-1" for SETLEL) and counts as ignored. SETLEL trims its argument and
    // stores it as text.
    const Case cases[] = {
        {"CLASSID",
         Cmd("CLASSID", "4711"),
         {},
         [](const globalsetuptype& s) { EXPECT_EQ(s.accountNumber, 4711); },
         false},
        {"CLASSID not a number",
         Cmd("CLASSID", "47x"),
         {},
         [](const globalsetuptype& s) { EXPECT_EQ(s.accountNumber, -1); },
         true},
        {"CLASSID negative",
         Cmd("CLASSID", "-5"),
         {},
         [](const globalsetuptype& s) { EXPECT_EQ(s.accountNumber, -1); },
         true},
        {"SETLEL",
         Cmd("SETLEL", " 305"),
         {},
         [](const globalsetuptype& s) { EXPECT_EQ(s.lastExamNumber, "305"); },
         false},
        {"SETLEL not a number",
         Cmd("SETLEL", "many"),
         {},
         [](const globalsetuptype& s) { EXPECT_EQ(s.lastExamNumber, "-1"); },
         true},
        {"REGMODE YES ends a pending registration", Cmd("REGMODE", "YES"),
         [](globalsetuptype& s) {
             // An account number, without which no account counts as registered.
             s.accountNumber = 7;
             // REGMODE YES sets registered and clears the pending flag.
             s.registrationPending = true;
         },
         [](const globalsetuptype& s) {
             EXPECT_TRUE(s.registered);
             EXPECT_FALSE(s.registrationPending);
         },
         false},
        {"REGMODE other unregisters, pending stays", Cmd("REGMODE", "yes"),
         [](globalsetuptype& s) {
             // Any other argument, including the lower-case "yes", unregisters the account and
             // leaves the pending flag as it was.
             s.registered = true;
             s.registrationPending = true;
         },
         [](const globalsetuptype& s) {
             // The pending flag set in the before step survives the command unchanged.
             EXPECT_FALSE(s.registered);
             EXPECT_TRUE(s.registrationPending);
         },
         false},
        {"TURNO writes the settings as they are", Cmd("TURNO", ""),
         [](globalsetuptype& s) { s.schoolName = "Hill School"; },
         [](const globalsetuptype& s) { EXPECT_EQ(s.schoolName, "Hill School"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExtrasFixture f;
        // A row may leave before empty when the command needs no prepared settings.
        if (c.before)
            c.before(f.Settings());
        const ExtrasResult result = f.Run(c.body);
        EXPECT_TRUE(result.saveErrors.isEmpty()) << result.saveErrors.join('|').toStdString();
        EXPECT_EQ(result.ignored.size(), c.ignored ? 1 : 0);
        c.expect(f.Settings());
        // Only accepted commands are checked again after rereading, which shows that each of them
        // was written to the master file.
        if (!c.ignored)
            c.expect(f.Reread());
    }
}

TEST(ServerExtras, DefaultServerChoiceOnlyWithoutAccountAndNeverStored)
{
    ExtrasFixture f;
    // SETDEFSOPT never changes the stored serverChoice, in memory or on disk. It only reports the
    // choice in the result, and only when the argument is 0 or 1 and the account is not
    // registered.
    EXPECT_EQ(f.Run(Cmd("SETDEFSOPT", "0")).defaultServerChoice, 0);
    EXPECT_EQ(f.Settings().serverChoice, 1);
    EXPECT_EQ(f.Reread().serverChoice, 1);
    EXPECT_EQ(f.Run(Cmd("SETDEFSOPT", "7")).defaultServerChoice, std::nullopt);
    f.Settings().registered = true;
    EXPECT_EQ(f.Run(Cmd("SETDEFSOPT", "0")).defaultServerChoice, std::nullopt);
}

// Replacing the master file with a directory makes every write fail.
TEST(ServerExtras, FailedSaveIsReported)
{
    ExtrasFixture f;
    // A folder where the master file should be: no file can be written there.
    const QString master = f.folder.Ctx().Paths().master;
    QFile::remove(master);
    ASSERT_TRUE(QDir().mkpath(master));
    const ExtrasResult result = f.Run(Cmd("CLASSID", "4711") + Cmd("SMSG", "still shown"));
    // The failure is reported once in saveErrors, while the in-memory value still changes and
    // later commands, such as SMSG, still run.
    EXPECT_EQ(result.saveErrors.size(), 1);
    EXPECT_EQ(f.Settings().accountNumber, 4711);
    EXPECT_EQ(f.folder.prompter.Messages(), QStringList{"still shown"});
}

TEST(ServerExtras, ServerMovesOnlyToAcceptedAddresses)
{
    struct Case
    {
        QByteArray body;
        QString address; // the form handler afterwards
    };
    const QString unchanged = "https://mw.example.org/cgibin/mw2.cgi";
    // TEMPHOST changes the base and keeps the script path, while SERVERHTTP2 changes the path and
    // keeps the base. Every refused argument leaves the endpoint as it was and is counted once in
    // ignored.
    const Case cases[] = {
        {Cmd("TEMPHOST", "https://alt.example.org:8443"), "https://alt.example.org:8443/cgibin/mw2.cgi"},
        {Cmd("SERVERHTTP2", "/v2/handler.cgi"), "https://mw.example.org/v2/handler.cgi"},
        {Cmd("TEMPHOST", "http://mw.example.org"), unchanged},
        {Cmd("TEMPHOST", "https://evil.example.com"), unchanged},
        {Cmd("TEMPHOST", "https://mw.example.org.evil.example.com"), unchanged},
        {Cmd("TEMPHOST", "https://user:pw@mw.example.org"), unchanged},
        {Cmd("TEMPHOST", "https://mw.example.org/other"), unchanged},
        {Cmd("TEMPHOST", "https://mw.example.org?x=1"), unchanged},
        {Cmd("TEMPHOST", "file:///etc/passwd"), unchanged},
        {Cmd("TEMPHOST", ""), unchanged},
        {Cmd("SERVERHTTP2", "//evil.example.com/x"), unchanged},
        {Cmd("SERVERHTTP2", "/cgibin/../../x"), unchanged},
        {Cmd("SERVERHTTP2", "handler.cgi"), unchanged},
        {Cmd("SERVERHTTP2", "/a b?c=1"), unchanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        ExtrasFixture f;
        const ExtrasResult result = f.Run(c.body);
        EXPECT_EQ(f.endpoint.FormHandlerUrl().toString(), c.address);
        EXPECT_EQ(result.ignored.size(), c.address == unchanged ? 1 : 0);
    }
}

TEST(ServerExtras, BrowserOpensOnlyWebAddresses)
{
    ExtrasFixture f;
    // An https address is passed to xdg-open as a single argument, query string included, and no
    // message is shown.
    f.Run(Cmd("LOADBROWS", "https://mw.example.org/welcome?id=3"));
    EXPECT_EQ(f.launched, QStringList{"xdg-open https://mw.example.org/welcome?id=3"});
    EXPECT_TRUE(f.folder.prompter.Messages().isEmpty());

    // A file URL, a javascript URL, a local path and an argument that looks like an option all
    // launch nothing and show exactly one message instead.
    for (const QByteArray refused :
         {"file:///etc/passwd", "javascript:alert(1)", "/usr/bin/xterm", "-e sh"}) {
        SCOPED_TRACE(refused.toStdString());
        ExtrasFixture g;
        g.Run(Cmd("LOADBROWS", refused));
        EXPECT_TRUE(g.launched.isEmpty());
        EXPECT_EQ(g.folder.prompter.Messages().size(), 1);
    }
}

TEST(ServerExtras, AnsweredCommandsNestAtMostThreeLevels)
{
    ExtrasFixture f;
    // Every answer brings a message and another question.
    const QByteArray again = Msg("level") + Cmd("ASKYNQUEST", "LOOP/Again?");
    // Ten answers and replies are queued, more than the nesting allows, so the limit rather than
    // running out stops the loop.
    for (int i = 0; i < 10; ++i) {
        f.folder.prompter.ThenYes();
        f.replies << again;
    }
    // The body and three answered follow-ups each show "level". At the fourth level the question
    // is not asked and is recorded as ignored, which gives four messages, three questions and
    // three sends.
    const ExtrasResult result = f.Run(again);
    EXPECT_EQ(result.sent, (QStringList{"LOOP/YES", "LOOP/YES", "LOOP/YES"}));
    EXPECT_EQ(f.folder.prompter.Questions().size(), 3);
    // The reply of the third answer still shows its message.
    EXPECT_EQ(f.folder.prompter.Messages(), (QStringList{"level", "level", "level", "level"}));
    EXPECT_EQ(result.ignored, QStringList{"ASKYNQUEST LOOP/Again?"});
}

TEST(ServerExtras, NestedRepliesAddToOneResult)
{
    ExtrasFixture f;
    f.folder.prompter.ThenYes();
    // The reply to the JOIN answer saves CLASSID 99 and asks the GEX question, which the queued No
    // declines.
    f.replies << Cmd("CLASSID", "99") + Cmd("GEX", "");
    f.folder.prompter.ThenNo();
    // The RUN2 that follows the question in the outer body still runs after the nested reply has
    // been handled. Its action is the only one, because GEX was declined.
    const ExtrasResult result = f.Run(Cmd("ASKYNQUEST", "JOIN/Join the district?") + Cmd("RUN2", ""));
    EXPECT_EQ(result.sent, QStringList{"JOIN/YES"});
    EXPECT_EQ(f.Reread().accountNumber, 99);
    EXPECT_EQ(result.actions, QList<ExtraAction>{Action(Kind::RetrieveStudentList)});
    EXPECT_EQ(f.folder.prompter.Questions().size(), 2);
}

TEST(ServerExtras, FailedFollowUpIsAnEmptyReply)
{
    ExtrasFixture f;
    // No reply is queued, so the follow-up comes back empty. The answer still counts as sent, and
    // the outer body's later SMSG is still shown.
    f.folder.prompter.Then(std::optional<QString>("B12"));
    const ExtrasResult result = f.Run(Cmd("ASKQUEST", "ROOM/Room?") + Cmd("SMSG", "after"));
    EXPECT_EQ(result.sent, QStringList{"ROOM/B12"});
    EXPECT_EQ(f.folder.prompter.Messages(), QStringList{"after"});
}

} // namespace
