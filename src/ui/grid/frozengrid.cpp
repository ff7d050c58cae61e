/*
 * Shows one table model as four views split at a number of frozen rows and columns. Corner holds
 * cells in both, Top the frozen rows, Left the frozen columns and Body the rest, each through a
 * GridRegionModel over the same source. The body's scroll bars drive the grid's own bars and the
 * frozen views, so the parts move together. The current cell and the column widths are kept in
 * source coordinates and mapped into whichever view holds the cell. The model's about-to signals
 * save the cell and focus; its after signals refit the columns and set the cell back.
 */
#include "ui/grid/frozengrid.h"

#include "ui/grid/griddelegate.h"
#include "ui/grid/gridregionmodel.h"
#include "ui/grid/gridview.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <algorithm>

namespace {

// Bounds for fitted widths. The minimum also pads m_widths for columns never set.
constexpr int kMinimumWidth = 36;
constexpr int kMaximumWidth = 320;
// Frozen columns (names) are measured over this many rows at most, so a
// very large class opens as quickly as a small one.
constexpr int kMeasuredRows = 400;
// At or below this many cells (rows × columns) every column is measured over its values; above it
// only frozen columns are.
constexpr qint64 kMeasuredCells = 20000;

} // namespace

FrozenGrid::FrozenGrid(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    for (int r = 0; r < 4; ++r) {
        m_regions[size_t(r)] = new GridRegionModel(this);
        auto* view = new GridView(*this, *m_regions[size_t(r)], this);
        // A delegate of its own: a view hears every editor its delegate
        // closes, and Enter must move the cursor once.
        view->setItemDelegate(new GridDelegate(view));
        m_views[size_t(r)] = view;
    }
    m_views[Corner]->setObjectName(QStringLiteral("gridCorner"));
    m_views[Top]->setObjectName(QStringLiteral("gridTop"));
    m_views[Left]->setObjectName(QStringLiteral("gridLeft"));
    m_views[Body]->setObjectName(QStringLiteral("gridBody"));
    m_horizontal = new QScrollBar(Qt::Horizontal, this);
    m_vertical = new QScrollBar(Qt::Vertical, this);
    layout->addWidget(m_views[Corner], 0, 0);
    layout->addWidget(m_views[Top], 0, 1);
    layout->addWidget(m_views[Left], 1, 0);
    layout->addWidget(m_views[Body], 1, 1);
    layout->addWidget(m_vertical, 1, 2);
    layout->addWidget(m_horizontal, 2, 1);
    layout->setRowStretch(1, 1);
    layout->setColumnStretch(1, 1);

    // The body's own scroll bars are hidden but keep their ranges; the
    // grid's bars and the frozen parts follow them both ways.
    QScrollBar* bodyH = m_views[Body]->horizontalScrollBar();
    QScrollBar* bodyV = m_views[Body]->verticalScrollBar();
    // Links two bars one way. Paired both ways, they don't loop, since a scroll bar emits
    // valueChanged only when its value really changes.
    auto follow = [](QScrollBar* from, QScrollBar* to) {
        QObject::connect(from, &QScrollBar::valueChanged, to, &QScrollBar::setValue);
    };
    follow(bodyH, m_horizontal);
    follow(m_horizontal, bodyH);
    follow(bodyH, m_views[Top]->horizontalScrollBar());
    follow(m_views[Top]->horizontalScrollBar(), bodyH);
    follow(bodyV, m_vertical);
    follow(m_vertical, bodyV);
    follow(bodyV, m_views[Left]->verticalScrollBar());
    follow(m_views[Left]->verticalScrollBar(), bodyV);
    connect(bodyH, &QScrollBar::rangeChanged, this, &FrozenGrid::SyncScrollBars);
    connect(bodyV, &QScrollBar::rangeChanged, this, &FrozenGrid::SyncScrollBars);
    for (GridView* view : m_views) {
        // Clicks are reported in source coordinates, whichever region was clicked.
        connect(view, &QAbstractItemView::clicked, this, [this, view](const QModelIndex& index) {
            const QModelIndex source = view->Region().ToSource(index);
            emit cellClicked(source.row(), source.column());
        });
    }
    ApplyRanges();
}

