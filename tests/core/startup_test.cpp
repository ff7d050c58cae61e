// The start-up sequence on a real data folder: repair of an interrupted
// master-file save, the first-run install merge, the offer to recover
// auto-saved work, the version notice and the browser and help helpers.

#include "common/testdatafolder.h"
#include "core/dateutil.h"
#include "core/fileutil.h"
#include "core/inidocument.h"
#include "core/startup.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Creates the parent folders first so files can go in subfolders. A failed ASSERT here returns
// only from this helper, not from the calling test.
void WriteText(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(path);
    f.write(text);
}

QByteArray ReadText(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// %1 is the test's name, or "[No Name]" when the auto-saved file has none.
const QString kRecoverTest =
    QStringLiteral("An auto-recover test file called %1 was found.  Would you like to recover this test?");

} // namespace

class Startup : public ::testing::Test
{
protected:
    AppContext& Ctx() { return data.Ctx(); }
    const DataPaths& P() { return data.Ctx().Paths(); }
    TestDataFolder data;
};

// The master is half-written and both backups exist. The first backup is copied over the master,
// one message is shown, and both backups are deleted. The catalogue then holds the first backup's
// TEST1, which the second backup lacks.
TEST_F(Startup, BothBackupsPresentRestoreTheMasterFromTheFirst)
{
    WriteText(P().master, "[TESTs]\r\nNT=half-writ");
    WriteText(P().backup1, "[GLOBALSETUP]\r\nLPI=0\r\n[TESTs]\r\nNT=1\r\n[TEST1]\r\nN=Saved\r\n");
    WriteText(P().backup2, "[GLOBALSETUP]\r\nLPI=0\r\n[TESTs]\r\nNT=1\r\n");
    RunStartup(Ctx());
    EXPECT_EQ(
        data.prompter.Messages().count("Detected a corrupted file, reverting to backup automatically...."),
        1);
    EXPECT_FALSE(QFile::exists(P().backup1));
    EXPECT_FALSE(QFile::exists(P().backup2));
    EXPECT_EQ(Ctx().Catalogue(Category::Test).Count(), 1);
    EXPECT_EQ(Ctx().Catalogue(Category::Test).GetEntry(1).name, "Saved");
}

// With an intact master and only the first backup, the backup is deleted without any prompt. The
// master is kept, so there are 2 tests, not the backup's 9.
TEST_F(Startup, OneBackupAloneIsRemovedSilently)
{
    WriteText(P().master,
              "[GLOBALSETUP]\r\nLPI=0\r\n[TESTs]\r\nNT=2\r\n[TEST1]\r\nN=A\r\n[TEST2]\r\nN=B\r\n");
    WriteText(P().backup1, "[TESTs]\r\nNT=9\r\n");
    RunStartup(Ctx());
    EXPECT_TRUE(data.prompter.Texts().isEmpty()) << qPrintable(data.prompter.Texts().join('\n'));
    EXPECT_FALSE(QFile::exists(P().backup1));
    EXPECT_EQ(Ctx().Catalogue(Category::Test).Count(), 2);
}

// A folder sits where the master file should be, so copying a backup over it fails. Both backups
// are kept for a later attempt, and three messages are shown.
TEST_F(Startup, AFailedRestoreKeepsTheBackups)
{
    WriteText(P().backup1, "[TESTs]\r\nNT=1\r\n");
    WriteText(P().backup2, "[TESTs]\r\nNT=1\r\n");
    QDir().mkpath(P().master); // a folder where the master file should be: the copy fails
    RepairMasterFile(Ctx());
    EXPECT_TRUE(QFile::exists(P().backup1));
    EXPECT_TRUE(QFile::exists(P().backup2));
    EXPECT_EQ(data.prompter.Messages().size(), 3);
}

// Closing the master saves it and leaves neither backup behind. The new catalogue entry is then on
// disk as TEST1.
TEST_F(Startup, SavingTheMasterFileLeavesNoBackupBehind)
{
    RunStartup(Ctx());
    data.Catalogue(Category::Test, {"/x/A.TST", "A", ""});
    ASSERT_TRUE(Ctx().CloseMaster());
    EXPECT_FALSE(QFile::exists(P().backup1));
    EXPECT_FALSE(QFile::exists(P().backup2));
    TMemIniFile2 master(P().master, {});
    EXPECT_EQ(master.ReadRaw("TEST1", "N", ""), "A");
}

