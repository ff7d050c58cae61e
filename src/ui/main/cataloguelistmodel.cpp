/*
 * Holds a page's rows for its list view. SetRows swaps them in with a model reset, and Row maps a
 * view row to its CatalogueRow, or null when out of range.
 */
#include "ui/main/cataloguelistmodel.h"

void CatalogueListModel::SetRows(std::vector<CatalogueRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

const CatalogueRow* CatalogueListModel::Row(int row) const
{
    return row >= 0 && size_t(row) < m_rows.size() ? &m_rows[size_t(row)] : nullptr;
}

int CatalogueListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant CatalogueListModel::data(const QModelIndex& index, int role) const
{
    const CatalogueRow* row = Row(index.row());
    // The tooltip shows the same text as the row, so a name too long for the list can be read in
    // full.
    if (!row || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    return row->text;
}
