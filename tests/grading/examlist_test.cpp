/*
 * These tests check how handed-in answer files are read and how the graded-exam list is loaded
 * from old and current layouts, saved and reloaded. They also cover merging the inbox into that
 * list, deleting exams by test, and scoring responses against a small quiz built in code. The
 * helpers locate fixture files, read and write raw bytes, and assemble questions, the quiz and
 * handed-in exams. Each exam is built from (item, sub, response) triples. Exams built with
 * ExamWith store responses by item number, so the quiz's item numbering must match the numbers the
 * scoring tests use.
 */
#include "common/testdatafolder.h"
#include "core/settings.h"
#include "exams/testtype.h"
#include "grading/examlist.h"
#include "grading/scoring.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QString Fixture(const QString& name)
{
    // The data directory comes from a compile-time macro, so fixtures are found wherever the tests
    // run.
    return QStringLiteral(MW_TEST_DATA_DIR "/grading/") + name;
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty bytes. A missing file then fails the content
    // checks instead of stopping the test.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // An ASSERT inside this void helper returns only from the helper, so the calling test carries
    // on after a failed open.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

std::unique_ptr<questiontype> Question(int kind, int qc, double qp)
{
    auto q = std::make_unique<questiontype>();
    q->QT = kind;
    q->QC = qc;
    q->QP = qp;
    return q;
}

// Section 1: multiple choice (B), true/false (False), an essay, matching
// 1-3 2-1 3-4 4-2 (items 1..4); section 2 (heading item 5): fill-in blank
// "Photosynthesis" (item 6).
testtype QuizTest()
{
    testtype test;
    test.TestName = QStringLiteral("Chapter 3 Quiz");
    auto one = std::make_unique<sectiontype>();
    auto mc = Question(kMultipleChoice, 4, 2);
    // Marking the second of four choices makes the expected answer "B". On the true/false question
    // the same mark means "False".
    mc->TA[2] = 1;
    one->questions.push_back(std::move(mc));
    auto tf = Question(kTrueFalse, 2, 1);
    tf->TA[2] = 1;
    one->questions.push_back(std::move(tf));
    one->questions.push_back(Question(kEssay, 0, 5));
    auto match = Question(kMatching, 4, 4);
    // Each matching item maps to its correct choice: 1 to 3, 2 to 1, 3 to 4 and 4 to 2.
    match->TA[1] = 3;
    match->TA[2] = 1;
    match->TA[3] = 4;
    match->TA[4] = 2;
    one->questions.push_back(std::move(match));
    test.sections.push_back(std::move(one));
    auto two = std::make_unique<sectiontype>();
    auto fill = Question(kFillInBlank, 0, 3);
    fill->FILLINA = QStringLiteral("Photosynthesis");
    two->questions.push_back(std::move(fill));
    test.sections.push_back(std::move(two));
    return test;
}

HandedInExam ExamWith(std::vector<std::tuple<int, int, QString>> responses)
{
    HandedInExam exam;
    // The triples fill three parallel lists. Entry k of items, subs and responses describes one
    // response.
    for (const auto& [item, sub, text] : responses) {
        exam.items.push_back(item);
        exam.subs.push_back(sub);
        exam.responses << text;
    }
    exam.AlignResponses();
    return exam;
}

} // namespace

