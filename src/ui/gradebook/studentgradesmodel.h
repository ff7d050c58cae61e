#pragma once

#include <QAbstractTableModel>

class ClassEditSession;
class GradeSheetModel;

// The Student page's "Student Grades:" grid: the grade sheet's name row,
// its "Max Points" row and the current student's row, with the grade
// sheet's columns and editing rules.
class StudentGradesModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    StudentGradesModel(ClassEditSession& session, GradeSheetModel& sheet, QObject* parent = nullptr);

    // The grade sheet row shown in a row; -1 when none.
    int SheetRow(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QModelIndex ToSheet(const QModelIndex& index) const;

    ClassEditSession& m_session;
    GradeSheetModel& m_sheet;
};
