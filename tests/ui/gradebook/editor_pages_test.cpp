// The header rows of the grade sheet (exam styles and their questions, Max
// Points), the term and category views of the folder bar, the
// Categories/Terms page, the Student page's fields, and the questions a new
// class brings.

#include "editorfixture.h"
#include "gradebook/classoperations.h"
#include "ui/gradebook/folderbar.h"
#include "ui/gradebook/optionsmodel.h"
#include "ui/gradebook/optionspage.h"
#include "ui/gradebook/studentfieldsmodel.h"
#include "ui/gradebook/studentpage.h"
#include "ui/gradebook/termscategoriespage.h"

#include <QComboBox>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// Helpers shared by the plain fixture and the parameterised rename suite; they use EditorFixture's
// MakeClass, Model, FieldRow and Column.
struct PagesHelpers : EditorFixture
{
    // Goes through the grid model's setData rather than the class, so the same checks and prompts
    // run as when the teacher types into the header cell; returns what setData returned.
    bool SetHeader(const QString& field, int exam, const QVariant& value)
    {
        return Model().setData(Model().index(FieldRow(field), Column(exam)), value, Qt::EditRole);
    }
    // Two terms ("Fall", "Spring") and two categories ("Homework" 60,
    // "Test" 40); exams 1 and 2 in Fall, 3 in Spring; 2 is a test.
    void TwoTerms()
    {
        // Two students and three exams, which the later edits spread over the two terms.
        MakeClass(2, 3);
        classtype& doc = Class();
        doc.terms = {
            TermType{QStringLiteral("09-01-2026"), QStringLiteral("Fall"), QStringLiteral("12-20-2026")},
            TermType{QStringLiteral("01-05-2027"), QStringLiteral("Spring"), QStringLiteral("05-30-2027")}};
        doc.categories = {CategoryType{QStringLiteral("Homework"), QStringLiteral("60"),
                                       QStringLiteral("Default GradeScale"), 0},
                          CategoryType{QStringLiteral("Test"), QStringLiteral("40"),
                                       QStringLiteral("Default GradeScale"), 0}};
        // An exam names its term by the term's start date and its category by name: exams 1 and 2
        // get Fall's "09-01-2026", exam 3 gets Spring's "01-05-2027", and only exam 2 is put in
        // "Test".
        for (int e = 1; e <= 3; ++e) {
            doc.SetExamFieldValue(e, kExamTerm,
                                  e == 3 ? QStringLiteral("01-05-2027") : QStringLiteral("09-01-2026"));
            doc.SetExamFieldValue(e, kExamCategory,
                                  e == 2 ? QStringLiteral("Test") : QStringLiteral("Homework"));
        }
        // The class was edited directly, so the session must recompute before the sheet shows the
        // new terms and categories; clearing modified lets each test start from an unmodified
        // class.
        Session().Recompute();
        doc.modified = false;
    }
    // Collects the text of header row 0 for each exam column after the fixed columns, e.g. {"Q1",
    // "Q2", "Q3"} when no folder limits the sheet.
    QStringList ShownExams()
    {
        QStringList names;
        for (int c = Model().FixedColumns(); c < Model().columnCount(); ++c)
            names << Shown(0, c);
        return names;
    }
};

struct PagesFixture : PagesHelpers, ::testing::Test
{
};

// Scores are 10, 7 and blank; answering No keeps the style "Normal" and the 7, answering Yes
// switches the style, keeps the 10, turns the 7 into 0 and leaves the blank score blank.
TEST_F(PagesFixture, SwitchingToCheckMarksAsksAndResetsOtherScores)
{
    MakeClass(3, 1);
    Class().students[0].SetScore(1, QStringLiteral("10"));
    Class().students[1].SetScore(1, QStringLiteral("7"));
    Session().Recompute();
    const QString question =
        QStringLiteral("Are you sure you want to switch to checkmark grades?  Any raw grade "
                       "which is not of value 10 will be reset to 0 or no check.");
    prompter.ThenNo();
    // The question comes before any change, so a No leaves the exam untouched.
    SetHeader(kExamTestStyle, 1, QStringLiteral("Check Mark"));
    EXPECT_EQ(prompter.Questions(), QStringList{question});
    EXPECT_EQ(Class().ExamFieldValue(1, kExamTestStyle), QStringLiteral("Normal"));
    EXPECT_EQ(Score(2, 1), QStringLiteral("7"));

    prompter.ThenYes();
    SetHeader(kExamTestStyle, 1, QStringLiteral("Check Mark"));
    EXPECT_EQ(Class().ExamFieldValue(1, kExamTestStyle), QStringLiteral("Check Mark"));
    EXPECT_EQ(Score(1, 1), QStringLiteral("10"));
    EXPECT_EQ(Score(2, 1), QStringLiteral("0"));
    EXPECT_EQ(Score(3, 1), QString());
}

