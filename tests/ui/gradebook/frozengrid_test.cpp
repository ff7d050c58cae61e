// FrozenGrid on a plain table model: the frozen rows and columns stay on
// show while the body scrolls, the keyboard moves across the parts as one
// sheet, typing over a cell edits it, Enter commits and moves, Escape
// cancels, and a block copies and pastes as tab-separated text.

#include "editorfixture.h"
#include "ui/grid/frozengrid.h"
#include "ui/grid/gridroles.h"

#include <QApplication>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each cell holds its own "row,column" text, so any shown or copied text tells exactly which
// source cell it came from.
struct GridFixture : ::testing::Test
{
    QStandardItemModel model{60, 40};
    FrozenGrid grid;

    GridFixture()
    {
        for (int r = 0; r < model.rowCount(); ++r)
            for (int c = 0; c < model.columnCount(); ++c)
                model.setItem(r, c, new QStandardItem(QStringLiteral("%1,%2").arg(r).arg(c)));
        grid.SetModel(&model);
        // Freezing 2 rows and 3 columns splits the 60×40 model into four parts: Corner 2×3, Top
        // 2×37, Left 58×3, and Body from source cell (2,3).
        grid.SetFrozen(2, 3);
        grid.resize(500, 300);
        grid.show();
        grid.activateWindow();
        // Key events go to the focus widget, so the grid must be the active window before the
        // tests type.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&grid));
    }
    static QWidget* Focus() { return QApplication::focusWidget(); }
    // Each character is sent separately, and the focus widget is asked again each time, so keys
    // after the first reach the cell editor the first key opened.
    void Keys(const QString& text)
    {
        for (const QChar c : text)
            QTest::keyClicks(Focus(), QString(c));
    }
    void Key(Qt::Key key)
    {
        QTest::keyClick(Focus(), key);
        QCoreApplication::processEvents();
    }
    QString Text(int row, int column) { return model.index(row, column).data().toString(); }
};

TEST_F(GridFixture, FrozenPartsShowTheirCellsAndStayWhileTheBodyScrolls)
{
    EXPECT_EQ(grid.View(FrozenGrid::Corner)->model()->rowCount(), 2);
    EXPECT_EQ(grid.View(FrozenGrid::Corner)->model()->columnCount(), 3);
    EXPECT_EQ(grid.View(FrozenGrid::Top)->model()->columnCount(), 37);
    EXPECT_EQ(grid.View(FrozenGrid::Left)->model()->rowCount(), 58);
    // The body's own cell (0,0) is source cell (2,3), the first cell past the frozen rows and
    // columns.
    EXPECT_EQ(grid.View(FrozenGrid::Body)->model()->index(0, 0).data().toString(), QStringLiteral("2,3"));

    // Moving to (50,30) forces the body to scroll past its first rows and columns, which is what
    // the scroll-bar checks need.
    grid.SetCurrentCell(50, 30);
    EXPECT_GT(grid.FirstVisibleRow(), 2);
    EXPECT_GT(grid.FirstVisibleColumn(), 3);
    // The header rows follow the body sideways, the frozen columns up and down.
    EXPECT_EQ(grid.View(FrozenGrid::Top)->horizontalScrollBar()->value(),
              grid.View(FrozenGrid::Body)->horizontalScrollBar()->value());
    EXPECT_EQ(grid.View(FrozenGrid::Left)->verticalScrollBar()->value(),
              grid.View(FrozenGrid::Body)->verticalScrollBar()->value());
    // The corner never scrolls vertically, whatever the body does.
    EXPECT_EQ(grid.View(FrozenGrid::Corner)->verticalScrollBar()->value(), 0);
}

