// Adding and deleting attendance codes: a deleted code leaves every list,
// and the days recorded with the codes after it keep the code they were
// given (they move down with it) instead of taking their neighbour's, and
// the days of the deleted code count for no code.

#include "gradebookfixture.h"

#include "gradebook/attendance.h"
#include "gradebook/attendancecodes.h"
#include "gradebook/classfile.h"
#include "gradebook/classtype.h"

namespace {

class AttendanceCodesTest : public GradebookTest
{
protected:
    classtype ClassWithDays(std::vector<quint8> days)
    {
        classtype doc;
        NewClass(doc, Ctx());
        doc.dayMarkers.assign(days.size(), 0);
        doc.StudentAt(1)->attendance = std::move(days);
        return doc;
    }
    static QStringList Names(const classtype& doc)
    {
        QStringList names;
        for (const AttendanceCode& code : doc.codes)
            names << code.name;
        return names;
    }
};

TEST_F(AttendanceCodesTest, DeletingACodeKeepsEveryRecordedDaysMeaning)
{
    const struct
    {
        const char* name;
        int code; // 1-based
        QStringList names;
        std::vector<quint8> days;
    } cases[] = {
        {"excused", 3, {"Present", "Absent", "Tardy"}, {0, 1, 255, 2, 0, 200}},
        {"present", 1, {"Absent", "Excused", "Tardy"}, {255, 0, 1, 2, 255, 200}},
        {"tardy", 4, {"Present", "Absent", "Excused"}, {0, 1, 2, 255, 0, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Days: Present, Absent, Excused, Tardy, Present, and one left over
        // from a code deleted long ago.
        classtype doc = ClassWithDays({0, 1, 2, 3, 0, 200});
        const AttendanceCode tardy = doc.codes[3];
        doc.modified = false;
        ASSERT_TRUE(DeleteAttendanceCode(doc, c.code));
        EXPECT_EQ(Names(doc), c.names);
        EXPECT_EQ(doc.StudentAt(1)->attendance, c.days);
        EXPECT_TRUE(doc.modified);
        if (c.code != 4) {
            const AttendanceCode& moved = doc.codes[2];
            EXPECT_EQ(moved.colour, tardy.colour);
            EXPECT_EQ(moved.shown, tardy.shown);
        }
    }
}

TEST_F(AttendanceCodesTest, OutOfRangeDeletesNothing)
{
    classtype doc = ClassWithDays({1});
    doc.modified = false;
    EXPECT_FALSE(DeleteAttendanceCode(doc, 0));
    EXPECT_FALSE(DeleteAttendanceCode(doc, 5));
    EXPECT_EQ(doc.CodeCount(), 4);
    EXPECT_FALSE(doc.modified);
}

TEST_F(AttendanceCodesTest, AddedCodeIsShownAndMessagesParents)
{
    classtype doc = ClassWithDays({});
    EXPECT_EQ(AddAttendanceCode(doc), 5);
    const AttendanceCode& code = doc.codes.back();
    EXPECT_TRUE(code.name.isEmpty());
    EXPECT_EQ(code.colour, 0);
    EXPECT_TRUE(code.shown);
    EXPECT_EQ(code.points, 0);
    EXPECT_TRUE(code.messageParents);
}

TEST_F(AttendanceCodesTest, CountsFollowTheCodesAfterADeletion)
{
    // A Monday-to-Friday class; 09-01-2026 is a Tuesday.
    classtype doc = ClassWithDays({3, 2, 3});
    doc.attendanceStart = QStringLiteral("09-01-2026");
    doc.terms = {{QStringLiteral("09-01-2026"), QStringLiteral("Fall"), QStringLiteral("12-18-2026")}};
    ASSERT_TRUE(DeleteAttendanceCode(doc, 3)); // "Excused"
    AttendanceCounts(doc, 1);
    // The excused day counts for nothing; both tardy days stay tardy.
    EXPECT_EQ(doc.StudentAt(1)->shownAttendanceCounts, (QStringList{"0", "0", "2"}));
}

} // namespace

namespace {

TEST_F(AttendanceCodesTest, ADayWithoutCodeSurvivesSavingAndLoading)
{
    classtype doc = ClassWithDays({2, 3});
    ASSERT_TRUE(DeleteAttendanceCode(doc, 3));
    const QString path = folder.Path(QStringLiteral("codes.csf"));
    ASSERT_TRUE(SaveClass(doc, path, Ctx()).Ok());
    classtype back;
    ASSERT_TRUE(LoadClass(back, path, false, Ctx()).Ok());
    EXPECT_EQ(back.CodeCount(), 3);
    EXPECT_EQ(back.StudentAt(1)->Day(1), int(kDeletedAttendanceCode));
    EXPECT_EQ(back.StudentAt(1)->Day(2), 2);
}

} // namespace