TEST(HandIns, RecordsReadAndDamagedOnesSetAside)
{
    // The fixture holds three readable exams and two damaged records. Reading does not stop at
    // damage.
    const HandInRead read = ReadHandIns(ReadAll(Fixture(QStringLiteral("TempAns.ANS"))));
    ASSERT_EQ(read.exams.size(), 3u);
    const HandedInExam& ana = read.exams[0];
    EXPECT_EQ(ana.testName, "Chapter 3 Quiz");
    EXPECT_EQ(ana.studentName, "Ana Lopez");
    EXPECT_EQ(ana.studentPassword, "pw-ana");
    EXPECT_EQ(ana.inputs, (QStringList{"Ana L.", "Period 2"}));
    EXPECT_EQ(ana.examNumber, 1001);
    EXPECT_EQ(ana.date, "12-21-2026");
    EXPECT_EQ(ana.time, "09:05:30");
    // The matching question's responses repeat item 4 with subs 1 and 2. Raw responses keep
    // trailing blanks, such as "2 ".
    EXPECT_EQ(ana.items, (std::vector<int>{1, 2, 4, 4, 6}));
    EXPECT_EQ(ana.subs, (std::vector<int>{0, 0, 1, 2, 0}));
    EXPECT_EQ(ana.responses, (QStringList{"2", "2 ", "3", "1", "photosynthesis"}));
    EXPECT_EQ(read.exams[1].examNumber, 1002);
    EXPECT_TRUE(read.exams[1].inputs.isEmpty());
    // The exam number that is not a number and the count running past the
    // file are set aside; the record after them still reads.
    ASSERT_EQ(read.bad.size(), 2);
    EXPECT_TRUE(read.bad[0].contains("Broken Number"));
    EXPECT_TRUE(read.bad[1].contains("Count Runs Past"));
    EXPECT_EQ(read.exams[2].studentName, "Ana Again");
}

TEST(ExamList, OlderLayoutsRead)
{
    TestData list;
    const ExamListRead read = LoadExamList(list, Fixture(QStringLiteral("EXAMS_old.DFF")));
    EXPECT_TRUE(read.complete) << read.status.Error().toStdString();
    ASSERT_EQ(list.exams.size(), 2u);
    const HandedInExam& old = list.exams[0];
    EXPECT_EQ(old.testName, "Old Test");
    EXPECT_TRUE(old.studentName.isEmpty());
    // A record with no exam number loads with examNumber -1. An empty student name stays empty.
    EXPECT_EQ(old.examNumber, -1);
    EXPECT_TRUE(old.autoGraded);
    EXPECT_EQ(old.inputs, QStringList{"First Input"});
    EXPECT_DOUBLE_EQ(old.points[0], 2.5);
    EXPECT_EQ(old.comments[0], "nice");
    const HandedInExam& v3 = list.exams[1];
    EXPECT_EQ(v3.studentName, "Cara Diaz");
    EXPECT_TRUE(v3.postedToGradebook);
    EXPECT_FALSE(v3.postedToWeb);
    EXPECT_TRUE(v3.gradebookInLastPost);
    EXPECT_DOUBLE_EQ(v3.points[0], 15.0);
    EXPECT_DOUBLE_EQ(v3.points[1], -0.5);
    EXPECT_EQ(v3.comments[1], "line one\r\nline two");
}

TEST(ExamList, WriteReadRoundTripAndDuplicates)
{
    TestDataFolder folder;
    TestData list;
    HandedInExam exam = ExamWith({{1, 0, "2"}, {4, 1, "line\nbreak"}});
    exam.examNumber = 7;
    exam.maximum = 12.5;
    exam.score = 3;
    exam.testName = QStringLiteral("T");
    exam.date = QStringLiteral("01-01-2026");
    exam.time = QStringLiteral("08:00:00");
    exam.studentName = QStringLiteral("Dee");
    exam.studentPassword = QStringLiteral("pw");
    exam.postedToWeb = true;
    exam.inputs = {QStringLiteral("Dee\nD."), QString()};
    exam.points = {5, -1234.5};
    exam.comments = {QStringLiteral("see me\r\nafter class"), QString()};
    exam.graded = {true, false};
    exam.autoGraded = true;
    list.exams.push_back(exam);
    HandedInExam unnumbered = ExamWith({});
    unnumbered.testName = QStringLiteral("T");
    unnumbered.date = QStringLiteral("01-02-2026");
    unnumbered.time = QStringLiteral("08:00:00");
    list.exams.push_back(unnumbered);
    const QString path = folder.Path(QStringLiteral("EXAMS.DFF"));
    ASSERT_TRUE(SaveExamList(list, path).Ok());
    // Points are written in fixed scientific form: 14 decimals, a four-digit exponent and CRLF. A
    // space stands where a minus sign would go, so 5 becomes " 5.00000000000000E+0000".
    EXPECT_TRUE(ReadAll(path).contains(" 5.00000000000000E+0000\r\n"));
    EXPECT_TRUE(ReadAll(path).contains("\n-1.23450000000000E+0003\r\n"));

    TestData back;
    ASSERT_TRUE(LoadExamList(back, path).complete);
    ASSERT_EQ(back.exams.size(), 2u);
    const HandedInExam& b = back.exams[0];
    EXPECT_EQ(b.examNumber, 7);
    EXPECT_DOUBLE_EQ(b.maximum, 12.5);
    // Line breaks are stored as CRLF. A bare "\n" in an input or response comes back as "\r\n".
    EXPECT_EQ(b.inputs[0], "Dee\r\nD.");
    EXPECT_EQ(b.responses[1], "line\r\nbreak");
    EXPECT_EQ(b.points, (std::vector<double>{5, -1234.5}));
    EXPECT_EQ(b.comments[0], "see me\r\nafter class");
    EXPECT_EQ(b.graded, (std::vector<bool>{true, false}));
    EXPECT_TRUE(b.postedToWeb);
    EXPECT_EQ(back.exams[1].examNumber, -1);
    // Reading the same file again adds nothing: same number, or same date
    // and time for exams without one.
    EXPECT_EQ(LoadExamList(back, path).added, 0);
    EXPECT_EQ(back.exams.size(), 2u);
}

