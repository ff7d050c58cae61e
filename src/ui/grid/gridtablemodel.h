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
    explicit GridTableModel(QObject* parent = nullptr);

protected:
    // Runs `rebuild` (which brings the model's own layout in line with the
    // document) and tells the views: a reset when the row or column count
    // differs from what the views were last shown or `rebuild` says the
    // layout moved, else a repaint of rows [firstRow, lastRow] (all rows by
    // default).
    template <typename Rebuild> void CatchUp(Rebuild rebuild, int firstRow = 0, int lastRow = -1)
    {
        const bool moved = rebuild();
        Announce(moved || m_shownRows != rowCount() || m_shownColumns != columnCount(), firstRow, lastRow);
    }

private:
    void Announce(bool reset, int firstRow, int lastRow);

    // The shape the views were last shown; the model reads the document
    // directly, so by the time it is told of a change its counts are new.
    int m_shownRows = -1;
    int m_shownColumns = -1;
};
