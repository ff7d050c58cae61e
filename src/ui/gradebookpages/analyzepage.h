#pragma once

#include <QWidget>

class AnalyzeModel;
class ClassEditSession;
class FrozenGrid;
class QComboBox;
class QListWidget;

// The "Analyze" page: the class statistics grid, the check lists of the
// exam and student statistics on show, and the size of the groups.
class AnalyzePage : public QWidget
{
    Q_OBJECT
public:
    AnalyzePage(ClassEditSession& session, QWidget* parent = nullptr);

    FrozenGrid& Grid() const { return *m_grid; }
    AnalyzeModel& Model() const { return *m_model; }
    QListWidget* ExamStatistics() const { return m_examStats; }
    QListWidget* StudentStatistics() const { return m_studentStats; }
    QComboBox* Groups() const { return m_groups; }

private:
    void ShowChoices();
    void FitColumns();
    void StatisticsTicked();
    void GroupsChosen(int index);

    ClassEditSession& m_session;
    AnalyzeModel* m_model;
    FrozenGrid* m_grid;
    QListWidget* m_examStats;
    QListWidget* m_studentStats;
    QComboBox* m_groups;
    bool m_showing = false;
};
