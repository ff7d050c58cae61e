#pragma once

#include <QDialog>
#include <vector>

class AppContext;
class QListWidget;
class QPushButton;
class QTabWidget;
class TDupeStudForm;
class TSelectClasses;
class classtype;

// "Import Data from other Classes!": copies whole kinds of data, or chosen
// students, from catalogued classes into the class open in the gradebook
// editor (changed in memory; saving it is the editor's business).
class TImportFromClasses : public QDialog
{
    Q_OBJECT
public:
    TImportFromClasses(AppContext& context, classtype& target, QWidget* parent = nullptr);

    // "Perform Import Now!".
    void PerformImport();
    // Showing the page "Individual Student Records": the classes to list.
    void ListStudents();
    // "Import Selected Students".
    void ImportSelected();

    QTabWidget* Pages() const { return m_pages; }
    QListWidget* Classes() const { return m_classes; }
    QListWidget* Kinds() const { return m_kinds; }
    QListWidget* Students() const { return m_students; }
    TSelectClasses* ClassPicker() const { return m_picker; }
    TDupeStudForm* DuplicateQuestion() const { return m_duplicate; }

    void done(int result) override;

private:
    int AskDuplicate(const QString& name);

    AppContext& m_context;
    classtype& m_target;
    QTabWidget* m_pages;
    QListWidget* m_classes;
    QListWidget* m_kinds;
    QListWidget* m_students;
    TSelectClasses* m_picker;
    TDupeStudForm* m_duplicate;
    int m_lastAnswer = 1;
    bool m_switching = false;
    // One entry per listed student: its position in its class and the
    // class's catalogue number.
    std::vector<int> m_positions, m_classNumbers;
};