// The list is written in the code page while every character has a byte
// there, and as UTF-8 with its mark as soon as one has not; both read back.
TEST(ExamList, WrittenInTheCodePageOrElseUtf8)
{
    TestDataFolder folder;
    const struct
    {
        QString response;
        QByteArray written;
    } cases[] = {
        {QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC"
                           "5"),
         QByteArray("caf\xE9 \x80"
                    "5\r\n")},
        {QString::fromUtf8("\xCE\xA9 ohm"), QByteArray("\xCE\xA9 ohm\r\n")},
    };
    for (const auto& c : cases) {
        TestData list;
        list.exams.push_back(ExamWith({{1, 0, QStringLiteral("plain")}, {2, 0, c.response}}));
        const QString path = folder.Path(QStringLiteral("EXAMS.DFF"));
        ASSERT_TRUE(SaveExamList(list, path).Ok());
        const QByteArray bytes = ReadAll(path);
        EXPECT_TRUE(bytes.contains(c.written)) << bytes.toStdString();
        EXPECT_EQ(bytes.startsWith("\xEF\xBB\xBF"), c.response.contains(QChar(0x03A9)));
        TestData back;
        ASSERT_TRUE(LoadExamList(back, path).complete);
        ASSERT_EQ(back.exams.size(), 1u);
        EXPECT_EQ(back.exams[0].responses, (QStringList{QStringLiteral("plain"), c.response}));
    }
}

TEST(ExamList, MergeKeepsTheInboxUntilTheListIsWritten)
{
    TestDataFolder folder;
    // The master context and settings are opened first because the merge records the last exam
    // number there.
    folder.Ctx().OpenMaster();
    ReadSettings(folder.Ctx());
    const QDir dir(folder.dir.path());
    Write(dir.filePath(kHandInFile), ReadAll(Fixture(QStringLiteral("TempAns.ANS"))));
    TestData list;
    const MergeResult merged = MergeHandedInExams(folder.Ctx(), list);
    EXPECT_TRUE(merged.status.Ok());
    // Of the three readable exams, "Ana Again" repeats exam 1001, so two are merged. The two
    // damaged records are reported in the message and copied to the bad-hand-in file.
    EXPECT_EQ(merged.merged, 2); // "Ana Again" repeats exam 1001
    EXPECT_TRUE(merged.message.contains("2 handed-in exam(s) could not be read"))
        << merged.message.toStdString();
    // The inbox is removed only once the list has been written.
    EXPECT_FALSE(QFile::exists(dir.filePath(kHandInFile)));
    EXPECT_TRUE(ReadAll(dir.filePath(kBadHandInFile)).contains("Broken Number"));
    EXPECT_EQ(folder.Ctx().Settings().lastExamNumber, "1002");
    EXPECT_EQ(ExamTestNames(list), QStringList{"Chapter 3 Quiz"});

    // A damaged list is neither merged into nor written over.
    const QByteArray damaged = "1.0\r\n-------------\r\nv5\r\nX\r\n";
    Write(dir.filePath(kExamListFile), damaged);
    Write(dir.filePath(kHandInFile), ReadAll(Fixture(QStringLiteral("TempAns.ANS"))));
    const MergeResult refused = MergeHandedInExams(folder.Ctx(), list);
    EXPECT_FALSE(refused.status.Ok());
    EXPECT_EQ(ReadAll(dir.filePath(kExamListFile)), damaged);
    EXPECT_TRUE(QFile::exists(dir.filePath(kHandInFile)));
}

