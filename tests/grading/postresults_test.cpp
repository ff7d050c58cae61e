/*
 * Drives PostExamResults over a small in-memory class and a one-question test, then checks what it
 * writes back into the gradebook document, into each handed-in exam's flags, and into the outgoing
 * message and result texts. ClassOf fills a class with pupils whose parent passwords and student
 * ids are numbered from 1 in list order. OneQuestionTest builds the test that every case grades,
 * and Exam makes a handed-in exam answering its single question. The fixture installs grade
 * scales, opens the master and reads settings before it sets the teacher's name and account
 * number, which the mail text and the login link later show.
 */
#include "common/testdatafolder.h"
#include "core/settings.h"
#include "exams/testtype.h"
#include "gradebook/classtype.h"
#include "gradebook/gradescales.h"
#include "grading/postresults.h"

#include <gtest/gtest.h>

namespace {

struct Pupil
{
    const char* name;
    const char* email;
    const char* password;
};

// Field 1 holds the name and field 2 the email, matching fieldNames. k counts from 1, so the
// second pupil gets student id 42I2 and parent password P42I2, while the student password is
// whatever the pupil row gives.
classtype ClassOf(std::initializer_list<Pupil> pupils)
{
    classtype doc;
    doc.className = QStringLiteral("Biology");
    doc.classId = 42;
    doc.fieldNames = {QStringLiteral("Name"), QStringLiteral("Student Email Address")};
    doc.examFieldNames = RequiredExamFields();
    int k = 0;
    for (const Pupil& p : pupils) {
        studenttype s;
        s.SetField(1, QString::fromLatin1(p.name));
        s.SetField(2, QString::fromLatin1(p.email));
        s.studentPassword = QString::fromLatin1(p.password);
        s.studentPasswordState = 2;
        s.parentPassword = QStringLiteral("P42I%1").arg(++k);
        s.parentPasswordState = 2;
        s.studentId = QStringLiteral("42I%1").arg(k);
        doc.students.push_back(s);
    }
    return doc;
}

// The tests grade against this one question: Ana's answer "3" scores 10 and Ben's answer "1"
// scores 0.
testtype OneQuestionTest()
{
    testtype test;
    test.TestName = QStringLiteral("Cells");
    auto section = std::make_unique<sectiontype>();
    auto q = std::make_unique<questiontype>();
    q->QT = kMultipleChoice;
    q->QC = 3;
    q->QP = 10;
    q->TA[3] = 1;
    section->questions.push_back(std::move(q));
    test.sections.push_back(std::move(section));
    return test;
}

// AlignResponses runs only after the items, subs and responses lists are all filled.
HandedInExam Exam(const char* name, const char* password, const char* answer)
{
    HandedInExam e;
    e.testName = QStringLiteral("CELLS"); // names compare ignoring case
    e.studentName = QString::fromLatin1(name);
    e.studentPassword = QString::fromLatin1(password);
    e.items = {1};
    e.subs = {0};
    e.responses = {QString::fromLatin1(answer)};
    e.AlignResponses();
    return e;
}

struct PostTest : ::testing::Test
{
    TestDataFolder folder;
    // The name and account number are set after ReadSettings, so the values read from settings do
    // not replace them.
    void SetUp() override
    {
        InstallGradeScales(folder.Ctx());
        folder.Ctx().OpenMaster();
        ReadSettings(folder.Ctx());
        folder.Ctx().Settings().fullName = QStringLiteral("Ms Rivera");
        folder.Ctx().Settings().accountNumber = 77;
    }
};

} // namespace