FrozenGrid::~FrozenGrid() = default;

void FrozenGrid::SetModel(QAbstractItemModel* model)
{
    // Only the old model's links to this grid are dropped before the regions move to the new
    // source.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    for (GridRegionModel* region : m_regions)
        region->SetSource(model);
    if (model) {
        // After the regions: they have reset by the time the grid looks.
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &FrozenGrid::ModelAboutToChange);
        connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, &FrozenGrid::ModelAboutToChange);
        connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, &FrozenGrid::ModelAboutToChange);
        connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, &FrozenGrid::ModelAboutToChange);
        connect(model, &QAbstractItemModel::columnsAboutToBeInserted, this, &FrozenGrid::ModelAboutToChange);
        connect(model, &QAbstractItemModel::columnsAboutToBeRemoved, this, &FrozenGrid::ModelAboutToChange);
        connect(model, &QAbstractItemModel::modelReset, this, &FrozenGrid::ModelChanged);
        connect(model, &QAbstractItemModel::layoutChanged, this, &FrozenGrid::ModelChanged);
        connect(model, &QAbstractItemModel::rowsInserted, this, &FrozenGrid::ModelChanged);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &FrozenGrid::ModelChanged);
        connect(model, &QAbstractItemModel::columnsInserted, this, &FrozenGrid::ModelChanged);
        connect(model, &QAbstractItemModel::columnsRemoved, this, &FrozenGrid::ModelChanged);
    }
    // A new model starts with no current cell and no widths. The frozen counts are asked for again
    // and the columns refitted.
    m_currentRow = m_currentColumn = -1;
    m_widths.clear();
    if (m_frozenProvider) {
        const auto [rows, columns] = m_frozenProvider();
        SetFrozen(rows, columns);
    }
    FitColumns();
}

void FrozenGrid::SetFrozenProvider(std::function<std::pair<int, int>()> provider)
{
    m_frozenProvider = std::move(provider);
    // With no model yet, SetModel asks the provider itself.
    if (m_frozenProvider && m_model) {
        const auto [rows, columns] = m_frozenProvider();
        SetFrozen(rows, columns);
        FitColumns();
    }
}

void FrozenGrid::SetFrozen(int rows, int columns)
{
    // Unchanged counts do nothing, and negative counts become 0.
    if (rows == m_frozenRows && columns == m_frozenColumns)
        return;
    m_frozenRows = std::max(0, rows);
    m_frozenColumns = std::max(0, columns);
    ApplyRanges();
}

void FrozenGrid::ApplyRanges()
{
    const int r = m_frozenRows;
    const int c = m_frozenColumns;
    // With 2 frozen rows and 1 frozen column, source cell (0,0) falls in Corner, (0,3) in Top,
    // (5,0) in Left and (5,3) in Body, as RegionOf decides. Corner shows only when both counts are
    // above 0.
    m_regions[Corner]->SetRange(0, r, 0, c);
    m_regions[Top]->SetRange(0, r, c, -1);
    m_regions[Left]->SetRange(r, -1, 0, c);
    m_regions[Body]->SetRange(r, -1, c, -1);
    m_views[Corner]->setVisible(r > 0 && c > 0);
    m_views[Top]->setVisible(r > 0);
    m_views[Left]->setVisible(c > 0);
    // Widths are set again because a change of frozen columns moves columns between views and
    // shifts their view indexes.
    for (int i = 0; i < m_widths.size(); ++i)
        SetColumnWidth(i, m_widths[i]);
    UpdateFrozenSizes();
}

FrozenGrid::Region FrozenGrid::RegionOf(int row, int column) const
{
    const bool top = row < m_frozenRows;
    const bool left = column < m_frozenColumns;
    return top ? (left ? Corner : Top) : (left ? Left : Body);
}

