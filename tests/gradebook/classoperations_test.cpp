// Document operations of a class: students, fields, notes, terms, teams,
// sorting with seat renumbering, blank names, attendance alignment and web
// passwords, with the messages the user sees.

#include "gradebookfixture.h"

#include "gradebook/classfile.h"
#include "gradebook/classoperations.h"
#include "gradebook/classtype.h"

#include <QRegularExpression>
#include <QSet>

// Fixture whose SetUp builds a class of four named students. It also has helpers that flatten the
// first seating chart and list the names in field 1, so tests can compare orders directly.
class ClassOperationsTest : public GradebookTest
{
protected:
    void SetUp() override
    {
        GradebookTest::SetUp();
        // NewClass evidently starts the class with one student, since three more give the four
        // names set below.
        NewClass(doc, Ctx());
        for (int i = 0; i < 3; ++i)
            AddStudent(doc, Ctx());
        // Two names share the last name and two share the first name, so the sort cases can show
        // that equal keys keep their order.
        const char* const names[] = {"Dana Young", "Al Baker", "Cam Young", "Al Adams"};
        for (int n = 1; n <= 4; ++n)
            doc.students[size_t(n - 1)].SetField(1, QLatin1String(names[n - 1]));
    }
    // Lists every place of the first chart, seat by seat. A place is a 1-based student position,
    // and 0 marks an empty place.
    std::vector<int> Seats() const
    {
        std::vector<int> places;
        for (const ::Seats& seat : doc.charts[0].seats)
            places.insert(places.end(), seat.students.begin(), seat.students.end());
        return places;
    }
    // Puts all places in a single seat whose studentsPerSeat equals their count, so Seats()
    // returns exactly the list given here.
    void AddChart(std::vector<int> places)
    {
        SChartType chart;
        chart.studentsPerSeat = int(places.size());
        chart.seats.push_back({std::move(places), 0, 0, 0, 0});
        doc.charts.push_back(chart);
    }
    QStringList Names() const
    {
        QStringList names;
        for (const studenttype& s : doc.students)
            names << s.Field(1);
        return names;
    }

    classtype doc;
};

// Removing student 2 empties the places that held it and shifts higher numbers down by one:
// {1,2,3,4,0} becomes {1,0,2,3,0}.
TEST_F(ClassOperationsTest, DeletingAStudentRenumbersSeats)
{
    AddChart({1, 2, 3, 4, 0});
    doc.DeleteStudent(2);
    EXPECT_EQ(Seats(), (std::vector<int>{1, 0, 2, 3, 0}));
    EXPECT_EQ(Names(), (QStringList{"Dana Young", "Cam Young", "Al Adams"}));
    // Positions 0 and 9 lie outside the 1-based range and leave the class unchanged.
    doc.DeleteStudent(0);
    doc.DeleteStudent(9);
    EXPECT_EQ(doc.StudentCount(), 3);
}

TEST_F(ClassOperationsTest, SortingIsStableAndRenumbersSeats)
{
    // Before sorting, the places read Al Adams, empty, Dana Young, Al Baker. The check below
    // expects that same reading after every sort.
    AddChart({4, 0, 1, 2});
    // Sort methods at or above the field count select name parts: k sorts by first name and k+1 by
    // last name. The test expects k+3 to do nothing.
    const int k = doc.FieldCount();
    struct Case
    {
        int method;
        QStringList order;
    } cases[] = {
        {k + 1, {"Al Adams", "Al Baker", "Dana Young", "Cam Young"}}, // last name, equal keys stay
        {k, {"Al Baker", "Al Adams", "Cam Young", "Dana Young"}},     // first name, equal keys stay
        {0, {"Al Adams", "Al Baker", "Cam Young", "Dana Young"}},     // the Name field
        {k + 3, {"Al Adams", "Al Baker", "Cam Young", "Dana Young"}}, // no such method: nothing
    };
    // Start each case from the first order, checked by name.
    const classtype start = doc;
    for (const Case& c : cases) {
        // Each sort reorders doc.students, so every case restarts from the copy.
        doc = start;
        doc.sortMethod = c.method;
        SortStudents(doc, Ctx());
        if (c.method == k + 3) {
            EXPECT_EQ(Names(), (QStringList{"Dana Young", "Al Baker", "Cam Young", "Al Adams"}));
            continue;
        }
        EXPECT_EQ(Names(), c.order) << c.method;
        // The seats still hold the same people.
        QStringList seated;
        // Maps each place back through the renumbered positions, so a seat that still holds the
        // same person proves the chart was renumbered along with the sort.
        for (int place : Seats())
            seated << (place ? doc.students[size_t(place - 1)].Field(1) : QString());
        EXPECT_EQ(seated, (QStringList{"Al Adams", "", "Dana Young", "Al Baker"})) << c.method;
    }
}

