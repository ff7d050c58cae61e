/*
 * Draws the puzzle of a crossword or word-find question onto a PageWriter from its stored grid.
 * DrawPuzzle picks the case: a failed build gives only a note on screen, and a question that needs
 * a build gets a dashed placeholder box sized like its puzzle. Otherwise it fixes the cell size
 * and the number of drawn columns, breaks the page before the grid and hands over to DrawWordFind
 * or DrawCrossword. Both draw cells at frame-relative x, starting one cell in from the frame's
 * left edge, setting Y before each Place, and then leave Y one cell below the grid. Their word and
 * clue lists go through TwoColumns: they are measured first, kept together on one page, then
 * placed with the writer's line breaks switched off, and the previous setting is restored
 * afterwards.
 */
#include "examlayout/puzzledrawing.h"

#include "examlayout/gradingoverlay.h"
#include "examlayout/layoutstyle.h"
#include "examlayout/pagewriter.h"
#include "exams/puzzlegenerator.h"
#include "exams/puzzlelayout.h"
#include "exams/questiontype.h"
#include "richtext/richtextlayout.h"

#include <QFontMetricsF>
#include <algorithm>
#include <random>

using namespace layoutstyle;

namespace {

const QString kPuzzleFont = QStringLiteral("Times New Roman");
// Bounds for PuzzlePageColumns: whatever the page width, a crossword gets between 15 and 25
// columns.
constexpr int kSmallestPageColumns = 15;
constexpr int kLargestPageColumns = 25;
// Bounds that DrawPuzzle clamps a stored cell size to; a stored size of zero or below is not
// clamped but replaced by the options' cell size.
constexpr int kSmallestCell = 8;
constexpr int kLargestCell = 64;

// Letters that fill a cell of `cell` pixels.
QFont CellFont(int cell, bool bold)
{
    QFont font(kPuzzleFont);
    // The letter pixel size is 9/20 of the cell, at least 4: a 20-pixel cell gives 9-pixel
    // letters, and an 8-pixel cell gives 3, raised to 4.
    font.setPixelSize(std::max(4, cell * 9 / 20));
    font.setBold(bold);
    return font;
}

QColor ColourOf(int rgb)
{
    // Stored as 0x00BBGGRR.
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// The fillers of a word find: the ones drawn for the question when it has
// them, else a fixed draw from its own words, so that every drawing of the
// same layout shows the same letters.
QString FillLetters(const questiontype& q)
{
    // The grid size in cells. A stored filler string is used only when its length matches this
    // exactly, because DrawWordFind consumes one filler per empty cell in reading order.
    const qsizetype cells = qsizetype(q.CR_NR) * q.CR_NC;
    if (q.fillLettersReady && q.fillLetters.size() == cells)
        return q.fillLetters;
    const FillWeights weights = FillLetterWeights(q);
    int total = 0;
    for (int w : weights)
        total += w;
    // The seed is built only from the placements and the words, so the same question yields the
    // same letters on every draw, while a changed layout or word list changes them.
    size_t seed = 0;
    for (const WordPlacement& p : q.placements)
        seed = seed * 131 + size_t(p.row * 7919 + p.column * 104729 + p.orientation * 31 + p.wordNumber);
    for (int n = 1; n <= q.QC; ++n)
        seed = seed * 31 + qHash(q.ANS[n]);
    // The seed's high bits are folded into the 32-bit value the generator takes.
    std::mt19937 random(quint32(seed ^ (seed >> 32)));
    QString letters;
    letters.reserve(cells);
    // Each cell draws a number in 0..total-1 (always 0 when the weights sum to zero, since the
    // modulus is held to at least 1), and FillLetterFor turns it into an offset from 'A'.
    for (qsizetype i = 0; i < cells; ++i)
        letters.append(
            QChar(char16_t('A' + FillLetterFor(weights, int(random() % quint32(std::max(total, 1)))))));
    return letters;
}

// The trimmed length of the longest puzzle word among words 1..QC, or 0 when QC is below 1;
// Placeholder uses it to size a crossword that has no layout yet.
int LongestWord(const questiontype& q)
{
    int longest = 0;
    for (int n = 1; n <= q.QC; ++n)
        longest = std::max(longest, int(PuzzleWords(q)[n].trimmed().size()));
    return longest;
}

// Two columns of texts, the second starting at the top of the first once
// `split` lines are placed; the writer ends below the longer column.
struct TwoColumns
{
    PageWriter& writer;
    // The Y where the second column restarts.
    qreal top;
    qreal columnWidth;
    // The width each text wraps within, kept narrower than columnWidth so a gap stays between the
    // columns.
    qreal wrapWidth;
    // 0 is the left column and 1 the right; Next only ever moves to 1.
    int column = 0;
    // The lowest point the left column reached, recorded by Next.
    qreal bottom = 0;

    void Next()
    {
        // Saves where the left column ends before Y jumps back to the top, so Finish can leave the
        // writer below whichever column is longer.
        bottom = std::max(bottom, writer.Y());
        column = 1;
        writer.SetY(top);
    }
    void Text(const QString& text, const TextStyle& style, ElementRole role)
    {
        // x is column times columnWidth: 0 for the left column, columnWidth for the right.
        writer.Wrapped(column * columnWidth, wrapWidth, text, style, role);
    }
    void Finish() { writer.SetY(std::max(bottom, writer.Y())); }
};

void Placeholder(PageWriter& writer, const questiontype& q, const PuzzleDrawOptions& options,
                 const QFont& font)
{
    const bool wordFind = q.QT == kWordFind;
    const int cell = options.cellSize;
    // Columns that fit the frame, less two: a 400-pixel frame with 20-pixel cells gives 20 - 2 =
    // 18.
    const int fitColumns = std::max(1, int(writer.FrameWidth() / cell) - 2);
    int rows = WordFindSize(q);
    int columns = rows;
    if (!wordFind) {
        // A crossword without a layout is estimated as a square one cell longer than its longest
        // word, between 5 and kBaseSize, and no wider than options.pageColumns; a word find uses
        // WordFindSize for both sides.
        const int side = std::clamp(LongestWord(q) + 1, 5, CrossWordObject::kBaseSize);
        rows = side;
        columns = std::min(side, options.pageColumns);
    }
    columns = std::min(columns, fitColumns);
    const qreal lineHeight = writer.LineHeight(font);
    // Lines reserved for the list: a word find takes half its word count rounded up, at least 1 (9
    // words give 5); a crossword takes (QC + 7) / 2 (9 clues give 8).
    const int listLines = wordFind ? std::max(1, (q.QC + 1) / 2) : (q.QC + 7) / 2;
    // The total height includes one spare cell below the grid, which the box itself leaves out;
    // the writer ends this far below the top of the box.
    const qreal height = rows * cell + cell + listLines * lineHeight;
    writer.BreakBefore(height, lineHeight);
    const QRectF box(cell, writer.Y(), qreal(columns) * cell, rows * cell + listLines * lineHeight);
    writer.Box(box, Qt::gray, QColor(), ElementRole::PuzzlePlaceholder, Qt::DashLine);
    const QString label = wordFind
                              ? QStringLiteral("Word Find: %1 x %1 letters, laid out for printing").arg(rows)
                              : QStringLiteral("Crossword: laid out for printing");
    TextStyle style{font};
    style.colour = Qt::darkGray;
    const qreal saved = writer.Y();
    // The label is centred vertically and horizontally in the box, but starts at least 4 pixels in
    // when it is wider than the box.
    writer.SetY(box.top() + box.height() / 2 - lineHeight / 2);
    writer.Place(box.left() + std::max<qreal>(4, (box.width() - writer.TextWidth(font, label)) / 2), label,
                 style, ElementRole::PuzzlePlaceholder);
    // Y is restored from the saved top, because Place was given a Y in the middle of the box.
    writer.SetY(saved + height);
}

// The clues of a handed-in crossword in one column, each followed by what
// the student answered and the word that was expected.
void GradedClueList(PageWriter& writer, const questiontype& q, const std::vector<NumberedClue>& clues,
                    const std::vector<GradedAnswer>& answers, const QFont& font)
{
    // Texts wrap three "Z" widths short of the frame's right edge.
    const qreal width = writer.FrameWidth() - writer.TextWidth(font, QStringLiteral("ZZZ"));
    // Two passes, across clues first and then down; a heading is written once, before its first
    // clue, so a direction with no clues gets no heading.
    for (const bool across : {true, false}) {
        bool headed = false;
        for (size_t w = 0; w < clues.size(); ++w) {
            const NumberedClue& clue = clues[w];
            if (clue.placement.across != across)
                continue;
            if (!headed) {
                // The Down heading is preceded by an empty line, even when no across clues came
                // before it.
                if (!across)
                    writer.EmptyLine(font);
                writer.Wrapped(0, width, across ? QStringLiteral("Across") : QStringLiteral("Down"),
                               TextStyle{Bold(font)}, ElementRole::PuzzleHeading);
                headed = true;
            }
            writer.Wrapped(0, width,
                           QString::number(clue.number) + QStringLiteral(". ") +
                               q.ANS[clue.placement.wordNumber],
                           TextStyle{font}, ElementRole::PuzzleClue);
            // answers are indexed like clues, one per clue in the same order; a clue past the end
            // of answers is listed without a response or real answer.
            if (w >= answers.size())
                continue;
            writer.Wrapped(0, width, QStringLiteral("  Response: ") + answers[w].response.toUpper(),
                           TextStyle{font}, ElementRole::GradedResponse);
            TextStyle real{font};
            // The real answer is red when the response was marked wrong, and black otherwise.
            real.colour = answers[w].wrong ? kGradingRed : QColor(Qt::black);
            writer.Wrapped(0, width, QStringLiteral("  Real Answer: ") + answers[w].realAnswer.toUpper(),
                           real, ElementRole::RealAnswer);
        }
    }
}

void DrawCrossword(PageWriter& writer, const questiontype& q, const PuzzleDrawOptions& options, int cell,
                   int columns, const QFont& font)
{
    const PuzzleGrid grid = RenderStoredLayout(q);
    const qreal top = writer.Y();
    const qreal left = cell;
    const QColor unused = ColourOf(q.CR_COLOR);
    // The first pass paints each empty grid cell within the drawn columns as a box outlined and
    // filled in the question's CR_COLOR.
    for (int r = 1; r <= q.CR_NR; ++r)
        for (int c = 1; c <= columns; ++c)
            if (grid.At(r, c).isNull())
                writer.Box(QRectF(left + (c - 1) * cell, top + (r - 1) * cell, cell, cell), unused, unused,
                           ElementRole::PuzzleCell);
    const QFont letterFont = CellFont(cell, false);
    const qreal letterHeight = writer.LineHeight(letterFont);
    TextStyle letterStyle{letterFont};
    // The letters of a graded crossword are the student's, so they are not marked as answers.
    letterStyle.markedAnswer = !options.gradedClues;
    for (int r = 1; r <= q.CR_NR; ++r)
        for (int c = 1; c <= columns; ++c) {
            const QChar letter = grid.At(r, c);
            if (letter.isNull())
                continue;
            const QRectF rect(left + (c - 1) * cell, top + (r - 1) * cell, cell, cell);
            writer.Box(rect, Qt::black, QColor(), ElementRole::PuzzleCell);
            // On a printed test the letter cells stay empty; letters are drawn only on screen, in
            // the answer key or for a graded crossword.
            if (!options.screen && !options.answerKey && !options.gradedClues)
                continue;
            const QString text = QString(letter).toUpper();
            // Y is set for each letter so that Place centres it in its cell, nudged 2 pixels right
            // and down.
            writer.SetY(rect.center().y() - letterHeight / 2 + 2);
            writer.Place(rect.center().x() - writer.TextWidth(letterFont, text) / 2 + 2, text, letterStyle,
                         ElementRole::PuzzleCell);
        }
    QFont numberFont(kPuzzleFont);
    numberFont.setPointSize(8);
    const std::vector<NumberedClue> clues = NumberClues(q);
    int lastNumber = 0;
    for (const NumberedClue& clue : clues) {
        // A number equal to the one just drawn is skipped, so an across and a down clue with the
        // same number get it drawn once.
        if (clue.number == lastNumber)
            continue;
        lastNumber = clue.number;
        // A number whose starting cell lies outside the drawn columns or rows is not drawn.
        if (clue.placement.column > columns || clue.placement.row > q.CR_NR)
            continue;
        writer.SetY(top + (clue.placement.row - 1) * cell + 1);
        writer.Place(left + (clue.placement.column - 1) * cell + 1, QString::number(clue.number),
                     TextStyle{numberFont}, ElementRole::PuzzleNumber);
    }
    // Y ends one spare cell below the grid's last row.
    writer.SetY(top + (q.CR_NR + 1) * cell);

    // Clue lists: "Across" counts as two lines, the "Down" block as three.
    int across = 0;
    int down = 0;
    for (const NumberedClue& clue : clues)
        (clue.placement.across ? across : down) += 1;
    // total estimates the lines of the lists: one per clue plus three for each direction present.
    // With 6 across and 4 down clues it is 16, and the left column closes once count passes 8.
    const int total = int(clues.size()) + (across ? 3 : 0) + (down ? 3 : 0);
    const qreal half = writer.FrameWidth() / 2;
    auto lists = [&] {
        // The gap between the two columns is three "Z" widths of the list font.
        TwoColumns columnsOut{writer, writer.Y(), half, half - writer.TextWidth(font, QStringLiteral("ZZZ"))};
        int count = 0;
        auto list = [&](bool wantAcross) {
            for (const NumberedClue& clue : clues) {
                if (clue.placement.across != wantAcross)
                    continue;
                columnsOut.Text(QString::number(clue.number) + QStringLiteral(". ") +
                                    q.ANS[clue.placement.wordNumber],
                                TextStyle{font}, ElementRole::PuzzleClue);
                ++count;
                // count already includes the heading allowances (2 for Across, 3 for Down), so the
                // split falls near half of the estimated lines rather than half of the clues.
                if (columnsOut.column == 0 && count > total / 2)
                    columnsOut.Next();
            }
        };
        if (across) {
            columnsOut.Text(QStringLiteral("Across"), TextStyle{Bold(font)}, ElementRole::PuzzleHeading);
            count += 2;
            list(true);
        }
        if (down) {
            if (across)
                writer.EmptyLine(font);
            columnsOut.Text(QStringLiteral("Down"), TextStyle{Bold(font)}, ElementRole::PuzzleHeading);
            writer.EmptyLine(font);
            count += 3;
            list(false);
        }
        columnsOut.Finish();
    };
    const qreal lineHeight = writer.LineHeight(font);
    // A graded crossword lists its clues in one column with the responses, instead of the two
    // kept-together columns.
    if (options.gradedClues) {
        GradedClueList(writer, q, clues, *options.gradedClues, font);
        return;
    }
    // Measure runs the lists without recording anything to get their height, and KeepTogether may
    // then start a new page. The real run has line breaks off so the columns cannot split across
    // pages, which would defeat TwoColumns' jump back to its top.
    writer.KeepTogether(writer.Measure(lists), lineHeight);
    const bool breaks = writer.LineBreaks();
    writer.SetLineBreaks(false);
    lists();
    // The caller's line-break setting is restored, not forced on.
    writer.SetLineBreaks(breaks);
}

void DrawWordFind(PageWriter& writer, const questiontype& q, const PuzzleDrawOptions& options, int cell,
                  int columns, const QFont& font)
{
    const PuzzleGrid grid = RenderStoredLayout(q);
    const QString fillers = FillLetters(q);
    const qreal top = writer.Y();
    const qreal left = cell;
    // Words in the grid are bold and marked as answers only on screen and in the answer key; on a
    // printed test they look like the fillers.
    const bool boldWords = options.screen || options.answerKey;
    const QFont plain = CellFont(cell, false);
    const QFont bold = CellFont(cell, boldWords);
    const qreal letterHeight = writer.LineHeight(plain);
    qsizetype nextFiller = 0;
    for (int r = 1; r <= q.CR_NR; ++r)
        for (int c = 1; c <= q.CR_NC; ++c) {
            const QChar letter = grid.At(r, c);
            QString text;
            TextStyle style{plain};
            if (!letter.isNull()) {
                text = QString(letter).toUpper();
                style.font = bold;
                style.markedAnswer = boldWords;
            } else if (nextFiller < fillers.size()) {
                // A filler is consumed for every empty cell, even one in a column beyond the drawn
                // ones, so the letter a drawn cell shows does not depend on how many columns fit.
                // When the fillers run out, the cell stays blank.
                text = fillers.at(nextFiller++);
            }
            if (c > columns)
                continue;
            const QRectF rect(left + (c - 1) * cell, top + (r - 1) * cell, cell, cell);
            writer.SetY(rect.center().y() - letterHeight / 2);
            writer.Place(rect.center().x() - writer.TextWidth(style.font, text) / 2, text, style,
                         ElementRole::PuzzleCell);
        }
    writer.SetY(top + (q.CR_NR + 1) * cell);

    const qreal half = writer.FrameWidth() / 2;
    // The first firstColumn words go in the left column: 9 words put 4 on the left and 5 on the
    // right. With a single word, firstColumn is 1 and Next is never called.
    const int firstColumn = std::max(1, q.QC / 2);
    auto lists = [&] {
        // The columns are separated here by two "Z" widths.
        TwoColumns columnsOut{writer, writer.Y(), half, half - writer.TextWidth(font, QStringLiteral("ZZ"))};
        for (int n = 1; n <= q.QC; ++n) {
            if (n == firstColumn + 1)
                columnsOut.Next();
            columnsOut.Text(q.ANS[n], TextStyle{font}, ElementRole::PuzzleClue);
        }
        columnsOut.Finish();
    };
    // The word list is placed the same way as the crossword lists: measured, kept together, then
    // placed with line breaks off.
    writer.KeepTogether(writer.Measure(lists), writer.LineHeight(font));
    const bool breaks = writer.LineBreaks();
    writer.SetLineBreaks(false);
    lists();
    writer.SetLineBreaks(breaks);
}

} // namespace

int PuzzleCellSize()
{
    // Computed once, on the first call, and reused: the height of 18-point kPuzzleFont on the
    // rich-text metrics device, rounded and at least 8.
    static const int size = [] {
        QFont font(kPuzzleFont);
        font.setPointSize(18);
        return std::max(8, qRound(QFontMetricsF(font, RichTextLayout::MetricsDevice()).height()));
    }();
    return size;
}

int PuzzlePageColumns(double pageWidth)
{
    // The cells across the page less 2, then clamped: with 30-pixel cells, 784 pixels give 26 - 2
    // = 24, while 900 give 28, which is held to 25.
    const int columns = int(pageWidth / PuzzleCellSize()) - 2;
    return std::clamp(columns, kSmallestPageColumns, kLargestPageColumns);
}

void DrawPuzzle(PageWriter& writer, const questiontype& q, const PuzzleDrawOptions& options)
{
    const QFont font = QuestionFont(q);
    // When both CR_CCW and CR_CER are set, the puzzle is not drawn at all; only the screen shows
    // kPuzzleFitFailure in red, on a line of its own.
    if (q.CR_CCW && q.CR_CER) {
        if (options.screen) {
            TextStyle style{font};
            style.colour = Qt::red;
            writer.Line(0, kPuzzleFitFailure, style, ElementRole::PuzzlePlaceholder);
        }
        return;
    }
    // PuzzleNeedsBuild decides, from the page's column count, whether the stored layout can be
    // used; when it can't, a placeholder of the estimated size takes its place.
    if (PuzzleNeedsBuild(q, options.pageColumns)) {
        Placeholder(writer, q, options, font);
        return;
    }
    // A stored cell size from a damaged file is held to what a screen font gives.
    const int cell = q.CR_CL > 0 ? std::clamp(q.CR_CL, kSmallestCell, kLargestCell) : options.cellSize;
    int columns = q.CR_NC;
    // With a stored cell size above 1, the drawn columns are cut to the cells that fit the frame,
    // at least 1; both draw functions skip grid cells beyond them.
    if (q.CR_CL > 1)
        columns = std::min(columns, std::max(1, int(writer.FrameWidth() / cell)));
    // The grid plus its spare row must fit, or the page breaks before it, unless the writer is
    // still within the first lines of the page.
    writer.BreakBefore(qreal(q.CR_NR + 1) * cell, writer.LineHeight(font));
    if (q.QT == kWordFind)
        DrawWordFind(writer, q, options, cell, columns, font);
    else
        DrawCrossword(writer, q, options, cell, columns, font);
}
