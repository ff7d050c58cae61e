#pragma once

#include <QWidget>
#include <functional>

class ClassEditSession;
class FrozenGrid;
class GradeSheetModel;
class QEvent;
class StudentInfoModel;

// The "GradeSheet" page: the grade sheet (or the student-information view)
// in a FrozenGrid, and the commands "Add Test", "Delete Test", "Add
// Student", "Delete Student" and "Import Data from Classes".
class GradeSheetPage : public QWidget
{
    Q_OBJECT
public:
    GradeSheetPage(ClassEditSession& session, QWidget* parent = nullptr);
    ~GradeSheetPage() override;

    FrozenGrid& Grid() const { return *m_grid; }
    GradeSheetModel& SheetModel() const { return *m_sheet; }
    StudentInfoModel& InfoModel() const { return *m_info; }

    void AddTest();
    void DeleteTest();
    void AddStudent();
    void DeleteStudent();
    void ImportData();

    // What the "General Notes" column of the student-information view
    // opens instead of editing the cell (the general comments picker).
    void SetGeneralNotesPicker(std::function<void(int student)> picker) { m_notesPicker = std::move(picker); }

signals:
    // "Add Student" shows the new student on the Student page.
    void studentPageWanted();

private:
    void ShowView();
    void Enter(int row, int column);
    bool InterceptEdit(int row, int column, const QEvent* event);
    void CellClicked(int row, int column);
    void CurrentCellChanged(int row, int column);
    void ShowTeamRows();
    int SelectedStudent() const;

    ClassEditSession& m_session;
    FrozenGrid* m_grid = nullptr;
    GradeSheetModel* m_sheet = nullptr;
    StudentInfoModel* m_info = nullptr;
    std::function<void(int)> m_notesPicker;
};