TEST_F(ClassOperationsTest, ShuffleAndSortedOrderLeaveTheClassAlone)
{
    const QStringList before = Names();
    // FieldCount()+2 yields some permutation of positions 1 to 4, so only the set is checked. The
    // name list checked afterwards shows the students were not reordered.
    const std::vector<int> shuffled = SortedOrder(doc, Ctx(), doc.FieldCount() + 2);
    EXPECT_EQ(QSet<int>(shuffled.begin(), shuffled.end()), (QSet<int>{1, 2, 3, 4}));
    // The last-name order is Adams, Baker, then both Youngs in their original order: positions 4,
    // 2, 1, 3.
    EXPECT_EQ(SortedOrder(doc, Ctx(), doc.FieldCount() + 1), (std::vector<int>{4, 2, 1, 3}));
    EXPECT_EQ(Names(), before);
}

// The general notes field holds a comma list of 1-based note numbers. The class starts with two
// notes, so adding one makes three.
TEST_F(ClassOperationsTest, DeletingAGeneralNoteRenumbersStudentsLists)
{
    const int field = doc.FieldIndex(kGeneralNotesField);
    doc.generalNotes << QStringLiteral("Third");
    doc.students[0].SetField(field, QStringLiteral("1, 2,3"));
    doc.students[1].SetField(field, QStringLiteral("2"));
    doc.modified = false;
    // Deleting note 2 drops it from each list and moves 3 down to 2, so "1, 2,3" becomes "1,2" and
    // "2" becomes empty. The test also expects the doc to be marked modified.
    doc.DeleteGeneralNote(2);
    EXPECT_EQ(doc.students[0].Field(field), QStringLiteral("1,2"));
    EXPECT_EQ(doc.students[1].Field(field), QString());
    EXPECT_EQ(doc.generalNotes.size(), 2);
    EXPECT_TRUE(doc.modified);
    // Note 7 does not exist, so the note count stays 2.
    doc.DeleteGeneralNote(7);
    EXPECT_EQ(doc.generalNotes.size(), 2);
}

TEST_F(ClassOperationsTest, StudentFieldsAddDeleteAndRefuseRequiredOnes)
{
    // The trailing spaces are trimmed, and the new field lands at index 16.
    doc.AddStudentField(QStringLiteral("Locker  "));
    const int locker = doc.FieldIndex(QStringLiteral("Locker"));
    ASSERT_EQ(locker, 16);
    doc.students[0].SetField(locker, QStringLiteral("12"));
    struct Case
    {
        const char* name;
        bool deleted;
        const char* message;
    } cases[] = {
        {"Name", false, "Sorry, this is a required field and may not be deleted."},
        {"General Notes", false, "Sorry, this is a required field and may not be deleted."},
        {"Nothing", false, "Nothing could not be deleted."},
        {"Birthday", true, "Birthday has been deleted."},
    };
    // Each delete must give exactly one message. Only an existing field that is not required is
    // removed.
    for (const Case& c : cases) {
        folder.prompter.Clear();
        EXPECT_EQ(DeleteStudentField(doc, Ctx(), QLatin1String(c.name)), c.deleted) << c.name;
        EXPECT_EQ(folder.prompter.Messages(), QStringList{QLatin1String(c.message)});
    }
    // Birthday came before Locker, so its removal moves Locker from 16 to 15. The student's value
    // moves with it, and every student keeps as many fields as the class.
    EXPECT_EQ(doc.FieldIndex(QStringLiteral("Locker")), 15);
    EXPECT_EQ(doc.students[0].Field(15), QStringLiteral("12"));
    for (const studenttype& s : doc.students)
        EXPECT_EQ(s.FieldCount(), doc.FieldCount());
}

