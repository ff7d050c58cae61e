/*
 * Serves the shared table behaviour for list pages. Row 0 is the heading row, drawn in the grid's
 * heading style with the given headings as its text. Rows 1 and up go to the subclass's ItemCount,
 * ItemData and SetItem, with the row number used directly as the 1-based item. The heading row is
 * refused an edit both in flags and in setData.
 */
#include "ui/gradebook/headedlistmodel.h"

#include "ui/classsession/classeditsession.h"
#include "ui/grid/gridstyle.h"

HeadedListModel::HeadedListModel(ClassEditSession& session, QStringList headings, QObject* parent)
    : GridTableModel(parent), m_session(session), m_headings(std::move(headings))
{
    // Both session signals lead to the same catch-up, so the views follow single edits and a
    // replacement of the whole class alike.
    auto refresh = [this] { CatchUp([] { return false; }); };
    connect(&session, &ClassEditSession::changed, this, refresh);
    connect(&session, &ClassEditSession::replaced, this, refresh);
}

int HeadedListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1 + ItemCount();
}

int HeadedListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_headings.size());
}

QVariant HeadedListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (index.row() > 0)
        return ItemData(index.row(), index.column(), role);
    if (const QVariant style = GridHeadingStyle(role); style.isValid())
        return style;
    return role == Qt::DisplayRole ? m_headings.value(index.column()) : QVariant();
}

bool HeadedListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() == 0)
        return false;
    return SetItem(index.row(), index.column(), value);
}

Qt::ItemFlags HeadedListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.row() > 0)
        flags |= Qt::ItemIsEditable;
    return flags;
}