// Three exams are posted. Ana answers right and Ben answers wrong, while Stranger's password S99I1
// matches no pupil of this class.
TEST_F(PostTest, ScoresEnterTheGradebookAndMessagesAreWritten)
{
    classtype doc = ClassOf({{"Ana Lopez", "ana@example.org", "S42I1"}, {"Ben Okafor", "", "S42I2"}});
    const testtype test = OneQuestionTest();
    TestData list;
    list.exams = {Exam("Ana", "S42I1", "3"), Exam("Ben", "S42I2", "1"), Exam("Stranger", "S99I1", "3")};
    PostServices services;
    services.formHandler = QStringLiteral("https://example.org/cgi-bin/mw2.cgi");
    services.siteAddress = QStringLiteral("https://example.org/");
    PostTexts texts;
    PostExamResults(folder.Ctx(), doc, list, test, PostOptions{}, services, texts);

    // ExamIndex finds the column made for the test named Cells, and columns start at 1.
    const int column = doc.ExamIndex(QStringLiteral("Cells"));
    ASSERT_GE(column, 1);
    EXPECT_EQ(doc.ExamFieldValue(column, QStringLiteral("Test Style")), "Fixed");
    EXPECT_EQ(doc.ExamFieldValue(column, QStringLiteral("Max Points")), "10");
    EXPECT_EQ(doc.StudentAt(1)->Score(column), "10");
    EXPECT_EQ(doc.StudentAt(2)->Score(column), "0");
    EXPECT_TRUE(list.exams[0].gradebookInLastPost && list.exams[0].webInLastPost);
    EXPECT_FALSE(list.exams[2].gradebookInLastPost); // another class's password
    // Only Ana gets a message: Ben's empty email yields a warning instead, and Stranger is not
    // posted at all.
    EXPECT_EQ(texts.messageCount, 1);
    EXPECT_EQ(texts.warnings,
              QStringList{"Warning: The email address for student Ben Okafor in class Biology is invalid."});
    const QStringList lines = texts.messages.split(u'\r');
    EXPECT_EQ(lines[0], QString(QChar(8)) + "---");
    EXPECT_EQ(lines[1], "ana@example.org");
    EXPECT_EQ(lines[2], "The following exam has been graded by your teacher Ms Rivera.");
    EXPECT_EQ(lines[4], "Exam: Cells");
    EXPECT_EQ(lines[5], "Raw Score: 10");
    // The login link carries account number 77 and Ana's student id 42I1, and it does not carry
    // her password.
    EXPECT_EQ(lines[8], "You can login automatically and view your exam on-line at "
                        "https://example.org/cgi-bin/mw2.cgi?FX=A&T=77&C=42I1 ");
    EXPECT_FALSE(texts.messages.contains("S42I1")) << "no password in the mail";
    // Entry 0 is unchecked. Entries 1 to 5 are name, student password, parent password, exam name
    // and score, and entry 7 opens the per-question block.
    const QStringList results = texts.results.split(u'\r');
    EXPECT_EQ(results.mid(1, 5), (QStringList{"Ana Lopez", "S42I1", "P42I1", "Cells", "10"}));
    EXPECT_EQ(results[7], QString(QChar(7)) + "---");
    EXPECT_EQ(results.mid(8, 3), (QStringList{"QNAME_QN1", " 3", " Scored: 10 out of 10 points."}));
}

TEST_F(PostTest, AnEarlierScoreIsReplacedOnlyWhenTheTeacherSaysSo)
{
    classtype doc = ClassOf({{"Ana Lopez", "ana@example.org", "S42I1"}});
    const testtype test = OneQuestionTest();
    PostServices services;
    QStringList asked;
    // Records each question put to the teacher and always answers no.
    services.askOverwrite = [&](const QString& q) {
        asked << q;
        return false;
    };
    TestData list;
    list.exams = {Exam("Ana", "S42I1", "3")};
    PostTexts texts;
    PostExamResults(folder.Ctx(), doc, list, test, PostOptions{}, services, texts);
    const int column = doc.ExamIndex(QStringLiteral("Cells"));
    // Ana's posted score is changed to 4 before the second post, so that post finds an earlier
    // score in the gradebook.
    doc.StudentAt(1)->SetScore(column, QStringLiteral("4"));
    list.exams[0].autoGraded = false;
    PostExamResults(folder.Ctx(), doc, list, test, PostOptions{}, services, texts);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0],
              "Warning, Ana Lopez has already taken this exam according to the gradebook.  Do you want "
              "to over-write the new grade? ");
    // Because the teacher answered no, the 4 stays instead of the regraded 10.
    EXPECT_EQ(doc.StudentAt(1)->Score(column), "4");
}

// With nameOnly set, the lower-case "ana lopez" with password "wrong" still posts Ana's score, so
// names match ignoring case and the password is not checked. With mailStudents off, no message is
// written and webInLastPost stays false.
TEST_F(PostTest, NameOnlyMatchesByName)
{
    classtype doc = ClassOf({{"Ana Lopez", "", "S42I1"}});
    const testtype test = OneQuestionTest();
    TestData list;
    list.exams = {Exam("ana lopez", "wrong", "3")};
    PostOptions options;
    options.nameOnly = true;
    options.mailStudents = false;
    PostTexts texts;
    PostExamResults(folder.Ctx(), doc, list, test, options, PostServices{}, texts);
    EXPECT_EQ(doc.StudentAt(1)->Score(doc.ExamIndex(QStringLiteral("Cells"))), "10");
    EXPECT_TRUE(texts.messages.isEmpty());
    EXPECT_TRUE(list.exams[0].gradebookInLastPost);
    EXPECT_FALSE(list.exams[0].webInLastPost);
}
