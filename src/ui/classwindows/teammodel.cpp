/*
 * Presents one team project of a class as a two-column table model. Row 0 is a header row, and
 * each later row r shows student r's name and the value of the field named after the project.
 * SetProject switches projects by resetting the whole model. Edits of a team number go through
 * SetTeamNumber, which decides whether the text is stored.
 */
#include "ui/classwindows/teammodel.h"

#include "core/appcontext.h"
#include "core/prompter.h"
#include "gradebook/classtype.h"
#include "gradebook/teams.h"
#include "ui/gradebookpages/gridheader.h"

#include <QBrush>
#include <QColor>
#include <QFont>

TeamModel::TeamModel(AppContext& context, classtype& doc, QObject* parent)
    : QAbstractTableModel(parent), m_context(context), m_doc(doc)
{
}

void TeamModel::SetProject(const QString& project)
{
    beginResetModel();
    m_project = project;
    endResetModel();
}

int TeamModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1 + m_doc.StudentCount();
}

int TeamModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant TeamModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // The header row answers every role through HeaderRowData.
    if (index.row() == 0)
        return HeaderRowData(role, index.column() == 0 ? QStringLiteral("Student")
                                                       : QStringLiteral("Assigned Team"));
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const studenttype* s = m_doc.StudentAt(index.row());
    if (!s)
        return {};
    if (index.column() == 0) {
        const QString name = s->Field(1);
        // A blank name shows as "?".
        return name.trimmed().isEmpty() ? QStringLiteral("?") : name;
    }
    const int field = m_doc.FieldIndex(m_project);
    // The project name is looked up as a field name; if there is no such field (index below 1),
    // the cell is empty.
    return field >= 1 ? s->Field(field) : QString();
}

Qt::ItemFlags TeamModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.row() > 0 && index.column() == 1 && !m_project.isEmpty())
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool TeamModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The flags test rejects the header row, the name column and any edit made without a project.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    switch (SetTeamNumber(m_doc, m_project, index.row(), value.toString())) {
    case TeamNumberEdit::Stored:
        emit dataChanged(index, index);
        emit classChanged();
        return true;
    // Only a too-large number is reported to the user; other refusals fail silently.
    case TeamNumberEdit::TooLarge:
        m_context.GetPrompter().Inform(kTeamNumberRange);
        return false;
    default:
        return false;
    }
}
