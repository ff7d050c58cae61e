#pragma once

#include <QWidget>

class MainCommands;
class EmptyListHint;
class QListView;
class QStringListModel;

// "Graded Exams": the tests that handed-in exams were graded for, each
// opened in the exam grading view, and the retrieval of new handed-in exams.
class GradedExamsPane : public QWidget
{
    Q_OBJECT
public:
    explicit GradedExamsPane(MainCommands& commands, QWidget* parent = nullptr);

    // Reads the graded-exam list again.
    void Refill();
    QListView* List() const { return m_list; }
    bool HintShown() const;

    void OpenSelected();

private:
    MainCommands& m_commands;
    QStringListModel* m_model;
    QListView* m_list;
    EmptyListHint* m_hint;
};
