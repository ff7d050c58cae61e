// The smaller rules of backups: unique manifest names, the disk naming
// rule, the restore message, newer local files and the server's list and
// reply forms.

#include "backup/backuparchive.h"
#include "backupfixture.h"
#include "net/backupexchange.h"
#include "net/encoding.h"
#include "net/transport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Traced from the expected list, each name is upper-cased and, while taken, prefixed with F1, F2
// and so on. "name.tst" gives NAME.TST. "NAME.TST" collides and becomes F1NAME.TST. "Name.tst"
// finds both taken and becomes F2NAME.TST. "f1name.tst" upper-cases to F1NAME.TST, which is
// already taken, so it becomes F1F1NAME.TST.
TEST(BackupNames, UniqueManifestNamesTakeTheFirstFreePrefix)
{
    // The manifest's own name starts out taken, so a document named like it ends as F1BSETUP.BSE.
    QSet<QString> used{QStringLiteral("BSETUP.BSE")};
    const QStringList given = {QStringLiteral("name.tst"), QStringLiteral("NAME.TST"),
                               QStringLiteral("Name.tst"), QStringLiteral("f1name.tst"),
                               QStringLiteral("bsetup.bse")};
    QStringList made;
    // Nothing is added to the set here, so each later duplicate is renamed only because the
    // function records every name it hands out in the set it is given.
    for (const QString& name : given)
        made << Backup::UniqueManifestName(name, used);
    EXPECT_EQ(made, (QStringList{QStringLiteral("NAME.TST"), QStringLiteral("F1NAME.TST"),
                                 QStringLiteral("F2NAME.TST"), QStringLiteral("F1F1NAME.TST"),
                                 QStringLiteral("F1BSETUP.BSE")}));
}

// An empty folder gives the bare BACKUP.MKW. With BACKUP.MKW and BACKUP1.MKW present the next free
// name is BACKUP2.MKW, so numbering starts at 1 after the bare name.
TEST(BackupNames, DiskTargetTakesTheFirstFreeNumber)
{
    QTemporaryDir dir;
    EXPECT_EQ(Backup::DiskBackupTarget(dir.path()).path, dir.filePath(QStringLiteral("BACKUP.MKW")));
    // Opening for writing creates each file empty; only its existence counts for the naming rule.
    for (const char* name : {"BACKUP.MKW", "BACKUP1.MKW"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const Backup::DiskTarget target = Backup::DiskBackupTarget(dir.path());
    EXPECT_EQ(target.path, dir.filePath(QStringLiteral("BACKUP2.MKW")));
    EXPECT_TRUE(target.error.isEmpty());
}

// The message picks "file has" or "files have" and "gradescale" or "gradescales" from each count
// on its own, and zero takes the plural.
TEST(BackupMessage, CountsInSingularAndPlural)
{
    struct Case
    {
        int files, scales;
        const char* text;
    };
    for (const Case& c : {Case{1, 2, "Restore complete.  1 file has been restored and 2 gradescales."},
                          Case{0, 1, "Restore complete.  0 files have been restored and 1 gradescale."},
                          Case{3, 0, "Restore complete.  3 files have been restored and 0 gradescales."}}) {
        // Only the two counts are set, and the message is built from them alone.
        Backup::RestoreReport report;
        report.files = c.files;
        report.scales = c.scales;
        EXPECT_EQ(report.Message(), QString::fromLatin1(c.text));
    }
}

// One test backed up, then changed locally after the backup.
struct NewerLocal : ::testing::Test
{
    // The test is backed up, a copy of the archive is kept, the test is then rewritten so the
    // local file is newer, and the kept archive is put back for restoring.
    void SetUp() override
    {
        path =
            desk.AddDocument(Category::Test, QStringLiteral("unit.tst"), QStringLiteral("Unit"), "backed up");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // The backed-up file is pinned to a fixed earlier modification time, so the later rewrite
        // is surely newer than the archived copy.
        file.setFileTime(QDateTime(QDate(2026, 1, 5), QTime(8, 0)), QFileDevice::FileModificationTime);
        file.close();
        // This declines the build's encryption question, so the archive is plain.
        desk.prompter.ThenNo();
        ASSERT_TRUE(Backup::BuildBackupArchive(desk.Ctx(), QStringLiteral("B")).status.Ok());
        // A copy is needed because ReceiveArchive empties the transfer folder before copying the
        // archive back into it.
        archive = desk.WriteFile(QStringLiteral("kept.mkw"), ReadBytes(desk.Transfer(Backup::kArchiveName)));
        desk.WriteFile(QStringLiteral("TEST/unit.tst"), "changed since");
        ASSERT_TRUE(desk.ReceiveArchive(archive).Ok());
    }
    Desk desk;
    QString path, archive;
};

// In manual mode a newer local file is offered unchecked. Checking it by hand still restores it,
// but the local bytes are first saved beside it with ".BAK" appended.
TEST_F(NewerLocal, ManualModeDoesNotPreCheckItAndKeepsACopyWhenCheckedAnyway)
{
    Backup::RestoreSelection selection = desk.Offered();
    ASSERT_EQ(selection.Items(Category::Test).size(), 1u);
    EXPECT_FALSE(selection.Items(Category::Test)[0].checked);
    selection.Items(Category::Test)[0].checked = true;
    const Backup::RestoreReport report =
        Backup::RestoreFromArchive(desk.Ctx(), selection, Backup::RestoreMode::Manual);
    ASSERT_TRUE(report.status.Ok());
    EXPECT_EQ(ReadBytes(path), "backed up");
    EXPECT_EQ(ReadBytes(path + QStringLiteral(".BAK")), "changed since");
    EXPECT_EQ(report.replaced, QStringList{path});
    EXPECT_EQ(report.keptCopies, QStringList{path + QStringLiteral(".BAK")});
    // Restoring over a catalogued document must not catalogue it a second time.
    EXPECT_EQ(desk.Ctx().Catalogue(Category::Test).Count(), 1);
}

// In automatic mode the restore asks before overwriting a newer local file. A "no" keeps the local
// bytes, counts no file and writes no .BAK copy.
TEST_F(NewerLocal, AutomaticModeAsksAndNoKeepsTheLocalFile)
{
    Backup::RestoreSelection selection = desk.Offered(Backup::RestoreMode::Automatic);
    desk.prompter.ThenNo();
    const Backup::RestoreReport report =
        Backup::RestoreFromArchive(desk.Ctx(), selection, Backup::RestoreMode::Automatic);
    ASSERT_TRUE(report.status.Ok());
    EXPECT_TRUE(
        desk.prompter.Questions().contains(QStringLiteral("The file ") + path +
                                           QStringLiteral(" on disk is newer than the file retrieved. "
                                                          "Are you sure you want to over-write this file?")));
    EXPECT_EQ(ReadBytes(path), "changed since");
    EXPECT_EQ(report.files, 0);
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".BAK")));
}

