// Field tags: every family against a small class whose values are worked
// out by hand, term qualifiers, unknown tags, bounded expansion and the
// write-back an import driver uses.
#include "reports/fieldtags.h"
#include "reportsfixture.h"

namespace {

// One tag, the context it is evaluated in, and the exact text Evaluate must return.
struct TagCase
{
    const char* tag;
    TagContext context;
    const char* expected;
};

// Builds a context naming a student and an exam. Category below names a category row instead, Term
// names a term, and Mode also sets the TagMode that row-numbering and grade-scale tags read.
TagContext StudentExam(int student, int exam)
{
    TagContext c;
    c.student = student;
    c.exam = exam;
    return c;
}

TagContext Category(int student, int row)
{
    TagContext c;
    c.student = student;
    c.categoryRow = row;
    return c;
}

TagContext Term(int student, int term)
{
    TagContext c;
    c.student = student;
    c.term = term;
    return c;
}

TagContext Mode(TagMode mode, int student, int exam)
{
    TagContext c;
    c.mode = mode;
    c.student = student;
    c.exam = exam;
    return c;
}

class FieldTagsTest : public ReportsTest
{
};

TEST_F(FieldTagsTest, EveryFamilyGivesTheHandWorkedValue)
{
    // Values are worked out from the fixture's class. Student 0 gives the column heading, and
    // students or exams beyond the class give empty. An unknown field in a known family comes back
    // as the tag itself, but an unknown GSCALE field gives empty. TT picks a term and TF the
    // final. Row# follows the student in StudentRow mode and the exam in ExamRow mode, ends in a
    // dot, and is empty in Text mode.
    const TagCase cases[] = {
        // Student fields.
        {"<STUDF:Name>", StudentExam(2, 1), "Ben Ray"},
        {"<STUDF:Name>", StudentExam(0, 1), "Name"},
        {"<STUDF:Name>", StudentExam(9, 1), ""},
        {"<STUDF:Student Password>", StudentExam(1, 1), "Not Yet Created"},
        {"<STUDF:No Such Field>", StudentExam(1, 1), "<STUDF:No Such Field>"},
        // Exam fields, per exam and in term, final and category rows.
        {"<EXAMF:Name>", StudentExam(1, 2), "Quiz"},
        {"<EXAMF:Name>", StudentExam(1, 7), ""},
        {"<EXAMF:Max Points>", StudentExam(1, 2), "20"},
        {"<EXAMF:Weight>", StudentExam(1, 2), "100 %"},
        {"<TT1:EXAMF:Name>", StudentExam(1, 1), "Term 09-01-2026"},
        {"<TT1:EXAMF:Max Points>", StudentExam(1, 1), "30"},
        {"<TT2:EXAMF:Date>", StudentExam(1, 1), "11-01-2026"},
        {"<TT2:EXAMF:Category>", StudentExam(1, 1), ""},
        {"<TF:EXAMF:Name>", StudentExam(1, 1), "Final Avg"},
        {"<TF:EXAMF:Max Points>", StudentExam(1, 1), "40"},
        {"<EXAMF:Name>", Category(1, 2), "Subtotal"},
        {"<EXAMF:Category>", Category(1, 2), "Tests"},
        {"<EXAMF:Term>", Category(1, 3), "Spring"},
        {"<EXAMF:Weight>", Category(1, 1), "40"},
        {"<EXAMF:Max Points>", Category(1, 2), "20"},
        {"<EXAMF:Max Points>", Category(1, 4), ""},
        {"<EXAMF:Category>", Category(1, 9), ""},
        {"<EXAMF:Nope>", StudentExam(1, 1), "<EXAMF:Nope>"},
        // A student's results on an exam, a term, the year and a category.
        {"<STUDTF:Raw Score>", StudentExam(1, 2), "15"},
        {"<STUDTF:Percent Correct>", StudentExam(1, 1), "80"},
        {"<STUDTF:Grades>", StudentExam(2, 2), "A"},
        {"<STUDTF:Rank>", StudentExam(1, 1), "1"},
        {"<STUDTF:Rank>", StudentExam(1, 2), "2"},
        {"<STUDTF:Raw Score>", StudentExam(3, 1), "N/A"},
        {"<TT1:STUDTF:Raw Score>", StudentExam(1, 1), "23"},
        {"<TT1:STUDTF:Percent Correct>", StudentExam(1, 1), "77"},
        {"<TT1:STUDTF:Grades>", StudentExam(1, 1), "C"},
        {"<TT2:STUDTF:Percent Correct>", StudentExam(2, 1), "50"},
        {"<TT5:STUDTF:Raw Score>", StudentExam(1, 1), ""},
        {"<STUDTF:Percent Correct>", Category(1, 2), "75"},
        {"<STUDTF:Raw Score>", Category(2, 1), "6"},
        // Class statistics.
        {"<EXAMSF:Mean>", StudentExam(0, 1), "7"},
        {"<EXAMSF:High Grade>", StudentExam(0, 2), "20"},
        {"<EXAMSF:Standard Deviation>", StudentExam(0, 2), "3.54"},
        {"<EXAMSF:Median>", StudentExam(0, 9), "N/A"},
        {"<EXAMSF:Low Grade>", Category(0, 1), "6"},
        {"<TT1:EXAMSF:Mean>", StudentExam(0, 1), "24.5"},
        // Attendance: the year, a term, a term the class does not have.
        {"<ATND:Absent>", StudentExam(1, 1), "2"},
        {"<ATND:Tardy>", StudentExam(2, 1), "1"},
        {"<TT1:ATND:Absent>", StudentExam(1, 1), "2"},
        {"<TT2:ATND:Absent>", StudentExam(1, 1), "0"},
        {"<TT3:ATND:Absent>", StudentExam(1, 1), "2"},
        {"<ATND:Absent>", StudentExam(5, 1), ""},
        {"<ATND:Sick>", StudentExam(1, 1), "<ATND:Sick>"},
        // Dates (today is Tuesday 09-01-2026).
        {"<DATE:0>", StudentExam(1, 1), "Tuesday, September 1, 2026"},
        {"<DATE:2>", StudentExam(1, 1), "Tuesday, 1 September, 2026"},
        {"<DATE:4>", StudentExam(1, 1), "09/01/26"},
        {"<DATE:5>", StudentExam(1, 1), "September 1"},
        {"<DATE:6>", StudentExam(1, 1), "<DATE:6>"},
        // Class and teacher values.
        {"<MISC:CLASS_NAME>", StudentExam(1, 1), "Biology 1"},
        {"<MISC:CLASS_ID>", StudentExam(1, 1), "BIO-1"},
        {"<MISC:CLASS_DESCR>", StudentExam(1, 1), "Room 12"},
        {"<MISC:NumStudents>", StudentExam(1, 1), "2"},
        {"<MISC:NumTeams>", StudentExam(1, 1), "0"},
        {"<MISC:Row#>", Mode(TagMode::StudentRow, 2, 3), "2."},
        {"<MISC:Row#>", Mode(TagMode::ExamRow, 2, 3), "3."},
        {"<MISC:Row#>", Mode(TagMode::Text, 2, 3), ""},
        {"<MISC:Class Login Number>", StudentExam(1, 1), "Class Not Created Yet (Register To Create One)"},
        {"<MISC:REG_SCHOOLNAME>", StudentExam(1, 1), "School Name"},
        {"<MISC:Whatever>", StudentExam(1, 1), "<MISC:Whatever>"},
        // Grade-scale entries: scale 1 is the Default GradeScale, entry 2 "B".
        {"<GSCALE:Name>", Mode(TagMode::ScaleRow, 2, 1), "B"},
        {"<GSCALE:Perc>", Mode(TagMode::ScaleRow, 2, 1), "80 %"},
        {"<GSCALE:Other>", Mode(TagMode::ScaleRow, 2, 1), ""},
        // Not tags at all.
        {"<NOPE:Name>", StudentExam(1, 1), "<NOPE:Name>"},
        {"<STUDFName>", StudentExam(1, 1), "<STUDFName>"},
    };
    // One evaluator serves every case. It reads doc and the settings behind Ctx().
    TagEvaluator tags(doc, Ctx());
    for (const TagCase& c : cases)
        EXPECT_EQ(tags.Evaluate(c.context, QString::fromUtf8(c.tag)), QString::fromUtf8(c.expected))
            << c.tag << " student " << c.context.student << " exam " << c.context.exam << " row "
            << c.context.categoryRow;
}

TEST_F(FieldTagsTest, ExpandingATextKeepsItsWordsAndFollowsTheReportTerm)
{
    TagEvaluator tags(doc, Ctx());
    const TagContext c = StudentExam(1, 2);
    EXPECT_EQ(tags.Expand(c, "Scored <STUDTF:Raw Score> out of <EXAMF:Max Points> points"),
              "Scored 15 out of 20 points");
    // A lone "<" and a tag never closed with ">" both stay as written.
    EXPECT_EQ(tags.Expand(c, "a < b and <STUDF:Name"), "a < b and <STUDF:Name");
    EXPECT_EQ(tags.Expand(c, "no tags here"), "no tags here");
    EXPECT_EQ(tags.Expand(c, "x > 3"), "x > 3");
    // The final grade (Ann: the mean of the terms' 77 and 100, rounded half
    // up), and with report term 2 the term 2 grade.
    EXPECT_EQ(tags.Expand(c, "<TF:STUDTF:Percent Correct>"), "89");
    // With report term 2 the final tag takes term 2's value, 100, instead of the 89 year value.
    EXPECT_EQ(tags.Expand(c, "<TF:STUDTF:Percent Correct>", 2), "100");
    EXPECT_EQ(tags.Expand(c, "<TF:STUDTF:Grades>", 2), "A");
    // A report term the class does not have leaves final tags final.
    EXPECT_EQ(tags.Expand(c, "<TF:STUDTF:Percent Correct>", 3), "89");
}

TEST_F(FieldTagsTest, AValueThatLooksLikeATagIsNeverExpandedAgain)
{
    // The name itself looks like two tags. Expansion inserts it once and does not scan the
    // inserted text, so both tag-like strings survive verbatim.
    doc.students[0].fields[0] = QStringLiteral("<STUDF:Name><STUDF:Name>");
    TagEvaluator tags(doc, Ctx());
    EXPECT_EQ(tags.Expand(StudentExam(1, 1), "[<STUDF:Name>]"), "[<STUDF:Name><STUDF:Name>]");
}

TEST_F(FieldTagsTest, AnAttendancePeriodCountsOnlyItsSchoolDays)
{
    TagEvaluator tags(doc, Ctx());
    TagContext c = StudentExam(1, 1);
    // The period runs from Sep 3 to Sep 9 and holds one of the student's absences, so it counts 1.
    c.periodStart = QDate(2026, 9, 3);
    c.periodEnd = QDate(2026, 9, 9);
    EXPECT_EQ(tags.Evaluate(c, "<ATND:Absent>"), "1");
    doc.dayMarkers[2] = 1; // 09-03 has no school
    // After that day is marked, the same absence falls outside the period's school days and the
    // count drops to 0.
    EXPECT_EQ(tags.Evaluate(c, "<ATND:Absent>"), "0");
}

TEST_F(FieldTagsTest, WriteBackStoresThroughTheFourWritableTags)
{
    TagEvaluator tags(doc, Ctx());
    TagContext c = StudentExam(2, 3);
    c.writeBack = QStringLiteral("9");
    // Evaluate returns the stored value as it was before the write (5), then stores 9. Student 2
    // and exam 3 sit at index 1 of doc.students and index 2 of doc.exams.
    EXPECT_EQ(tags.Evaluate(c, "<STUDTF:Raw Score>"), "5");
    EXPECT_EQ(doc.students[1].Score(3), "9");
    c.writeBack = QStringLiteral("Benjamin Ray");
    // The name tag likewise returns the old name while storing the new one.
    EXPECT_EQ(tags.Evaluate(c, "<STUDF:Name>"), "Ben Ray");
    EXPECT_EQ(doc.students[1].Field(1), "Benjamin Ray");
    c.writeBack = QStringLiteral("Homework 2");
    tags.Evaluate(c, "<EXAMF:Name>");
    EXPECT_EQ(doc.exams[2].name, "Homework 2");
    c.writeBack = QStringLiteral("12");
    tags.Evaluate(c, "<EXAMF:Max Points>");
    EXPECT_EQ(doc.ExamFieldValue(3, kExamMaxPoints), "12");

    // Anything else is read only.
    c.writeBack = QStringLiteral("99");
    // Rank is not writable: it returns 2 and nothing is stored.
    EXPECT_EQ(tags.Evaluate(c, "<STUDTF:Rank>"), "2");
    // Once the context names a term, the score and exam-name tags stop writing, so the values
    // checked below keep what was stored earlier.
    c.term = 1;
    tags.Evaluate(c, "<STUDTF:Raw Score>");
    tags.Evaluate(c, "<EXAMF:Name>");
    EXPECT_EQ(doc.students[1].Score(3), "9");
    EXPECT_EQ(doc.exams[2].name, "Homework 2");
    // A student beyond the class gives an empty value, and the write-back adds no student.
    c = StudentExam(9, 1);
    c.writeBack = QStringLiteral("x");
    EXPECT_EQ(tags.Evaluate(c, "<STUDF:Name>"), "");
    EXPECT_EQ(doc.StudentCount(), 2);
}

TEST_F(FieldTagsTest, WeightThatAlreadyHoldsAPercentSignGetsNoSecond)
{
    // The stored weight already ends in "%", unlike exam 2's plain value, which the evaluator
    // shows as "100 %".
    doc.SetExamFieldValue(1, kExamWeight, QStringLiteral("50%"));
    TagEvaluator tags(doc, Ctx());
    EXPECT_EQ(tags.Evaluate(StudentExam(1, 1), "<EXAMF:Weight>"), "50%");
}

} // namespace

