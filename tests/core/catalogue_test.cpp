// The file catalogue in the master document: entries by category, deletion
// with the dense numbering, lookups, unique file names and the class picker;
// changes through committed transactions that notify, paths kept relative to
// the data folder so a copied folder never touches the original.

#include "common/testdatafolder.h"
#include "core/cataloguetransaction.h"
#include "core/documentfiles.h"
#include "core/fileioobj.h"
#include "core/inidocument.h"

#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Creates an empty file, or empties an existing one, so its name counts as taken on disk; it makes
// no folders, so the parent must already exist.
void Touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(path);
}

} // namespace

class Catalogue : public ::testing::Test
{
protected:
    // Opens the master before the catalogues, then each of the kCategoryCount categories by
    // number.
    void SetUp() override
    {
        data.Ctx().OpenMaster();
        for (int i = 0; i < kCategoryCount; ++i)
            data.Ctx().Catalogue(Category(i)).Open();
    }
    FileIoObj& Tests() { return data.Ctx().Catalogue(Category::Test); }
    FileIoObj& Reports() { return data.Ctx().Catalogue(Category::Reports); }
    void AddTest(const CatalogueEntry& entry) { data.Catalogue(Category::Test, entry); }
    // Removes one test through a committed transaction; the index is 1-based, as in GetEntry.
    void RemoveTest(int index)
    {
        CatalogueTransaction transaction(data.Ctx(), Category::Test);
        transaction.Remove(index);
        ASSERT_TRUE(transaction.Commit());
    }
    TestDataFolder data;
};

// Removing position 2 of three moves Three from 3 to 2 and drops the count to 2, while the master
// still holds a TEST3 section naming Three.
TEST_F(Catalogue, DeletingShiftsLaterEntriesDownAndLeavesTheLastSectionBehind)
{
    AddTest({"/a/ONE.TST", "One", "Math"});
    AddTest({"/a/TWO.TST", "Two", ""});
    AddTest({"/a/THREE.TST", "Three", "Science"});
    RemoveTest(2);
    EXPECT_EQ(Tests().Count(), 2);
    EXPECT_EQ(Tests().GetEntry(2).name, "Three");
    EXPECT_EQ(Tests().GetEntry(2).category, "Science");
    EXPECT_EQ(data.Ctx().Master().ReadRaw("TEST3", "N", ""), "Three");
    // 0 and 3 lie outside 1..Count, so neither removal changes the count.
    RemoveTest(0);
    RemoveTest(3);
    EXPECT_EQ(Tests().Count(), 2);
}

// Positions are 1-based and -1 means no match. Names match whole, ignoring case and trailing
// spaces, so "Unit" finds nothing; file names ignore case and treat backslashes as slashes, but a
// trailing space in the query stops the match.
TEST_F(Catalogue, LookupsByFileAndByName)
{
    AddTest({"/a/ONE.TST", "Unit Test   ", ""});
    AddTest({"C:\\Data\\TEST\\OLD.TST", "Old", ""});
    EXPECT_EQ(Tests().FindByName("unit test"), 1);
    EXPECT_EQ(Tests().FindByName("Unit Test  "), 1);
    EXPECT_EQ(Tests().FindByName("Unit"), -1);
    EXPECT_EQ(Tests().FindByFile("/A/one.tst"), 1);
    EXPECT_EQ(Tests().FindByFile("/a/ONE.TST "), -1);
    EXPECT_EQ(Tests().FindByFile("C:/Data/TEST/OLD.TST"), 2);
}

// CR LF in a name reads back unchanged; the count comes from NT in the TESTs section, and a value
// that is no number, or is negative, gives 0.
TEST_F(Catalogue, ValuesWithLineBreaksAndAnUnparseableCount)
{
    AddTest({"/a/X.TST", "Line1\r\nLine2", "Cat"});
    EXPECT_EQ(Tests().GetEntry(1).name, "Line1\r\nLine2");
    data.Ctx().Master().WriteRaw("TESTs", "NT", "lots");
    EXPECT_EQ(Tests().Count(), 0);
    data.Ctx().Master().WriteRaw("TESTs", "NT", "-4");
    EXPECT_EQ(Tests().Count(), 0);
}

