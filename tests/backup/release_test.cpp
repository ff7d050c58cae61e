// Releasing the local documents after a confirmed backup: only a document
// whose archive entry has the file's present size and CRC-32 is deleted
// and taken out of the catalogue; every other one stays and is named.

#include "backup/releasedocuments.h"
#include "backupfixture.h"

#include <gtest/gtest.h>

namespace {

// One archive variant that every Release test runs against.
struct ReleaseCase
{
    const char* name;
    // An empty password makes Build decline encryption.
    const char* password; // the archive's; "" for none
};

class Release : public ::testing::TestWithParam<ReleaseCase>
{
protected:
    Desk desk;

    // Answers are queued for the build's prompts: "no" to encryption, or "yes" followed by the
    // password twice for entry and confirmation.
    Backup::BuiltBackup Build()
    {
        const QString password = QString::fromLatin1(GetParam().password);
        if (password.isEmpty())
            desk.prompter.ThenNo();
        else
            desk.prompter.ThenYes()
                .Then(std::optional<QString>(password))
                .Then(std::optional<QString>(password));
        Backup::BuiltBackup built = Backup::BuildBackupArchive(desk.Ctx(), QStringLiteral("AUTOBACK"));
        EXPECT_TRUE(built.status.Ok()) << qPrintable(built.status.Error());
        return built;
    }

