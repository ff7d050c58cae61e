// Keeping all data on the server, against the real markwright-server on
// loopback: turning the mode on sends the backups; a start on an empty data
// folder logs on and restores them; a close sends the automatic backup and
// removes only the documents the confirmed archive holds as they are; a
// refused backup or a start without the server's data removes nothing.

#include "core/fileutil.h"
#include "serverdesk.h"
#include "ui/backup/logonform.h"
#include "ui/backup/serveronly.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

const QByteArray kUnit = QByteArray("[TEST]\r\nNAME=Unit 1\r\n") + QByteArray(3000, 'q');
const QByteArray kTiny = "[L]\r\n"; // below 20 bytes: an AES entry keeps no CRC
const QByteArray kClass = "[CLASS]\r\nNAME=Period 2\r\nNS=1\r\n";

std::optional<QString> Typed(const char* text)
{
    return QString::fromLatin1(text);
}

// The first computer: the account, three documents, the mode turned on.
struct FirstComputer : ServerDesk
{
    FirstComputer(const ServerProcess& server, const QString& account, const char* archivePassword)
        : ServerDesk(server)
    {
        Register(account, QStringLiteral("pw"));
        AddDocument(Category::Test, QStringLiteral("unit1.tst"), QStringLiteral("Unit 1"), kUnit);
        AddDocument(Category::Lessons, QStringLiteral("week.lsn"), QStringLiteral("Week"), kTiny);
        AddDocument(Category::Gbooks, QStringLiteral("period2.csf"), QStringLiteral("Period 2"), kClass);
        prompter
            .ThenYes() // "Are you sure you want this option?"
            .ThenNo(); // the manual backup: no password
        AnswerArchivePassword(archivePassword);
        turnedOn = FeatureDispatch::Of(Ctx()).Run(Ctx(), SaveOnlyToServerRequest{true}).done;
    }

    void AnswerArchivePassword(const char* password)
    {
        if (!*password) {
            prompter.ThenNo();
            return;
        }
        prompter.ThenYes().Then(Typed(password)).Then(Typed(password));
    }

    bool turnedOn = false;
};

// A computer that starts in the mode on an empty data folder.
struct NextComputer : ServerDesk
{
    NextComputer(const ServerProcess& server, const QString& account) : ServerDesk(server)
    {
        KnowAccount(account);
        Ctx().Settings().saveOnlyToServer = true;
    }

    // The logon dialog answered with each password in turn; an empty one
    // cancels it.
    void LogOnWith(QStringList passwords)
    {
        onDialog = [this, passwords](QDialog& dialog) mutable {
            auto* logon = qobject_cast<TLogonForm*>(&dialog);
            ASSERT_NE(logon, nullptr);
            shownName << logon->NameEdit()->text();
            EXPECT_TRUE(logon->PasswordEdit()->text().isEmpty());
            ASSERT_FALSE(passwords.isEmpty());
            const QString password = passwords.takeFirst();
            if (password.isEmpty()) {
                logon->CancelButton()->click();
                return;
            }
            logon->PasswordEdit()->setText(password);
            logon->LogonButton()->click();
        };
    }

    void Start() { Online::RunOnlineStartup(Ctx(), nullptr); }
    bool Close() { return FeatureDispatch::Of(Ctx()).Run(Ctx(), ConfirmCloseRequest{}).done; }

    QStringList Names(Category category)
    {
        QStringList names;
        const FileIoObj& catalogue = Ctx().Catalogue(category);
        for (int i = 1; i <= catalogue.Count(); ++i)
            names << catalogue.GetEntry(i).name;
        return names;
    }

    QStringList shownName;
};