// The name is built only while the file holds the placeholder passed third: letters upper-cased,
// spaces and é dropped, a digit kept once two letters precede it, zeros never, at most 15
// characters, and the extension without its dot when nothing is left; the folder is REPORTS in the
// data folder.
TEST_F(Catalogue, UniqueFileNamesFromTheDocumentName)
{
    const QString folder = data.Path("REPORTS/");
    struct Case
    {
        const char* name;
        const char* ext;
        const char* expected;
    };
    // "A1 B2": A kept, 1 dropped with one letter before it, B kept, 2 kept after A and B, giving
    // AB2.
    const Case cases[] = {
        {"Science Quiz 2", ".RPT", "SCIENCEQUIZ2.RPT"},
        {"A1 B2", ".RPT", "AB2.RPT"},               // digits count only after two letters
        {"100 Questions", ".RPT", "QUESTIONS.RPT"}, // zero never counts
        {"1234", ".RPT", "RPT.RPT"},                // nothing left: the extension
        {"Abcdefghijklmnopqrstuvwxyz", ".RPT", "ABCDEFGHIJKLMNO.RPT"},
        {"\u00e9t\u00e9 Math", ".RPT", "TMATH.RPT"},
    };
    for (const Case& c : cases) {
        QString file = "REPORTNONAME";
        Reports().MakeUniqueFileName(file, QString::fromUtf8(c.name), "REPORTNONAME", c.ext);
        EXPECT_EQ(file, folder + c.expected) << c.name;
    }

    // A taken name gets a counter from 1: SCIENCEQUIZ2.RPT exists on disk and SCIENCEQUIZ21.RPT is
    // only catalogued, yet both count as taken, so the result is SCIENCEQUIZ22.RPT.
    QString file = "REPORTNONAME";
    Touch(folder + "SCIENCEQUIZ2.RPT");
    data.Catalogue(Category::Reports, {folder + "SCIENCEQUIZ21.RPT", "catalogued only", ""});
    Reports().MakeUniqueFileName(file, "Science Quiz 2", "REPORTNONAME", ".RPT");
    EXPECT_EQ(file, folder + "SCIENCEQUIZ22.RPT");

    // A file that already holds a real name rather than the placeholder is left as it is.
    QString named = folder + "KEEP.RPT";
    Reports().MakeUniqueFileName(named, "Science Quiz 2", "REPORTNONAME", ".RPT");
    EXPECT_EQ(named, folder + "KEEP.RPT");
}

// QUIZ.RPT and QUIZ1 to QUIZ400 all exist, so the counter must not stop at 400.
TEST_F(Catalogue, UniqueFileNamesGoOnCountingPastFourHundred)
{
    const QString folder = data.Path("REPORTS/");
    Touch(folder + "QUIZ.RPT");
    for (int i = 1; i <= 400; ++i)
        Touch(folder + "QUIZ" + QString::number(i) + ".RPT");
    QString file = "REPORTNONAME";
    Reports().MakeUniqueFileName(file, "Quiz", "REPORTNONAME", ".RPT");
    EXPECT_EQ(file, folder + "QUIZ401.RPT");
}

TEST_F(Catalogue, PickClassOffersTheGradebooksAndChecksTheFile)
{
    PickClassResult none = PickClass(data.Ctx(), false);
    EXPECT_FALSE(none.chosen);
    EXPECT_EQ(data.prompter.Messages(),
              QStringList({"There are currently no classes.  Please select GradeBook to create one first."}));

    const QString present = data.Path("GBOOKS/PERIOD.CSF");
    Touch(present);
    data.Catalogue(Category::Gbooks, {present, "Period 1", "Math"});
    data.Catalogue(Category::Gbooks, {data.Path("GBOOKS/GONE.CSF"), "Period 2", ""});

    using Kind = Prompter::FileChoice::Kind;
    // One scripted answer per call below: entry 1 (its file exists), entry 2 (its file was never
    // written), a new file, then cancel.
    data.prompter.Clear();
    data.prompter.Then(Prompter::FileChoice{Kind::Chosen, 1})
        .Then(Prompter::FileChoice{Kind::Chosen, 2})
        .Then(Prompter::FileChoice{Kind::NewFile, -1})
        .Then(Prompter::FileChoice{Kind::Cancelled, -1});

    // A chosen class gives its 1-based position, full file name and category; the offered list is
    // the catalogued names in order.
    PickClassResult first = PickClass(data.Ctx(), true);
    EXPECT_TRUE(first.chosen);
    EXPECT_EQ(first.index, 1);
    EXPECT_EQ(first.fileName, present);
    EXPECT_EQ(first.category, "Math");
    EXPECT_EQ(data.prompter.OfferedLists().first(), QStringList({"Period 1", "Period 2"}));

    // An entry whose file is missing is reported with its path and comes back not chosen.
    PickClassResult missing = PickClass(data.Ctx(), true);
    EXPECT_FALSE(missing.chosen);
    EXPECT_EQ(data.prompter.Messages().last(),
              "Could not load class file [" + data.Path("GBOOKS/GONE.CSF") + "]");

    // A new file counts as chosen with index -1, so callers must tell it apart from a catalogued
    // class.
    PickClassResult fresh = PickClass(data.Ctx(), true);
    EXPECT_TRUE(fresh.chosen);
    EXPECT_EQ(fresh.index, -1);

    EXPECT_FALSE(PickClass(data.Ctx(), true).chosen);
}