// As the expected result shows, a group starts after each dashed separator. Its first line is a
// number and its second is the name, and later lines are dropped. Lines before the first
// separator, such as the status and a stray tab line, give nothing. The non-numeric "x" reads as
// 0.
TEST(BackupExchange, ListGroupsFollowTheSeparators)
{
    const QByteArray body = "SUCCESS\r\n\tstray\r\n-------------\r\n12\r\nYear End (2026-06-01)\r\nextra\r\n"
                            "-------------\r\nx\r\nAUTOBACK\r\n\t";
    const QList<Net::ServerBackup> list = Net::ParseBackupList(body);
    EXPECT_EQ(list, (QList<Net::ServerBackup>{{12, QStringLiteral("Year End (2026-06-01)")},
                                              {0, QStringLiteral("AUTOBACK")}}));
}

// The body streamed from the file must equal, byte for byte and in its declared size, the body
// built in memory from the whole archive, in both manual and automatic form.
TEST(BackupExchange, StreamedBackupBodyIsTheSameBytesAsTheRequestText)
{
    QTemporaryDir dir;
    QByteArray archive;
    // Because 31 is odd, each run of 256 consecutive i values yields all 256 byte values.
    for (int i = 0; i < 600000; ++i) // every byte value, over several pieces
        archive.append(char(i * 31 % 256));
    const QString path = dir.filePath(QStringLiteral("archive"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(archive);
    file.close();
    globalsetuptype settings;
    settings.accountName = QStringLiteral("ALICE");
    // The account fields and the manifest contain '&' and '=', so both builders must treat those
    // characters alike.
    settings.accountPassword = QStringLiteral("P&W=");
    const QByteArray manifest = "[BSETUP]\r\nN=Year & End\r\n";
    for (const bool automatic : {false, true}) {
        Net::StreamedBody body;
        ASSERT_TRUE(
            Net::StreamBackupBody(settings, QStringLiteral("Year End"), path, manifest, automatic, body)
                .Ok());
        // Without a device there would be nothing to stream from.
        ASSERT_TRUE(body.device);
        const QByteArray sent = body.device->readAll();
        // The size declared ahead of time must match what the device actually yields.
        EXPECT_EQ(qint64(sent.size()), body.size);
        EXPECT_EQ(sent, Net::FileModeBody(Net::PostBackupRequest(settings, QStringLiteral("Year End"),
                                                                 archive, manifest, automatic)));
    }
}

// As built here, the reply is tab-delimited fields on CRLF lines, each percent-encoded. The first
// field is the manifest, the second the archive, and the third must read SUCCESS.
TEST(BackupExchange, ReceivedFieldsAreDecodedInChunksAndNeedSuccess)
{
    QTemporaryDir dir;
    const QString manifest = dir.filePath(QStringLiteral("m")), archive = dir.filePath(QStringLiteral("a"));
    QByteArray big;
    // 3 << 20 is 3,145,728 bytes, large enough that decoding must cross chunk boundaries; since 7
    // is odd, i * 7 % 256 visits every byte value.
    for (int i = 0; i < 3 << 20; ++i)
        big.append(char(i * 7 % 256));
    QByteArray encoded;
    for (char c : big)
        encoded += '%' + QByteArray::number(uchar(c), 16).rightJustified(2, '0').toUpper();
    const QByteArray ok = "\t%5BBACKUP%5D\t\r\n\t" + encoded + "\t\r\n\tSUCCESS\r\n\t";
    ASSERT_TRUE(Net::ReceiveBackupFiles(ok, manifest, archive).Ok());
    EXPECT_EQ(ReadBytes(manifest), "[BACKUP]");
    EXPECT_EQ(ReadBytes(archive), big);

    // A reply that lacks SUCCESS and ends in NOTGOOD becomes one fixed error, whatever the
    // server's text says.
    const QByteArray refused = "That backup is not on the server.\t\t\t\t\tNOTGOOD";
    EXPECT_EQ(Net::ReceiveBackupFiles(refused, manifest, archive).Error(),
              QStringLiteral("Did not retrieve file."));
    // The manifest left by the earlier successful call is gone after the failure, so no stale
    // manifest survives a refused retrieval.
    EXPECT_FALSE(QFile::exists(manifest));
}

} // namespace
