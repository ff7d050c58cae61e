// A data folder with every kind of document, two documents of the same bare
// name, an empty and a missing document and a grade scale of its own,
// backed up and restored into an empty data folder.

#include "backup/backuparchive.h"
#include "backupfixture.h"
#include "gradebook/scaleset.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Fifty rounds of all 256 values give 12,800 bytes, so any byte altered in transit would show.
QByteArray EveryByte()
{
    QByteArray bytes;
    for (int round = 0; round < 50; ++round)
        for (int b = 0; b < 256; ++b)
            bytes.append(char(b));
    return bytes;
}

// This desk holds every document category, two documents with the same bare name, an empty and a
// missing document, its own grade scale and account settings.
struct Source : Desk
{
    Source()
    {
        // The last argument is the category text, which the round trip must also carry.
        AddDocument(Category::Test, QStringLiteral("name.tst"), QStringLiteral("Algebra Test"),
                    "[TestH]\r\nTN=Algebra\r\n", QStringLiteral("Math"));
        // In the archive this document appears as "QUIZ 2.TST": upper-cased, with the space kept.
        AddDocument(Category::Test, QStringLiteral("Quiz 2.tst"), QStringLiteral("Quiz 2"), EveryByte());
        AddDocument(Category::Gbooks, QStringLiteral("period1.csf"), QStringLiteral("Period 1"),
                    "[ClassH]\r\nCN=Period 1\r\n\xe9t\xe9\r\n");
        AddDocument(Category::Reports, QStringLiteral("grades.rpt"), QStringLiteral("Grade Report"),
                    "[RPT]\r\n");
        AddDocument(Category::Drivers, QStringLiteral("csv.io"), QStringLiteral("CSV Driver"),
                    "[IO]\r\nT=1\r\n");
        // The same bare name as the first test.
        AddDocument(Category::Lessons, QStringLiteral("name.tst"), QStringLiteral("Week 1"),
                    "[LSN]\r\nW=1\r\n");
        AddDocument(Category::Lessons, QStringLiteral("empty.lsn"), QStringLiteral("Empty Plan"),
                    QByteArray());
        // This entry stays catalogued with no file; the manifest records it as REPORTS2 with D=-1,
        // as checked below.
        const QString missing =
            AddDocument(Category::Reports, QStringLiteral("gone.rpt"), QStringLiteral("Gone"), "x");
        QFile::remove(missing);

        ScaleSet& scales = GradeScales(Ctx());
        // k is the new scale's number, which the grade additions below need.
        const int k = scales.AddScale(QStringLiteral("Honors Scale"));
        scales.AddGrade(k, GradeType{QStringLiteral("H"), 95, 0, 0});
        scales.AddGrade(k, GradeType{QStringLiteral("P"), 60, 0, 0});
        Ctx().Settings().accountName = QStringLiteral("TEACHER");
        Ctx().Settings().accountPassword = QStringLiteral("SECRETPW");
        Ctx().Settings().recoveryAnswer = QStringLiteral("PARIS");
        // The settings are saved so the build reads the account name from disk; the account
        // password and recovery answer must then stay out of the manifest.
        EXPECT_TRUE(SaveSettings(Ctx()).Ok());
    }

    // Prompt answers are queued the same way as in Release::Build.
    Backup::BuiltBackup Build(const QString& password)
    {
        if (password.isEmpty())
            prompter.ThenNo();
        else
            prompter.ThenYes().Then(std::optional<QString>(password)).Then(std::optional<QString>(password));
        // The name passed here is stored in the manifest as BACKUP/CNAME.
        return Backup::BuildBackupArchive(Ctx(), QStringLiteral("Year End"));
    }
};

// Every document that existed and was not empty: category, name and bytes.
struct Document
{
    Category category;
    QString name, categoryText;
    QByteArray bytes;
};
// Categories are walked in manifest order and entries from 1. An empty or unreadable file is
// skipped, so the empty and the missing document drop out on both sides alike.
std::vector<Document> Documents(AppContext& context)
{
    std::vector<Document> documents;
    for (Category category : Backup::kManifestOrder) {
        const FileIoObj& catalogue = context.Catalogue(category);
        for (int i = 1; i <= catalogue.Count(); ++i) {
            const CatalogueEntry entry = catalogue.GetEntry(i);
            const QByteArray bytes = ReadBytes(entry.fileName);
            if (!bytes.isEmpty())
                documents.push_back({category, entry.name, entry.category, bytes});
        }
    }
    return documents;
}