    // Catalogue entries are numbered from 1 through Count().
    QStringList CatalogueNames(Category category)
    {
        QStringList names;
        const FileIoObj& catalogue = desk.Ctx().Catalogue(category);
        for (int i = 1; i <= catalogue.Count(); ++i)
            names << catalogue.GetEntry(i).name;
        return names;
    }
};

// tiny and kept match their archive entries and are deleted. Every other document stays, and each
// one is named with its reason in report.kept.
TEST_P(Release, DeletesOnlyDocumentsTheArchiveHoldsAsTheyAre)
{
    // Below 20 bytes an AES entry stores no CRC: it is read back to check.
    const QString tiny =
        desk.AddDocument(Category::Lessons, QStringLiteral("tiny.lsn"), QStringLiteral("Tiny"), "[L]\r\n");
    // At 5000 bytes this entry is well over the 20-byte mark, so it carries a CRC to compare in
    // both variants.
    const QString kept = desk.AddDocument(Category::Test, QStringLiteral("unit.tst"), QStringLiteral("Unit"),
                                          QByteArray(5000, 'u'));
    // This content is 19 bytes, just below the 20-byte mark, so in the Aes variant its entry is
    // checked by reading it back.
    const QString sameSize = desk.AddDocument(Category::Test, QStringLiteral("quiz.tst"),
                                              QStringLiteral("Quiz"), "[Q]\r\nA=1234567890\r\n");
    const QString grown = desk.AddDocument(Category::Gbooks, QStringLiteral("math.csf"),
                                           QStringLiteral("Math"), "[C]\r\nN=1\r\n");
    // A zero-byte document is not archived, so release keeps it as not in the backup.
    const QString empty = desk.AddDocument(Category::Reports, QStringLiteral("blank.rpt"),
                                           QStringLiteral("Blank"), QByteArray());
    const QString missing =
        desk.AddDocument(Category::Reports, QStringLiteral("gone.rpt"), QStringLiteral("Gone"), "[R]\r\n");
    // Removing the file leaves its catalogue entry pointing at nothing on disk.
    ASSERT_TRUE(QFile::remove(missing));
    // One file catalogued twice is checked once and leaves with both entries.
    desk.Catalogue(Category::Test, {kept, QStringLiteral("Unit again"), QString()});

    const Backup::BuiltBackup built = Build();
    // Changed after the archive was built: same length, other bytes; longer.
    desk.WriteFile(sameSize, "[Q]\r\nA=0987654321\r\n");
    desk.WriteFile(grown, "[C]\r\nN=1\r\nS1=Lee\r\n");

    const Backup::ReleaseReport report = Backup::ReleaseBackedUpDocuments(desk.Ctx(), built);
    EXPECT_TRUE(report.status.Ok());
    // Two files go, yet three catalogue entries leave, because kept was catalogued twice.
    EXPECT_EQ(report.deleted, 2);
    EXPECT_FALSE(QFile::exists(tiny));
    EXPECT_FALSE(QFile::exists(kept));
    for (const QString& path : {sameSize, grown, empty})
        EXPECT_TRUE(QFile::exists(path)) << qPrintable(path);
    EXPECT_EQ(ReadBytes(sameSize), "[Q]\r\nA=0987654321\r\n");

    EXPECT_EQ(CatalogueNames(Category::Test), QStringList{QStringLiteral("Quiz")});
    EXPECT_EQ(CatalogueNames(Category::Lessons), QStringList());
    EXPECT_EQ(CatalogueNames(Category::Gbooks), QStringList{QStringLiteral("Math")});
    EXPECT_EQ(CatalogueNames(Category::Reports),
              (QStringList{QStringLiteral("Blank"), QStringLiteral("Gone")}));

    const QString changed = QStringLiteral(" (changed after the backup was made)");
    EXPECT_EQ(report.kept, (QStringList{sameSize + changed, grown + changed,
                                        missing + QStringLiteral(" (the file is missing)"),
                                        empty + QStringLiteral(" (not in the backup)")}));
    for (const QString& line : report.kept)
        EXPECT_TRUE(report.Message().contains(line));
}

TEST_P(Release, AnArchiveThatCannotBeReadDeletesNothing)
{
    const QString test = desk.AddDocument(Category::Test, QStringLiteral("unit.tst"), QStringLiteral("Unit"),
                                          "[T]\r\nQ=1\r\n");
    Backup::BuiltBackup built = Build();
    // The archive is overwritten after the build, so release must read the archive itself rather
    // than rely on what the build reported.
    desk.WriteFile(built.archivePath, "not an archive");

    const Backup::ReleaseReport report = Backup::ReleaseBackedUpDocuments(desk.Ctx(), built);
    EXPECT_EQ(report.deleted, 0);
    EXPECT_TRUE(QFile::exists(test));
    EXPECT_EQ(CatalogueNames(Category::Test), QStringList{QStringLiteral("Unit")});
    ASSERT_EQ(report.kept.size(), 1);
    // Only the start of the reason is fixed; the rest of the text follows the words shown.
    EXPECT_TRUE(report.kept[0].startsWith(test + QStringLiteral(" (the backup could not be read back")));
}

// The first callback call goes on and the second stops. B, catalogued last, is the one removed,
// and A stays with its entry.
TEST_P(Release, CancellingKeepsTheDocumentsNotYetRemoved)
{
    const QString first =
        desk.AddDocument(Category::Test, QStringLiteral("a.tst"), QStringLiteral("A"), "[T]\r\nQ=first\r\n");
    const QString last =
        desk.AddDocument(Category::Test, QStringLiteral("b.tst"), QStringLiteral("B"), "[T]\r\nQ=last\r\n");
    const Backup::BuiltBackup built = Build();
    int calls = 0;
    const Backup::ReleaseReport report =
        Backup::ReleaseBackedUpDocuments(desk.Ctx(), built, [&calls](double) { return ++calls == 1; });
    EXPECT_FALSE(QFile::exists(last));
    EXPECT_TRUE(QFile::exists(first));
    EXPECT_EQ(CatalogueNames(Category::Test), QStringList{QStringLiteral("A")});
    EXPECT_EQ(report.kept, QStringList{first + QStringLiteral(" (the removal was cancelled)")});
}

// Each instance is named from the case's name field, so test names end in Plain or Aes.
INSTANTIATE_TEST_SUITE_P(Archives, Release,
                         ::testing::Values(ReleaseCase{"Plain", ""}, ReleaseCase{"Aes", "VAULT"}),
                         [](const auto& info) { return std::string(info.param.name); });

// 0xCBF43926 is the standard CRC-32 check value for the ASCII digits 123456789, and a missing file
// gives nullopt rather than a number.
TEST(FileCrc, MatchesTheStandardCheckValue)
{
    Desk desk;
    EXPECT_EQ(Backup::FileCrc(desk.WriteFile(QStringLiteral("check.txt"), "123456789")), 0xCBF43926u);
    EXPECT_EQ(Backup::FileCrc(desk.Path(QStringLiteral("none.txt"))), std::nullopt);
}

} // namespace