// Edits inside a transaction signal nothing; Commit writes the master to disk and signals changed
// once with the category. Set on position 1 replaces its name and category.
TEST_F(Catalogue, ACommittedTransactionWritesTheMasterFileAndNotifiesOnce)
{
    QSignalSpy spy(&data.Ctx().CatalogueEvents(), &CatalogueNotifier::changed);
    {
        CatalogueTransaction transaction(data.Ctx(), Category::Reports);
        transaction.Add({data.Path("REPORTS/A.RPT"), "A", ""});
        transaction.Add({data.Path("REPORTS/B.RPT"), "B", ""});
        transaction.Set(1, {data.Path("REPORTS/A.RPT"), "A renamed", "Term"});
        EXPECT_EQ(spy.count(), 0);
        ASSERT_TRUE(transaction.Commit());
    }
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<Category>(), Category::Reports);
    // Reads the file afresh, so the checks see what Commit wrote rather than the master in memory.
    const TMemIniFile2 onDisk(data.Ctx().Paths().master, {QString(), false});
    EXPECT_EQ(onDisk.ReadRaw("REPORTSs", "NT", ""), "2");
    EXPECT_EQ(onDisk.ReadRaw("REPORTS1", "N", ""), "A renamed");

    // A transaction that changes nothing commits without a word.
    EXPECT_TRUE(CatalogueTransaction(data.Ctx(), Category::Reports).Commit());
    EXPECT_EQ(spy.count(), 1);
}

// Edits show at once (count 3), but leaving the scope without Commit restores the master byte for
// byte, sends no signal and leaves no TEST3 section.
TEST_F(Catalogue, ATransactionLeftWithoutCommitPutsTheCatalogueBack)
{
    AddTest({data.Path("TEST/ONE.TST"), "One", "Math"});
    AddTest({data.Path("TEST/TWO.TST"), "Two", ""});
    const QByteArray before = data.Ctx().Master().ToBytes();
    QSignalSpy spy(&data.Ctx().CatalogueEvents(), &CatalogueNotifier::changed);
    {
        CatalogueTransaction transaction(data.Ctx(), Category::Test);
        transaction.Remove(1);
        transaction.Add({data.Path("TEST/THREE.TST"), "Three", ""});
        transaction.Add({data.Path("TEST/FOUR.TST"), "Four", ""});
        EXPECT_EQ(Tests().Count(), 3);
    } // the document write "failed": no commit
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(Tests().Count(), 2);
    EXPECT_EQ(Tests().GetEntry(1).name, "One");
    EXPECT_EQ(Tests().GetEntry(2).name, "Two");
    EXPECT_FALSE(data.Ctx().Master().SectionExists("TEST3"));
    EXPECT_EQ(data.Ctx().Master().ToBytes(), before);
}

// A path under the data folder is stored relative to it and turned back into a full path on
// reading and lookup; a path outside stays full.
TEST_F(Catalogue, DocumentsInsideTheDataFolderAreStoredRelativeToIt)
{
    AddTest({data.Path("TEST/ONE.TST"), "One", ""});
    AddTest({"/elsewhere/TEST/TWO.TST", "Two", ""});
    EXPECT_EQ(data.Ctx().Master().ReadRaw("TEST1", "FN", ""), "TEST/ONE.TST");
    EXPECT_EQ(data.Ctx().Master().ReadRaw("TEST2", "FN", ""), "/elsewhere/TEST/TWO.TST");
    EXPECT_EQ(Tests().GetEntry(1).fileName, data.Path("TEST/ONE.TST"));
    EXPECT_EQ(Tests().FindByFile(data.Path("TEST/ONE.TST")), 1);
    EXPECT_EQ(Tests().GetEntry(2).fileName, "/elsewhere/TEST/TWO.TST");
}