// Only the spelling entry is added, which gives two tests. Its path "..\..\evil\SPELL.TST" is
// placed as the bare file name under TEST/, its name is trimmed and its PTOI is set to "0" in the
// file. The report path goes under REPORTS/ and the gradebook name is unescaped. The install file
// is removed, the first-run hook runs once and the six subfolders are created.
TEST_F(Startup, FirstRunMergesTheInstallCatalogueOnce)
{
    // One test already catalogued under another name with the same bare file.
    WriteText(P().master,
              "[TESTs]\r\nNT=1\r\n[TEST1]\r\nFN=C:\\OLD\\TEST\\ALGEBRA.TST \r\nN=My Algebra\r\nC=\r\n");
    WriteText(P().install,
              "[Tests]\r\nNT=3\r\n"
              "[TEST1]\r\nFN=TEST\\algebra.tst\r\nN=Algebra\r\nC=Math\r\n"
              "[TEST2]\r\nFN=..\\..\\evil\\SPELL.TST\r\nN=Spelling  \r\nC=English\r\n"
              "[TEST3]\r\nFN=OTHER.TST\r\nN=my algebra \r\nC=\r\n"
              "[REPORTSs]\r\nNT=1\r\n[REPORTS1]\r\nFN=GRADEBK.RPT\r\nN=Gradebook\r\nC=\r\n"
              "[GBOOKSs]\r\nNT=1\r\n[GBOOKS1]\r\nFN=SAMPLE.CSF\r\nN=Sample~!~@!a1~Class\r\nC=\r\n");
    WriteText(P().folder + "TEST/SPELL.TST", "[Main]\r\nTestName=Spelling\r\nPTOI=1\r\n");

    int firstRunCalls = 0;
    // Only the third callable is given, and the counter shows it is the one the first-run step
    // calls.
    Ctx().AddSettingsPart({nullptr, nullptr, [&](AppContext&) { ++firstRunCalls; }});
    RunStartup(Ctx());

    FileIoObj& tests = Ctx().Catalogue(Category::Test);
    ASSERT_EQ(tests.Count(), 2);
    EXPECT_EQ(tests.GetEntry(2).name, "Spelling");
    EXPECT_EQ(tests.GetEntry(2).fileName, P().folder + "TEST/SPELL.TST");
    EXPECT_EQ(tests.GetEntry(2).category, "English");
    TMemIniFile2 spell(P().folder + "TEST/SPELL.TST", {});
    EXPECT_EQ(spell.ReadRaw("Main", "PTOI", ""), "0");
    EXPECT_EQ(Ctx().Catalogue(Category::Reports).GetEntry(1).fileName, P().folder + "REPORTS/GRADEBK.RPT");
    EXPECT_EQ(Ctx().Catalogue(Category::Gbooks).GetEntry(1).name, "Sample\r\nClass");
    EXPECT_FALSE(QFile::exists(P().install));
    EXPECT_TRUE(Ctx().FirstRun());
    EXPECT_EQ(firstRunCalls, 1);
    for (const char* folder : {"TEST", "GBOOKS", "REPORTS", "DRIVERS", "LESSONS", "TRANSFER"})
        EXPECT_TRUE(QDir(P().folder + folder).exists()) << folder;
    ASSERT_TRUE(Ctx().CloseMaster());

    // A second start adds nothing and is no first run.
    AppContext second(data.dir.path(), data.prompter);
    int secondCalls = 0;
    second.AddSettingsPart({nullptr, nullptr, [&](AppContext&) { ++secondCalls; }});
    RunStartup(second);
    EXPECT_EQ(second.Catalogue(Category::Test).Count(), 2);
    EXPECT_FALSE(second.FirstRun());
    EXPECT_EQ(secondCalls, 0);
}

// The auto-saved test has no TestName, so the question shows "[No Name]". Refusing deletes the
// auto-save and catalogues nothing.
TEST_F(Startup, AnAutoSavedTestWithoutANameIsOfferedAndRefused)
{
    WriteText(P().autoSaveTest, "[Main]\r\nAUTOSAVEOF=X.TST\r\n");
    data.prompter.ThenNo();
    RunStartup(Ctx());
    EXPECT_EQ(data.prompter.Questions(), QStringList({kRecoverTest.arg("[No Name]")}));
    EXPECT_FALSE(QFile::exists(P().autoSaveTest));
    EXPECT_EQ(Ctx().Catalogue(Category::Test).Count(), 0);
}

