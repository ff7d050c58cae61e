/*
 * Lists every student of the class as one row under a heading row, with a numbering column
 * followed by one column per student field. Column c of student row r reads and writes field c of
 * the student in position r, so the grid and the document share the same 1-based numbering. A
 * session change triggers Rebuild, which resets only when the student or field count changed;
 * replacing the whole class always resets.
 */
#include "ui/gradebook/studentinfomodel.h"

#include "gradebook/classtype.h"
#include "ui/classsession/classeditsession.h"
#include "ui/grid/gridstyle.h"

#include <QBrush>
#include <QColor>
#include <QFont>

StudentInfoModel::StudentInfoModel(ClassEditSession& session, QObject* parent)
    : QAbstractTableModel(parent), m_session(session)
{
    m_rows = rowCount();
    m_columns = columnCount();
    connect(&session, &ClassEditSession::changed, this, &StudentInfoModel::Rebuild);
    connect(&session, &ClassEditSession::replaced, this, [this] {
        beginResetModel();
        endResetModel();
        m_rows = rowCount();
        m_columns = columnCount();
    });
}

void StudentInfoModel::Rebuild()
{
    // Adding a student or a field changes the grid's shape, which needs a reset; otherwise all
    // cells are reported changed. The cached sizes are refreshed either way.
    if (rowCount() != m_rows || columnCount() != m_columns) {
        beginResetModel();
        endResetModel();
    } else if (m_rows > 0 && m_columns > 0) {
        emit dataChanged(index(0, 0), index(m_rows - 1, m_columns - 1));
    }
    m_rows = rowCount();
    m_columns = columnCount();
}

int StudentInfoModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1 + m_session.Class().StudentCount();
}

int StudentInfoModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1 + m_session.Class().FieldCount();
}

QVariant StudentInfoModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const classtype& doc = m_session.Class();
    const int row = index.row();
    const int column = index.column();
    if (row == 0) {
        if (const QVariant style = GridHeadingStyle(role); style.isValid())
            return style;
        if (role != Qt::DisplayRole)
            return {};
        if (column == 0)
            return QStringLiteral("#");
        // Column 1 has a fixed heading that does not follow fieldNames[0]. value() gives an empty
        // string for a column past the end of the list.
        return column == 1 ? QStringLiteral("Student Name") : doc.fieldNames.value(column - 1);
    }
    // The students list is 0-based, so row 1 reads students[0].
    const studenttype& s = doc.students[size_t(row - 1)];
    if (column == 0) {
        if (role == Qt::BackgroundRole)
            return QBrush(QColor(0xf4, 0xf4, 0xee));
        return role == Qt::DisplayRole ? QString::number(row) : QVariant();
    }
    // A blank name shows as "?" only on display. The edit role still gives the empty text, so the
    // editor opens blank.
    if (role == Qt::DisplayRole && column == 1 && s.Field(1).trimmed().isEmpty())
        return QStringLiteral("?");
    return role == Qt::DisplayRole || role == Qt::EditRole ? s.Field(column) : QVariant();
}

Qt::ItemFlags StudentInfoModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.row() > 0 && index.column() > 0)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool StudentInfoModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() == 0 || index.column() == 0)
        return false;
    studenttype* s = m_session.Class().StudentAt(index.row());
    if (!s || s->Field(index.column()) == value.toString())
        return false;
    m_session.BeginEdit();
    s->SetField(index.column(), value.toString());
    // A team number changes the team rows and team scores.
    m_session.Class().RecomputeHighestTeam();
    m_session.MarkModified();
    return true;
}