QTableView* FrozenGrid::View(Region region) const
{
    return m_views[size_t(region)];
}

QTableView* FrozenGrid::ViewAt(int row, int column, QModelIndex* index) const
{
    // index receives the cell's position within that region's view.
    GridView* view = m_views[size_t(RegionOf(row, column))];
    if (index)
        *index = view->Region().FromSource(row, column);
    return view;
}

QModelIndex FrozenGrid::CurrentIndex() const
{
    // Invalid without a model or while no cell is current (-1).
    if (!m_model || m_currentRow < 0 || m_currentColumn < 0)
        return {};
    return m_model->index(m_currentRow, m_currentColumn);
}

void FrozenGrid::SetCurrentCell(int row, int column, bool focus)
{
    if (!m_model)
        return;
    const int rows = m_model->rowCount();
    const int columns = m_model->columnCount();
    // An empty model leaves the current cell alone. Clamping makes a move past an edge stop on the
    // last cell.
    if (rows <= 0 || columns <= 0)
        return;
    row = std::clamp(row, 0, rows - 1);
    column = std::clamp(column, 0, columns - 1);
    QModelIndex index;
    auto* view = static_cast<GridView*>(ViewAt(row, column, &index));
    if (!index.isValid())
        return;
    // While this flag is set, ViewCurrentChanged and ViewFocused return early, so the views'
    // reactions to this change can't overwrite the cell. Only the target view keeps a selection.
    m_settingCurrent = true;
    for (GridView* other : m_views)
        if (other != view)
            other->clearSelection();
    view->setCurrentIndex(index);
    view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    m_settingCurrent = false;
    ScrollToCell(row, column);
    if (focus)
        view->setFocus(Qt::OtherFocusReason);
    // currentCellChanged fires only when the cell really moved.
    const bool moved = row != m_currentRow || column != m_currentColumn;
    m_currentRow = row;
    m_currentColumn = column;
    if (moved)
        emit currentCellChanged(row, column);
}

void FrozenGrid::ScrollToCell(int row, int column)
{
    // The body decides both scroll positions; the frozen parts follow.
    GridRegionModel* body = m_regions[Body];
    // A frozen row or column is swapped for the first scrolling one, so the body still has a cell
    // to scroll to. With 2 frozen rows, row 0 column 7 scrolls the body to row 2 column 7, and the
    // vertical position is then restored below.
    const int bodyRow = std::max(row, m_frozenRows);
    const int bodyColumn = std::max(column, m_frozenColumns);
    const QModelIndex target = body->FromSource(bodyRow, bodyColumn);
    if (!target.isValid())
        return;
    QTableView* view = m_views[Body];
    const QScrollBar* h = view->horizontalScrollBar();
    const QScrollBar* v = view->verticalScrollBar();
    const int keepH = h->value();
    const int keepV = v->value();
    view->scrollTo(target);
    // A frozen row or column only asks for the other direction.
    if (row < m_frozenRows)
        view->verticalScrollBar()->setValue(keepV);
    if (column < m_frozenColumns)
        view->horizontalScrollBar()->setValue(keepH);
}

int FrozenGrid::FirstVisibleRow() const
{
    // Maps the body's first visible row back to source by adding the frozen rows.
    return m_views[Body]->rowAt(0) + m_frozenRows;
}

int FrozenGrid::FirstVisibleColumn() const
{
    return m_views[Body]->columnAt(0) + m_frozenColumns;
}

void FrozenGrid::MoveBy(int rows, int columns)
{
    // Without a current cell, any move goes to the first scrolling cell, just below and right of
    // the frozen parts.
    if (m_currentRow < 0 || m_currentColumn < 0) {
        SetCurrentCell(m_frozenRows, m_frozenColumns);
        return;
    }
    SetCurrentCell(m_currentRow + rows, m_currentColumn + columns);
}

