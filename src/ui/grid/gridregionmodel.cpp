/*
 * Shows one rectangle of a source model as a table of its own, moving every index by the region's
 * first row and column. SetSource turns each structural change of the source into a reset of this
 * model, and it trims dataChanged to the cells inside the rectangle. SetRange moves the rectangle
 * with a reset of its own. Counts are worked out from the source on every call, so an open end
 * grows and shrinks with the source.
 */
#include "ui/grid/gridregionmodel.h"

#include <algorithm>

GridRegionModel::GridRegionModel(QObject* parent) : QAbstractTableModel(parent) {}

void GridRegionModel::SetSource(QAbstractItemModel* source)
{
    // The outer reset brackets the swap, so attached views never pair the old counts with the new
    // source.
    beginResetModel();
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source) {
        // Any change of shape resets the region: the grid keeps its current
        // cell in source terms and puts it back afterwards.
        auto begin = [this] {
            // m_resetting pairs each begin with exactly one end, so resets never nest and an end
            // with no begin before it is ignored.
            if (!m_resetting) {
                m_resetting = true;
                beginResetModel();
            }
        };
        auto end = [this] {
            if (m_resetting) {
                m_resetting = false;
                endResetModel();
            }
        };
        connect(source, &QAbstractItemModel::modelAboutToBeReset, this, begin);
        connect(source, &QAbstractItemModel::modelReset, this, end);
        connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, begin);
        connect(source, &QAbstractItemModel::layoutChanged, this, end);
        connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this, begin);
        connect(source, &QAbstractItemModel::rowsInserted, this, end);
        connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this, begin);
        connect(source, &QAbstractItemModel::rowsRemoved, this, end);
        connect(source, &QAbstractItemModel::columnsAboutToBeInserted, this, begin);
        connect(source, &QAbstractItemModel::columnsInserted, this, end);
        connect(source, &QAbstractItemModel::columnsAboutToBeRemoved, this, begin);
        connect(source, &QAbstractItemModel::columnsRemoved, this, end);
        connect(source, &QAbstractItemModel::dataChanged, this, &GridRegionModel::SourceDataChanged);
    }
    endResetModel();
}

void GridRegionModel::SetRange(int firstRow, int endRow, int firstColumn, int endColumn)
{
    beginResetModel();
    m_firstRow = firstRow;
    m_endRow = endRow;
    m_firstColumn = firstColumn;
    m_endColumn = endColumn;
    endResetModel();
}

int GridRegionModel::SourceRows() const
{
    return m_source ? m_source->rowCount() : 0;
}

int GridRegionModel::SourceColumns() const
{
    return m_source ? m_source->columnCount() : 0;
}

int GridRegionModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // Example: a source with 10 rows and firstRow 2 gives 8 rows whether endRow is -1 or 15,
    // because 15 is clipped to 10; a firstRow past the source's end gives 0.
    const int end = m_endRow < 0 ? SourceRows() : std::min(m_endRow, SourceRows());
    return std::max(0, end - m_firstRow);
}

int GridRegionModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    const int end = m_endColumn < 0 ? SourceColumns() : std::min(m_endColumn, SourceColumns());
    return std::max(0, end - m_firstColumn);
}

QModelIndex GridRegionModel::ToSource(const QModelIndex& index) const
{
    if (!m_source || !index.isValid())
        return {};
    return m_source->index(index.row() + m_firstRow, index.column() + m_firstColumn);
}

QModelIndex GridRegionModel::FromSource(int row, int column) const
{
    const int r = row - m_firstRow;
    const int c = column - m_firstColumn;
    // Example: for a region starting at row 3 and column 1, source cell (5, 4) becomes (2, 3) if
    // that lies within the counts.
    if (r < 0 || c < 0 || r >= rowCount() || c >= columnCount())
        return {};
    return index(r, c);
}

QVariant GridRegionModel::data(const QModelIndex& index, int role) const
{
    return m_source ? m_source->data(ToSource(index), role) : QVariant();
}

bool GridRegionModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    return m_source && m_source->setData(ToSource(index), value, role);
}

Qt::ItemFlags GridRegionModel::flags(const QModelIndex& index) const
{
    return m_source ? m_source->flags(ToSource(index)) : Qt::NoItemFlags;
}

void GridRegionModel::SourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                        const QList<int>& roles)
{
    const int rows = rowCount();
    const int columns = columnCount();
    // Example: for a region starting at row 2 with 8 rows and 4 columns, a change to rows 0–4 of
    // column 5 gives top 0, bottom 2, left 5 and right 3, so nothing is emitted.
    const int top = std::max(topLeft.row() - m_firstRow, 0);
    const int left = std::max(topLeft.column() - m_firstColumn, 0);
    const int bottom = std::min(bottomRight.row() - m_firstRow, rows - 1);
    const int right = std::min(bottomRight.column() - m_firstColumn, columns - 1);
    if (top > bottom || left > right)
        return;
    emit dataChanged(index(top, left), index(bottom, right), roles);
}
