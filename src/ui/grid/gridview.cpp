/*
 * A table view that shows one region of a FrozenGrid and passes grid-wide actions up to the grid.
 * While no editor is open, keys for copy, paste, Enter, Tab, Backtab and plain arrows go to the
 * grid. Shift-arrows and all other keys fall through to the table. When an editor closes, its end
 * hint becomes a grid move or an Enter notice. Cursor changes, focus and edit openings are
 * reported to the grid so it can act across its views.
 */
#include "ui/grid/gridview.h"

#include "ui/grid/frozengrid.h"
#include "ui/grid/gridregionmodel.h"

#include <QHeaderView>
#include <QKeyEvent>

GridView::GridView(FrozenGrid& grid, GridRegionModel& region, QWidget* parent)
    : QTableView(parent), m_grid(grid), m_region(region)
{
    // The view reads its region model directly; the grid reaches that model through Region().
    setModel(&region);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    // Tab reaches keyPressEvent (and moves right) instead of leaving the grid.
    setTabKeyNavigation(true);
    setWordWrap(false);
    // With fixed sections and no headers, the user cannot drag rows or columns to a new size, so
    // sizes stay as they are set from code.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows may be as short as 8 pixels rather than stopping at the header's default minimum.
    verticalHeader()->setMinimumSectionSize(8);
}

void GridView::keyPressEvent(QKeyEvent* event)
{
    // While an editor is open, every key goes to the table unchanged, so Enter, Tab and arrows act
    // inside the editor rather than moving the grid.
    if (state() == QAbstractItemView::EditingState) {
        QTableView::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        m_grid.Copy();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        m_grid.Paste();
        return;
    }
    // Shift with an arrow is left to the table, which extends the contiguous selection; only plain
    // arrows become grid moves.
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_grid.PressEnter();
        return;
    case Qt::Key_Tab:
        m_grid.MoveBy(0, 1);
        return;
    case Qt::Key_Backtab:
        m_grid.MoveBy(0, -1);
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (!extend) {
            const int key = event->key();
            // The first argument is the row step and the second the column step: Up gives (-1, 0),
            // Down (1, 0), Left (0, -1) and Right (0, 1).
            m_grid.MoveBy(key == Qt::Key_Up     ? -1
                          : key == Qt::Key_Down ? 1
                                                : 0,
                          key == Qt::Key_Left    ? -1
                          : key == Qt::Key_Right ? 1
                                                 : 0);
            return;
        }
        break;
    default:
        break;
    }
    QTableView::keyPressEvent(event);
}

void GridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The base is given NoHint so it neither moves nor opens the next cell itself. The real hint
    // is then handled by the grid: SubmitModelCache is what the standard delegate sends on Enter,
    // and the next and previous hints come from Tab and Backtab.
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    switch (hint) {
    case QAbstractItemDelegate::SubmitModelCache:
        m_grid.EditorClosedWithEnter(this);
        break;
    case QAbstractItemDelegate::EditNextItem:
        m_grid.MoveBy(0, 1);
        break;
    case QAbstractItemDelegate::EditPreviousItem:
        m_grid.MoveBy(0, -1);
        break;
    default:
        break;
    }
}

void GridView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // The base runs first so this view's current index is already updated when the grid hears of
    // it.
    QTableView::currentChanged(current, previous);
    m_grid.ViewCurrentChanged(this, current);
}

void GridView::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    m_grid.ViewFocused(this);
}

bool GridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // Clicks that only select, and the delegate's check-box events, are not
    // edits the owner needs to hear of.
    const bool opening = trigger == AnyKeyPressed || trigger == DoubleClicked || trigger == EditKeyPressed ||
                         trigger == AllEditTriggers;
    // The grid gets its chance only when no editor is already open; returning false tells the
    // table that no editor was opened here.
    if (opening && state() != EditingState && m_grid.InterceptEdit(this, index, event))
        return false;
    return QTableView::edit(index, trigger, event);
}
