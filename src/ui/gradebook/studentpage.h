#pragma once

#include <QWidget>
#include <functional>

class ClassEditSession;
class FrozenGrid;
class GradeSheetModel;
class QComboBox;
class QLabel;
class QTextEdit;
class StudentFieldsModel;
class StudentGradesModel;

// The "Student" page: one student at a time (picker, previous, next), its
// comments, its fields and passwords, its row of grades, sorting the
// students and e-mailing them their passwords.
class StudentPage : public QWidget
{
    Q_OBJECT
public:
    StudentPage(ClassEditSession& session, QWidget* parent = nullptr);

    FrozenGrid& FieldsGrid() const { return *m_fieldsGrid; }
    FrozenGrid& GradesGrid() const { return *m_gradesGrid; }
    QComboBox& SortChoice() const { return *m_sort; }

    void Previous();
    void Next();
    void AddStudent();
    void DeleteStudent();
    void AddDataField();
    void DeleteDataField();
    void SortNow();
    void EmailAllStudents();
    void EmailThisStudent();

    // The notes editor for a student's comments ("Add/Del/Edit").
    void SetNotesEditor(std::function<void(int student)> editor) { m_notesEditor = std::move(editor); }

signals:
    // "E-Mail All Students" saved the class and wants the editor closed.
    void closeWanted();

private:
    void Refill();
    void ShowStudent();

    ClassEditSession& m_session;
    QComboBox* m_picker = nullptr;
    QLabel* m_position = nullptr;
    QTextEdit* m_comments = nullptr;
    FrozenGrid* m_fieldsGrid = nullptr;
    FrozenGrid* m_gradesGrid = nullptr;
    StudentFieldsModel* m_fields = nullptr;
    GradeSheetModel* m_sheet = nullptr;
    StudentGradesModel* m_grades = nullptr;
    QComboBox* m_sort = nullptr;
    std::function<void(int)> m_notesEditor;
    bool m_filling = false;
};