TEST_F(GridFixture, ArrowsCrossFromTheFrozenPartsIntoTheBody)
{
    // Source cell (1,2) lies in the corner. Down goes to row 2 (Left), Right to column 3 (Body),
    // Up back to row 1 at column 3 (Top), and Tab to column 4.
    grid.SetCurrentCell(1, 2);
    Key(Qt::Key_Down);
    Key(Qt::Key_Right);
    EXPECT_EQ(grid.CurrentRow(), 2);
    EXPECT_EQ(grid.CurrentColumn(), 3);
    EXPECT_EQ(Focus(), grid.View(FrozenGrid::Body));
    Key(Qt::Key_Up);
    EXPECT_EQ(Focus(), grid.View(FrozenGrid::Top));
    Key(Qt::Key_Tab);
    EXPECT_EQ(grid.CurrentColumn(), 4);
}

TEST_F(GridFixture, TypingOverACellEditsItAndEnterCommitsAndMovesDown)
{
    grid.SetCurrentCell(5, 5);
    Keys(QStringLiteral("42"));
    Key(Qt::Key_Return);
    EXPECT_EQ(Text(5, 5), QStringLiteral("42"));
    EXPECT_EQ(grid.CurrentRow(), 6);
    EXPECT_EQ(grid.CurrentColumn(), 5);

    // After the first Enter the cursor sits at (6,5). With EnterMove Right, the next commit lands
    // there and the cursor moves to column 6.
    grid.SetEnterMove(FrozenGrid::EnterMove::Right);
    Keys(QStringLiteral("7"));
    Key(Qt::Key_Return);
    EXPECT_EQ(Text(6, 5), QStringLiteral("7"));
    EXPECT_EQ(grid.CurrentColumn(), 6);
}

TEST_F(GridFixture, EscapeCancelsTheEditAndTabCommitsAndMovesRight)
{
    grid.SetCurrentCell(4, 4);
    Keys(QStringLiteral("99"));
    // Escape drops the typed "99", so the cell keeps its original "4,4" and no edit stays open.
    Key(Qt::Key_Escape);
    EXPECT_EQ(Text(4, 4), QStringLiteral("4,4"));
    EXPECT_FALSE(grid.IsEditing());

    Keys(QStringLiteral("5"));
    Key(Qt::Key_Tab);
    EXPECT_EQ(Text(4, 4), QStringLiteral("5"));
    EXPECT_EQ(grid.CurrentColumn(), 5);
}

TEST_F(GridFixture, ABlockCopiesAsTabSeparatedTextAndPastesAtTheCurrentCell)
{
    grid.SetCurrentCell(3, 4);
    // Body indices (1,1) to (2,2) are source cells (3,4) to (4,5). The copied text puts tabs
    // between columns and newlines between rows, with no trailing newline.
    auto* body = grid.View(FrozenGrid::Body);
    const QModelIndex from = body->model()->index(1, 1);
    const QModelIndex to = body->model()->index(2, 2);
    body->selectionModel()->select(QItemSelection(from, to), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(grid.CopyText(), QStringLiteral("3,4\t3,5\n4,4\t4,5"));

    grid.SetCurrentCell(10, 10);
    // CRLF line ends and a final line break are accepted. The block fills only the 2×2 area from
    // (10,10), so row 12 keeps its own text.
    grid.PasteText(QStringLiteral("a\tb\r\nc\td\r\n"));
    EXPECT_EQ(Text(10, 10), QStringLiteral("a"));
    EXPECT_EQ(Text(10, 11), QStringLiteral("b"));
    EXPECT_EQ(Text(11, 10), QStringLiteral("c"));
    EXPECT_EQ(Text(11, 11), QStringLiteral("d"));
    EXPECT_EQ(Text(12, 10), QStringLiteral("12,10"));
}

TEST_F(GridFixture, TheCurrentCellSurvivesAResetOfTheModel)
{
    grid.SetCurrentCell(20, 8);
    // One row is inserted at the top, giving 61 rows. The current cell is expected to keep its
    // coordinates (20,8), and the Left part grows from 58 to 59 rows.
    model.insertRow(0);
    EXPECT_EQ(grid.CurrentRow(), 20);
    EXPECT_EQ(grid.CurrentColumn(), 8);
    EXPECT_EQ(grid.View(FrozenGrid::Left)->model()->rowCount(), 59);
}

} // namespace