// The parameter is the archive password; an empty one builds a plain archive.
class BackupRoundTrip : public ::testing::TestWithParam<const char*>
{
};

TEST_P(BackupRoundTrip, RestoresEveryDocumentByteForByteAndTheScale)
{
    Source source;
    const QString password = QString::fromLatin1(GetParam());
    const Backup::BuiltBackup built = source.Build(password);
    ASSERT_TRUE(built.status.Ok()) << qPrintable(built.status.Error());
    // The build's kept manifest copy must be identical to the manifest in the transfer folder.
    EXPECT_EQ(ReadBytes(built.manifestCopyPath), ReadBytes(source.Transfer(Backup::kManifestName)));

    Backup::ArchiveReader reader(built.archivePath);
    ASSERT_TRUE(reader.OpenStatus().Ok());
    // The manifest is stored first, and entry 1, the first document, is encrypted exactly when a
    // password was given.
    EXPECT_EQ(reader.EntryAt(0).name, Backup::kManifestName);
    EXPECT_EQ(reader.EntryAt(1).encrypted, !password.isEmpty());

    Desk target;
    if (!password.isEmpty())
        target.prompter.Then(std::optional<QString>(password.toLower()));
    ASSERT_TRUE(target.ReceiveArchive(built.archivePath).Ok());
    Backup::RestoreSelection selection = target.Offered();
    const Backup::RestoreReport report =
        Backup::RestoreFromArchive(target.Ctx(), selection, Backup::RestoreMode::Manual);
    ASSERT_TRUE(report.status.Ok()) << qPrintable(report.status.Error());
    EXPECT_TRUE(report.refused.isEmpty()) << qPrintable(report.refused.join(QLatin1Char(',')));
    // Eight documents were catalogued; leaving out the empty and the missing one gives six
    // restored files.
    EXPECT_EQ(report.files, 6);

    const std::vector<Document> before = Documents(source.Ctx());
    const std::vector<Document> after = Documents(target.Ctx());
    // Comparing by index also requires the restore to keep the catalogue order within each
    // category.
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].category, before[i].category);
        EXPECT_EQ(after[i].name, before[i].name);
        EXPECT_EQ(after[i].categoryText, before[i].categoryText);
        EXPECT_EQ(after[i].bytes, before[i].bytes) << qPrintable(before[i].name);
    }
    // Each of the two same-named documents is its own file.
    EXPECT_TRUE(QFile::exists(target.Path(QStringLiteral("TEST/name.tst"))));
    // The lesson that shared the test's bare name is restored under its manifest name.
    EXPECT_TRUE(QFile::exists(target.Path(QStringLiteral("LESSONS/F1NAME.TST"))));

    const ScaleSet& scales = GradeScales(target.Ctx());
    // Scale numbers start at 1, so a lower result means the scale was not restored.
    const int k = scales.FindScale(QStringLiteral("Honors Scale"), -1);
    ASSERT_GE(k, 1);
    ASSERT_EQ(scales.Scale(k).GradeCount(), 2);
    EXPECT_EQ(scales.Scale(k).Grade(1).description, QStringLiteral("H"));
    EXPECT_DOUBLE_EQ(scales.Scale(k).Grade(2).minScore, 60);
    // The restored catalogue is on disk, not only in memory.
    TMemIniFile2 master(target.Path(QStringLiteral("TSETUP.TST")), {});
    // NT in the restored master file must count the two restored tests.
    EXPECT_EQ(master.ReadRaw(QStringLiteral("TESTs"), QStringLiteral("NT"), QString()), QStringLiteral("2"));
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutPassword, BackupRoundTrip, ::testing::Values("", "Sesame"));