// General Notes is inserted at index 4 only when there are at least four fields and none already
// has that name.
TEST_F(ClassOperationsTest, GeneralNotesFieldIsPutInFifthPlace)
{
    struct Case
    {
        QStringList fields;
        QStringList expected;
    } cases[] = {
        {{"a", "b", "c", "d"}, {"a", "b", "c", "d", "General Notes"}},
        {{"a", "b", "c", "d", "e"}, {"a", "b", "c", "d", "General Notes", "e"}},
        {{"a", "b", "c"}, {"a", "b", "c"}},
        {{"a", "General Notes", "c", "d", "e"}, {"a", "General Notes", "c", "d", "e"}},
    };
    for (const Case& c : cases) {
        classtype k;
        k.fieldNames = c.fields;
        k.students.resize(1);
        k.students[0].fields = c.fields;
        k.EnsureGeneralNotesField();
        EXPECT_EQ(k.fieldNames, c.expected);
        // Students get an empty value at the same index, so "e" moves from index 4 to index 5.
        if (c.fields.size() == 5 && !c.fields.contains(kGeneralNotesField))
            EXPECT_EQ(k.students[0].fields, (QStringList{"a", "b", "c", "d", "", "e"}));
    }
}

TEST_F(ClassOperationsTest, AddExamFillsItsFieldsFromThePreviousExam)
{
    doc.categories.push_back({QStringLiteral("Labs"), QStringLiteral("20"), kDefaultScaleName, 0});
    // The unknown category name is not kept: the test expects the category just added. Maximum
    // points are rounded to two decimals, so 12.345 becomes "12.35", and style 2 maps to "Check
    // Mark".
    AddExam(doc, Ctx(), QStringLiteral("First"), QStringLiteral("Ignored"), 2, 12.345);
    EXPECT_EQ(doc.ExamFieldValue(1, kExamCategory), QStringLiteral("Labs"));
    EXPECT_EQ(doc.ExamFieldValue(1, kExamTerm), doc.terms.back().start);
    EXPECT_EQ(doc.ExamFieldValue(1, kExamMaxPoints), QStringLiteral("12.35"));
    EXPECT_EQ(doc.ExamFieldValue(1, kExamTestStyle), QStringLiteral("Check Mark"));
    EXPECT_EQ(doc.ExamFieldValue(1, kExamDate), QStringLiteral("09-01-2026"));
    AddExam(doc, Ctx(), QStringLiteral("Second"), QStringLiteral("Default"), 4, 100);
    EXPECT_EQ(doc.ExamFieldValue(2, kExamCategory), QStringLiteral("Default"));
    EXPECT_EQ(doc.ExamFieldValue(2, kExamTestStyle), QStringLiteral("Extra Credit"));
    // Every student holds one empty score per exam.
    for (const studenttype& s : doc.students)
        EXPECT_EQ(s.scores, (QStringList{QString(), QString()}));
    // ExamIndex ignores case and counts from 1. Deleting exam 1 shifts "Second" to 1 and removes
    // one score from each student.
    EXPECT_EQ(doc.ExamIndex(QStringLiteral("sEcOnD")), 2);
    doc.DeleteExam(1);
    EXPECT_EQ(doc.ExamIndex(QStringLiteral("second")), 1);
    EXPECT_EQ(doc.students[0].scores.size(), 1);
}