// Choosing Extra Credit sets Max Points to 0 with the first message; a later try to set 20 is
// refused with the second, and the value stays 0.
TEST_F(PagesFixture, ExtraCreditSetsMaxPointsToZeroAndKeepsIt)
{
    MakeClass(1, 1);
    SetHeader(kExamTestStyle, 1, QStringLiteral("Extra Credit"));
    EXPECT_EQ(Class().ExamFieldValue(1, kExamMaxPoints), QStringLiteral("0"));
    SetHeader(kExamMaxPoints, 1, QStringLiteral("20"));
    EXPECT_EQ(Class().ExamFieldValue(1, kExamMaxPoints), QStringLiteral("0"));
    EXPECT_EQ(
        prompter.Messages(),
        (QStringList{QStringLiteral("The maximum number of points will be changed to 0.  To give extra "
                                    "credit, enter any value more than 0."),
                     QStringLiteral("This exam is currently set to be an extra credit exam.  The max points "
                                    "for an extra credit exam must always be 0.")}));
}

// On an attendance exam, Max Points is not stored from the header; the editor shows a message and
// moves to the options page with the cursor on the per-day maximum row.
TEST_F(PagesFixture, MaxPointsOfAnAttendanceExamOpenTheOption)
{
    MakeClass(1, 1);
    Class().attendanceGrade = true;
    Class().SetExamFieldValue(1, kExamTestStyle, QStringLiteral("Attendance"));
    Session().Recompute();
    SetHeader(kExamMaxPoints, 1, QStringLiteral("20"));
    EXPECT_EQ(
        prompter.Messages(),
        QStringList{QStringLiteral("You can set the maximum number of points per day here.  When you are "
                                   "done, return to the attendance setup and set points for each attendance "
                                   "item.")});
    EXPECT_EQ(editor->Pages().currentWidget(), static_cast<QWidget*>(&editor->OptionsView()));
    EXPECT_EQ(editor->OptionsView().Grid().CurrentRow(),
              editor->OptionsView().Model().RowOf(QStringLiteral("Attend Max Pts A Day")));
}

// All three students are in team 1 with scores 4, 5 and 6; once the exam takes the team style,
// students 2 and 3 show 4, the first member's score.
TEST_F(PagesFixture, ATeamProjectStyleAsksThenGivesEachTeamItsFirstMembersScore)
{
    MakeClass(3, 1);
    Class().AddStudentField(QStringLiteral("Team Project 1"));
    Class().teamProjects << QStringLiteral("Team Project 1");
    const int field = Class().FieldIndex(QStringLiteral("Team Project 1"));
    for (int n = 0; n < 3; ++n) {
        Class().students[size_t(n)].SetField(field, QStringLiteral("1"));
        Class().students[size_t(n)].SetScore(1, QString::number(n + 4));
    }
    // The team fields were set directly, so the team numbers are recomputed before the sheet is.
    Class().RecomputeHighestTeam();
    Session().Recompute();
    prompter.ThenYes();
    SetHeader(kExamTestStyle, 1, QStringLiteral("Team Project 1"));
    EXPECT_EQ(prompter.Questions(),
              QStringList{
                  QStringLiteral("Student grades will be based on team scores instead of individual scores. "
                                 " Are you sure you want to switch to Team Project 1?")});
    EXPECT_EQ(Score(2, 1), QStringLiteral("4"));
    EXPECT_EQ(Score(3, 1), QStringLiteral("4"));
    EXPECT_EQ(Shown(FieldRow(kExamTestStyle), GradeSheetModel::NameColumn), QStringLiteral("Team/Test Type"));
}

