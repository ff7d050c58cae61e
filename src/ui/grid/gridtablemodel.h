#pragma once

#include <QAbstractTableModel>

// A table model that reads a document directly and is told, after the
// document changed, to catch up. Only a change of shape starts the views
// again (a reset makes a FrozenGrid measure its columns anew, which is
// costly on a large class); otherwise the cells are repainted where they are.
class GridTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

protected:
    // Runs `rebuild` (which brings the model's own layout in line with the
    // document) and tells the views: a reset when the row or column count
    // changed or `rebuild` says the layout moved, else a repaint of rows
    // [firstRow, lastRow] (all rows by default).
    template <typename Rebuild> void CatchUp(Rebuild rebuild, int firstRow = 0, int lastRow = -1)
    {
        const int rows = rowCount();
        const int columns = columnCount();
        const bool moved = rebuild();
        Announce(moved || rows != rowCount() || columns != columnCount(), firstRow, lastRow);
    }

private:
    void Announce(bool reset, int firstRow, int lastRow);
};