TEST_F(ClassOperationsTest, TermsKeepTheirExamsAndRefuseDuplicateStarts)
{
    doc.terms.push_back({QStringLiteral("09-02-2026"), QStringLiteral("Two"), QStringLiteral("12-01-2026")});
    // With no category given, both exams take the latest term, which the count of 2 in term 2
    // shows.
    AddExam(doc, Ctx(), QStringLiteral("A"), QString(), 0, 10);
    AddExam(doc, Ctx(), QStringLiteral("B"), QString(), 0, 10);
    EXPECT_EQ(doc.ExamsInTerm(2), 2);
    // The test expects a new term to start the day after the latest term start.
    EXPECT_EQ(NewTermStartDate(doc, Ctx()), QStringLiteral("09-03-2026"));
    // A start equal to another term's start is refused with a message.
    EXPECT_FALSE(ChangeTermStart(doc, Ctx(), 2, QStringLiteral("09-01-2026")));
    EXPECT_EQ(folder.prompter.Messages().last(),
              QStringLiteral("You already have a term starting on this date."));
    // An accepted change also rewrites the term field of that term's exams.
    EXPECT_TRUE(ChangeTermStart(doc, Ctx(), 2, QStringLiteral("10-01-2026")));
    EXPECT_EQ(doc.ExamFieldValue(1, kExamTerm), QStringLiteral("10-01-2026"));
    EXPECT_EQ(doc.NthExamOfTerm(2, 2), 2);
    EXPECT_EQ(doc.NthExamOfTerm(1, 1), 1);
    doc.DeleteTermExams(2);
    EXPECT_EQ(doc.ExamCount(), 0);
}

TEST_F(ClassOperationsTest, TeamScoresGoToEveryMember)
{
    // With no projects yet, the first name ends in 1. Once one is stored in teamProjects, the next
    // name ends in 2.
    doc.teamProjects << doc.NextTeamProjectName();
    doc.AddStudentField(doc.teamProjects[0]);
    EXPECT_EQ(doc.NextTeamProjectName(), QStringLiteral("Team Project 2"));
    const int field = doc.FieldIndex(QStringLiteral("Team Project 1"));
    // The team field holds a team number, and an empty value means no team.
    const char* const teams[] = {"1", "2", "1", ""};
    for (int n = 0; n < 4; ++n)
        doc.students[size_t(n)].SetField(field, QLatin1String(teams[n]));
    AddExam(doc, Ctx(), QStringLiteral("Project"), QString(), 0, 10);
    // Exam 1 gets score 8.5 for team 1, which goes to students 0 and 2 only. Student 1 is in team
    // 2 and keeps an empty score.
    doc.SetTeamScore(1, QStringLiteral("Team Project 1"), 8.5, 1);
    EXPECT_EQ(doc.students[0].Score(1), QStringLiteral("8.5"));
    EXPECT_EQ(doc.students[2].Score(1), QStringLiteral("8.5"));
    EXPECT_EQ(doc.students[1].Score(1), QString());
    EXPECT_EQ(doc.TeamScore(1, QStringLiteral("Team Project 1"), 1), 8.5);
    // Team 7 has no members, so TeamScore returns -1.
    EXPECT_EQ(doc.TeamScore(1, QStringLiteral("Team Project 1"), 7), -1);
    EXPECT_EQ(doc.MaxTeamNumber(QStringLiteral("Team Project 1")), 2);
    EXPECT_EQ(doc.LargestTeamSize(QStringLiteral("Team Project 1")), 2);
    // One student alone in a huge team number leaves the largest team at two members, while the
    // highest team number follows that value.
    doc.students[3].SetField(field, QStringLiteral("2000000000"));
    EXPECT_EQ(doc.LargestTeamSize(QStringLiteral("Team Project 1")), 2);
    doc.RecomputeHighestTeam();
    EXPECT_EQ(doc.highestTeam, 2000000000);
}

TEST_F(ClassOperationsTest, BlankNamesGetFreeStudentNames)
{
    // Names that are empty or only spaces count as blank.
    doc.students[0].SetField(1, QStringLiteral("   "));
    doc.students[1].SetField(1, QStringLiteral("Student Name"));
    doc.students[2].SetField(1, QString());
    doc.students[3].SetField(1, QStringLiteral("Student Name1"));
    // Each blank name gets "Student Name" plus the smallest free number in student order. "Student
    // Name" and "Student Name1" are taken, so the blanks get 2, then 3.
    doc.FillBlankNames();
    EXPECT_EQ(Names(), (QStringList{"Student Name2", "Student Name", "Student Name3", "Student Name1"}));
}

