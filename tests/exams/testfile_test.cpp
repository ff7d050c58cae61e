// The test file: what a save writes reads back field by field, files in the
// original layout read with the right defaults, damaged counts are bounded,
// loading never writes, the auto-save file and the catalogue entry, and
// change detection against the snapshot.

#include "common/testdatafolder.h"
#include "comparefields.h"
#include "core/fileutil.h"
#include "core/inidocument.h"
#include "exams/testfile.h"
#include "exams/testoperations.h"
#include "exams/teststate.h"
#include "qstringprinter.h"
#include "sampletest.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Each test gets its own data folder, with the test document installed and reset and its catalogue
// open, so saves can add catalogue entries.
class TestFileTest : public ::testing::Test
{
protected:
    TestFileTest()
    {
        InstallTestDocument(Ctx());
        Ctx().ResetCurrentDocument(Category::Test);
        Ctx().Catalogue(Category::Test).Open();
    }

    AppContext& Ctx() { return folder.Ctx(); }
    // Test files go in the catalogue's folder, the same place NewTest names its files.
    QString TestPath(const QString& name) { return Ctx().Catalogue(Category::Test).Folder() + "/" + name; }
    void UseFile(const QString& path) { CurrentTestFile(Ctx()) = path; }
    QByteArray Bytes(const QString& path)
    {
        QFile f(path);
        // A file that cannot be opened reads as an empty array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void WriteBytes(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        // A failing ASSERT here returns only from this helper, and the calling test carries on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Loads a file made of the given text.
    void LoadText(const QString& text)
    {
        // The name is always the same, so DamagedCountsAreBounded can look for the damaged-file
        // message that names GIVEN.TST.
        const QString path = TestPath("GIVEN.TST");
        WriteBytes(path, text.toUtf8());
        UseFile(path);
        // false means the file loads without first asking whether to save the current test.
        ASSERT_TRUE(LoadTestFile(Ctx(), false));
    }

    TestDataFolder folder;
};

TEST_F(TestFileTest, EveryKindAndFieldSurvivesSaveAndLoad)
{
    const testtype sample = MakeSampleTest();
    CurrentTest(Ctx()) = sample;
    UseFile(TestPath("SAMPLE.TST"));
    // A successful save leaves the test unmodified, so the saved state is now the point changes
    // are measured from.
    ASSERT_TRUE(SaveTestFile(Ctx()));
    EXPECT_FALSE(TestModified(Ctx()));

    CurrentTest(Ctx()) = testtype{};
    ASSERT_TRUE(LoadTestFile(Ctx(), false));
    // Every stored field read back must equal the sample's, and the load must show no prompter
    // message.
    ExpectSameStoredFields(sample, CurrentTest(Ctx()));
    EXPECT_FALSE(TestModified(Ctx()));
    EXPECT_TRUE(folder.prompter.Messages().isEmpty()) << folder.prompter.Messages().join("\n").toStdString();
}

TEST_F(TestFileTest, SavingCataloguesTheTestOnceAndUpdatesItsEntry)
{
    CurrentTest(Ctx()) = MakeSampleTest();
    const QString path = TestPath("SAMPLE.TST");
    UseFile(path);
    ASSERT_TRUE(SaveTestFile(Ctx()));
    FileIoObj& catalogue = Ctx().Catalogue(Category::Test);
    // The first save adds one catalogue entry, numbered from 1, and keeps its index. The second
    // save below updates that entry instead of adding another.
    ASSERT_EQ(catalogue.Count(), 1);
    EXPECT_EQ(GetTestState(Ctx()).catalogueIndex, 1);
    EXPECT_EQ(catalogue.GetEntry(1).fileName, path);
    EXPECT_EQ(catalogue.GetEntry(1).name, "Unit 3: Fractions");
    EXPECT_EQ(catalogue.GetEntry(1).category, "Quiz");

    CurrentTest(Ctx()).TestName = "Renamed";
    CurrentTest(Ctx()).TestCategory = "Final Exam";
    ASSERT_TRUE(SaveTestFile(Ctx()));
    ASSERT_EQ(catalogue.Count(), 1);
    EXPECT_EQ(catalogue.GetEntry(1).name, "Renamed");
    EXPECT_EQ(catalogue.GetEntry(1).category, "Final Exam");
}

TEST_F(TestFileTest, FileInTheOriginalLayoutReadsWithTheDefaults)
{
    const QString path = TestPath("ORIGINAL.TST");
    ASSERT_TRUE(CopyFileReplacing(MW_TEST_DATA_DIR "/exams/original_layout.tst", path, nullptr));
    const QByteArray before = Bytes(path);
    // Loading works on a copy in the test folder, and its bytes before and after are compared to
    // show that loading writes nothing.
    UseFile(path);
    ASSERT_TRUE(LoadTestFile(Ctx(), false));
    EXPECT_EQ(Bytes(path), before) << "loading must not write the file";

    const testtype& t = CurrentTest(Ctx());
    EXPECT_EQ(t.TestName, "Chapter 5 Review");
    EXPECT_EQ(t.TestHeader, "Answer every question.\r\nShow your work.");
    // Keys the old layout lacks take defaults: today's date, margins and points of 0.75, Times New
    // Roman 10 for the section font, and no input requests.
    EXPECT_EQ(t.TestDate, "09-01-2026"); // today
    EXPECT_EQ(t.TM, 0.75);
    EXPECT_EQ(t.RM, 0.75);
    EXPECT_TRUE(t.inputRequests.isEmpty());
    ASSERT_EQ(t.SectionCount(), 1);
    const sectiontype& s = *t.sections[0];
    EXPECT_EQ(s.SSFN, "Times New Roman");
    EXPECT_EQ(s.SSFS, 10);
    EXPECT_EQ(s.P, 0.75);
    ASSERT_EQ(s.QuestionCount(), 3);

    const questiontype& mc = *s.questions[0];
    EXPECT_EQ(mc.QS, "Which planet is closest to the sun?");
    EXPECT_EQ(mc.UOEEE, 0);
    EXPECT_EQ(mc.QP, 0.75);
    EXPECT_EQ(mc.TAFN, "Times New Roman") << "a font that is not installed falls back";
    EXPECT_EQ(mc.TAFS, 10);
    EXPECT_TRUE(mc.EPL);
    EXPECT_EQ(mc.ENR, 6);
    EXPECT_EQ(mc.PVIEW1, 1);
    EXPECT_TRUE(mc.PVIEW2);
    EXPECT_EQ(mc.ANS[2], QString::fromUtf8("Vénus"));
    // The file's Vénus shows its non-ASCII text is decoded. A choice without text reads back as
    // "0", not as an empty string.
    EXPECT_EQ(mc.ANS[3], "0") << "an absent choice text reads as the literal 0";
    EXPECT_EQ(mc.MRO3, 0);

    const questiontype& match = *s.questions[1];
    EXPECT_TRUE(match.RANDQ);
    EXPECT_FALSE(match.EPL);
    EXPECT_EQ(match.PVIEW1, 1) << "PVIEW1 0 reads as 1";
    EXPECT_EQ(match.TA[1], 2);
    EXPECT_EQ(match.ANM[1], "Ohio");

    const questiontype& cross = *s.questions[2];
    // Bad layout data is dropped or bounded while the crossword's word texts are still read.
    EXPECT_FALSE(cross.CR_CCW) << "a stored layout with CR_NR 0 is dropped";
    EXPECT_TRUE(cross.placements.empty());
    EXPECT_EQ(cross.MWAC, 25) << "letters across beyond 25 are bounded";
    EXPECT_EQ(cross.ANM[1], "MARS");

    EXPECT_FALSE(TestModified(Ctx()));
}

TEST_F(TestFileTest, TrueFalseKeepsItsMarksAndNeverItsTexts)
{
    testtype t;
    t.sections.push_back(std::make_unique<sectiontype>());
    questiontype q;
    q.QT = kTrueFalse;
    q.QC = 2;
    // Choice 2 is the true one, and choice 1 keeps text from before the kind became true/false.
    q.TA[2] = 1;
    q.ANS[1] = "typed before the kind changed";
    t.sections[0]->questions.push_back(std::make_unique<questiontype>(q));
    CurrentTest(Ctx()) = t;
    const QString path = TestPath("TF.TST");
    UseFile(path);
    ASSERT_TRUE(SaveTestFile(Ctx()));
    TMemIniFile2 doc(path, TMemIniFile2::OpenOptions{});
    // Reading the saved file directly shows that QC and both TA marks are written, but the choice
    // text is written empty. The "?" default tells an absent key from an empty one.
    EXPECT_EQ(doc.ReadRaw("1Quest1", "QC", QString()), "2");
    EXPECT_EQ(doc.ReadRaw("1Quest1", "QC1ANS", "?"), "");
    EXPECT_EQ(doc.ReadRaw("1Quest1", "QC1TA", QString()), "0");
    EXPECT_EQ(doc.ReadRaw("1Quest1", "QC2TA", QString()), "1");
    ASSERT_TRUE(LoadTestFile(Ctx(), false));
    // The leftover text does not come back on loading.
    EXPECT_EQ(CurrentTest(Ctx()).sections[0]->questions[0]->ANS[1], "");
}

TEST_F(TestFileTest, LoadingAMissingFileReportsItAndCreatesNothing)
{
    const QString path = TestPath("MISSING.TST");
    UseFile(path);
    // A missing file still counts as loaded. The message is shown, no file is created, and the
    // test is left empty with the default margins.
    ASSERT_TRUE(LoadTestFile(Ctx(), false));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(folder.prompter.Messages(), QStringList{"Could not access file: [" + path + "]"});
    EXPECT_EQ(CurrentTest(Ctx()).SectionCount(), 0);
    EXPECT_EQ(CurrentTest(Ctx()).TM, 0.75);
}

TEST_F(TestFileTest, EmptyTestWritesItsCountsAndReadsBackUnmodified)
{
    // Even a test with no sections writes its section count and NF, the input-request count, as 0.
    ClearTest(CurrentTest(Ctx()), Ctx());
    const QString path = TestPath("EMPTY.TST");
    UseFile(path);
    ASSERT_TRUE(SaveTestFile(Ctx()));
    TMemIniFile2 doc(path, TMemIniFile2::OpenOptions{});
    EXPECT_EQ(doc.ReadRaw("Main", "NumberSections", "?"), "0");
    EXPECT_EQ(doc.ReadRaw("Main", "NF", "?"), "0");
    ASSERT_TRUE(LoadTestFile(Ctx(), false));
    EXPECT_EQ(CurrentTest(Ctx()).SectionCount(), 0);
    EXPECT_FALSE(TestModified(Ctx()));
}

TEST_F(TestFileTest, SmallerTestOverASavedOneReadsBackExactly)
{
    CurrentTest(Ctx()) = MakeSampleTest();
    const QString path = TestPath("SHRINK.TST");
    UseFile(path);
    ASSERT_TRUE(SaveTestFile(Ctx()));

    testtype smaller = MakeSampleTest();
    smaller.sections.pop_back();
    smaller.sections[0]->questions.resize(2);
    CurrentTest(Ctx()) = smaller;
    ASSERT_TRUE(SaveTestFile(Ctx()));
    // Saving over a larger file leaves its extra sections in place. Loading must follow the
    // written counts to read back exactly the smaller test.
    EXPECT_TRUE(TMemIniFile2(path, TMemIniFile2::OpenOptions{}).SectionExists("Section2"))
        << "keys the save does not write keep their old values";

    ASSERT_TRUE(LoadTestFile(Ctx(), false));
    ExpectSameStoredFields(smaller, CurrentTest(Ctx()));
}

TEST_F(TestFileTest, AutoSaveCarriesItsOwnerAndLeavesSnapshotAndCatalogueAlone)
{
    CurrentTest(Ctx()) = MakeSampleTest();
    const QString regular = TestPath("OWNER.TST");
    UseFile(regular);
    ASSERT_TRUE(SaveTestFile(Ctx()));
    CurrentTest(Ctx()).TestName = "Changed";
    // After the regular save, a change makes the test modified again.
    ASSERT_TRUE(TestModified(Ctx()));

    // The auto-save writes the changed test to its own path, with AUTOSAVEOF naming the regular
    // file. It does not change the current file name, the snapshot or the catalogue entry.
    ASSERT_TRUE(AutoSaveTest(Ctx()));
    EXPECT_EQ(CurrentTestFile(Ctx()), regular);
    EXPECT_TRUE(TestModified(Ctx())) << "the auto-save copy is not a save";
    EXPECT_EQ(Ctx().Catalogue(Category::Test).GetEntry(1).name, "Unit 3: Fractions");
    const QString autoSave = Ctx().Paths().autoSaveTest;
    TMemIniFile2 saved(autoSave, TMemIniFile2::OpenOptions{});
    EXPECT_EQ(saved.ReadRaw("Main", "AUTOSAVEOF", QString()), regular);
    EXPECT_EQ(saved.ReadRaw("Main", "TestName", QString()), "Changed");

    // Start-up recovery copies the auto-save file to a new regular file; the
    // first regular save there drops the key.
    const QString restored = TestPath("RESTORED.TST");
    ASSERT_TRUE(CopyFileReplacing(autoSave, restored, nullptr));
    UseFile(restored);
    ASSERT_TRUE(SaveTestFile(Ctx()));
    // A regular save of the restored copy removes the AUTOSAVEOF key, and the owner file never had
    // one.
    EXPECT_FALSE(TMemIniFile2(restored, TMemIniFile2::OpenOptions{}).KeyExists("Main", "AUTOSAVEOF"));
    EXPECT_FALSE(TMemIniFile2(regular, TMemIniFile2::OpenOptions{}).KeyExists("Main", "AUTOSAVEOF"));

    DeleteAutoSaveTest(Ctx());
    EXPECT_FALSE(QFile::exists(autoSave));
}

TEST_F(TestFileTest, FailedWriteLeavesTheTestModified)
{
    CurrentTest(Ctx()) = MakeSampleTest();
    // A folder that does not exist makes the write fail. The save returns false, reports a
    // message, and the test stays modified.
    UseFile(folder.Path("NO_SUCH_FOLDER/X.TST"));
    EXPECT_FALSE(SaveTestFile(Ctx()));
    EXPECT_TRUE(TestModified(Ctx()));
    EXPECT_FALSE(folder.prompter.Messages().isEmpty());
}

TEST_F(TestFileTest, NewTestIsEmptyAndNamedUniquelyInTheTestFolder)
{
    CurrentTest(Ctx()) = MakeSampleTest();
    CurrentTest(Ctx()).sections[0]->selected = true;
    // Deleting first leaves an undo, which NewTest must clear.
    ASSERT_TRUE(DeleteSelected(Ctx(), true));
    const QString taken = TestPath("NEWTESTTST.TST");
    // With NEWTESTTST.TST already taken, the new test is named NEWTESTTST1.TST.
    WriteBytes(taken, "[Main]\r\n");

    NewTest(Ctx());
    EXPECT_EQ(CurrentTest(Ctx()).SectionCount(), 0);
    EXPECT_EQ(CurrentTest(Ctx()).TestDate, "09-01-2026");
    EXPECT_FALSE(HasUndo(Ctx()));
    EXPECT_EQ(CurrentTestFile(Ctx()), TestPath("NEWTESTTST1.TST"));
}

TEST_F(TestFileTest, CancelledSaveQuestionLoadsNothing)
{
    CurrentTest(Ctx()) = MakeSampleTest();
    int asked = 0;
    // An askToSave that returns false stands for a cancelled save question. LoadTestFile(…, true)
    // then returns false and keeps the current test.
    GetTestState(Ctx()).askToSave = [&](AppContext&) {
        ++asked;
        return false;
    };
    UseFile(TestPath("MISSING.TST"));
    EXPECT_FALSE(LoadTestFile(Ctx(), true));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(CurrentTest(Ctx()).TestName, "Unit 3: Fractions");
    // With false the question is skipped, and the missing file still loads as shown earlier.
    EXPECT_TRUE(LoadTestFile(Ctx(), false)) << "loading without asking does not ask";
    EXPECT_EQ(asked, 1);
}

// Counts in a damaged file are bounded; the rest of the file is still read.
TEST_F(TestFileTest, DamagedCountsAreBounded)
{
    // toldDamaged says whether the damaged-file message is expected for that case.
    struct Case
    {
        const char* name;
        QString text;
        std::function<void(const testtype&)> check;
        bool toldDamaged;
    };
    const Case cases[] = {
        {"QC above 100 reads as 100",
         "[Main]\nNumberSections=1\n[Section1]\nNQ=1\n[1Quest1]\nQC=150\nQC100ANS=last\nQC101ANS=beyond\n",
         [](const testtype& t) {
             // QC 150 is cut to 100, so QC100ANS is read and QC101ANS is ignored.
             const questiontype& q = *t.sections[0]->questions[0];
             EXPECT_EQ(q.QC, 100);
             EXPECT_EQ(q.ANS[100], "last");
             EXPECT_EQ(q.ANS[101], "");
         },
         false},
        {"negative counts read as 0",
         "[Main]\nNumberSections=1\nNF=-4\n[Section1]\nNQ=1\n[1Quest1]\nQC=-3\nMRO3=-2\nMRO4=-1\n",
         [](const testtype& t) {
             // NF, QC, MRO3 and MRO4 below zero all read as 0.
             const questiontype& q = *t.sections[0]->questions[0];
             EXPECT_EQ(q.QC, 0);
             EXPECT_EQ(q.MRO3, 0);
             EXPECT_EQ(q.VariableCount(), 0);
             EXPECT_TRUE(t.inputRequests.isEmpty());
         },
         false},
        {"versions and variables are bounded",
         "[Main]\nNumberSections=1\n[Section1]\nNQ=1\n[1Quest1]\nMRO1=1\nQC=2\nMRO3=900\nMRO4=100000\n",
         [](const testtype& t) {
             const questiontype& q = *t.sections[0]->questions[0];
             // MRO3 900 is cut to 50 versions and MRO4 100000 to 100 variables. MRO4E_ holds one
             // value per version and variable, 50 × 100 = 5000.
             EXPECT_EQ(q.MRO3, 50);
             EXPECT_EQ(q.VariableCount(), 100);
             EXPECT_EQ(q.MRO4E_.size(), 5000u);
             EXPECT_EQ(q.versions.size(), 50u);
         },
         false},
        {"huge section and question counts are cut and reported",
         "[Main]\nNumberSections=2000000000\nNF=2000000000\nTestName=Still read\n[Section1]\nNQ=2000000000\n",
         [](const testtype& t) {
             // Only this case brings the damaged-file message, and keys after the huge counts,
             // such as TestName, are still read.
             EXPECT_EQ(t.TestName, "Still read");
             EXPECT_EQ(t.SectionCount(), TestFileLimits::kMaxSections);
             EXPECT_EQ(t.inputRequests.size(), TestFileLimits::kMaxInputRequests);
             EXPECT_LE(TotalQuestionCount(t), TestFileLimits::kMaxQuestions);
         },
         true},
        {"a word number outside 1..QC drops the stored layout",
         "[Main]\nNumberSections=1\n[Section1]\nNQ=1\n[1Quest1]\nQT=5\nQC=2\nCR_CCW=1\nCR_CL=1\nCR_NR=3\nCR_"
         "NC=3\n"
         "CR_1WS4=1\nCR_2WS4=3\n",
         [](const testtype& t) { EXPECT_FALSE(t.sections[0]->questions[0]->CR_CCW); }, false},
        {"PVIEW1 -1 stays, 16 becomes 1",
         "[Main]\nNumberSections=1\n[Section1]\nNQ=2\n[1Quest1]\nPVIEW1=-1\n[1Quest2]\nPVIEW1=16\n",
         [](const testtype& t) {
             // -1 is kept as it is, while 16 falls back to 1, as 0 does in the original-layout
             // file.
             EXPECT_EQ(t.sections[0]->questions[0]->PVIEW1, -1);
             EXPECT_EQ(t.sections[0]->questions[1]->PVIEW1, 1);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.prompter.Clear();
        LoadText(c.text);
        c.check(CurrentTest(Ctx()));
        // The prompter is cleared before each load, so the message found here comes from this case
        // alone.
        EXPECT_EQ(folder.prompter.Messages().contains(TestFileDamagedMessage(TestPath("GIVEN.TST"))),
                  c.toldDamaged);
    }
}

TEST_F(TestFileTest, ChoiceEntriesOverTheWholeTestAreBounded)
{
    // Many questions that each ask for the most choices and versions.
    QString text = "[Main]\nNumberSections=1\n[Section1]\nNQ=200\n";
    // 200 questions each asking for 100 choices and 50 versions make 200 × 100 × 51 = 1,020,000
    // choice entries. The loader must bring that total within kMaxChoiceEntries, keep all 200
    // questions, and report damage.
    for (int q = 1; q <= 200; ++q)
        text += QString("[1Quest%1]\nQC=100\nMRO3=50\n").arg(q);
    LoadText(text);
    qint64 entries = 0;
    for (const auto& q : CurrentTest(Ctx()).sections[0]->questions)
        entries += qint64(q->QC) * (1 + q->MRO3);
    EXPECT_LE(entries, TestFileLimits::kMaxChoiceEntries);
    EXPECT_EQ(CurrentTest(Ctx()).sections[0]->QuestionCount(), 200);
    EXPECT_TRUE(folder.prompter.Messages().contains(TestFileDamagedMessage(TestPath("GIVEN.TST"))));
}

// What counts as a change worth saving.
TEST_F(TestFileTest, ModifiedComparesWhatTheTeacherEdits)
{
    struct Case
    {
        const char* name;
        std::function<void(testtype&)> change;
        bool modified;
    };
    // Indices here are 0-based. In the sample, section 0 holds one question per kind in kind
    // order, and section 1 holds the math choice and math matching questions.
    auto q = [](testtype& t, int s, int n) -> questiontype& {
        return *t.sections[size_t(s)]->questions[size_t(n)];
    };
    // Ignored changes include a choice past QC, the points of the QSP 1 question, word-find
    // placements, version choices, the randomized flag, the posted flag, the date and the
    // selection marks.
    const Case cases[] = {
        {"nothing", [](testtype&) {}, false},
        {"input request", [](testtype& t) { t.inputRequests[1] = "Student ID"; }, true},
        {"margin", [](testtype& t) { t.LM = 0.65; }, true},
        {"section name", [](testtype& t) { t.sections[1]->N = "B"; }, true},
        {"choice text", [&](testtype& t) { q(t, 0, 0).ANS[2] = "other"; }, true},
        {"choice text past QC", [&](testtype& t) { q(t, 0, 0).ANS[5] = "unused"; }, false},
        {"own points", [&](testtype& t) { q(t, 0, 0).QP = 3; }, true},
        {"share of an automatic question", [&](testtype& t) { q(t, 0, 1).QP = 3; }, false},
        {"do not randomize", [&](testtype& t) { q(t, 0, 0).NORA = false; }, true},
        {"print columns", [&](testtype& t) { q(t, 0, 0).PVIEW1 = 3; }, true},
        {"show points", [&](testtype& t) { q(t, 0, 0).PVIEW2 = true; }, true},
        {"alignment", [&](testtype& t) { q(t, 0, 0).PVIEW3 = 1; }, true},
        {"crossword placement", [&](testtype& t) { q(t, 0, 4).placements[0].row = 9; }, true},
        {"word find placement", [&](testtype& t) { q(t, 0, 5).placements[0].row = 9; }, false},
        {"math value", [&](testtype& t) { q(t, 1, 0).MRO4E_[3] = 42; }, true},
        {"math answer", [&](testtype& t) { q(t, 1, 0).QRANS_[0] = "9"; }, true},
        {"version choices", [&](testtype& t) { q(t, 1, 0).versions[0].ANS[1] = "x"; }, false},
        {"randomized flag", [&](testtype& t) { q(t, 1, 1).RANDQ = false; }, false},
        {"posted flag and date",
         [](testtype& t) {
             t.PTOI = false;
             t.TestDate = "01-01-2000";
         },
         false},
        {"selection marks", [](testtype& t) { t.sections[0]->questions[0]->selected = true; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh sample and snapshot, so only its own change is measured.
        CurrentTest(Ctx()) = MakeSampleTest();
        TakeSnapshot(Ctx());
        c.change(CurrentTest(Ctx()));
        EXPECT_EQ(TestModified(Ctx()), c.modified);
    }
    // forceModified makes the test read as modified even when it matches its snapshot.
    GetTestState(Ctx()).forceModified = true;
    CurrentTest(Ctx()) = MakeSampleTest();
    TakeSnapshot(Ctx());
    EXPECT_TRUE(TestModified(Ctx())) << "the forced-change flag";
}

} // namespace