TEST(ExamList, DeletingByTest)
{
    TestData list;
    // Exam numbers are the positions 0 to 3, so later checks can tell which A exam was removed.
    for (const char* name : {"A", "B", "A", "A"}) {
        HandedInExam e;
        e.testName = QString::fromLatin1(name);
        e.examNumber = int(list.exams.size());
        list.exams.push_back(e);
    }
    DeleteExamOfTest(list, QStringLiteral("A"), 1);
    ASSERT_EQ(list.exams.size(), 3u);
    // One A exam is gone and the last A, number 3, is still there.
    EXPECT_EQ(list.exams[2].examNumber, 3);
    // Index 9 is past the A exams. DeleteTestExams then removes every remaining A, leaving only B.
    DeleteExamOfTest(list, QStringLiteral("A"), 9);
    DeleteTestExams(list, QStringLiteral("A"));
    ASSERT_EQ(list.exams.size(), 1u);
    EXPECT_EQ(list.exams[0].testName, "B");
}

TEST(Scoring, ItemNumbersCountHeadings)
{
    const testtype test = QuizTest();
    EXPECT_EQ(ItemNumber(test, 0, 0), 1);
    EXPECT_EQ(ItemNumber(test, 0, 3), 4);
    // Section two's heading takes item 5, so its first question is item 6.
    EXPECT_EQ(ItemNumber(test, 1, 0), 6);
}

TEST(Scoring, Responses)
{
    const testtype test = QuizTest();
    const questiontype& mc = *test.sections[0]->questions[0];
    const questiontype& tf = *test.sections[0]->questions[1];
    const HandedInExam exam = ExamWith({{1, 0, "2"}, {2, 0, "2 "}, {9, 0, "x  "}});
    // Choice numbers become letters for multiple choice and words for true/false, with the
    // trailing blank ignored. An item with no response gives "?". A response of "0" gives "@".
    EXPECT_EQ(GetResponse(exam, mc, 1, -1), "B");
    EXPECT_EQ(GetResponse(exam, tf, 2, -1), "False");
    EXPECT_EQ(GetResponse(exam, mc, 3, -1), "?");
    // The raw response drops trailing blanks.
    EXPECT_EQ(GetRawResponse(exam, 9, 0), "x");
    EXPECT_EQ(GetResponse(ExamWith({{1, 0, "0"}}), mc, 1, -1), "@");
    EXPECT_EQ(ExpectedAnswer(mc, -1), "B");
    EXPECT_EQ(ExpectedAnswer(tf, -1), "FALSE");
    // For matching, the expected answer of sub 2 is its mark, 1.
    EXPECT_EQ(ExpectedAnswer(*test.sections[0]->questions[3], 2), "1");
}