TEST_F(ClassOperationsTest, AttendanceFollowsTheEarliestTermStart)
{
    struct Case
    {
        const char* start;
        const char* termStart;
        std::vector<quint8> days;
    } cases[] = {
        {"09-01-2026", "09-03-2026", {3}},             // later term: two days dropped
        {"09-01-2026", "08-30-2026", {0, 0, 1, 2, 3}}, // earlier term: two days in front
        {"09-01-2026", "09-01-2026", {1, 2, 3}},
        {"09-01-2026", "01-01-2099", {}}, // far later: all days dropped
    };
    for (const Case& c : cases) {
        // AlignAttendanceStart moves the attendance start to the earliest term start. A later
        // start drops leading days, an earlier one prepends zero days, and dayMarkers are resized
        // in step.
        doc.attendanceStart = QLatin1String(c.start);
        doc.terms = {{QLatin1String(c.termStart), QStringLiteral("t"), QString()}};
        doc.dayMarkers = {0, 0, 0};
        doc.students[0].attendance = {1, 2, 3};
        doc.AlignAttendanceStart();
        EXPECT_EQ(doc.attendanceStart, QLatin1String(c.termStart));
        EXPECT_EQ(doc.students[0].attendance, c.days) << c.termStart;
        EXPECT_EQ(doc.dayMarkers.size(), c.days.size()) << c.termStart;
    }
    // Centuries earlier: the padding stops at the longest day list kept.
    doc.attendanceStart = QStringLiteral("09-01-2026");
    // The gap here is far longer than the day limit, so padding stops at ClassLimits::kDays.
    doc.terms = {{QStringLiteral("01-01-1800"), QStringLiteral("t"), QString()}};
    doc.AlignAttendanceStart();
    EXPECT_EQ(doc.DayCount(), ClassLimits::kDays);
    EXPECT_EQ(int(doc.students[0].attendance.size()), ClassLimits::kDays);
}

TEST_F(ClassOperationsTest, WebPasswordsHaveTheirShapeAndAreUnique)
{
    doc.classId = 12;
    for (studenttype& s : doc.students) {
        s.studentId.clear();
        s.studentPasswordState = 0;
        s.parentPasswordState = 0;
    }
    doc.lastStudentNumber = 0;
    // Student ids join the class id, "I", and a running student number, so resetting
    // lastStudentNumber to 0 gives the third student number 3.
    MakeWebPasswords(doc, 0);
    EXPECT_EQ(doc.students[2].studentId, QStringLiteral("12I3"));
    for (int i = 0; i < 200; ++i)
        AddStudent(doc, Ctx());
    EXPECT_EQ(doc.students.back().studentId, QStringLiteral("12I204"));
    // Student passwords start with S and parent passwords with P, then the student id prefix, then
    // six or seven characters from the set shown.
    const QRegularExpression shape(QStringLiteral("^[SP]12I[A-HJKMNP-Z1-9*]{6,7}$"));
    QSet<QString> seen;
    for (const studenttype& s : doc.students) {
        for (const QString& p : {s.studentPassword, s.parentPassword}) {
            EXPECT_TRUE(shape.match(p).hasMatch()) << p.toStdString();
            EXPECT_FALSE(seen.contains(p));
            seen.insert(p);
            // Every password must be unique, and it must still match its class after lowercasing.
            EXPECT_TRUE(PasswordBelongsToClass(doc, p.toLower()));
        }
        EXPECT_EQ(s.studentPasswordState, 2);
    }
    EXPECT_FALSE(AnyStudentLacksPassword(doc));
    // A different class id and a bare prefix are both rejected.
    EXPECT_FALSE(PasswordBelongsToClass(doc, QStringLiteral("S13IABCDEF")));
    EXPECT_FALSE(PasswordBelongsToClass(doc, QStringLiteral("S")));
    doc.students[0].studentPasswordState = 0;
    doc.students[0].SetField(2, QStringLiteral("ana@example.org"));
    // Clearing one student's password state makes that student count as lacking a password, while
    // parent passwords are still all present.
    EXPECT_TRUE(AnyStudentLacksPassword(doc));
    EXPECT_FALSE(AnyStudentLacksParentPassword(doc));
    EXPECT_TRUE(AnyUnpasswordedStudentHasEmail(doc));
    // Field 2 must look like an address to count as an email.
    doc.students[0].SetField(2, QStringLiteral("not an address"));
    EXPECT_FALSE(AnyUnpasswordedStudentHasEmail(doc));
}