// Both offers are accepted in order: test first, then gradebook. Each auto-save is copied under a
// new .TST or .CSF name, catalogued with "Restored: " before its name and with the test's
// TestCategory, and then deleted.
TEST_F(Startup, RecoveredTestAndGradebookAreCopiedAndCatalogued)
{
    WriteText(P().autoSaveTest, "[Main]\r\nTestName=Fractions\r\nTestCategory=Math\r\n");
    WriteText(P().autoSaveGradebook, "[ClassH]\r\nCLASSNAME=Period 3\r\n");
    int resets = 0;
    Ctx().AddDocumentReset(Category::Test, [&](AppContext&) { ++resets; });
    data.prompter.ThenYes().ThenYes();
    RunStartup(Ctx());

    EXPECT_EQ(
        data.prompter.Questions(),
        QStringList({kRecoverTest.arg("Fractions"),
                     "An auto-recover class file called Period 3 was found.  Would you like to recover this "
                     "class?"}));
    EXPECT_EQ(resets, 2); // at start-up and when the test is recovered
    const CatalogueEntry test = Ctx().Catalogue(Category::Test).GetEntry(1);
    EXPECT_EQ(test.name, "Restored: Fractions");
    EXPECT_EQ(test.category, "Math");
    EXPECT_TRUE(test.fileName.startsWith(P().folder + "TEST/"));
    EXPECT_TRUE(test.fileName.endsWith(".TST"));
    EXPECT_EQ(ReadText(test.fileName), "[Main]\r\nTestName=Fractions\r\nTestCategory=Math\r\n");
    const CatalogueEntry book = Ctx().Catalogue(Category::Gbooks).GetEntry(1);
    EXPECT_EQ(book.name, "Restored: Period 3");
    EXPECT_EQ(book.category, "");
    EXPECT_TRUE(book.fileName.endsWith(".CSF"));
    EXPECT_TRUE(QFile::exists(book.fileName));
    EXPECT_FALSE(QFile::exists(P().autoSaveTest));
    EXPECT_FALSE(QFile::exists(P().autoSaveGradebook));
}

// A file sits where the TEST folder should be, so the copy fails. Nothing is catalogued, the
// auto-save is kept for another try, and an error message names the target.
TEST_F(Startup, AFailedRecoveryCopyCataloguesNothingAndKeepsTheAutoSave)
{
    Ctx().OpenMaster();
    WriteText(P().autoSaveTest, "[Main]\r\nTestName=Lost\r\n");
    WriteText(P().folder + "TEST", "a file where the folder should be");
    data.prompter.ThenYes();
    RecoverAutoSavedTest(Ctx());
    EXPECT_EQ(Ctx().Catalogue(Category::Test).Count(), 0);
    EXPECT_TRUE(QFile::exists(P().autoSaveTest));
    ASSERT_FALSE(data.prompter.Messages().isEmpty());
    EXPECT_TRUE(data.prompter.Messages().first().startsWith("Error trying to create ["));
}

// The printer check reports none. Start-up shows one warning and still opens the master file.
TEST_F(Startup, NoPrintersGivesAWarningAndGoesOn)
{
    Ctx().SetPrinterCheck([] { return false; });
    RunStartup(Ctx());
    EXPECT_EQ(data.prompter.Messages(), QStringList({"Warning: You do not have any printers installed."}));
    EXPECT_TRUE(Ctx().HasMaster());
}

// The clock is injected. Day 360 after the release date, at 23:00, gives no notice. Day 361 at
// midnight shows the notice once and launches the browser once.
TEST_F(Startup, VersionNoticeComparesWithThisBuildsReleaseDate)
{
    const QDate released = ParseStoredDate(Build::ReleaseDate());
    ASSERT_TRUE(released.isValid());
    QStringList opened;
    Ctx().SetLauncher([&](const QString&, const QStringList& args) {
        opened << args;
        return true;
    });
    Ctx().SetClock([&] { return QDateTime(released.addDays(360), QTime(23, 0)); });
    ShowVersionNotice(Ctx());
    EXPECT_TRUE(data.prompter.Texts().isEmpty());
    Ctx().SetClock([&] { return QDateTime(released.addDays(361), QTime(0, 0)); });
    ShowVersionNotice(Ctx());
    EXPECT_EQ(data.prompter.Messages(),
              QStringList({"Did you know there is a new version of Markwright available at " +
                           Build::kSiteAddress + "?  This version is out of date."}));
    EXPECT_EQ(opened.size(), 1);
}

