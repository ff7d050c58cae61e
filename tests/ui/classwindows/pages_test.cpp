// The Analyze, Attendance and Grading Method pages on the sample class in an
// editing session: the numbers they show come from the class statistics,
// counts and scales, and their edits go back into the class (and its
// scales) with the exact questions and messages.

#include "pagesfixture.h"

#include "gradebook/attendance.h"
#include "gradebook/gradescales.h"
#include "ui/gradebookpages/analyzemodel.h"
#include "ui/gradebookpages/analyzepage.h"
#include "ui/gradebookpages/attendancepage.h"
#include "ui/gradebookpages/attendancesheetmodel.h"
#include "ui/gradebookpages/gradingmethodpage.h"
#include "ui/gradebookpages/scalegradesmodel.h"
#include "ui/grid/frozengrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

// Collects the display text of every column of one model row, left to right, so a whole row can be
// compared in one expectation.
QStringList Row(const QAbstractItemModel& model, int row)
{
    QStringList texts;
    for (int c = 0; c < model.columnCount(); ++c)
        texts << model.index(row, c).data().toString();
    return texts;
}

// Collects the display text of one column from every row, top to bottom, heading rows included.
QStringList ColumnTexts(const QAbstractItemModel& model, int column)
{
    QStringList texts;
    for (int r = 0; r < model.rowCount(); ++r)
        texts << model.index(r, column).data().toString();
    return texts;
}

// Sets the check state of each list item whose text equals name exactly; a name with no matching
// item changes nothing, and every duplicate is set.
void Tick(QListWidget* list, const QString& name, bool on = true)
{
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->text() == name)
            list->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// Each test gets a fresh PagesFolder, so edits made in one test never reach another.
class PagesTest : public ::testing::Test
{
protected:
    PagesFolder folder;
};

TEST_F(PagesTest, AnalyzeShowsTheClassStatistics)
{
    AnalyzePage page(folder.session);
    const AnalyzeModel& model = page.Model();
    // The sample class shows the raw scores and no exam statistics yet.
    EXPECT_EQ(Row(model, 0), (QStringList{"Name", "Final Grade", "Cells Quiz", "Microscope Lab"}));
    // Column 0 holds the heading, two empty rows, then the three students; with no statistics
    // ticked there are no statistic rows.
    EXPECT_EQ(ColumnTexts(model, 0),
              (QStringList{"Name", "", "", "Avery Brooks", "Jordan Lee", "Sam Ortiz"}));
    EXPECT_EQ(ColumnTexts(model, 2), (QStringList{"Cells Quiz", "", "", "90", "80", "70"}));

    // Ticking the lists is what writes the choices into the class; the test reads them back from
    // the class rather than from the page.
    for (const char* name : {"Mean", "Median", "High Grade", "Low Grade", "Standard Deviation"})
        Tick(page.ExamStatistics(), QString::fromLatin1(name));
    Tick(page.StudentStatistics(), QStringLiteral("Rank"));
    EXPECT_EQ(folder.Class().examStatistics,
              (QStringList{"Mean", "Median", "High Grade", "Low Grade", "Standard Deviation"}));
    // "Raw Score" is already on before "Rank" is ticked, so the list holds both in that order.
    EXPECT_EQ(folder.Class().studentStatistics, (QStringList{"Raw Score", "Rank"}));
    EXPECT_TRUE(folder.Class().modified);
    // Two columns a block; only the first carries the heading and the class statistics.
    EXPECT_EQ(Row(model, 0),
              (QStringList{"Name", "Final Grade", "", "Cells Quiz", "", "Microscope Lab", ""}));
    // The final grade's statistics are over the points earned: 190, 165, 130.
    EXPECT_EQ(Row(model, 1), (QStringList{"Mean", "161.67", "", "80", "", "81.67", ""}));
    // The median of 90, 80, 70 is 80, and of 100, 85, 60 it is 85.
    EXPECT_EQ(Row(model, 2), (QStringList{"Median", "165", "", "80", "", "85", ""}));
    // The figures match the sample standard deviation, dividing by n - 1: for the quiz the squares
    // 100, 0, 100 sum to 200, halved to 100, root 10; for the final grade the squared gaps from
    // 161.67 sum to about 1816.67, halved to 908.33, root 30.14.
    EXPECT_EQ(Row(model, 5), (QStringList{"Standard Deviation", "30.14", "", "10", "", "20.21", ""}));
    // mid(3) skips the name and both final-grade columns, leaving the third student's raw score
    // and rank for each exam block: 70 and 60, ranked last of three both times.
    EXPECT_EQ(Row(model, model.StudentRow(3)).mid(3), (QStringList{"70", "3", "60", "3"}));
    // One heading row, five statistic rows, the two rows that already sat above the students, and
    // three student rows.
    EXPECT_EQ(model.rowCount(), 1 + 5 + 2 + 3);
}