TEST(ServerOnly, StartRestoresAndCloseRemovesWhatTheServerHolds)
{
    ServerProcess server(Backend::Sqlite);
    ASSERT_TRUE(server.Error().isEmpty()) << qPrintable(server.Error());
    FirstComputer first(server, QStringLiteral("CLOUD"), "vault");
    ASSERT_TRUE(first.turnedOn) << qPrintable(first.Messages());
    EXPECT_TRUE(first.Ctx().Settings().saveOnlyToServer);
    EXPECT_EQ(first.prompter.PendingReplies(), 0);

    NextComputer next(server, QStringLiteral("CLOUD"));
    next.LogOnWith({QStringLiteral("pw")});
    next.prompter.Then(Typed("vault")); // "Enter the password for this file:"
    next.Start();
    EXPECT_EQ(next.shownName, QStringList{QStringLiteral("CLOUD")});
    EXPECT_EQ(ReadBytes(next.Path(QStringLiteral("TEST/unit1.tst"))), kUnit);
    EXPECT_EQ(ReadBytes(next.Path(QStringLiteral("LESSONS/week.lsn"))), kTiny);
    EXPECT_EQ(ReadBytes(next.Path(QStringLiteral("GBOOKS/period2.csf"))), kClass);
    EXPECT_EQ(next.Names(Category::Gbooks), QStringList{QStringLiteral("Period 2")});
    EXPECT_TRUE(next.Messages().contains(QStringLiteral("Restore complete.  3 files have been restored")))
        << qPrintable(next.Messages());
    // The password typed at the logon, upper case as stored.
    EXPECT_EQ(next.Ctx().Settings().accountPassword, QStringLiteral("PW"));
    EXPECT_EQ(next.Ctx().Settings().fullName, QStringLiteral("Pat Teacher"));
    EXPECT_TRUE(next.Ctx().Settings().registered);
    EXPECT_TRUE(ServerOnly::AutomaticBackupAllowed(next.Ctx()));

    // The teacher's class changes while the backup is on its way: the
    // archive holds the earlier version, so the file must stay.
    const QString changed = next.Path(QStringLiteral("GBOOKS/period2.csf"));
    QObject::connect(&OnlineSession::Of(next.Ctx()), &OnlineSession::PostStarted,
                     [&] { next.WriteFile(QStringLiteral("GBOOKS/period2.csf"), kClass + "S1=Lee\r\n"); });
    next.prompter.Clear();
    next.prompter.ThenYes().Then(Typed("vault")).Then(Typed("vault"));
    ASSERT_TRUE(next.Close()) << qPrintable(next.Messages());

    EXPECT_FALSE(QFile::exists(next.Path(QStringLiteral("TEST/unit1.tst"))));
    EXPECT_FALSE(QFile::exists(next.Path(QStringLiteral("LESSONS/week.lsn"))));
    EXPECT_EQ(ReadBytes(changed), kClass + "S1=Lee\r\n");
    EXPECT_EQ(next.Names(Category::Test), QStringList());
    EXPECT_EQ(next.Names(Category::Lessons), QStringList());
    EXPECT_EQ(next.Names(Category::Gbooks), QStringList{QStringLiteral("Period 2")});
    const QString report = next.prompter.Messages().join(QLatin1Char('|'));
    EXPECT_TRUE(report.contains(changed + QStringLiteral(" (changed after the backup was made)")))
        << qPrintable(report);
    EXPECT_TRUE(next.Ctx().Settings().accountPassword.isEmpty());
    EXPECT_TRUE(next.Ctx().Settings().fullName.isEmpty());
    EXPECT_EQ(next.Ctx().Settings().accountName, QStringLiteral("CLOUD"));
    EXPECT_TRUE(QDir(next.Ctx().Paths().transferFolder).isEmpty());
}

TEST(ServerOnly, WrongPasswordAtLogonAsksToTryAgain)
{
    ServerProcess server(Backend::Sqlite);
    ASSERT_TRUE(server.Error().isEmpty()) << qPrintable(server.Error());
    FirstComputer first(server, QStringLiteral("RETRY"), "");
    ASSERT_TRUE(first.turnedOn) << qPrintable(first.Messages());

    NextComputer retried(server, QStringLiteral("RETRY"));
    retried.LogOnWith({QStringLiteral("guess"), QStringLiteral("pw")});
    retried.prompter.ThenYes(); // "Would you like to try again to retrieve data from server?"
    retried.Start();
    EXPECT_TRUE(retried.prompter.Questions().contains(
        QStringLiteral("Would you like to try again to retrieve data from server?")));
    EXPECT_TRUE(retried.prompter.Messages().contains(QStringLiteral("Did not retrieve file.")));
    // The server said why; the general message would only repeat it.
    EXPECT_FALSE(
        retried.prompter.Messages().contains(QStringLiteral("Could not retrieve data file from server!")));
    EXPECT_EQ(ReadBytes(retried.Path(QStringLiteral("TEST/unit1.tst"))), kUnit);
    EXPECT_EQ(retried.Ctx().Settings().accountPassword, QStringLiteral("PW"));

    // Giving up leaves the account unregistered, without its password and
    // with nothing restored; its close sends nothing and deletes nothing.
    NextComputer gaveUp(server, QStringLiteral("RETRY"));
    gaveUp.LogOnWith({QStringLiteral("guess")});
    gaveUp.prompter.ThenNo();
    gaveUp.Start();
    EXPECT_FALSE(gaveUp.Ctx().Settings().registered);
    EXPECT_TRUE(gaveUp.Ctx().Settings().accountPassword.isEmpty());
    EXPECT_EQ(gaveUp.Names(Category::Test), QStringList());
    const QString local =
        gaveUp.AddDocument(Category::Test, QStringLiteral("local.tst"), QStringLiteral("Local"), "[T]\r\n");
    gaveUp.prompter.Clear();
    EXPECT_TRUE(gaveUp.Close());
    EXPECT_TRUE(QFile::exists(local));
    EXPECT_TRUE(gaveUp.prompter.Texts().isEmpty()) << qPrintable(gaveUp.Messages());
}