// The term row maps a start date back to its name, exam 2's weight row shows its category "Test"
// and its 40, which cannot be edited, and the grade method comes from the category.
TEST_F(PagesFixture, HeaderRowsShowTermsByNameWeightsAndTheGradeMethod)
{
    TwoTerms();
    EXPECT_EQ(Shown(FieldRow(kExamTerm), Column(3)), QStringLiteral("Spring"));
    EXPECT_EQ(Shown(FieldRow(kExamWeight), GradeSheetModel::NameColumn), QStringLiteral("% of Grade"));
    EXPECT_EQ(Shown(FieldRow(kExamWeight), Column(2)), QStringLiteral("40"));
    EXPECT_EQ(Shown(FieldRow(kExamGradeMethod), Column(1)), QStringLiteral("Default GradeScale"));
    EXPECT_FALSE(Model().index(FieldRow(kExamWeight), Column(1)).flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(Shown(FieldRow(kExamDate), Column(1)).contains(QStringLiteral("2026")));

    // Writing a term by name stores that term's start date; writing a QDate stores it as
    // MM-DD-YYYY, so 3 February 2027 becomes "02-03-2027".
    SetHeader(kExamTerm, 1, QStringLiteral("Spring"));
    EXPECT_EQ(Class().ExamFieldValue(1, kExamTerm), QStringLiteral("01-05-2027"));
    SetHeader(kExamDate, 1, QDate(2027, 2, 3));
    EXPECT_EQ(Class().ExamFieldValue(1, kExamDate), QStringLiteral("02-03-2027"));

    // Clicking the grade method cell changes nothing and only explains where the method comes
    // from.
    emit Grid().cellClicked(FieldRow(kExamGradeMethod), Column(1));
    EXPECT_EQ(prompter.Messages(),
              QStringList{
                  QStringLiteral("The grading method is based on your category setting for this assignment. "
                                 " Go to the \"Category\" setup to change.")});
}

// Folder 1 is Fall and folder 2 is Spring: Fall with all categories shows Q1 and Q2, Fall with
// "Test" only Q2, Spring only Q3.
TEST_F(PagesFixture, TheFolderBarLimitsTheSheetToATermAndACategory)
{
    TwoTerms();
    EXPECT_EQ(ShownExams(), (QStringList{"Q1", "Q2", "Q3"}));
    ASSERT_TRUE(editor->Folders().Choose(1, QStringLiteral("All Categories")));
    EXPECT_EQ(ShownExams(), (QStringList{"Q1", "Q2"}));
    ASSERT_TRUE(editor->Folders().Choose(1, QStringLiteral("Test")));
    EXPECT_EQ(ShownExams(), QStringList{"Q2"});
    ASSERT_TRUE(editor->Folders().Choose(2, QStringLiteral("All Categories")));
    EXPECT_EQ(ShownExams(), QStringList{"Q3"});

    // With "View Terms" the term grades follow the final grade.
    Class().viewTerms = true;
    Session().Refresh();
    EXPECT_EQ(Model().FixedColumns(), 4);
    EXPECT_EQ(Shown(FieldRow(kExamTerm), 3), QStringLiteral("Spring"));
    ASSERT_TRUE(editor->Folders().Choose(0, QStringLiteral("All Exams")));
    EXPECT_EQ(Model().FixedColumns(), 5);
    EXPECT_EQ(ShownExams(), (QStringList{"Q1", "Q2", "Q3"}));

    // "Student Info" puts a student field table in the grid: row 0 holds the field headings and
    // row 1 the first student.
    ASSERT_TRUE(editor->Folders().Choose(0, QStringLiteral("Student Info")));
    EXPECT_EQ(Grid().Model()->index(0, 1).data().toString(), QStringLiteral("Student Name"));
    EXPECT_EQ(Grid().Model()->index(1, 1).data().toString(), QStringLiteral("Student A"));
}

// Both commands only show a message each, in the order they were chosen.
TEST_F(PagesFixture, CommandsOfOtherFeaturesSayTheyAreNotAvailable)
{
    MakeClass(1, 1);
    ASSERT_TRUE(editor->Folders().Choose(0, QStringLiteral("Seating Chart")));
    ASSERT_TRUE(editor->Folders().Choose(0, QStringLiteral("E-Mail Grades")));
    EXPECT_EQ(prompter.Messages(),
              (QStringList{
                  QStringLiteral("The seating chart is not available yet in this version of Markwright."),
                  QStringLiteral("E-mailing grades is not available yet in this version of Markwright.")}));
}

// Without a selected term only a message appears; row 2 of the terms grid is Spring and row 1
// Fall, so two Yes answers remove Spring together with Q3, leaving one term and two exams, and
// Fall, now the only term, cannot be deleted.
TEST_F(PagesFixture, DeletingTermsAsksAndKeepsOrDropsTheirExams)
{
    TwoTerms();
    TermsCategoriesPage& page = editor->TermsCategoriesView();
    page.DeleteTerm();
    EXPECT_EQ(prompter.Messages(), QStringList{QStringLiteral("No Term Selected")});

    const QString sure =
        QStringLiteral("Are you sure you want to delete this Term?  This may effect the grades of "
                       "your current grade sheet.");
    const QString withExams =
        QStringLiteral("Would you like to delete all the exams and grades from this deleted term?");
    prompter.Clear();
    page.TermsGrid().SetCurrentCell(2, 0);
    prompter.ThenYes().ThenYes();
    page.DeleteTerm();
    EXPECT_EQ(prompter.Questions(), (QStringList{sure, withExams}));
    EXPECT_EQ(Class().TermCount(), 1);
    EXPECT_EQ(Class().ExamCount(), 2);

    prompter.Clear();
    page.TermsGrid().SetCurrentCell(1, 0);
    page.DeleteTerm();
    EXPECT_EQ(
        prompter.Messages(),
        QStringList{QStringLiteral("You cannot delete the current term, at least one term is required.")});
}

// Answering Yes then No removes the term but keeps all three exams, and exam 3 still points at the
// deleted term's start date.
TEST_F(PagesFixture, ATermDeletedWithoutItsExamsLeavesThemForTheFirstTermOnTheNextLoad)
{
    TwoTerms();
    TermsCategoriesPage& page = editor->TermsCategoriesView();
    page.TermsGrid().SetCurrentCell(2, 0);
    prompter.ThenYes().ThenNo();
    page.DeleteTerm();
    EXPECT_EQ(Class().ExamCount(), 3);
    EXPECT_EQ(Class().ExamFieldValue(3, kExamTerm), QStringLiteral("01-05-2027"));
}

// Editing Spring's start date to 11 January 2027 moves exam 3 along to "01-11-2027"; a start equal
// to Fall's is refused with a message and setData returns false.
TEST_F(PagesFixture, TermsAddAndChangeTheirStartDates)
{
    TwoTerms();
    TermsCategoriesPage& page = editor->TermsCategoriesView();
    QAbstractItemModel* terms = page.TermsGrid().Model();
    EXPECT_TRUE(terms->setData(terms->index(2, 0), QDate(2027, 1, 11), Qt::EditRole));
    EXPECT_EQ(Class().ExamFieldValue(3, kExamTerm), QStringLiteral("01-11-2027"));
    EXPECT_FALSE(terms->setData(terms->index(2, 0), QDate(2026, 9, 1), Qt::EditRole));
    EXPECT_EQ(prompter.Messages(),
              QStringList{QStringLiteral("You already have a term starting on this date.")});
    // Here the added term starts on "09-02-2026", the day after Fall's start.
    page.AddTerm();
    EXPECT_EQ(Class().TermCount(), 3);
    EXPECT_EQ(Class().terms[2].start, QStringLiteral("09-02-2026"));
}

// The class starts with one category and AddCategory adds a second on the default scale; setting
// 60 on the first and then 50 on the second warns only once the sum passes 100, and the 50 is
// stored anyway.
TEST_F(PagesFixture, CategoryWeightsOverAHundredWarnAfterTheWeightThatPassedIt)
{
    MakeClass(1, 1);
    TermsCategoriesPage& page = editor->TermsCategoriesView();
    QAbstractItemModel* categories = page.CategoriesGrid().Model();
    page.AddCategory();
    EXPECT_EQ(Class().CategoryCount(), 2);
    EXPECT_EQ(Class().categories[1].scale, QStringLiteral("Default GradeScale"));
    categories->setData(categories->index(1, 1), QStringLiteral("60 %"), Qt::EditRole);
    EXPECT_TRUE(prompter.Messages().isEmpty());
    categories->setData(categories->index(2, 1), QStringLiteral("50 %"), Qt::EditRole);
    EXPECT_EQ(prompter.Messages(),
              QStringList{QStringLiteral("Warning: The sum of your categories is greater than 100%.")});
    EXPECT_EQ(Class().categories[1].weight, QStringLiteral("50 %"));

    // A renamed category takes its exams with it.
    categories->setData(categories->index(1, 0), QStringLiteral("Quiz"), Qt::EditRole);
    EXPECT_EQ(Class().ExamFieldValue(1, kExamCategory), QStringLiteral("Quiz"));

    prompter.Clear();
    page.CategoriesGrid().SetCurrentCell(2, 0);
    prompter.ThenYes();
    page.DeleteCategory();
    EXPECT_EQ(prompter.Questions(), QStringList{QStringLiteral(
                                        "Are you sure you want to delete this Category?  This may effect the "
                                        "grades of your current grade sheet.")});
    EXPECT_EQ(Class().CategoryCount(), 1);
}

// One rename case: name labels the test, and an empty message means the rename must succeed with
// no message shown.
struct RenameCase
{
    const char* name;
    QString field;
    QString newName;
    QString message; // empty: renamed
};

// Optional fields may be renamed; the name field, both e-mail fields and a team field are refused,
// as are a blank new name and one already used by another field.
std::vector<RenameCase> RenameCases()
{
    return {
        {"an optional field", "Phone Number", "Cell Phone", ""},
        {"the name", "Name", "Full Name",
         "Sorry, the field Name is used by Markwright and may not be renamed."},
        {"the e-mail field", "Student Email Address", "Mail",
         "Sorry, the field Student Email Address is used by Markwright and may not be renamed."},
        {"the parents' e-mail field", "Parent Email Address", "Mail",
         "Sorry, the field Parent Email Address is used by Markwright and may not be renamed."},
        {"a team field", "Team Project 1", "Teams",
         "Sorry, the field Team Project 1 is used by Markwright and may not be renamed."},
        {"to a blank name", "City", "  ", "Please type a name for the student field."},
        {"to a taken name", "City", "State", "There is already a student field named State."},
    };
}

struct FieldRenames : PagesHelpers, ::testing::TestWithParam<size_t>
{
};

TEST_P(FieldRenames, KeepTheFieldsTheProgramReliesOn)
{
    // The parameter is an index into the case table; the team field is added before each case so
    // its refusal can be checked.
    const RenameCase c = RenameCases()[GetParam()];
    MakeClass(1, 1);
    Class().AddStudentField(QStringLiteral("Team Project 1"));
    Class().teamProjects << QStringLiteral("Team Project 1");
    const int field = Class().FieldIndex(c.field);
    ASSERT_GE(field, 1);
    const bool renamed = StudentFieldsModel::RenameField(Session(), field, c.newName);
    EXPECT_EQ(renamed, c.message.isEmpty());
    // FieldIndex counts fields from 1 while fieldNames is indexed from 0, hence field - 1; a
    // refused rename must leave the old name.
    EXPECT_EQ(Class().fieldNames[field - 1], renamed ? c.newName : c.field);
    EXPECT_EQ(prompter.Messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
}

// One test per table row, named from the case's name through TableCaseName.
INSTANTIATE_TEST_SUITE_P(Fields, FieldRenames, ::testing::Range<size_t>(0, RenameCases().size()),
                         [](const auto& info) { return TableCaseName(RenameCases(), info.param); });

// The three names are out of order by last name (Zane, Young, Xu), so sorting by last name puts Bo
// Xu first and Cara Zane last.
TEST_F(PagesFixture, TheStudentPageAddsAndDeletesFieldsAndSorts)
{
    MakeClass(3, 1);
    Class().students[0].SetField(1, QStringLiteral("Cara Zane"));
    Class().students[1].SetField(1, QStringLiteral("Abe Young"));
    Class().students[2].SetField(1, QStringLiteral("Bo Xu"));
    StudentPage& page = editor->StudentView();
    // The first answer fills the text prompt for the field name and the second confirms the
    // addition.
    prompter.Then(std::optional<QString>(QStringLiteral("Locker"))).ThenYes();
    page.AddDataField();
    EXPECT_EQ(Class().fieldNames.last(), QStringLiteral("Locker"));
    EXPECT_EQ(prompter.Texts(),
              (QStringList{QStringLiteral("Type the name of the new student field to add:"),
                           QStringLiteral("Are you sure you want to add the student field Locker?")}));

    prompter.Clear();
    page.DeleteDataField();
    EXPECT_EQ(prompter.Messages(), QStringList{QStringLiteral("Please select a student data row first.")});

    // A sort by last name stores FieldCount() + 1 as the sort method; choice 0 selects no method,
    // shows a message and stores -1.
    page.SortChoice().setCurrentIndex(2); // "Last Name"
    page.SortNow();
    EXPECT_EQ(Class().students[0].Field(1), QStringLiteral("Bo Xu"));
    EXPECT_EQ(Class().students[2].Field(1), QStringLiteral("Cara Zane"));
    EXPECT_EQ(Class().sortMethod, Class().FieldCount() + 1);

    prompter.Clear();
    page.SortChoice().setCurrentIndex(0);
    page.SortNow();
    EXPECT_EQ(prompter.Messages(), QStringList{QStringLiteral("Please select a sorting method first.")});
    EXPECT_EQ(Class().sortMethod, -1);
}

// A cell in header row 0 of the name column selects neither a test nor a student, so both deletes
// only show a message; the cell at Row(2), Column(2) selects Student B and Q2.
TEST_F(PagesFixture, DeletingStudentsAndTestsNeedsOneAndAsks)
{
    MakeClass(2, 2);
    GradeSheetPage& sheet = Sheet();
    Grid().SetCurrentCell(0, GradeSheetModel::NameColumn);
    sheet.DeleteTest();
    sheet.DeleteStudent();
    EXPECT_EQ(prompter.Messages(),
              (QStringList{QStringLiteral("No test selected"), QStringLiteral("No student is selected.")}));
    Grid().SetCurrentCell(Row(2), Column(2));
    prompter.ThenYes().ThenYes();
    sheet.DeleteTest();
    sheet.DeleteStudent();
    EXPECT_EQ(prompter.Questions(),
              (QStringList{QStringLiteral("Are you sure you want to delete Q2?"),
                           QStringLiteral("Are you sure you want to delete Student B?")}));
    EXPECT_EQ(Class().ExamCount(), 1);
    EXPECT_EQ(Class().StudentCount(), 1);

    // The new test lands as exam 2 with Max Points "0", and the cursor moves to header row 0 in
    // its column.
    sheet.AddTest();
    EXPECT_EQ(Class().ExamCount(), 2);
    EXPECT_EQ(Grid().CurrentRow(), 0);
    EXPECT_EQ(Grid().CurrentColumn(), Column(2));
    EXPECT_EQ(Class().ExamFieldValue(2, kExamMaxPoints), QStringLiteral("0"));
}

// A catalogued class named "Biology" makes the import question appear; No skips the import and Yes
// to the attendance question adds an "Attendance" exam after "Assignment", whose Max Points is
// 100.
TEST_F(PagesFixture, ANewClassAsksItsQuestionsWhenOtherClassesExist)
{
    Catalogue(Category::Gbooks, CatalogueEntry{Path("GBOOKS/OLD.CSF"), QStringLiteral("Biology"), QString()});
    prompter.ThenNo().ThenYes();
    editor->NewClass();
    EXPECT_EQ(
        prompter.Texts(),
        (QStringList{QStringLiteral("Would you like to import data from your other gradebooks?"),
                     QStringLiteral("Would you like to use attendance, class participation, or other daily "
                                    "activity to be part of a student's grades?"),
                     QStringLiteral("Please set the name of this new class.")}));
    EXPECT_TRUE(Class().attendanceGrade);
    ASSERT_EQ(Class().ExamCount(), 2);
    EXPECT_EQ(Class().exams[0].name, QStringLiteral("Assignment"));
    EXPECT_EQ(Class().ExamFieldValue(1, kExamMaxPoints), QStringLiteral("100"));
    EXPECT_EQ(Class().ExamFieldValue(2, kExamTestStyle), QStringLiteral("Attendance"));
    // After the questions the editor opens the options page at the class name row.
    EXPECT_EQ(editor->Pages().currentWidget(), static_cast<QWidget*>(&editor->OptionsView()));
    EXPECT_EQ(editor->OptionsView().Grid().CurrentRow(),
              editor->OptionsView().Model().RowOf(QStringLiteral("Class Name")));
}

// The font is set on every FrozenGrid so they all start alike; from 14 one enlarge gives 16, a
// second stays at 16 with a message, and at 6 a shrink stays at 6 with a message.
TEST_F(PagesFixture, GridFontsGrowAndShrinkWithinBounds)
{
    auto size = [this] { return Grid().GridFont().pointSize(); };
    QFont font = Grid().GridFont();
    font.setPointSize(14);
    for (FrozenGrid* grid : editor->findChildren<FrozenGrid*>())
        grid->SetGridFont(font);
    editor->EnlargeFonts();
    EXPECT_EQ(size(), 16);
    editor->EnlargeFonts();
    EXPECT_EQ(size(), 16);
    EXPECT_EQ(prompter.Messages(), QStringList{QStringLiteral("Sorry, you may not enlarge any more")});
    font.setPointSize(6);
    for (FrozenGrid* grid : editor->findChildren<FrozenGrid*>())
        grid->SetGridFont(font);
    editor->ShrinkFonts();
    EXPECT_EQ(size(), 6);
    EXPECT_EQ(prompter.Messages().last(), QStringLiteral("Sorry, you may not shrink any more"));
}

} // namespace
