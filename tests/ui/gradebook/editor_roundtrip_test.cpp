// The whole way a teacher goes: "&New" on the main window's Class/Gradebook
// page opens the editor, students and grades are typed in, "Save Changes and
// Return to Main Menu" files the class, and "&Open" brings the same grades
// back.

#include "core/settings.h"
#include "gradebook/classtype.h"
#include "gradebook/gradescales.h"
#include "ui/classsession/classeditsession.h"
#include "ui/gradebook/gradesheetmodel.h"
#include "ui/gradebook/gradesheetpage.h"
#include "ui/gradebook/optionsmodel.h"
#include "ui/gradebook/optionspage.h"
#include "ui/gradebook/studenteditor.h"
#include "ui/grid/frozengrid.h"
#include "ui/main/cataloguepage.h"
#include "ui/main/themainform.h"
#include "ui/main/windowset.h"
#include "ui/uitestsupport.h"

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Points the grid at the cell, then types the first character on its own and the rest in a second
// call. QApplication::focusWidget() is asked again for the second call, so the rest of the text
// reaches whatever widget holds focus once the first key has started the edit.
void TypeInto(FrozenGrid& grid, int row, int column, const QString& text)
{
    grid.SetCurrentCell(row, column);
    QTest::keyClicks(QApplication::focusWidget(), text.left(1));
    if (text.size() > 1)
        QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Lets queued events finish after the Return commits the cell, so the caller reads the model
    // only after the edit has landed.
    QCoreApplication::processEvents();
}

// Follows one class through the main window, the editor, the catalogue and the file, and checks
// that every typed value returns unchanged after reopening.
TEST(EditorRoundTrip, ANewClassTypedInSavedAndReopenedHasItsGrades)
{
    // The test folder supplies the application context and the prompter that records every message
    // shown during the test.
    UiTestFolder f;
    // Grade scales are installed before settings are read, the same order the editor fixture's
    // InstallScales uses.
    InstallGradeScales(f.Ctx());
    ReadSettings(f.Ctx());
    WindowSet windows(f.Ctx());
    TTheMainForm& form = windows.MainForm();
    form.show();
    CataloguePage* page = form.DocumentPage(Category::Gbooks);
    form.Pages()->setCurrentWidget(page);
    // Buttons are found by object name, so renaming "new", "open" or "saveAndReturn" in the pages
    // breaks these lookups.
    page->findChild<QPushButton*>(QStringLiteral("new"))->click();

    // The editor is looked up as a child of the main form, and the same pointer is used again
    // after "&Open" at the end of the test.
    auto* editor = form.findChild<TStudentEditor*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(form.isVisible());
    editor->activateWindow();
    // Key events go to the focus widget, so the editor window must be active before any typing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));

    GradeSheetPage& sheet = editor->GradeSheetView();
    FrozenGrid& grid = sheet.Grid();
    GradeSheetModel& model = sheet.SheetModel();
    OptionsModel& options = editor->OptionsView().Model();
    // The class name is set through the options model, finding its row by label and writing the
    // value into column 1.
    options.setData(options.index(options.RowOf(QStringLiteral("Class Name")), 1),
                    QStringLiteral("Algebra 1"), Qt::EditRole);
    // A new class starts with one student and one exam, so after these two calls there are two of
    // each, as the counts checked after reopening expect.
    sheet.AddStudent();
    sheet.AddTest();
    editor->ShowPage(TStudentEditor::GradeSheet);
    // The new exam's name cell is current: name it, then its Max Points.
    TypeInto(grid, 0, model.ColumnOfExam(2), QStringLiteral("Quiz 1"));
    // Max Points of 20 keeps the later score of 19 under the maximum, so no warning appears and
    // the prompter check below stays empty.
    TypeInto(grid, model.FieldRow(kExamMaxPoints), model.ColumnOfExam(2), QStringLiteral("20"));
    TypeInto(grid, model.StudentRow(1), GradeSheetModel::NameColumn, QStringLiteral("Ann Lee"));
    TypeInto(grid, model.StudentRow(2), GradeSheetModel::NameColumn, QStringLiteral("Ben Ode"));
    TypeInto(grid, model.StudentRow(1), model.ColumnOfExam(1), QStringLiteral("88"));
    TypeInto(grid, model.StudentRow(2), model.ColumnOfExam(1), QStringLiteral("71.5"));
    TypeInto(grid, model.StudentRow(1), model.ColumnOfExam(2), QStringLiteral("19"));
    TypeInto(grid, model.StudentRow(2), model.ColumnOfExam(2), QStringLiteral("B"));
    // Ann's final grade is taken before saving so it can be compared with the reloaded sheet.
    const QString annFinal = model.index(model.StudentRow(1), GradeSheetModel::FinalColumn).data().toString();
    EXPECT_FALSE(annFinal.isEmpty());
    // On failure, the joined messages are printed so the unexpected warning can be read.
    EXPECT_TRUE(f.prompter.Messages().isEmpty()) << qPrintable(f.prompter.Messages().join("|"));

    editor->findChild<QPushButton*>(QStringLiteral("saveAndReturn"))->click();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(form.isVisible());
    // The catalogue's GetEntry is 1-based, while the page's SelectRow below is 0-based; both point
    // at the same single entry.
    ASSERT_EQ(f.Ctx().Catalogue(Category::Gbooks).Count(), 1);
    EXPECT_EQ(f.Ctx().Catalogue(Category::Gbooks).GetEntry(1).name, QStringLiteral("Algebra 1"));

    ASSERT_TRUE(page->SelectRow(0));
    page->findChild<QPushButton*>(QStringLiteral("open"))->click();
    ASSERT_TRUE(editor->isVisible());
    const classtype& doc = editor->Session().Class();
    EXPECT_EQ(doc.className, QStringLiteral("Algebra 1"));
    // A class freshly loaded from its file must not count as modified.
    EXPECT_FALSE(doc.modified);
    ASSERT_EQ(doc.StudentCount(), 2);
    ASSERT_EQ(doc.ExamCount(), 2);
    // The exams and students vectors are indexed from 0, while ExamFieldValue and Score take
    // 1-based exam numbers, so exams[1] is the exam called 2 elsewhere.
    EXPECT_EQ(doc.exams[1].name, QStringLiteral("Quiz 1"));
    EXPECT_EQ(doc.ExamFieldValue(2, kExamMaxPoints), QStringLiteral("20"));
    EXPECT_EQ(doc.students[0].Field(1), QStringLiteral("Ann Lee"));
    EXPECT_EQ(doc.students[0].Score(1), QStringLiteral("88"));
    EXPECT_EQ(doc.students[1].Score(1), QStringLiteral("71.5"));
    EXPECT_EQ(doc.students[0].Score(2), QStringLiteral("19"));
    EXPECT_EQ(doc.students[1].Score(2), QStringLiteral("B"));
    EXPECT_EQ(model.index(model.StudentRow(1), GradeSheetModel::FinalColumn).data().toString(), annFinal);
    // Opening a class records its file as the last class in the settings.
    EXPECT_EQ(f.Ctx().Settings().lastClassFile, f.Ctx().Catalogue(Category::Gbooks).GetEntry(1).fileName);
}

} // namespace