// The manifest upper-cases file names, renames the lesson that collides with the test, and keeps
// the account name, but not the account password or recovery answer.
TEST(BackupManifest, NamesCollidingFilesApartAndLeavesTheSecretsOut)
{
    Source source;
    ASSERT_TRUE(source.Build(QString()).status.Ok());
    const TMemIniFile2 manifest(source.Transfer(Backup::kManifestName), {});
    EXPECT_EQ(manifest.ReadRaw(QStringLiteral("BACKUP"), QStringLiteral("CNAME"), QString()),
              QStringLiteral("Year End"));
    EXPECT_EQ(manifest.ReadRaw(QStringLiteral("TEST1"), QStringLiteral("FN"), QString()),
              QStringLiteral("NAME.TST"));
    EXPECT_EQ(manifest.ReadRaw(QStringLiteral("LESSONS1"), QStringLiteral("FN"), QString()),
              QStringLiteral("F1NAME.TST"));
    EXPECT_EQ(manifest.ReadRaw(QStringLiteral("REPORTS2"), QStringLiteral("D"), QString()),
              QStringLiteral("-1"));
    EXPECT_EQ(manifest.ReadRaw(QStringLiteral("GLOBALSETUP"), QStringLiteral("WN"), QString()),
              QStringLiteral("TEACHER"));
    // The raw text is searched, so the values are caught under any key, not only known ones.
    const QString text = QString::fromLatin1(ReadBytes(source.Transfer(Backup::kManifestName)));
    EXPECT_FALSE(text.contains(QStringLiteral("SECRETPW")));
    EXPECT_FALSE(text.contains(QStringLiteral("PARIS")));

    Backup::ArchiveReader reader(source.Transfer(Backup::kArchiveName));
    QStringList names;
    // Archive entries are indexed from 0, unlike catalogue entries.
    for (int i = 0; i < reader.EntryCount(); ++i)
        names << reader.EntryAt(i).name;
    // The missing and the empty document are listed but not archived.
    EXPECT_EQ(names, (QStringList{QStringLiteral("BSETUP.BSE"), QStringLiteral("NAME.TST"),
                                  QStringLiteral("QUIZ 2.TST"), QStringLiteral("PERIOD1.CSF"),
                                  QStringLiteral("GRADES.RPT"), QStringLiteral("CSV.IO"),
                                  QStringLiteral("F1NAME.TST")}));
}

// Two wrong entries and one cancelled prompt make three tries. The prompt shows three times, so a
// cancel counts as a try, and extraction then fails.
TEST(BackupPassword, ThreeWrongEntriesGiveUp)
{
    Source source;
    const Backup::BuiltBackup built = source.Build(QStringLiteral("SESAME"));
    ASSERT_TRUE(built.status.Ok());
    Desk target;
    target.prompter.Then(std::optional<QString>(QStringLiteral("one")))
        .Then(std::optional<QString>())
        .Then(std::optional<QString>(QStringLiteral("three")));
    const Status status = target.ReceiveArchive(built.archivePath);
    EXPECT_EQ(status.Error(), QStringLiteral("Restore Failed..."));
    EXPECT_EQ(target.prompter.Texts().count(QStringLiteral("Enter the password for this file:")), 3);
}

// "abc " and "abd" differ, so the mismatch message is shown and the question is asked again. "abc"
// and "ABC" are then accepted as the same, and the result is ABC.
TEST(BackupPassword, MismatchedEntriesAreAskedAgain)
{
    Source source;
    source.prompter.ThenYes()
        .Then(std::optional<QString>(QStringLiteral("abc ")))
        .Then(std::optional<QString>(QStringLiteral("abd")))
        .Then(std::optional<QString>(QStringLiteral("abc")))
        .Then(std::optional<QString>(QStringLiteral("ABC")));
    EXPECT_EQ(Backup::AskBackupPassword(source.prompter), QStringLiteral("ABC"));
    EXPECT_TRUE(source.prompter.Messages().contains(
        QStringLiteral("You did not type the same password.  Please try again.")));
    // "Yes" to encryption followed by an empty password gives no password at all.
    source.prompter.ThenYes().Then(std::optional<QString>(QString()));
    EXPECT_EQ(Backup::AskBackupPassword(source.prompter), std::nullopt);
}

} // namespace