TEST(Scoring, EarnedPointsTable)
{
    testtype test = QuizTest();
    auto cross = Question(kCrossword, 2, 6);
    cross->ANM[1] = QStringLiteral("Cat");
    cross->ANM[2] = QStringLiteral("Dog");
    // Word 2 starts first in reading order: it is clue position 1.
    cross->placements = {{3, 1, 0, 1, true}, {1, 1, 0, 2, false}};
    auto essay = Question(kEssay, 0, 4);
    essay->EOL2 = true;
    // An essay with EOL2 set scores from the expression in MRO2. A response of "5" equals 2 + 3
    // and earns the full 4 points.
    essay->MRO2 = QStringLiteral("2+3");
    auto empty = Question(kMatching, 0, 5);
    struct Case
    {
        const char* name;
        const questiontype* question;
        int item;
        HandedInExam exam;
        double points;
    };
    const Case cases[] = {
        {"multiple choice right", test.sections[0]->questions[0].get(), 1, ExamWith({{1, 0, "2"}}), 2},
        {"multiple choice wrong", test.sections[0]->questions[0].get(), 1, ExamWith({{1, 0, "1"}}), 0},
        {"true/false with a blank", test.sections[0]->questions[1].get(), 2, ExamWith({{2, 0, "2 "}}), 1},
        {"plain essay", test.sections[0]->questions[2].get(), 3, ExamWith({{3, 0, "long text"}}), 0},
        {"matching 3 of 4", test.sections[0]->questions[3].get(), 4,
         ExamWith({{4, 1, "3"}, {4, 2, "1"}, {4, 3, "4"}, {4, 4, "3"}}), 3},
        {"fill-in ignores case and trailing blanks", test.sections[1]->questions[0].get(), 6,
         ExamWith({{6, 0, "photoSYNTHESIS  "}}), 3},
        {"fill-in keeps leading blanks", test.sections[1]->questions[0].get(), 6,
         ExamWith({{6, 0, " photosynthesis"}}), 0},
        {"crossword by clue position", cross.get(), 7, ExamWith({{7, 1, "dog"}, {7, 2, "cow"}}), 3},
        {"essay by expression", essay.get(), 8, ExamWith({{8, 0, "5"}}), 4},
        {"matching without items", empty.get(), 9, ExamWith({{9, 1, "1"}}), 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(EarnedPoints(c.exam, *c.question, c.item), c.points) << c.name;
}

TEST(Scoring, FirstScoringWritesPointsLaterOnesKeepTheTeachers)
{
    const testtype test = QuizTest();
    TestData list;
    HandedInExam exam = ExamWith(
        {{1, 0, "2"}, {2, 0, "2 "}, {3, 0, "essay"}, {4, 1, "3"}, {4, 2, "1"}, {6, 0, "photosynthesis"}});
    exam.testName = test.TestName;
    list.exams.push_back(exam);
    // The first scoring pass writes points for every response. The matching question's 2 points go
    // on its first response, index 3, and its second response gets 0.
    ScoreTestExams(list, test.TestName, test);
    HandedInExam& scored = list.exams[0];
    EXPECT_TRUE(scored.autoGraded);
    EXPECT_DOUBLE_EQ(scored.score, 2 + 1 + 0 + 2 + 3);
    EXPECT_DOUBLE_EQ(scored.points[3], 2); // on the first response of the matching question
    EXPECT_DOUBLE_EQ(scored.points[4], 0);
    scored.points[2] = 4.5; // the teacher grades the essay
    scored.points[0] = 1;   // and takes a point off
    // Rescoring adds up the points already stored, so the teacher's 4.5 and 1 replace the computed
    // ones: 1 + 1 + 4.5 + 2 + 3 = 11.5.
    ScoreExam(scored, test);
    EXPECT_DOUBLE_EQ(scored.score, 1 + 1 + 4.5 + 2 + 3);
}

TEST(Scoring, AnswerStatistics)
{
    const testtype test = QuizTest();
    TestData list;
    // Five exams answer the multiple choice with "2", "2", "3", "9" and "0". Each also answers sub
    // 2 of the matching question with "1".
    for (const char* answer : {"2", "2", "3", "9", "0"}) {
        HandedInExam e = ExamWith({{1, 0, QString::fromLatin1(answer)}, {4, 2, "1"}, {6, 0, "x"}});
        e.testName = test.TestName;
        list.exams.push_back(e);
    }
    HandedInExam other = ExamWith({{1, 0, "1"}});
    other.testName = QStringLiteral("Other");
    list.exams.push_back(other);
    // Only exams of the named test are counted, so the "Other" exam adds nothing. The fill-in item
    // gets no entry.
    BuildAnswerStats(list, test.TestName, test);
    ASSERT_EQ(list.stats.size(), 2u);
    EXPECT_EQ(list.stats[0].item, 1);
    // Choice 2 is counted twice and choice 3 once. Responses of "9" and "0" add to no count.
    EXPECT_EQ(list.stats[0].counts, (std::vector<int>{0, 0, 3 - 1, 1}));
    EXPECT_EQ(list.stats[1].sub, 2);
    // All five exams gave sub 2 the answer 1.
    EXPECT_EQ(list.stats[1].counts, (std::vector<int>{0, 5}));
}
