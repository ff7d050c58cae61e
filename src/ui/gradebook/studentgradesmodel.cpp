/*
 * Shows three rows of the grade sheet model, with all of its columns: its row 0, its Max Points
 * row and the current student's row. Every data, edit and flag request is translated through
 * ToSheet and answered by the sheet model, so the editing rules come from the sheet alone. Sheet
 * resets and changes, and a switch of current student, are passed on as a reset or as a whole-grid
 * change.
 */
#include "ui/gradebook/studentgradesmodel.h"

#include "gradebook/classtype.h"
#include "ui/classsession/classeditsession.h"
#include "ui/gradebook/gradesheetmodel.h"

StudentGradesModel::StudentGradesModel(ClassEditSession& session, GradeSheetModel& sheet, QObject* parent)
    : QAbstractTableModel(parent), m_session(session), m_sheet(sheet)
{
    auto reset = [this] {
        beginResetModel();
        endResetModel();
    };
    connect(&sheet, &QAbstractItemModel::modelReset, this, reset);
    connect(&sheet, &QAbstractItemModel::dataChanged, this, [this] {
        // The guard avoids building index(-1, -1) when the sheet has no columns. The whole range
        // is reported because any sheet change may touch the three rows shown here.
        if (rowCount() > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    });
    connect(&session, &ClassEditSession::currentStudentChanged, this, [this] {
        if (rowCount() > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    });
}

int StudentGradesModel::SheetRow(int row) const
{
    switch (row) {
    case 0:
        return 0;
    case 1:
        return m_sheet.FieldRow(kExamMaxPoints);
    case 2:
        // With a current student number of 0 or below, row 2 maps to no sheet row, so it refuses
        // edits and has only the enabled flag.
        return m_session.CurrentStudent() > 0 ? m_sheet.StudentRow(m_session.CurrentStudent()) : -1;
    default:
        return -1;
    }
}

QModelIndex StudentGradesModel::ToSheet(const QModelIndex& index) const
{
    const int row = index.isValid() ? SheetRow(index.row()) : -1;
    return row < 0 ? QModelIndex() : m_sheet.index(row, index.column());
}

int StudentGradesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

int StudentGradesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_sheet.columnCount();
}

QVariant StudentGradesModel::data(const QModelIndex& index, int role) const
{
    return m_sheet.data(ToSheet(index), role);
}

bool StudentGradesModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const QModelIndex sheet = ToSheet(index);
    return sheet.isValid() && m_sheet.setData(sheet, value, role);
}

Qt::ItemFlags StudentGradesModel::flags(const QModelIndex& index) const
{
    const QModelIndex sheet = ToSheet(index);
    return sheet.isValid() ? m_sheet.flags(sheet) : Qt::ItemFlags(Qt::ItemIsEnabled);
}
