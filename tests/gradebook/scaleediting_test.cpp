// The "Grading Method" page's rules over the scale set: which scales a class
// is offered, the names a new scale may take, and a curve copied for one
// exam that belongs to its class.

#include "gradebookfixture.h"

#include "gradebook/classfile.h"
#include "gradebook/classoperations.h"
#include "gradebook/classtype.h"
#include "gradebook/scaleediting.h"

namespace {

class ScaleEditingTest : public GradebookTest
{
};

TEST_F(ScaleEditingTest, NewGradingMethodNames)
{
    const struct
    {
        const char* name;
        const char* typed;
        bool added;
        const char* message;
    } cases[] = {
        {"new", "Honors Scale  ", true, ""},
        {"taken", "Default GradeScale", false,
         "A grade scale already exists with the name Default GradeScale"},
        {"tilde", "~Mine", false, "Please do not start a grade scale name with ~"},
        {"blank", "   ", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = Scales().ScaleCount();
        QString message;
        const int added = AddGradingMethod(Scales(), QString::fromLatin1(c.typed), message);
        EXPECT_EQ(added > 0, c.added);
        EXPECT_EQ(message, QString::fromLatin1(c.message));
        EXPECT_EQ(Scales().ScaleCount(), before + (c.added ? 1 : 0));
        if (c.added)
            EXPECT_EQ(Scales().Scale(added).name, QStringLiteral("Honors Scale"));
    }
}

TEST_F(ScaleEditingTest, CurveBelongsToItsClassAndTakesAFreeName)
{
    classtype doc;
    NewClass(doc, Ctx());
    doc.classId = -1; // as read from a file that never had an ID
    AddExam(doc, Ctx(), QStringLiteral("Quiz 1"), QString(), 0, 20);
    const int first = CustomizeExamScale(Scales(), doc, Ctx(), 1, 1);
    ASSERT_GT(first, 0);
    EXPECT_GE(doc.classId, 0);
    EXPECT_EQ(Scales().Scale(first).name, QStringLiteral("~Curve:Quiz 1"));
    EXPECT_EQ(Scales().Scale(first).owner, doc.classId);
    EXPECT_EQ(Scales().Scale(first).grades.size(), Scales().Scale(1).grades.size());
    EXPECT_EQ(doc.ExamFieldValue(1, kExamGradeMethod), QStringLiteral("~Curve:Quiz 1"));
    EXPECT_EQ(Scales().FindScale(QStringLiteral("~Curve:Quiz 1"), doc.classId), first);

    const int second = CustomizeExamScale(Scales(), doc, Ctx(), 1, first);
    EXPECT_EQ(Scales().Scale(second).name, QStringLiteral("~Curve:Quiz 11"));

    // Another class is not offered this class's curves.
    const std::vector<int> mine = ScalesOfferedToClass(Scales(), doc.classId);
    const std::vector<int> theirs = ScalesOfferedToClass(Scales(), doc.classId + 1);
    EXPECT_EQ(mine.size(), theirs.size() + 2);
    EXPECT_EQ(mine.back(), second);
}

} // namespace
