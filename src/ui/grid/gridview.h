#pragma once

#include <QTableView>

class FrozenGrid;
class GridRegionModel;

// One of the four views a FrozenGrid is made of. Moving the cursor, Enter,
// Tab, copy and paste belong to the grid as a whole, so the view hands them
// up; typing, Escape and the editors stay the view's own.
class GridView : public QTableView
{
    Q_OBJECT
public:
    GridView(FrozenGrid& grid, GridRegionModel& region, QWidget* parent);

    GridRegionModel& Region() const { return m_region; }
    bool IsEditing() const { return state() == QAbstractItemView::EditingState; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    FrozenGrid& m_grid;
    GridRegionModel& m_region;
};
