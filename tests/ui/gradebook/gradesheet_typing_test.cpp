// Typing into the grade sheet from the keyboard: what each kind of score
// stores and which warning or question it brings, check marks, the exam
// styles whose scores cannot be typed, team scores, Enter's way through the
// sheet with the end-of-sheet questions, and pasting a block of scores.

#include "editorfixture.h"
#include "gradebook/classoperations.h"

#include <gtest/gtest.h>

namespace {

// maxPoints and style are set on exam 1 before typing. Answers are queued for yes/no questions.
// stored, texts and styleAfter are what the score, the prompter and the exam style must show
// afterwards.
struct ScoreCase
{
    const char* name;
    QString maxPoints;
    QString style;
    QString typed;
    std::vector<bool> answers;
    QString stored;
    QStringList texts;
    QString styleAfter;
};

std::vector<ScoreCase> ScoreCases()
{
    const QString normal = QStringLiteral("Normal");
    const QString extra = QStringLiteral("Extra Credit");
    // This question is asked only when Max Points is 0. With a maximum of 10, a score above it
    // brings the plain warning instead.
    const QString overMax = QStringLiteral("Warning: The grade you entered is more than the current maximum "
                                           "for this exam.  Do you want to change "
                                           "this exam to only be for extra credit points?");
    return {
        {"a number", "10", normal, "8", {}, "8", {}, normal},
        {"blanks around a number are dropped", "10", normal, " 7 ", {}, "7", {}, normal},
        {"decimals", "10", normal, "9.5", {}, "9.5", {}, normal},
        {"a grade letter of the scale", "10", normal, "a", {}, "a", {}, normal},
        {"a letter no grade has",
         "10",
         normal,
         "Q",
         {},
         "Q",
         {QStringLiteral("Warning: The grade symbol Q is not a valid grade.")},
         normal},
        {"above Max Points",
         "10",
         normal,
         "12",
         {},
         "12",
         {QStringLiteral(
             "Warning: The grade you entered 12 is more than the maximum points for this exam 10.")},
         normal},
        {"above Max Points 0, made extra credit", "0", normal, "5", {true}, "5", {overMax}, extra},
        {"above Max Points 0, kept as it is", "0", normal, "5", {false}, "5", {overMax}, normal},
        {"extra credit takes any number", "0", extra, "5", {}, "5", {}, extra},
    };
}

struct TypedScores : EditorFixture, ::testing::TestWithParam<size_t>
{
};

TEST_P(TypedScores, StoreTheTextAndWarnAsTheRulesSay)
{
    const ScoreCase c = ScoreCases()[GetParam()];
    // MakeClass gives each exam Max Points 10, and the case then overrides exam 1.
    MakeClass(2, 2);
    Class().SetExamFieldValue(1, kExamMaxPoints, c.maxPoints);
    Class().SetExamFieldValue(1, kExamTestStyle, c.style);
    // Recompute after changing exam fields lets the sheet see the new maximum and style before
    // typing.
    Session().Recompute();
    for (bool answer : c.answers)
        prompter.Then(answer);

    TypeScore(1, 1, c.typed);

    EXPECT_EQ(Score(1, 1), c.stored);
    EXPECT_EQ(prompter.Texts(), c.texts);
    EXPECT_EQ(Class().ExamFieldValue(1, kExamTestStyle), c.styleAfter);
    EXPECT_TRUE(Class().modified);
    // The cursor went on down the column.
    EXPECT_EQ(Grid().CurrentRow(), Row(2));
    EXPECT_EQ(Grid().CurrentColumn(), Column(1));
}

INSTANTIATE_TEST_SUITE_P(Scores, TypedScores, ::testing::Range<size_t>(0, ScoreCases().size()),
                         [](const auto& info) { return TableCaseName(ScoreCases(), info.param); });

TEST_F(Editor, ATypedScoreChangesTheFinalGradeAtOnce)
{
    MakeClass(2, 2);
    TypeScore(1, 1, QStringLiteral("10"));
    TypeScore(2, 1, QStringLiteral("5"));
    // 10 of 10 gives 100 and 5 of 10 gives 50. The blank second exam does not count against either
    // student.
    EXPECT_EQ(Shown(Row(1), GradeSheetModel::FinalColumn), QStringLiteral("100 (A)"));
    EXPECT_EQ(Shown(Row(2), GradeSheetModel::FinalColumn), QStringLiteral("50 (F)"));
    // Typing the same score again changes nothing.
    Class().modified = false;
    TypeScore(1, 1, QStringLiteral("10"));
    EXPECT_FALSE(Class().modified);
}

TEST_F(Editor, StudentsWithoutANameShowAQuestionMark)
{
    MakeClass(2, 1);
    // A name of blanks only shows as "?". Refresh, not Recompute, is enough after changing a
    // student field.
    Class().students[1].SetField(1, QStringLiteral("  "));
    Session().Refresh();
    EXPECT_EQ(Shown(Row(2), GradeSheetModel::NameColumn), QStringLiteral("?"));
    EXPECT_EQ(Shown(Row(1), GradeSheetModel::NameColumn), QStringLiteral("Student A"));
}

TEST_F(Editor, CheckMarksStoreMaxPointsOrZero)
{
    MakeClass(2, 1);
    Class().SetExamFieldValue(1, kExamTestStyle, QStringLiteral("Check Mark"));
    Session().Recompute();
    const QModelIndex cell = Model().index(Row(1), Column(1));
    EXPECT_TRUE(cell.flags() & Qt::ItemIsUserCheckable);
    EXPECT_EQ(cell.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);

    Grid().SetCurrentCell(Row(1), Column(1));
    // Space on a check-mark cell stores Max Points (10) when checking and 0 when unchecking.
    QTest::keyClick(Focus(), Qt::Key_Space);
    EXPECT_EQ(Score(1, 1), QStringLiteral("10"));
    EXPECT_EQ(cell.data(Qt::CheckStateRole).toInt(), Qt::Checked);
    QTest::keyClick(Focus(), Qt::Key_Space);
    EXPECT_EQ(Score(1, 1), QStringLiteral("0"));

    // With Max Points 0, Space only warns and the score stays 0.
    Class().SetExamFieldValue(1, kExamMaxPoints, QStringLiteral("0"));
    Session().Recompute();
    QTest::keyClick(Focus(), Qt::Key_Space);
    EXPECT_EQ(Score(1, 1), QStringLiteral("0"));
    EXPECT_EQ(prompter.Texts(),
              QStringList{QStringLiteral(
                  "Warning: You may not check this assignment until you set the maximum number of points.")});
}

TEST_F(Editor, FixedAndAttendanceScoresCannotBeTyped)
{
    MakeClass(1, 2);
    Class().students[0].SetScore(1, QStringLiteral("4"));
    Class().SetExamFieldValue(1, kExamTestStyle, QStringLiteral("Fixed"));
    Class().SetExamFieldValue(2, kExamTestStyle, QStringLiteral("Attendance"));
    Session().Recompute();

    // Both cells refuse the typed 9. The Fixed score keeps its 4, the Attendance score stays
    // empty, and each cell gives its own message.
    Type(Row(1), Column(1), QStringLiteral("9"));
    Type(Row(1), Column(2), QStringLiteral("9"));
    EXPECT_EQ(Score(1, 1), QStringLiteral("4"));
    EXPECT_EQ(Score(1, 2), QString());
    EXPECT_EQ(
        prompter.Messages(),
        (QStringList{QStringLiteral("This exam style is of type Fixed and the grade may not be changed "
                                    "without changing the test style to Normal."),
                     QStringLiteral("This exam style is of type Attendance and the grade may not be changed "
                                    "without changing the test style to Normal.")}));
    // A refused cell must not leave an editor open.
    EXPECT_FALSE(Grid().IsEditing());
}

TEST_F(Editor, ATeamScoreGoesToTheWholeTeam)
{
    MakeClass(3, 1);
    Class().AddStudentField(QStringLiteral("Team Project 1"));
    Class().teamProjects << QStringLiteral("Team Project 1");
    // Students 1 and 3 are in team 1 and student 2 in team 2. Naming the exam style after the team
    // field ties exam 1 to that team field.
    const int field = Class().FieldIndex(QStringLiteral("Team Project 1"));
    Class().students[0].SetField(field, QStringLiteral("1"));
    Class().students[1].SetField(field, QStringLiteral("2"));
    Class().students[2].SetField(field, QStringLiteral("1"));
    Class().SetExamFieldValue(1, kExamTestStyle, QStringLiteral("Team Project 1"));
    // Team rows appear in the sheet only with showTeamNames set.
    Class().showTeamNames = true;
    Class().RecomputeHighestTeam();
    Session().Recompute();

    // A score typed for student 3 is copied to student 1, the other team 1 member, and student 2
    // is left alone.
    TypeScore(3, 1, QStringLiteral("9"));
    EXPECT_EQ(Score(1, 1), QStringLiteral("9"));
    EXPECT_EQ(Score(2, 1), QString());
    EXPECT_EQ(Score(3, 1), QStringLiteral("9"));

    // The rows of team scores follow the students.
    const int team2 = Model().FirstTeamRow() + 1;
    EXPECT_EQ(Shown(team2, GradeSheetModel::NameColumn), QStringLiteral("Team 2"));
    Type(team2, Column(1), QStringLiteral("6"));
    EXPECT_EQ(Score(2, 1), QStringLiteral("6"));
    EXPECT_EQ(Shown(Model().FirstTeamRow(), Column(1)), QStringLiteral("9"));
}

TEST_F(Editor, EnterGoesDownThenToTheNextColumnThenAsksAtTheEnd)
{
    MakeClass(2, 2);
    // Enter runs down a column and then jumps to the top of the next one.
    TypeScore(1, 1, QStringLiteral("1"));
    EXPECT_EQ(Grid().CurrentRow(), Row(2));
    TypeScore(2, 1, QStringLiteral("2"));
    EXPECT_EQ(Grid().CurrentRow(), Row(1));
    EXPECT_EQ(Grid().CurrentColumn(), Column(2));

    // The last grade of the sheet is taken quietly; the next Enter asks.
    TypeScore(2, 2, QStringLiteral("3"));
    EXPECT_TRUE(prompter.Questions().isEmpty());
    // Two Yes answers: one to the end-of-sheet question and one to adding a student, so the class
    // grows to 3 students.
    prompter.ThenYes().ThenYes();
    QTest::keyClick(Focus(), Qt::Key_Return);
    EXPECT_EQ(
        prompter.Questions(),
        (QStringList{QStringLiteral("You have reached the end.  Do you want to add either a new student or a "
                                    "new assignment?"),
                     QStringLiteral("Do you want to add a new student?")}));
    EXPECT_EQ(Class().StudentCount(), 3);

    prompter.Clear();
    Grid().SetCurrentCell(Model().rowCount() - 1, Model().columnCount() - 1);
    // Yes to the end question, No to a new student, Yes to a new assignment, so the exam count
    // reaches 3.
    prompter.ThenYes().ThenNo().ThenYes();
    QTest::keyClick(Focus(), Qt::Key_Return);
    EXPECT_EQ(prompter.Questions().last(), QStringLiteral("Do you want to add a new assignment?"));
    EXPECT_EQ(Class().ExamCount(), 3);
}

TEST_F(Editor, WithTheArrowRightEnterMovesAlongTheRow)
{
    MakeClass(2, 3);
    // The class's arrowMove setting makes Enter move along the row instead of down the column.
    Class().arrowMove = QStringLiteral("Right");
    TypeScore(1, 1, QStringLiteral("4"));
    EXPECT_EQ(Grid().CurrentRow(), Row(1));
    EXPECT_EQ(Grid().CurrentColumn(), Column(2));
}

TEST_F(Editor, APastedBlockGoesThroughTheRulesOfTyping)
{
    MakeClass(3, 3);
    // Exam 3 is Fixed, so every 7 in the pasted third column is refused and student 1's exam 3
    // stays empty.
    Class().SetExamFieldValue(3, kExamTestStyle, QStringLiteral("Fixed"));
    Session().Recompute();
    Grid().SetCurrentCell(Row(1), Column(1));
    // Rows map to students 1–3 and columns to exams 1–3, starting at the current cell. " 8 " is
    // trimmed as if it had been typed.
    Grid().PasteText(QStringLiteral("10\t5\t7\nQ\t12\t7\n 8 \tQ\t7\n"));

    EXPECT_EQ(Score(1, 1), QStringLiteral("10"));
    EXPECT_EQ(Score(1, 2), QStringLiteral("5"));
    EXPECT_EQ(Score(2, 1), QStringLiteral("Q"));
    EXPECT_EQ(Score(3, 1), QStringLiteral("8"));
    EXPECT_EQ(Score(1, 3), QString());
    // Student 1 has 10 + 5 out of 20 with exam 3 blank, which gives 75.
    EXPECT_EQ(Shown(Row(1), GradeSheetModel::FinalColumn), QStringLiteral("75 (C)"));
    // Each warning once, however many cells earned it.
    EXPECT_EQ(
        prompter.Messages(),
        (QStringList{QStringLiteral("This exam style is of type Fixed and the grade may not be changed "
                                    "without changing the test style to Normal."),
                     QStringLiteral("Warning: The grade symbol Q is not a valid grade."),
                     QStringLiteral("Warning: The grade you entered 12 is more than the maximum points for "
                                    "this exam 10.")}));
}

TEST_F(Editor, CopyGivesTheSelectedScoresAsTabSeparatedText)
{
    MakeClass(2, 2);
    Class().students[0].SetScore(1, QStringLiteral("1"));
    Class().students[0].SetScore(2, QStringLiteral("2"));
    Class().students[1].SetScore(1, QStringLiteral("3"));
    Session().Refresh();
    Grid().SetCurrentCell(Row(1), Column(1));
    // Shift+Down and Shift+Right extend the selection to a 2×2 block from student 1, exam 1.
    QTest::keyClick(Focus(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(Focus(), Qt::Key_Right, Qt::ShiftModifier);
    // Student 2's exam 2 is blank, so the last line ends with a tab followed by an empty field.
    EXPECT_EQ(Grid().CopyText(), QStringLiteral("1\t2\n3\t"));
}

} // namespace
