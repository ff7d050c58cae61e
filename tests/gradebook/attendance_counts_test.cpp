// Attendance: counted days per term (school days, holidays, term dates),
// counts per code and term, attendance points, the "Attendance" exam they
// feed (Max Points = class days x points a day) with its one re-run, and the
// queue of parent messages.

#include "computation_fixture.h"

#include "gradebook/attendance.h"

namespace {

class AttendanceTest : public ComputationTest
{
protected:
    // Days 1..15 are 09-01-2026 (a Tuesday) .. 09-15-2026; school runs Monday
    // to Friday. Term 1 is 09-01..09-07, term 2 09-08..09-14; day 15 is in
    // neither. Day 9 is a holiday. Codes: Present 1 point, Absent 0,
    // Excused 0.5, Tardy 0.5.
    void SetUp() override
    {
        ComputationTest::SetUp();
        doc.terms = {{"09-01-2026", "One", "09-07-2026"}, {"09-08-2026", "Two", "09-14-2026"}};
        doc.attendanceStart = QStringLiteral("09-01-2026");
        doc.dayMarkers.assign(15, 0);
        doc.dayMarkers[8] = 1;
        doc.schoolDays = {false, true, true, true, true, true, false};
        doc.attendanceGrade = true;
        doc.attendanceMaxPoints = 2;
        const double points[] = {1, 0, 0.5, 0.5};
        for (int c = 0; c < 4; ++c)
            doc.codes[size_t(c)].points = points[c];
        SetCategories({{"Homework", "100"}});
        Student("Ann", {});
        Student("Bob", {});
        doc.students[0].SetField(doc.FieldIndex(kParentEmailField), QStringLiteral("ann.parent@example.com"));
        // Ann: absent on day 1, tardy on 2, a deleted code on 3, absent on
        // Saturday 5, the holiday 9 and day 15, excused on 10.
        const int codes[][2] = {{1, 1}, {2, 3}, {3, 7}, {5, 1}, {9, 1}, {10, 2}, {15, 1}};
        for (const auto& dc : codes)
            doc.students[0].SetDay(dc[0], dc[1]);
    }
};

TEST_F(AttendanceTest, CountsOnlySchoolDaysOfTheTermThatAreNoHoliday)
{
    AttendanceCounts(doc, 2);
    EXPECT_EQ(doc.classDaysPerTerm, (std::vector<int>{5, 4}));
    const auto& counts = S(1).attendanceCounts;
    ASSERT_EQ(counts.size(), 3u);
    EXPECT_EQ(counts[1], (std::vector<int>{2, 1, 0, 1})); // days 1, 2, 4, 7; day 3's code is gone
    EXPECT_EQ(counts[2], (std::vector<int>{3, 0, 1, 0})); // days 8, 10, 11, 14
    EXPECT_EQ(counts[0], (std::vector<int>{5, 1, 1, 1}));
    EXPECT_EQ(S(1).shownAttendanceCounts, (QStringList{"3", "0", "1", "0"}));
    EXPECT_EQ(S(1).attendancePoints, (std::vector<double>{6, 2.5, 3.5}));
    EXPECT_EQ(S(2).attendancePoints, (std::vector<double>{9, 5, 4}));
    EXPECT_EQ(S(1).Day(3), 7); // the stored code stays

    AttendanceCounts(doc, 0);
    EXPECT_EQ(S(1).shownAttendanceCounts, (QStringList{"2", "1", "0", "1"}));

    doc.attendanceGrade = false;
    AttendanceCounts(doc, 0);
    EXPECT_EQ(S(1).attendancePoints, (std::vector<double>{0, 0, 0}));
}

TEST_F(AttendanceTest, TermsWithoutReadableDatesCountNothing)
{
    doc.terms[1].end.clear();
    doc.attendanceStart.clear();
    EXPECT_EQ(ClassDaysPerTerm(doc), (std::vector<int>{0, 0}));
    doc.attendanceStart = QStringLiteral("09-01-2026");
    EXPECT_EQ(ClassDaysPerTerm(doc), (std::vector<int>{5, 0}));
    doc.terms.clear();
    AttendanceCounts(doc, 0);
    EXPECT_EQ(S(1).attendanceCounts[0], (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(AttendanceTest, AttendanceExamTakesThePointsAndItsGradeFollowsInTheSameRun)
{
    const int exam = Exam("Attendance", "Homework", "100", "09-01-2026", "Attendance");
    Recompute();
    EXPECT_EQ(doc.ExamFieldValue(exam, kExamMaxPoints), "10"); // 5 days x 2 points
    EXPECT_EQ(S(1).Score(exam), "2.5");
    EXPECT_EQ(S(2).Score(exam), "5");
    EXPECT_EQ(S(1).termGrades[1], "25");
    EXPECT_EQ(S(1).termGrades[0], "25"); // term 2 has no exam
    EXPECT_FALSE(doc.attendanceRecomputing);

    // Max Points stays 10; the new score still reaches the grade at once.
    SetDayCode(doc, 1, 4, QStringLiteral("Absent"));
    Recompute();
    EXPECT_EQ(doc.ExamFieldValue(exam, kExamMaxPoints), "10");
    EXPECT_EQ(S(1).Score(exam), "1.5");
    EXPECT_EQ(S(1).termGrades[1], "15");

    // Days times points a day beyond 32 bits.
    doc.attendanceMaxPoints = 2000000000;
    Recompute();
    EXPECT_EQ(doc.ExamFieldValue(exam, kExamMaxPoints), "10000000000");
    EXPECT_FALSE(doc.attendanceRecomputing);

    // Without the attendance grade the exam is left as it is.
    doc.attendanceGrade = false;
    doc.SetExamFieldValue(exam, kExamMaxPoints, QStringLiteral("40"));
    Recompute();
    EXPECT_EQ(doc.ExamFieldValue(exam, kExamMaxPoints), "40");
}

TEST_F(AttendanceTest, AnExamInAnUnknownTermUsesTheFirstTerm)
{
    doc.terms = {{"09-01-2026", "One", "09-07-2026"}};
    const int exam = Exam("Attendance", "Homework", "1", "01-01-1999", "Attendance");
    Recompute();
    EXPECT_EQ(doc.ExamFieldValue(exam, kExamMaxPoints), "10");
}

TEST_F(AttendanceTest, ParentMessagesQueueOncePerDayAndAtMostFourPerStudent)
{
    // Bob has no parent address: nothing is queued for him.
    SetDayCode(doc, 2, 1, QStringLiteral("Absent"));
    EXPECT_TRUE(doc.pendingMessages.empty());
    EXPECT_EQ(S(2).Day(1), 1);

    for (int day = 10; day <= 14; ++day)
        SetDayCode(doc, 1, day, QStringLiteral("Absent"));
    SetDayCode(doc, 1, 15, QStringLiteral("Absent")); // already absent: no message
    QueueParentMessage(doc, QStringLiteral("Ann"), QStringLiteral("ann.parent@example.com"),
                       QStringLiteral("09-12-2026")); // a date already queued
    SetDayCode(doc, 1, 7, QStringLiteral("Present")); // Present messages nobody
    SetDayCode(doc, 1, 99, QStringLiteral("Absent")); // no such day
    ASSERT_EQ(doc.pendingMessages.size(), 4u);
    QStringList dates;
    for (const PendingMessage& m : doc.pendingMessages) {
        dates.append(m.date);
        EXPECT_EQ(m.studentName, "Ann");
        EXPECT_EQ(m.parentEmail, "ann.parent@example.com");
    }
    EXPECT_EQ(dates, (QStringList{"09-10-2026", "09-11-2026", "09-12-2026", "09-14-2026"}));
    // An unknown code name sets the first code.
    SetDayCode(doc, 1, 11, QStringLiteral("Gone fishing"));
    EXPECT_EQ(S(1).Day(11), 0);
}

TEST_F(AttendanceTest, SendingMarksMessagesWhoseDayStillHasAMessagingCode)
{
    SetDayCode(doc, 1, 11, QStringLiteral("Absent"));
    SetDayCode(doc, 1, 12, QStringLiteral("Tardy"));
    SetDayCode(doc, 1, 12, QStringLiteral("Present")); // no longer a messaging code
    ASSERT_EQ(doc.pendingMessages.size(), 2u);
    const auto marked = MessagesToSend(doc);
    ASSERT_EQ(marked.size(), 1u);
    EXPECT_EQ(marked[0].student, 1);
    EXPECT_EQ(marked[0].codeName, "Absent");
    EXPECT_EQ(marked[0].date, "09-11-2026");

    int saves = 0;
    std::vector<ParentMessage> sent;
    auto save = [&saves] { ++saves; };
    // Declined or not sent: the queue waits for the next time.
    folder.prompter.ThenNo();
    EXPECT_FALSE(SendPendingMessages(doc, Ctx(), [&](const auto& m) { sent = m; return true; }, save));
    folder.prompter.ThenYes();
    EXPECT_FALSE(SendPendingMessages(doc, Ctx(), [](const auto&) { return false; }, save));
    EXPECT_EQ(doc.pendingMessages.size(), 2u);
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(folder.prompter.Questions().last(), "Send waiting messages to parents in regards to Attendance now?");

    folder.prompter.ThenYes();
    EXPECT_TRUE(SendPendingMessages(doc, Ctx(), [&](const auto& m) { sent = m; return true; }, save));
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_TRUE(doc.pendingMessages.empty());
    EXPECT_EQ(saves, 1);

    // Nothing left to send: emptied without asking.
    QueueParentMessage(doc, QStringLiteral("Nobody"), QStringLiteral("x@example.com"), QStringLiteral("09-11-2026"));
    const int asked = int(folder.prompter.Questions().size());
    EXPECT_TRUE(SendPendingMessages(doc, Ctx(), nullptr, save));
    EXPECT_EQ(int(folder.prompter.Questions().size()), asked);
    EXPECT_TRUE(doc.pendingMessages.empty());
}

TEST_F(AttendanceTest, ExtendDaysAppendsNormalDaysOnTheFirstCode)
{
    ExtendDays(doc, 20);
    EXPECT_EQ(doc.DayCount(), 20);
    EXPECT_EQ(S(2).attendance.size(), 20u);
    EXPECT_EQ(S(1).Day(20), 0);
    EXPECT_EQ(doc.dayMarkers[19], 0);
    ExtendDays(doc, 3); // never shortens
    EXPECT_EQ(doc.DayCount(), 20);
}

} // namespace
