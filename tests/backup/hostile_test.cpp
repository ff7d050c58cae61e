// Archives and manifests made to write outside the data folder or to fill
// the disk: nothing lands outside, the rest restores, and the report names
// what was refused.

#include "backup/backuparchive.h"
#include "backupfixture.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

struct HostileCase
{
    const char* entryName;    // stored in the archive
    const char* manifestName; // "FN" of the test entry that names it
    const char* refusedText;  // what the report says
};

class HostileArchive : public ::testing::TestWithParam<HostileCase>
{
};

// A manifest with one good test and the case's entry, and an archive with
// both files.
void WriteHostileBackup(Desk& desk, const HostileCase& c, const QByteArray& payload)
{
    ASSERT_TRUE(Backup::EmptyTransferFolder(desk.Ctx()).Ok());
    const QString manifestPath = desk.Transfer(Backup::kManifestName);
    TMemIniFile2 manifest(manifestPath, {});
    manifest.WriteRaw(QStringLiteral("TEST"), QStringLiteral("NT"), QStringLiteral("2"));
    manifest.WriteRaw(QStringLiteral("TEST1"), QStringLiteral("FN"), QStringLiteral("GOOD.TST"));
    manifest.WriteRaw(QStringLiteral("TEST1"), QStringLiteral("N"), QStringLiteral("Good"));
    manifest.WriteRaw(QStringLiteral("TEST2"), QStringLiteral("FN"), QString::fromUtf8(c.manifestName));
    manifest.WriteRaw(QStringLiteral("TEST2"), QStringLiteral("N"), QStringLiteral("Bad"));
    ASSERT_TRUE(manifest.WriteToFile().Ok());
    const QString good = desk.WriteFile(QStringLiteral("source/good"), "good test");
    const QString bad = desk.WriteFile(QStringLiteral("source/bad"), payload);
    ASSERT_TRUE(Backup::WriteArchive(desk.Transfer(Backup::kArchiveName),
                                     {{Backup::kManifestName, manifestPath},
                                      {QStringLiteral("GOOD.TST"), good},
                                      {QString::fromUtf8(c.entryName), bad}},
                                     QString())
                    .Ok());
}

TEST_P(HostileArchive, RestoresNothingOutsideAndReportsIt)
{
    const HostileCase& c = GetParam();
    QTemporaryDir outer;
    const QString dataFolder = QDir(outer.path()).filePath(QStringLiteral("data/inner"));
    QDir().mkpath(dataFolder);
    // The data folder sits two levels down, so an escape has somewhere to go.
    Desk desk;
    desk.context = std::make_unique<AppContext>(dataFolder, desk.prompter);
    InstallGradeScales(desk.Ctx());
    desk.Ctx().OpenMaster();
    ReadSettings(desk.Ctx());

    WriteHostileBackup(desk, c, QByteArray(2 << 20, 'z'));
    Backup::RestoreSelection selection = desk.Offered(Backup::RestoreMode::Automatic);
    Backup::RestoreLimits limits;
    limits.maxEntryBytes = 1 << 20;
    const Backup::RestoreReport report =
        Backup::RestoreFromArchive(desk.Ctx(), selection, Backup::RestoreMode::Automatic, {}, limits);
    ASSERT_TRUE(report.status.Ok()) << qPrintable(report.status.Error());
    EXPECT_EQ(report.files, 1);
    EXPECT_EQ(ReadBytes(QDir(dataFolder).filePath(QStringLiteral("TEST/GOOD.TST"))), "good test");
    EXPECT_TRUE(report.Message().contains(QString::fromUtf8(c.refusedText))) << qPrintable(report.Message());

    // Nothing but the data folder's own files anywhere under the outer folder.
    QStringList stray;
    QDir top(outer.path());
    for (const QString& name : top.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
        if (name != QLatin1String("data"))
            stray << name;
    for (const QString& name : QDir(QDir(outer.path()).filePath(QStringLiteral("data")))
                                   .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
        if (name != QLatin1String("inner"))
            stray << name;
    EXPECT_TRUE(stray.isEmpty()) << qPrintable(stray.join(QLatin1Char(',')));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/markwright-abs.tst")));
    const QStringList tests = QDir(QDir(dataFolder).filePath(QStringLiteral("TEST"))).entryList(QDir::Files);
    EXPECT_EQ(tests, QStringList{QStringLiteral("GOOD.TST")});
}

INSTANTIATE_TEST_SUITE_P(
    Entries, HostileArchive,
    ::testing::Values(
        HostileCase{"../EVIL.TST", "../EVIL.TST", "../EVIL.TST (not a plain file name)"},
        HostileCase{"../../EVIL.TST", "EVIL.TST", "../../EVIL.TST (not a plain file name)"},
        HostileCase{"/tmp/markwright-abs.tst", "/tmp/markwright-abs.tst", "(not a plain file name)"},
        HostileCase{"..\\EVIL.TST", "..\\EVIL.TST", "..\\EVIL.TST (not a plain file name)"},
        HostileCase{"C:EVIL.TST", "C:EVIL.TST", "C:EVIL.TST (not a plain file name)"},
        HostileCase{"UNLISTED.TST", "OTHER.TST", "UNLISTED.TST (not listed in the backup's manifest)"},
        HostileCase{"HUGE.TST", "HUGE.TST", "HUGE.TST (too large)"}));

} // namespace
