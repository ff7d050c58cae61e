// Copying data between classes: merged by name, nothing duplicated.

#include "driverfixture.h"

#include "drivers/classmerge.h"

namespace {

TEST_F(DriverTest, TermsOverlappingTheTargetsAreSkipped)
{
    // The source term runs January to June 2000. The first target term overlaps it only in part,
    // so nothing merges; the second covers it whole, and the term is then appended at the end with
    // its name and end date.
    classtype source = Class();
    source.terms = {{"01-01-2000", "Spring", "06-30-2000"}};
    classtype target = Class();
    target.terms = {{"03-01-2000", "T", "08-01-2000"}};
    EXPECT_EQ(MergeClassData(target, source, MergeKind::Terms, Ctx(), {}), 0);
    target.terms = {{"12-01-1999", "Year", "07-31-2000"}};
    EXPECT_EQ(MergeClassData(target, source, MergeKind::Terms, Ctx(), {}), 1);
    EXPECT_EQ(target.terms.back().name, QStringLiteral("Spring"));
    EXPECT_EQ(target.terms.back().end, QStringLiteral("06-30-2000"));
}

// "Quiz" already exists, so only "QUIZ" is added: names are matched case by case. The new test
// becomes exam 2 with its max points, and Ann gets an empty score for it.
TEST_F(DriverTest, TestsMergeByExactName)
{
    classtype source = Class({"Quiz", "QUIZ"});
    source.SetExamFieldValue(2, kExamMaxPoints, QStringLiteral("25"));
    classtype target = Class({"Quiz"});
    AddStudentRow(target, QStringLiteral("Ann"), QStringLiteral("1"), {QStringLiteral("9")});
    EXPECT_EQ(MergeClassData(target, source, MergeKind::Tests, Ctx(), {}), 1);
    ASSERT_EQ(target.ExamCount(), 2);
    EXPECT_EQ(target.exams[1].name, QStringLiteral("QUIZ"));
    EXPECT_EQ(target.ExamFieldValue(2, kExamMaxPoints), QStringLiteral("25"));
    EXPECT_EQ(ScoresOf(target, 1), (QStringList{"9", ""}));
}

// Only "Labs" counts as merged, and it keeps its drop count. A second notes merge adds 0, so a
// note the target already has is not added again.
TEST_F(DriverTest, CategoriesAndNotesMergeByName)
{
    classtype source = Class();
    source.categories = {{"Default", "100", "x", 0}, {"Labs", "30", "Standard", 1}};
    source.generalNotes << QStringLiteral("Reads aloud well.");
    classtype target = Class();
    target.generalNotes.clear();
    EXPECT_EQ(MergeClassData(target, source, MergeKind::Categories, Ctx(), {}), 1);
    EXPECT_EQ(target.categories.back().name, QStringLiteral("Labs"));
    EXPECT_EQ(target.categories.back().drops, 1);
    // The two standard notes never travel.
    EXPECT_EQ(MergeClassData(target, source, MergeKind::GeneralNotes, Ctx(), {}), 1);
    EXPECT_EQ(target.generalNotes, QStringList{"Reads aloud well."});
    EXPECT_EQ(MergeClassData(target, source, MergeKind::GeneralNotes, Ctx(), {}), 0);
}

// The callback is asked about a name only when the target already has that name. Kim is added
// without a question and Lee is asked once, even though two target rows share the name.
TEST_F(DriverTest, StudentsAskAboutDuplicates)
{
    classtype source = Class();
    source.AddStudentField(QStringLiteral("Locker"));
    AddStudentRow(source, QStringLiteral("Lee"), QStringLiteral("7"), {});
    source.students.back().SetField(source.FieldIndex(QStringLiteral("Locker")), QStringLiteral("B12"));
    AddStudentRow(source, QStringLiteral("Kim"), QStringLiteral("8"), {});
    classtype target = Class({"Q"});
    AddStudentRow(target, QStringLiteral("Lee"), QStringLiteral("1"), {QStringLiteral("5")});
    AddStudentRow(target, QStringLiteral("Lee"), QStringLiteral("2"), {QStringLiteral("6")});

    QStringList asked;
    // Answering 2 overwrites a target row: Lee's ID and the new Locker field take the source
    // values.
    const auto overwrite = [&](const QString& name) {
        asked << name;
        return 2;
    };
    EXPECT_EQ(MergeClassData(target, source, MergeKind::Students, Ctx(), overwrite), 2);
    EXPECT_EQ(asked, QStringList{"Lee"});
    // The later of the two is written over; only field values travel.
    EXPECT_EQ(Names(target), (QStringList{"Lee", "Lee", "Kim"}));
    EXPECT_EQ(target.students[1].Field(target.FieldIndex(QStringLiteral("ID Number"))), QStringLiteral("7"));
    EXPECT_EQ(target.students[1].Field(target.FieldIndex(QStringLiteral("Locker"))), QStringLiteral("B12"));
    EXPECT_EQ(target.students[0].Field(target.FieldIndex(QStringLiteral("Locker"))), QString());
    // The overwritten row keeps its own score, "6".
    EXPECT_EQ(ScoresOf(target, 2), QStringList{"6"});

    // Answering 1 imports nothing and returns false. Answering 3 adds Lee as another row, so the
    // class grows to four students.
    EXPECT_FALSE(ImportStudent(target, source, 1, Ctx(), [](const QString&) { return 1; }));
    EXPECT_TRUE(ImportStudent(target, source, 1, Ctx(), [](const QString&) { return 3; }));
    EXPECT_EQ(target.StudentCount(), 4);
}

} // namespace