// Turning the mode on stays off unless both backups reached the server.
struct TurnOnCase
{
    const char* name;
    bool agree;          // "Are you sure you want this option?"
    bool serverRefuses;  // the account's password was changed elsewhere
    const char* message; // the last message
};

class ServerOnlyTurnOn : public ::testing::TestWithParam<TurnOnCase>
{
};

TEST_P(ServerOnlyTurnOn, StaysOffUnlessTheBackupsWereSent)
{
    const TurnOnCase& c = GetParam();
    ServerProcess server(Backend::Sqlite);
    ASSERT_TRUE(server.Error().isEmpty()) << qPrintable(server.Error());
    ServerDesk desk(server);
    desk.Register(QStringLiteral("DOUBTER"), QStringLiteral("pw"));
    const QString test = desk.AddDocument(Category::Test, QStringLiteral("unit.tst"), QStringLiteral("Unit"),
                                          "[T]\r\nQ=1\r\n");
    if (c.serverRefuses)
        desk.Ctx().Settings().accountPassword = QStringLiteral("CHANGED ELSEWHERE");
    desk.prompter.Then(c.agree).ThenNo(); // no password for the backup
    EXPECT_FALSE(FeatureDispatch::Of(desk.Ctx()).Run(desk.Ctx(), SaveOnlyToServerRequest{true}).done);
    EXPECT_FALSE(desk.Ctx().Settings().saveOnlyToServer);
    EXPECT_FALSE(ServerOnly::AutomaticBackupAllowed(desk.Ctx()));
    EXPECT_EQ(desk.prompter.Texts().last(), QString::fromLatin1(c.message)) << qPrintable(desk.Messages());
    EXPECT_TRUE(QFile::exists(test));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ServerOnlyTurnOn,
    ::testing::Values(TurnOnCase{"TeacherSaysNo", false, false,
                                 "Are you sure you want this option?  Your data will only be saved on the "
                                 "server, it will not be saved on this computer."},
                      TurnOnCase{"ServerRefuses", true, true,
                                 "The save only to server option has been turned off, since saving a backup "
                                 "file failed."}),
    [](const auto& info) { return std::string(info.param.name); });

// The close when the backup does not reach the server: the teacher goes
// back to the program, or keeps the files and leaves the mode.
struct FailedClose
{
    const char* name;
    bool cancelLogon; // else the server refuses the account's password
    bool returnToProgram;
};

class ServerOnlyFailedClose : public ::testing::TestWithParam<FailedClose>
{
};

TEST_P(ServerOnlyFailedClose, KeepsEveryDocument)
{
    const FailedClose& c = GetParam();
    ServerProcess server(Backend::Sqlite);
    ASSERT_TRUE(server.Error().isEmpty()) << qPrintable(server.Error());
    FirstComputer first(server, QStringLiteral("KEEPER"), "");
    ASSERT_TRUE(first.turnedOn) << qPrintable(first.Messages());

    NextComputer next(server, QStringLiteral("KEEPER"));
    if (c.cancelLogon) {
        next.LogOnWith({QString()});
        next.prompter.ThenYes(); // "Are you sure you want to cancel?  ..."
    } else {
        next.LogOnWith({QStringLiteral("pw")});
    }
    next.Start();
    const QString local =
        next.AddDocument(Category::Test, QStringLiteral("new.tst"), QStringLiteral("New"), "[T]\r\nQ=1\r\n");
    if (!c.cancelLogon)
        next.Ctx().Settings().accountPassword = QStringLiteral("CHANGED ELSEWHERE");
    const int tests = next.Ctx().Catalogue(Category::Test).Count();
    next.prompter.Clear();
    if (!c.cancelLogon)
        next.prompter.ThenNo(); // no password for the automatic backup
    next.prompter.Then(c.returnToProgram);

    EXPECT_EQ(next.Close(), !c.returnToProgram);
    EXPECT_TRUE(next.prompter.Questions().contains(QStringLiteral(
        "There was an error trying to save the file to the server.  Would you like to return to the main "
        "menu?  Click No to keep your files on the local disk, and turn off the auto-server file mode.")))
        << qPrintable(next.Messages());
    if (c.cancelLogon)
        EXPECT_TRUE(next.prompter.Messages().contains(
            QStringLiteral("Since auto-backup files were not retrieved at log-on, current files will not be "
                           "sent to server.")));
    EXPECT_TRUE(QFile::exists(local));
    EXPECT_EQ(next.Ctx().Catalogue(Category::Test).Count(), tests);
    EXPECT_EQ(next.Ctx().Settings().saveOnlyToServer, c.returnToProgram);
}

INSTANTIATE_TEST_SUITE_P(Cases, ServerOnlyFailedClose,
                         ::testing::Values(FailedClose{"RefusedReturnToProgram", false, true},
                                           FailedClose{"RefusedLeaveTheMode", false, false},
                                           FailedClose{"NotRestoredLeaveTheMode", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
