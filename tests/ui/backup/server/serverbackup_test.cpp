// A backup sent to the real markwright-server on loopback, listed and
// retrieved into another data folder through the server list and the
// restore dialog.

#include "serverdesk.h"
#include "ui/backup/serverbackupsform.h"

#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Checks that a backup sent from one registered desk can be found and restored by a second desk
// that knows only the account, against a single running server.
TEST(ServerBackup, SentListedAndRestoredOnAnotherComputer)
{
    // An empty error string is the sign that the server started, so the test stops here rather
    // than fail later on network calls.
    ServerProcess server(Backend::Sqlite);
    ASSERT_TRUE(server.Error().isEmpty()) << qPrintable(server.Error());

    ServerDesk laptop(server);
    laptop.Register(QStringLiteral("BACKER"), QStringLiteral("pw"));
    ASSERT_TRUE(laptop.Ctx().Settings().registered);
    // Over 200,000 bytes, i*31%251 cycles through every value from 0 to 250, because 31 and 251
    // share no factor; for example i=9 gives 279%251=28. This keeps a large binary file in the
    // archive.
    QByteArray bigTest;
    for (int i = 0; i < 200'000; ++i)
        bigTest.append(char(i * 31 % 251));
    laptop.AddDocument(Category::Test, QStringLiteral("big.tst"), QStringLiteral("Big Test"), bigTest);
    laptop.AddDocument(Category::Lessons, QStringLiteral("week.lsn"), QStringLiteral("Week"), "[L]\r\n");
    // Replies are used in order: yes to setting a password on the archive, then "vault" typed
    // twice.
    laptop.prompter.ThenYes()
        .Then(std::optional<QString>(QStringLiteral("vault")))
        .Then(std::optional<QString>(QStringLiteral("vault")));
    ASSERT_TRUE(BackupCommands::BackupToServer(laptop.Ctx(), QStringLiteral("Before Summer"), nullptr))
        << qPrintable(laptop.Messages());

    // The second desk is given the account directly, with the password in upper case as the first
    // registration stores it.
    ServerDesk fresh(server);
    fresh.Ctx().Settings().accountName = QStringLiteral("BACKER");
    fresh.Ctx().Settings().accountPassword = QStringLiteral("PW");
    fresh.Ctx().Settings().registered = true;
    QStringList listed;
    // Runs for each dialog the listing opens: first the backups list, then the restore form that
    // retrieving it leads to.
    fresh.onDialog = [&](QDialog& dialog) {
        if (auto* list = qobject_cast<TServerBackupsForm*>(&dialog)) {
            for (int i = 0; i < list->List()->count(); ++i)
                listed << list->List()->item(i)->text();
            // Queued before the click because retrieving the archive asks for its password.
            fresh.prompter.Then(std::optional<QString>(QStringLiteral("vault")));
            list->RetrieveButton()->click();
        } else if (auto* form = qobject_cast<TRestoreForm*>(&dialog)) {
            form->RestoreButton()->click();
        }
    };
    EXPECT_TRUE(BackupCommands::ListServerBackups(fresh.Ctx(), nullptr)) << qPrintable(fresh.Messages());
    ASSERT_EQ(listed.size(), 1);
    // The list text begins with the backup's description and may carry more after it.
    EXPECT_TRUE(listed[0].startsWith(QStringLiteral("Before Summer"))) << qPrintable(listed[0]);
    EXPECT_EQ(ReadBytes(fresh.Path(QStringLiteral("TEST/big.tst"))), bigTest);
    EXPECT_EQ(ReadBytes(fresh.Path(QStringLiteral("LESSONS/week.lsn"))), "[L]\r\n");
    EXPECT_EQ(fresh.Ctx().Catalogue(Category::Lessons).GetEntry(1).name, QStringLiteral("Week"));
    EXPECT_TRUE(fresh.prompter.Messages().contains(
        QStringLiteral("Restore complete.  2 files have been restored and 0 gradescales.")))
        << qPrintable(fresh.Messages());
}

} // namespace