// Only http or https addresses with a host are opened, and the scheme may be in any case. An
// address with a space, another scheme, a leading option or no scheme is refused with a message,
// and the launcher is not called. When it opens, the launcher gets the program and exactly one
// argument.
TEST_F(Startup, BrowserOpensOnlyWebAddressesAsOneArgument)
{
    QList<QStringList> calls;
    Ctx().SetLauncher([&](const QString& program, const QStringList& args) {
        calls << (QStringList{program} + args);
        return true;
    });
    const struct
    {
        const char* address;
        bool opens;
    } cases[] = {
        {"https://example.org/a?b=1&c=2", true},
        {"http://example.org/x y", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"-newwindow https://x.org", false},
        {"example.org", false},
        {"https://", false},
        {"HTTP://EXAMPLE.ORG/;rm%20-rf&x=$(id)", true},
    };
    for (const auto& c : cases) {
        calls.clear();
        data.prompter.Clear();
        EXPECT_EQ(OpenInBrowser(Ctx(), QString::fromLatin1(c.address)), c.opens) << c.address;
        if (c.opens) {
            ASSERT_EQ(calls.size(), 1);
            EXPECT_EQ(calls[0].size(), 2) << "one argument, no shell";
        } else {
            EXPECT_TRUE(calls.isEmpty()) << c.address;
            EXPECT_TRUE(data.prompter.Messages().first().startsWith(
                "Could not open browser, make sure you have one installed. "));
        }
    }
    calls.clear();
    // Help topic 1 opens the site's help address with HLPN=1 through the same launcher.
    OpenHelpTopic(Ctx(), 1);
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0][1], Build::kSiteAddress + "/cgibin/runhelp.cgi?HLPN=1");

    // A launcher that fails makes OpenInBrowser return false and show one message.
    Ctx().SetLauncher([](const QString&, const QStringList&) { return false; });
    data.prompter.Clear();
    EXPECT_FALSE(OpenInBrowser(Ctx(), "https://example.org"));
    EXPECT_EQ(data.prompter.Messages().size(), 1);
}

// A non-empty second argument is chosen over the first, and an empty one leaves the first. Either
// way the result is made absolute.
TEST(DataFolder, ExplicitFolderWinsAndSamplesNeverReplaceFiles)
{
    QTemporaryDir dir;
    EXPECT_EQ(ChooseDataFolder("/nonexistent", dir.path()), QDir(dir.path()).absolutePath());
    EXPECT_EQ(ChooseDataFolder(dir.path(), QString()), QDir(dir.path()).absolutePath());

    QTemporaryDir samples;
    WriteText(samples.filePath("TINSTALL.TST"), "[Tests]\r\nNT=0\r\n");
    WriteText(samples.filePath("TEST/A.TST"), "sample");
    const QString target = dir.filePath("data");
    WriteText(target + "/TEST/A.TST", "mine");
    // Seeding copies the samples but leaves the existing A.TST as it is, so only TINSTALL.TST
    // counts and 1 is returned. Once TSETUP.TST exists in the target, seeding copies nothing, even
    // though TINSTALL.TST is missing.
    EXPECT_EQ(SeedDataFolder(samples.path(), target), 1);
    EXPECT_EQ(ReadText(target + "/TEST/A.TST"), "mine");
    EXPECT_TRUE(QFile::exists(target + "/TINSTALL.TST"));
    WriteText(target + "/TSETUP.TST", "");
    QFile::remove(target + "/TINSTALL.TST");
    EXPECT_EQ(SeedDataFolder(samples.path(), target), 0);
    EXPECT_FALSE(QFile::exists(target + "/TINSTALL.TST"));

    // An empty folder becomes "/", backslashes become slashes, and the master file is TSETUP.TST
    // in the folder.
    EXPECT_EQ(DataPaths::ForFolder("").folder, "/");
    EXPECT_EQ(DataPaths::ForFolder("C:\\Mark").master, "C:/Mark/TSETUP.TST");
}