TEST_F(PagesTest, AnalyzeGroupsRecomputeTheClass)
{
    // Only the mean is set before the page is built, so each group adds a single statistic row.
    folder.Class().examStatistics = QStringList{"Mean"};
    AnalyzePage page(folder.session);
    const AnalyzeModel& model = page.Model();
    EXPECT_EQ(page.Groups()->itemText(0), QStringLiteral("No Grouping"));
    EXPECT_EQ(page.Groups()->count(), 8);
    page.Groups()->setCurrentIndex(1);
    // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so the
    // test emits it to run the page's handler.
    emit page.Groups()->activated(1);
    EXPECT_EQ(folder.Class().groupSize, 2);
    // The class-wide mean row is followed by one mean row per group, labelled with the group
    // number.
    EXPECT_EQ(ColumnTexts(model, 0).mid(1, 3), (QStringList{"Mean", "Mean  (0)", "Mean  (1)"}));
    // Ranks 1, 2, 3 of three in two groups: 2 - rank x 2 / 3 truncated gives 1, 0, 0.
    EXPECT_EQ(model.index(3, model.BlockColumn(1)).data().toString(), QStringLiteral("90"));
    // Row 2 is the group 0 mean over the quiz scores 80 and 70, giving 75.
    EXPECT_EQ(model.index(2, model.BlockColumn(1)).data().toString(), QStringLiteral("75"));
}

TEST_F(PagesTest, AttendanceSheetShowsTheTermsSchoolDays)
{
    AttendancePage page(folder.session);
    // Shown so that widget visibility, such as the hidden terms list, is real and the snapshot has
    // a laid-out page.
    page.show();
    const AttendanceSheetModel& model = page.SheetModel();
    // Sep 1 (a Tuesday) to Sep 14, Monday to Friday.
    EXPECT_EQ(Row(model, 0).mid(model.FixedColumns()), QStringList(10, QStringLiteral("Sep")));
    EXPECT_EQ(Row(model, 1).mid(model.FixedColumns()),
              (QStringList{"1", "2", "3", "4", "7", "8", "9", "10", "11", "14"}));
    // The fixed columns are the name column followed by one count column per attendance code.
    EXPECT_EQ(Row(model, 0).mid(0, 5), (QStringList{"Month", "Present", "Absent", "Excused", "Tardy"}));
    // Row 1 carries the day numbers, row 2 the holiday checkboxes, and the students start on row
    // 3.
    EXPECT_EQ(ColumnTexts(model, 0).mid(1),
              (QStringList{"Day", "Is Holiday?", "Avery Brooks", "Jordan Lee", "Sam Ortiz"}));
    EXPECT_TRUE(page.Terms()->isHidden());
    EXPECT_EQ(page.TermLabel()->text(),
              QStringLiteral("Term: Fall Term  09-01-2026 (Edit Terms To Change Dates)"));
    // DayCount counts calendar days, weekends included, from Sep 1 through the fixture's clock
    // date of Sep 14, giving 14.
    EXPECT_EQ(folder.Class().DayCount(), 14);
    Snapshot(page, QStringLiteral("attendance-empty"));
}