void FrozenGrid::PressEnter()
{
    // A set enter handler replaces the default move entirely. Otherwise Enter moves one cell down
    // or right.
    if (m_enterHandler) {
        m_enterHandler(m_currentRow, m_currentColumn);
        return;
    }
    if (m_enterMove == EnterMove::Down)
        MoveBy(1, 0);
    else
        MoveBy(0, 1);
}

void FrozenGrid::EditorClosedWithEnter(GridView*)
{
    PressEnter();
}

void FrozenGrid::EditCurrent()
{
    QModelIndex index;
    QTableView* view = ViewAt(m_currentRow, m_currentColumn, &index);
    if (index.isValid())
        view->edit(index);
}

bool FrozenGrid::IsEditing() const
{
    for (GridView* view : m_views)
        if (view->IsEditing())
            return true;
    return false;
}

void FrozenGrid::CommitEdit()
{
    for (GridView* view : m_views) {
        if (!view->IsEditing())
            continue;
        // The editor is the current index's widget or else the focus widget, used only if it lies
        // inside this view. Its data is committed, then it is closed with NoHint, which asks for
        // no move to another cell.
        QWidget* editor = view->indexWidget(view->currentIndex());
        if (!editor)
            editor = QApplication::focusWidget();
        if (editor && view->isAncestorOf(editor)) {
            QAbstractItemDelegate* delegate = view->itemDelegate();
            emit delegate->commitData(editor);
            emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
}

void FrozenGrid::ViewCurrentChanged(GridView* view, const QModelIndex& current)
{
    // Changes made while setting the cell, and changes in views without focus, are ignored. Only a
    // change in the focused view moves the grid's cell.
    if (m_settingCurrent || !current.isValid() || !view->hasFocus())
        return;
    const QModelIndex source = view->Region().ToSource(current);
    if (source.row() == m_currentRow && source.column() == m_currentColumn)
        return;
    m_currentRow = source.row();
    m_currentColumn = source.column();
    emit currentCellChanged(m_currentRow, m_currentColumn);
}

void FrozenGrid::ViewFocused(GridView* view)
{
    // When a view gains focus, its own current index becomes the grid's and the other views drop
    // their selections.
    if (m_settingCurrent)
        return;
    const QModelIndex current = view->currentIndex();
    if (!current.isValid())
        return;
    for (GridView* other : m_views)
        if (other != view)
            other->clearSelection();
    const QModelIndex source = view->Region().ToSource(current);
    if (source.row() == m_currentRow && source.column() == m_currentColumn)
        return;
    m_currentRow = source.row();
    m_currentColumn = source.column();
    emit currentCellChanged(m_currentRow, m_currentColumn);
}

bool FrozenGrid::InterceptEdit(GridView* view, const QModelIndex& index, const QEvent* event)
{
    if (!m_editInterceptor)
        return false;
    // The interceptor sees the cell in source coordinates and decides alone whether the edit is
    // taken over.
    const QModelIndex source = view->Region().ToSource(index);
    return m_editInterceptor(source.row(), source.column(), event);
}

QRect FrozenGrid::SelectedBlock() const
{
    QModelIndex index;
    auto* view = static_cast<GridView*>(ViewAt(m_currentRow, m_currentColumn, &index));
    if (!index.isValid())
        return {};
    const QModelIndexList selected = view->selectionModel()->selectedIndexes();
    // With nothing selected, the block is the current cell alone, 1 × 1.
    if (selected.isEmpty())
        return QRect(m_currentColumn, m_currentRow, 1, 1);
    // The selection's bounding box in region coordinates is shifted into source coordinates by the
    // region's first row and column. The two-point QRect includes both corners. Only the view
    // holding the current cell is read.
    int top = INT_MAX, left = INT_MAX, bottom = -1, right = -1;
    for (const QModelIndex& cell : selected) {
        top = std::min(top, cell.row());
        bottom = std::max(bottom, cell.row());
        left = std::min(left, cell.column());
        right = std::max(right, cell.column());
    }
    GridRegionModel& region = view->Region();
    return QRect(QPoint(left + region.FirstColumn(), top + region.FirstRow()),
                 QPoint(right + region.FirstColumn(), bottom + region.FirstRow()));
}

QString FrozenGrid::CopyText() const
{
    const QRect block = SelectedBlock();
    if (!m_model || block.isEmpty())
        return {};
    QStringList lines;
    for (int r = block.top(); r <= block.bottom(); ++r) {
        QStringList cells;
        for (int c = block.left(); c <= block.right(); ++c) {
            const QModelIndex index = m_model->index(r, c);
            // Edit text is preferred over display text. Tabs and line breaks inside a cell become
            // spaces, so a cell can't split the tab-separated block.
            QString text = index.data(Qt::EditRole).toString();
            if (text.isEmpty())
                text = index.data(Qt::DisplayRole).toString();
            text.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
            cells << text;
        }
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n'));
}

void FrozenGrid::Copy() const
{
    QApplication::clipboard()->setText(CopyText());
}

void FrozenGrid::Paste()
{
    PasteText(QApplication::clipboard()->text());
}

void FrozenGrid::PasteText(const QString& text)
{
    if (!m_model || m_currentRow < 0 || m_currentColumn < 0 || text.isEmpty())
        return;
    QString plain = text;
    // "a\tb\r\nc\td\r\n" becomes "a\tb\nc\td", then the rows [a, b] and [c, d]. Only one trailing
    // line break is dropped.
    plain.remove(QLatin1Char('\r'));
    if (plain.endsWith(QLatin1Char('\n')))
        plain.chop(1);
    QList<QStringList> block;
    for (const QString& line : plain.split(QLatin1Char('\n')))
        block << line.split(QLatin1Char('\t'));
    // A set paste handler receives the whole block and does all the writing.
    if (m_pasteHandler) {
        m_pasteHandler(m_currentRow, m_currentColumn, block);
        return;
    }
    for (int r = 0; r < block.size(); ++r)
        for (int c = 0; c < block[r].size(); ++c) {
            // Cells are written from the current cell down and right. Cells past the model's edge
            // or not editable are skipped without notice.
            const QModelIndex index = m_model->index(m_currentRow + r, m_currentColumn + c);
            if (index.isValid() && (index.flags() & Qt::ItemIsEditable))
                m_model->setData(index, block[r][c], Qt::EditRole);
        }
}

void FrozenGrid::SetColumnWidth(int column, int width)
{
    if (column < 0)
        return;
    // Missing entries are padded with the minimum, so m_widths always covers the column.
    while (m_widths.size() <= column)
        m_widths << kMinimumWidth;
    m_widths[column] = width;
    // Frozen columns keep their index in Corner and Left, while scrolling ones shift by the frozen
    // count. With 2 frozen columns, column 5 is column 3 of Top and Body.
    if (column < m_frozenColumns) {
        m_views[Corner]->setColumnWidth(column, width);
        m_views[Left]->setColumnWidth(column, width);
        // The frozen part is as wide as its columns.
        UpdateFrozenSizes();
    } else {
        m_views[Top]->setColumnWidth(column - m_frozenColumns, width);
        m_views[Body]->setColumnWidth(column - m_frozenColumns, width);
    }
}

int FrozenGrid::ColumnWidth(int column) const
{
    // Negative or unknown columns read as the minimum width.
    return column >= 0 && column < m_widths.size() ? m_widths[column] : kMinimumWidth;
}

void FrozenGrid::FitColumns()
{
    if (!m_model)
        return;
    const QFontMetrics metrics(GridFont());
    const int rows = m_model->rowCount();
    const int columns = m_model->columnCount();
    m_widths.clear();
    for (int c = 0; c < columns; ++c) {
        int width = kMinimumWidth;
        // Small grids (fields, options) fit every value; in a large sheet
        // the scrolling columns fit their headings only.
        const bool small = qint64(rows) * columns <= kMeasuredCells;
        // With 500 rows and 30 columns (15000 cells), every column measures its first 400 rows.
        // With 1000 rows and 50 columns, only frozen columns do, and the others measure just the
        // frozen rows.
        const int measured =
            c < m_frozenColumns || small ? std::min(rows, kMeasuredRows) : std::min(rows, m_frozenRows);
        for (int r = 0; r < measured; ++r) {
            const QString text = m_model->index(r, c).data(Qt::DisplayRole).toString();
            if (!text.isEmpty())
                // Headings are bold, so a little wider than the metrics say.
                width = std::max(width, metrics.horizontalAdvance(text) * 11 / 10 + 16);
        }
        // A text 100 pixels wide gives 100 × 11 / 10 + 16 = 126. Any result is capped at 320.
        m_widths << std::min(width, kMaximumWidth);
    }
    for (GridView* view : m_views)
        view->horizontalHeader()->setDefaultSectionSize(kMinimumWidth);
    for (int c = 0; c < columns; ++c)
        SetColumnWidth(c, m_widths[c]);
    UpdateFrozenSizes();
}

void FrozenGrid::SetGridFont(const QFont& font)
{
    // Rows are 6 pixels taller than the font's line height. Widths are refitted for the new font.
    const int height = QFontMetrics(font).height() + 6;
    for (GridView* view : m_views) {
        view->setFont(font);
        view->verticalHeader()->setDefaultSectionSize(height);
    }
    FitColumns();
}

QFont FrozenGrid::GridFont() const
{
    return m_views[Body]->font();
}

void FrozenGrid::UpdateFrozenSizes()
{
    // The frozen parts are sized exactly to their contents. With 2 frozen rows of 24 pixels, Top
    // is 48 pixels high, and Left is as wide as its frozen columns together.
    int width = 0;
    for (int c = 0; c < m_frozenColumns; ++c)
        width += m_views[Left]->columnWidth(c);
    const int rowHeight = m_views[Top]->verticalHeader()->defaultSectionSize();
    const int height = m_frozenRows * rowHeight;
    m_views[Corner]->setFixedSize(width, height);
    m_views[Left]->setFixedWidth(width);
    m_views[Top]->setFixedHeight(height);
}

void FrozenGrid::SyncScrollBars()
{
    const QScrollBar* bodyH = m_views[Body]->horizontalScrollBar();
    const QScrollBar* bodyV = m_views[Body]->verticalScrollBar();
    m_horizontal->setRange(bodyH->minimum(), bodyH->maximum());
    m_horizontal->setPageStep(bodyH->pageStep());
    m_vertical->setRange(bodyV->minimum(), bodyV->maximum());
    m_vertical->setPageStep(bodyV->pageStep());
    // Each bar is hidden when its range leaves nothing to scroll.
    m_horizontal->setVisible(bodyH->maximum() > 0);
    m_vertical->setVisible(bodyV->maximum() > 0);
}

void FrozenGrid::ModelAboutToChange()
{
    // Remembers the cell, and whether any view had focus, from before the model changes.
    m_savedRow = m_currentRow;
    m_savedColumn = m_currentColumn;
    m_hadFocus = false;
    for (GridView* view : m_views)
        m_hadFocus = m_hadFocus || view->hasFocus();
}

void FrozenGrid::ModelChanged()
{
    if (m_frozenProvider) {
        const auto [rows, columns] = m_frozenProvider();
        SetFrozen(rows, columns);
    }
    FitColumns();
    // The cell is cleared, then set back and clamped into the new size, so currentCellChanged
    // fires even if the position is the same. Focus returns only if a view had it.
    m_currentRow = m_currentColumn = -1;
    if (m_savedRow >= 0 && m_savedColumn >= 0)
        SetCurrentCell(m_savedRow, m_savedColumn, m_hadFocus);
}