// A data folder copied to a stick or restored elsewhere: its catalogue, even
// one written with full paths by an older version, names the copy's files.
TEST(CopiedDataFolder, TheCopyWorksOnItsOwnFilesOnly)
{
    // Entry 1 is catalogued normally; entry 2 is written by hand with a full path into the
    // original folder, then the master is saved.
    TestDataFolder original;
    original.Ctx().OpenMaster();
    original.Ctx().Catalogue(Category::Test).Open();
    const QString one = original.WriteFile("TEST/ONE.TST", "[Main]\r\nTestName=One\r\n");
    const QString two = original.WriteFile("TEST/TWO.TST", "[Main]\r\nTestName=Two\r\n");
    original.Catalogue(Category::Test, {one, "One", ""});
    // An older version wrote full paths.
    original.Ctx().Master().WriteRaw("TESTs", "NT", "2");
    original.Ctx().Master().WriteRaw("TEST2", "FN", two);
    original.Ctx().Master().WriteRaw("TEST2", "N", "Two");
    ASSERT_TRUE(original.Ctx().SaveMaster());

    TestDataFolder copy;
    QDirIterator it(original.dir.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = copy.Path(QDir(original.dir.path()).relativeFilePath(source));
        QDir().mkpath(QFileInfo(target).absolutePath());
        ASSERT_TRUE(QFile::copy(source, target));
    }
    copy.Ctx().OpenMaster();
    FileIoObj& tests = copy.Ctx().Catalogue(Category::Test);
    // Both entries, the hand-written full path included, resolve inside the copy.
    ASSERT_EQ(tests.Count(), 2);
    EXPECT_EQ(tests.GetEntry(1).fileName, copy.Path("TEST/ONE.TST"));
    EXPECT_EQ(tests.GetEntry(2).fileName, copy.Path("TEST/TWO.TST"));

    // Removes each catalogued file of the copy, last first, after checking it lies inside the
    // copy; the original's files must survive.
    for (int i = tests.Count(); i >= 1; --i) {
        const QString file = tests.GetEntry(i).fileName;
        ASSERT_TRUE(IsInsideDataFolder(copy.Ctx(), file)) << qPrintable(file);
        EXPECT_NE(RemoveDocumentFile(file).outcome, RemoveResult::Failed);
    }
    EXPECT_TRUE(QFile::exists(one));
    EXPECT_TRUE(QFile::exists(two));
}

TEST(DocumentFiles, RemovingMovesTheFileToTheTrashWhereThereIsOne)
{
    // HOME and the data home point at a temporary home only around the removal, so the trash lands
    // there; a second removal reports Missing.
    TestDataFolder data;
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME"), oldData = qgetenv("XDG_DATA_HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toLocal8Bit());
    QDir().mkpath(home.path() + "/.local/share");
    const QString file = data.WriteFile("TEST/GONE.TST", "[Main]\r\n");
    const RemoveResult result = RemoveDocumentFile(file);
    qputenv("HOME", oldHome);
    qputenv("XDG_DATA_HOME", oldData);

    EXPECT_EQ(result.outcome, RemoveResult::Trashed);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(QFile::exists(home.path() + "/.local/share/Trash/files/GONE.TST"));
    EXPECT_EQ(RemoveDocumentFile(file).outcome, RemoveResult::Missing);
}

// Paths are judged after resolving "..": one climbing out, a sibling folder whose name only starts
// with the data folder's, a relative path and a drive-letter path all count as outside.
TEST(DocumentFiles, WhatCountsAsInsideTheDataFolder)
{
    TestDataFolder data;
    const struct
    {
        QString path;
        bool inside;
    } cases[] = {
        {data.Path("TEST/A.TST"), true}, {data.Path("TEST/../TEST/A.TST"), true},
        {data.Path("../A.TST"), false},  {data.dir.path() + "-other/TEST/A.TST", false},
        {"TEST/A.TST", false},           {"C:\\Data\\TEST\\A.TST", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsInsideDataFolder(data.Ctx(), c.path), c.inside) << qPrintable(c.path);
}