TEST_F(PagesTest, AttendanceCodesAndHolidaysCount)
{
    AttendancePage page(folder.session);
    page.show();
    AttendanceSheetModel& model = page.SheetModel();
    // ColumnOfDay maps a day of the term to its sheet column, or to -1 when that day is not on the
    // sheet.
    const int sep2 = model.ColumnOfDay(2), sep3 = model.ColumnOfDay(3);
    const int avery = AttendanceSheetModel::StudentRow(1);
    // Edits are made by code name; the cell then shows the code's letter.
    ASSERT_TRUE(model.setData(model.index(avery, sep2), QStringLiteral("Absent"), Qt::EditRole));
    ASSERT_TRUE(model.setData(model.index(avery, sep3), QStringLiteral("Tardy"), Qt::EditRole));
    EXPECT_EQ(model.index(avery, sep2).data().toString(), QStringLiteral("A"));
    // Of ten school days, one absent and one tardy leave eight present.
    EXPECT_EQ(Row(model, avery).mid(0, 5), (QStringList{"Avery Brooks", "8", "1", "0", "1"}));
    EXPECT_TRUE(folder.Class().modified);

    // A holiday counts for nothing and, with holidays hidden, leaves the sheet.
    ASSERT_TRUE(model.setData(model.index(2, sep2), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(Row(model, avery).mid(0, 5), (QStringList{"Avery Brooks", "8", "0", "0", "1"}));
    // The click turns Show Holidays off, so the holiday column leaves the sheet.
    page.ShowHolidays()->click();
    EXPECT_EQ(
        folder.prompter.Messages(),
        QStringList{"Show Holidays is now off.  On the attendance spreadsheet, all holidays will now be "
                    "hidden until you check this box again."});
    EXPECT_EQ(model.ColumnOfDay(2), -1);
    // Hiding only affects the sheet; the student's entry for day 2 is kept in the class.
    EXPECT_EQ(folder.Class().StudentAt(1)->Day(2), 1); // still stored

    // Deleting "Excused" keeps the tardy day tardy.
    page.CodesGrid().SetCurrentCell(3, 0, false);
    folder.prompter.Clear();
    // Queues a yes for the confirmation that DeleteCode asks.
    folder.prompter.ThenYes();
    page.DeleteCode();
    EXPECT_EQ(
        folder.prompter.Questions(),
        QStringList{"Are you sure you want to delete this Attendance Code?  This may effect the grades of "
                    "your current grade sheet."});
    // Excused's count column is gone, so Tardy moves up to the fourth column.
    EXPECT_EQ(Row(model, 0).mid(0, 4), (QStringList{"Month", "Present", "Absent", "Tardy"}));
    EXPECT_EQ(model.index(avery, model.ColumnOfDay(3)).data().toString(), QStringLiteral("T"));

    // School days: ticking Saturday brings Sep 5 and 12 onto the sheet.
    page.SchoolDay(6)->click();
    EXPECT_TRUE(folder.Class().schoolDays[6]);
    EXPECT_NE(model.ColumnOfDay(5), -1);
    // A fixed size keeps the snapshot stable.
    page.resize(1000, 640);
    Snapshot(page, QStringLiteral("attendance"));
}

TEST_F(PagesTest, DeleteCodeNeedsARow)
{
    AttendancePage page(folder.session);
    // Row 0 is the heading row, so selecting it counts as no code row; DeleteCode only shows the
    // message and all four codes remain.
    page.CodesGrid().SetCurrentCell(0, 0, false);
    page.DeleteCode();
    EXPECT_EQ(folder.prompter.Messages(), QStringList{"Please select an attendance code row first."});
    EXPECT_EQ(folder.Class().CodeCount(), 4);
}

TEST_F(PagesTest, AttendanceGradeAddsTheAttendanceExam)
{
    AttendancePage page(folder.session);
    QStringList options;
    // Records each option the session is asked to open, so the test can check that the page
    // requests the max-points setting.
    QObject::connect(&folder.session, &ClassEditSession::optionRequested,
                     [&](const QString& option) { options << option; });
    // The yes answers the question about adding student point values.
    folder.prompter.ThenYes();
    page.AttendanceGrade()->click();
    EXPECT_EQ(folder.prompter.Questions(),
              QStringList{"Would you like to add student point values to the gradesheet now?"});
    EXPECT_EQ(
        folder.prompter.Messages(),
        QStringList{"You can set the maximum number of points per day here.  When you are done, return to "
                    "the attendance setup and set points for each attendance item."});
    EXPECT_EQ(options, QStringList{"Attend Max Pts A Day"});
    EXPECT_TRUE(folder.Class().attendanceGrade);
    EXPECT_EQ(folder.Class().exams.back().name, QStringLiteral("Attendance"));
    // The new exam is the third, after the two fixture exams, and its style marks it as the
    // attendance exam.
    EXPECT_EQ(folder.Class().ExamFieldValue(3, kExamTestStyle), QStringLiteral("Attendance"));
    // One name column, four code columns and the points column.
    EXPECT_EQ(page.SheetModel().FixedColumns(), 6); // name, four codes, points

    folder.prompter.Clear();
    // Clicking again turns the attendance grade off even though the Attendance exam stays, and
    // only warns about it.
    page.AttendanceGrade()->click();
    EXPECT_EQ(folder.prompter.Messages(),
              QStringList{"Warning: You still use Attendance Points in your Gradesheet."});
    EXPECT_FALSE(folder.Class().attendanceGrade);
}

TEST_F(PagesTest, GradingMethodShowsTheScalesAndCounts)
{
    GradingMethodPage page(folder.session);
    QStringList scales;
    for (int row = 0; row < page.Scales()->count(); ++row)
        scales << page.Scales()->item(row)->text();
    EXPECT_EQ(scales, (QStringList{"Default GradeScale", "Pass/Fail GradeScale"}));
    const ScaleGradesModel& model = page.Model();
    EXPECT_EQ(Row(model, 0), (QStringList{"# Students", "Description", "Min Score Required", "Points For Avg",
                                          "Color", "Special Score", "Special Score Multiplier"}));
    EXPECT_EQ(ColumnTexts(model, 1).mid(1), (QStringList{"A", "B", "C", "D", "F", "EXEMPT"}));
    // Final grades 95, 82.5 and 65: one A, one B, one D.
    EXPECT_EQ(ColumnTexts(model, 0).mid(1), (QStringList{"1", "1", "0", "1", "0", "0"}));
    // Index 0 is the final grade and index 1 the first exam.
    page.CountedExam()->setCurrentIndex(1); // "Cells Quiz": 90, 80, 70
    EXPECT_EQ(ColumnTexts(model, 0).mid(1), (QStringList{"1", "1", "1", "0", "0", "0"}));
    EXPECT_EQ(page.CustomizeButton()->text(), QStringLiteral("Customize Grades for Cells Quiz"));
    // The EXEMPT row's special-score column reads "Yes, Ignore Grade (Exempt)".
    EXPECT_EQ(Row(model, 6).mid(5, 1), QStringList{"Yes, Ignore Grade (Exempt)"});
    page.resize(1100, 480);
    Snapshot(page, QStringLiteral("gradingmethod"));
}

TEST_F(PagesTest, GradingMethodEdits)
{
    GradingMethodPage page(folder.session);
    ScaleGradesModel& model = page.Model();
    // Edits go into the scale set held by the context, so the test reads them there rather than
    // through the page.
    ScaleSet& scales = GradeScales(folder.Ctx());
    // Lowering the bar for an A turns the 82.5 % student's B into an A.
    ASSERT_TRUE(
        model.setData(model.index(1, ScaleGradesModel::MinColumn), QStringLiteral("80"), Qt::EditRole));
    EXPECT_EQ(scales.Scale(1).Grade(1).minScore, 80);
    // With 80 as the bar, 95 and 82.5 both reach A, so the A count becomes 2.
    EXPECT_EQ(model.index(1, 0).data().toString(), QStringLiteral("2"));
    EXPECT_TRUE(folder.Class().modified);

    // Each Then queues the text the next name question returns; a name starting with ~ is refused
    // with a message and adds no scale.
    folder.prompter.Then(std::optional<QString>(QStringLiteral("~Mine")));
    page.AddGradingMethod();
    folder.prompter.Then(std::optional<QString>(QStringLiteral("Honors  ")));
    page.AddGradingMethod();
    EXPECT_EQ(folder.prompter.Messages(), QStringList{"Please do not start a grade scale name with ~"});
    // Trailing spaces are trimmed from the name, and the new scale becomes the current item.
    EXPECT_EQ(page.Scales()->currentItem()->text(), QStringLiteral("Honors"));

    folder.prompter.Clear();
    // Row 0 is the heading row, so no grade row is selected and nothing is deleted.
    page.Grid().SetCurrentCell(0, 1, false);
    page.DeleteGrade();
    EXPECT_EQ(folder.prompter.Messages(), QStringList{"Please select one row to delete first."});
    page.AddGrade();
    // The new scale's grid holds its heading and the one grade just added.
    EXPECT_EQ(model.rowCount(), 2);

    // The curve of an exam is the class's own.
    page.ChooseScale(1);
    // Index 0 is the final grade, which the curve option refuses.
    page.CountedExam()->setCurrentIndex(0);
    folder.prompter.Clear();
    page.Customize();
    EXPECT_EQ(folder.prompter.Messages(),
              QStringList{
                  "Sorry, you can only use the curve option to curve an exam.  Curving the final grade will "
                  "be available soon."});
    page.CountedExam()->setCurrentIndex(1);
    // Customizing an exam makes a scale named ~Curve: plus the exam name, selects it, and sets it
    // as that exam's grading method.
    page.Customize();
    EXPECT_EQ(page.Scales()->currentItem()->text(), QStringLiteral("~Curve:Cells Quiz"));
    EXPECT_EQ(folder.Class().ExamFieldValue(1, kExamGradeMethod), QStringLiteral("~Curve:Cells Quiz"));

    // Deleting asks; the last scale on offer cannot go.
    folder.prompter.Clear();
    folder.prompter.ThenYes();
    // Deletes the current scale, the curve just made, once the yes is given.
    page.DeleteGradingMethod();
    EXPECT_EQ(folder.prompter.Questions(),
              QStringList{
                  "Are you sure you want to delete this Grading System?  This may effect the grades of your "
                  "current grade sheet."});
    EXPECT_FALSE(scales.NameExists(QStringLiteral("~Curve:Cells Quiz")));
    // Deletes every remaining scale but one, answering yes each time.
    while (page.Scales()->count() > 1) {
        folder.prompter.ThenYes();
        page.DeleteGradingMethod();
    }
    folder.prompter.Clear();
    // With one scale left, deletion is refused with a message.
    page.DeleteGradingMethod();
    EXPECT_EQ(folder.prompter.Messages(),
              QStringList{"You may not delete this last grading system, as you need to have at least one."});
}

TEST_F(PagesTest, InterpolationSwitch)
{
    GradingMethodPage page(folder.session);
    // Clicking sets interpolate on scale 1 and explains the change with a message.
    page.Interpolate()->click();
    EXPECT_TRUE(GradeScales(folder.Ctx()).Scale(1).interpolate);
    EXPECT_EQ(
        folder.prompter.Messages(),
        QStringList{"Markwright will now automatically create grade descriptions as needed.  Make sure your "
                    "grade descriptions are numeric (such as 1.0 or 4.0)."});
}

TEST_F(PagesTest, AnalyzeLooksRight)
{
    folder.Class().examStatistics =
        QStringList{"Mean", "Median", "High Grade", "Low Grade", "Standard Deviation"};
    folder.Class().studentStatistics = QStringList{"Raw Score", "Grades", "Rank"};
    // The statistics are set directly on the class, so Refresh is called before the page is built
    // from the session.
    folder.session.Refresh();
    AnalyzePage page(folder.session);
    page.resize(1100, 520);
    Snapshot(page, QStringLiteral("analyze"));
}

} // namespace

#include "ui/classwindows/teammgm.h"
#include "ui/gradebook/studenteditor.h"

#include <QTabWidget>
#include <QTimer>

namespace {

// The editor carries the three pages and opens the team window from "Team
// Setup"; a new team's numbers reach the grade sheet's team rows.
TEST(EditorWithPages, ShowsThePagesAndTheTeamWindow)
{
    ClassWindowsFolder folder;
    TStudentEditor editor(folder.Ctx());
    // NewClass opens a new class in the editor's session; the prompter is then cleared so later
    // checks see only what follows.
    editor.NewClass();
    folder.prompter.Clear();
    QTabWidget& pages = editor.Pages();
    // Each page sits at the tab index named by the editor's enum.
    EXPECT_NE(qobject_cast<AttendancePage*>(pages.widget(TStudentEditor::Attendance)), nullptr);
    EXPECT_NE(qobject_cast<AnalyzePage*>(pages.widget(TStudentEditor::Analyze)), nullptr);
    EXPECT_NE(qobject_cast<GradingMethodPage*>(pages.widget(TStudentEditor::GradingMethod)), nullptr);
    classtype& doc = editor.Session().Class();
    // Adds students until there are four, so teams of two make two teams.
    while (doc.StudentCount() < 4)
        AddStudent(doc, folder.Ctx());
    // TeamSetup runs the team window modally, so this zero-delay timer fires inside its event
    // loop; a failed ASSERT there only leaves the lambda.
    QTimer::singleShot(0, &editor, [&] {
        auto* window = editor.findChild<TTeamMgm*>();
        ASSERT_NE(window, nullptr);
        window->SetTeamSizeQuestion([] { return std::optional<int>(2); });
        window->CreateButton()->click();
        window->accept();
    });
    editor.TeamSetup();
    EXPECT_EQ(doc.teamProjects, QStringList{"Team Project 1"});
    // Closing the window brings highestTeam up to the two teams just made, and the session's
    // document is marked modified.
    EXPECT_EQ(doc.highestTeam, 2);
    EXPECT_TRUE(editor.Session().Document().IsModified());
}

} // namespace
