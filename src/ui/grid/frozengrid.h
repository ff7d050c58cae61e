#pragma once

#include <QList>
#include <QModelIndex>
#include <QRect>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>

class GridRegionModel;
class GridView;
class QAbstractItemModel;
class QEvent;
class QScrollBar;
class QTableView;

// A spreadsheet grid over any table model: the model's first rows and
// columns stay in place (frozen) while the rest scrolls. Header rows are
// model rows, so they are edited like any other cell; the grid shows no
// Qt headers of its own.
//
// Spreadsheet habits: typing over a cell starts editing it, Enter commits
// and moves (down or right, or as the owner's Enter handler says), Escape
// cancels the edit, Tab moves right, Ctrl+C copies the selected block as
// tab-separated text and Ctrl+V pastes such a block at the current cell.
// Cells are drawn by GridDelegate (see gridroles.h for what a model can ask
// for). All positions here are the model's rows and columns.
class FrozenGrid : public QWidget
{
    Q_OBJECT
public:
    enum class EnterMove { Down, Right };
    // The four parts; the corner and the header rows do not scroll
    // vertically, the corner and the frozen columns not horizontally.
    enum Region { Corner = 0, Top, Left, Body };

    explicit FrozenGrid(QWidget* parent = nullptr);
    ~FrozenGrid() override;

    // The model is not owned; it may be changed or reset at any time.
    void SetModel(QAbstractItemModel* model);
    QAbstractItemModel* Model() const { return m_model; }
    void SetFrozen(int rows, int columns);
    int FrozenRows() const { return m_frozenRows; }
    int FrozenColumns() const { return m_frozenColumns; }
    // Asked after every reset of the model: how many rows and columns are
    // frozen now (a model whose header grows keeps them in place).
    void SetFrozenProvider(std::function<std::pair<int, int>()> provider);

    // The current cell; (-1, -1) when there is none.
    int CurrentRow() const { return m_currentRow; }
    int CurrentColumn() const { return m_currentColumn; }
    QModelIndex CurrentIndex() const;
    // Makes the cell current, selects it and scrolls it into view; with
    // `focus` the keyboard goes to it.
    void SetCurrentCell(int row, int column, bool focus = true);
    void MoveBy(int rows, int columns);
    // Opens the editor on the current cell.
    void EditCurrent();
    // Closes an open editor, keeping what it holds.
    void CommitEdit();
    bool IsEditing() const;

    void SetEnterMove(EnterMove move) { m_enterMove = move; }
    EnterMove GetEnterMove() const { return m_enterMove; }
    // Replaces what Enter does after a cell was committed or when no cell
    // is being edited; called with the current cell.
    void SetEnterHandler(std::function<void(int row, int column)> handler)
    {
        m_enterHandler = std::move(handler);
    }
    void PressEnter();
    // Called before a cell would start editing (by typing, F2 or a double
    // click); returning true means the owner handled it and no editor opens.
    void SetEditInterceptor(std::function<bool(int row, int column, const QEvent* event)> interceptor)
    {
        m_editInterceptor = std::move(interceptor);
    }
    // Pastes a block at (row, column): the owner may apply it as one edit.
    // Without a handler each cell is set through the model.
    void SetPasteHandler(std::function<void(int row, int column, const QList<QStringList>& block)> handler)
    {
        m_pasteHandler = std::move(handler);
    }

    // The selected block in the part of the grid holding the current cell.
    QRect SelectedBlock() const;
    QString CopyText() const;
    void Copy() const;
    void Paste();
    void PasteText(const QString& text);

    void SetColumnWidth(int column, int width);
    int ColumnWidth(int column) const;
    // Widths from the frozen rows' texts (and every row's for frozen
    // columns), kept within sensible bounds.
    void FitColumns();
    void SetGridFont(const QFont& font);
    QFont GridFont() const;
    void ScrollToCell(int row, int column);
    // The first scrolling row and column on show.
    int FirstVisibleRow() const;
    int FirstVisibleColumn() const;

    QTableView* View(Region region) const;
    // The view showing the cell, with the cell's index in it.
    QTableView* ViewAt(int row, int column, QModelIndex* index = nullptr) const;

signals:
    void currentCellChanged(int row, int column);
    void cellClicked(int row, int column);

private:
    friend class GridView;
    Region RegionOf(int row, int column) const;
    void ApplyRanges();
    void UpdateFrozenSizes();
    void ViewCurrentChanged(GridView* view, const QModelIndex& current);
    void ViewFocused(GridView* view);
    bool InterceptEdit(GridView* view, const QModelIndex& index, const QEvent* event);
    void EditorClosedWithEnter(GridView* view);
    void ModelAboutToChange();
    void ModelChanged();
    void SyncScrollBars();

    QAbstractItemModel* m_model = nullptr;
    int m_frozenRows = 0;
    int m_frozenColumns = 0;
    std::array<GridRegionModel*, 4> m_regions{};
    std::array<GridView*, 4> m_views{};
    QScrollBar* m_horizontal = nullptr;
    QScrollBar* m_vertical = nullptr;
    int m_currentRow = -1;
    int m_currentColumn = -1;
    int m_savedRow = -1;
    int m_savedColumn = -1;
    bool m_hadFocus = false;
    bool m_settingCurrent = false;
    EnterMove m_enterMove = EnterMove::Down;
    std::function<std::pair<int, int>()> m_frozenProvider;
    std::function<void(int, int)> m_enterHandler;
    std::function<bool(int, int, const QEvent*)> m_editInterceptor;
    std::function<void(int, int, const QList<QStringList>&)> m_pasteHandler;
    QList<int> m_widths; // per model column
};
