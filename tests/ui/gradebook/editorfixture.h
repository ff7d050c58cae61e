#pragma once

#include "core/settings.h"
#include "gradebook/classoperations.h"
#include "gradebook/classtype.h"
#include "gradebook/gradescales.h"
#include "ui/classsession/classeditsession.h"
#include "ui/gradebook/gradesheetmodel.h"
#include "ui/gradebook/gradesheetpage.h"
#include "ui/gradebook/studenteditor.h"
#include "ui/grid/frozengrid.h"
#include "ui/uitestsupport.h"

#include <QApplication>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* os)
{
    *os << '[' << texts.join(QStringLiteral(" | ")).toStdString() << ']';
}

// The grade scales as the program sets them up at start-up.
inline void InstallScales(AppContext& context)
{
    InstallGradeScales(context);
    ReadSettings(context);
}

// A started data folder with the gradebook editor open on a new class:
// students and exams are added through the editor's own commands, and
// typing goes through the keyboard like a teacher's.
struct EditorFixture : UiTestFolder
{
    std::unique_ptr<TStudentEditor> editor;

    EditorFixture()
    {
        InstallScales(Ctx());
        editor = std::make_unique<TStudentEditor>(Ctx());
        editor->NewClass();
        editor->show();
        editor->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(editor.get()));
        prompter.Clear();
    }

    ClassEditSession& Session() { return editor->Session(); }
    classtype& Class() { return Session().Class(); }
    GradeSheetPage& Sheet() { return editor->GradeSheetView(); }
    FrozenGrid& Grid() { return Sheet().Grid(); }
    GradeSheetModel& Model() { return Sheet().SheetModel(); }

    // A class of `students` named students and `exams` exams of Max Points
    // 10 ("Q1", "Q2", ...), unmodified afterwards.
    void MakeClass(int students, int exams)
    {
        classtype& doc = Class();
        while (doc.StudentCount() < students)
            AddStudent(doc, Ctx());
        for (int n = 1; n <= students; ++n)
            doc.students[size_t(n - 1)].SetField(1, QStringLiteral("Student %1").arg(QChar('A' + n - 1)));
        doc.DeleteExam(1);
        for (int e = 1; e <= exams; ++e)
            AddExam(doc, Ctx(), QStringLiteral("Q%1").arg(e), QString(), 0, 10);
        Session().Recompute();
        doc.modified = false;
        prompter.Clear();
    }

    int Row(int student) { return Model().StudentRow(student); }
    int Column(int exam) { return Model().ColumnOfExam(exam); }
    int FieldRow(const QString& field) { return Model().FieldRow(field); }

    static QWidget* Focus() { return QApplication::focusWidget(); }

    // Types over a cell and ends with `key` (Enter by default), as a teacher
    // does; the editor's commit runs before this returns.
    void Type(int row, int column, const QString& text, Qt::Key key = Qt::Key_Return)
    {
        Grid().SetCurrentCell(row, column);
        for (const QChar c : text)
            QTest::keyClicks(Focus(), QString(c));
        QTest::keyClick(Focus(), key);
        QCoreApplication::processEvents();
    }
    void TypeScore(int student, int exam, const QString& text) { Type(Row(student), Column(exam), text); }
    QString Score(int student, int exam) { return Class().students[size_t(student - 1)].Score(exam); }
    QString Shown(int row, int column) { return Model().index(row, column).data().toString(); }
};

struct Editor : EditorFixture, ::testing::Test
{
};
