#pragma once

#include "seating/seatingchart.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class Prompter;

// "Chart Options": the chart's name and, for classes with team projects,
// whether the chart seats a team project and which one.
class ChartOptionsDialog : public QDialog
{
    Q_OBJECT
public:
    ChartOptionsDialog(const QString& name, const QStringList& teamProjects, bool teamChecked,
                       QWidget* parent);
    QString Name() const;
    // The chosen team project, or empty when the box is not checked.
    QString TeamProject() const;

private:
    QLineEdit* m_name;
    QCheckBox* m_team;
    QComboBox* m_teams;
};

// "Seating Chart Layout": rows, seats in each row and students per seat,
// each a choice of 1..n, kept consistent as the teacher picks.
class SeatingLayoutDialog : public QDialog
{
    Q_OBJECT
public:
    SeatingLayoutDialog(int studentCount, LayoutChoice defaults, Prompter& prompter, QWidget* parent);
    LayoutChoice Choice() const { return m_choice; }

private:
    void Show(const LayoutChoice& choice);
    int m_students;
    LayoutChoice m_defaults;
    LayoutChoice m_choice;
    Prompter& m_prompter;
    QComboBox* m_rows;
    QComboBox* m_perRow;
    QComboBox* m_perSeat;
    bool m_showing = false;
};

// "Change Seating Positions".
class ReseatDialog : public QDialog
{
    Q_OBJECT
public:
    enum Method { Manually, Alphabetically, GradeSheetOrder, Randomly };
    explicit ReseatDialog(QWidget* parent);
    Method Chosen() const;

private:
    QRadioButton* m_buttons[4];
};

// "Seating Chart": picks one of a class's charts (for printing by chart).
class TSChartQuery : public QDialog
{
    Q_OBJECT
public:
    TSChartQuery(const QString& className, const QStringList& chartNames, QWidget* parent);
    int ChosenChart() const; // 0-based, -1 for none

private:
    QListWidget* m_list;
};