TEST_F(FieldTagsTest, InstantUrlEncodesEveryValueAndGoesOverHttps)
{
    // The account number becomes T. The id and passwords hold characters that must be
    // percent-encoded; for example, "p&q=r s+t" becomes "p%26q%3Dr%20s%2Bt".
    globalsetuptype& settings = Ctx().Settings();
    settings.registered = true;
    settings.accountNumber = 10042;
    studenttype& ann = doc.students[0];
    ann.studentId = QStringLiteral("12I1&C=x");
    ann.studentPassword = QStringLiteral("p&q=r s+t");
    ann.parentPassword = QStringLiteral("P/A#R%");
    struct Case
    {
        int serverChoice;
        const char* server;
        bool parent;
        const char* expected;
    };
    // A serverChoice of 0 sets alternateServer, otherwise mainServer. A parent-addressed context
    // puts the parent password in P. Only the server's host and port are kept, while user info,
    // path and query are dropped. Each expected address ends in a space.
    const Case cases[] = {
        {1, "https://school.example:8443", false,
         "https://school.example:8443/cgibin/mw2.cgi?FX=A&T=10042&C=12I1%26C%3Dx&P=p%26q%3Dr%20s%2Bt "},
        {1, "https://school.example", true,
         "https://school.example/cgibin/mw2.cgi?FX=A&T=10042&C=12I1%26C%3Dx&P=P%2FA%23R%25 "},
        // A server the program reaches in the clear is still linked over https.
        {0, "http://marks.school.example", false,
         "https://marks.school.example/cgibin/mw2.cgi?FX=A&T=10042&C=12I1%26C%3Dx&P=p%26q%3Dr%20s%2Bt "},
        {0, "http://user:pw@marks.school.example:8080/old/path?x=1", true,
         "https://marks.school.example:8080/cgibin/mw2.cgi?FX=A&T=10042&C=12I1%26C%3Dx&P=P%2FA%23R%25 "},
    };
    for (const Case& c : cases) {
        settings.serverChoice = c.serverChoice;
        (c.serverChoice == 0 ? settings.alternateServer : settings.mainServer) =
            QString::fromLatin1(c.server);
        // A new evaluator is built after each settings change, so it sees that case's server.
        TagEvaluator tags(doc, Ctx());
        TagContext context = StudentExam(1, 1);
        context.parentAddressed = c.parent;
        EXPECT_EQ(tags.Evaluate(context, "<MISC:InstantURL>"), QString::fromLatin1(c.expected)) << c.server;
    }
}
