#include "ui/grid/gridtablemodel.h"

GridTableModel::GridTableModel(QObject* parent) : QAbstractTableModel(parent)
{
    // Every reset, whoever makes it, shows the views the shape of the moment.
    connect(this, &QAbstractItemModel::modelReset, this, [this] {
        m_shownRows = rowCount();
        m_shownColumns = columnCount();
    });
}

void GridTableModel::Announce(bool reset, int firstRow, int lastRow)
{
    if (reset) {
        // The model already holds its new layout; nothing asks it between
        // the two calls.
        beginResetModel();
        endResetModel();
        return;
    }
    const int last = lastRow < 0 ? rowCount() - 1 : std::min(lastRow, rowCount() - 1);
    if (firstRow <= last && columnCount() > 0)
        emit dataChanged(index(std::max(firstRow, 0), 0), index(last, columnCount() - 1));
}
