#pragma once

#include "gradebook/enrollment.h"

#include <QDialog>
#include <vector>

class AppContext;
class QListWidget;
class QPushButton;
class QTableWidget;

// "Select Students to Enroll": the people waiting in "TempEnr.ANS", each
// filed into the class file with their class ID when ticked and enrolled.
// Enrolled records leave the file, so nobody is enrolled twice.
class TEnroll : public QDialog
{
    Q_OBJECT
public:
    explicit TEnroll(AppContext& context, QWidget* parent = nullptr);

    // Reads the classes and the waiting list; false (after telling the
    // teacher) when there is no one to enroll.
    bool Load();
    // Load, then modal.
    void Run();

    QListWidget* List() const { return m_list; }
    QTableWidget* Grid() const { return m_grid; }
    QPushButton* EnrollButton() const { return m_enroll; }
    QPushButton* DeleteButton() const { return m_deleteList; }

    // "Enroll Selected Students".
    void EnrollSelected();
    // "Delete Stored List".
    void DeleteStoredList();

private:
    void FillList();
    void ShowRecord(int row);

    AppContext& m_context;
    std::vector<EnrollClass> m_classes;
    std::vector<Enrollee> m_records;
    QListWidget* m_list;
    QTableWidget* m_grid;
    QPushButton* m_enroll;
    QPushButton* m_deleteList;
};
