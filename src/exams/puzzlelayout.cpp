/*
 * Builds and rebuilds the stored layout of crossword and word find questions with one generator
 * kept per application context, then derives what is shown from that stored layout: the letter
 * grid, weighted random fill letters and clue numbers. PuzzleNeedsBuild decides whether
 * BuildPuzzle has any work to do. Both build paths copy the generator's size and placements onto
 * the question and clear fillLettersReady, so the next MakeFillLetters call draws new fill letters
 * for the new layout.
 */
#include "exams/puzzlelayout.h"

#include "core/appcontext.h"
#include "exams/puzzlegenerator.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <tuple>

namespace {

// Holds the generator in the context's state; PuzzleGenerator creates it on first use and hands
// back the same object afterwards.
const StateKey<std::unique_ptr<CrossWordObject>> kPuzzleGenerator{"puzzle generator"};

constexpr int kSmallestWordFind = 10;
constexpr int kLargestWordFind = 25;
constexpr int kFillLetters = 26;

// Answers are read from index 1 to QC, so list position k-1 holds word k, which matches Generate's
// numbering of words by position.
QStringList WordList(const questiontype& q)
{
    const answerarray& words = PuzzleWords(q);
    QStringList list;
    for (int n = 1; n <= q.QC; ++n)
        list.append(words[n]);
    return list;
}

bool ValidWordNumber(const questiontype& q, const WordPlacement& p)
{
    return p.wordNumber >= 1 && p.wordNumber <= q.QC;
}

const QString kBuildError = QStringLiteral("Could not create crossword...");

} // namespace

CrossWordObject& PuzzleGenerator(AppContext& context)
{
    auto& generator = context.State(kPuzzleGenerator);
    if (!generator)
        generator = std::make_unique<CrossWordObject>(context);
    return *generator;
}

int WordFindSize(const questiontype& question)
{
    // Keeps the square side between 10 and 25; for example, an MWAC of 8 gives 10 and 30 gives 25.
    return std::clamp(question.MWAC, kSmallestWordFind, kLargestWordFind);
}

const answerarray& PuzzleWords(const questiontype& question)
{
    return question.QT == kWordFind ? question.ANS : question.ANM;
}

bool PuzzleNeedsBuild(const questiontype& q, int pageColumns)
{
    // A layout is needed when none is stored, when a word find is not the square of WordFindSize,
    // or when a crossword is taller than 33 rows (the base of 25 plus at most 8 grown rows) or
    // wider than the page.
    if (!q.CR_CCW || q.CR_NR < 1 || q.CR_NC < 1)
        return true;
    if (q.QT == kWordFind)
        return q.CR_NR != WordFindSize(q) || q.CR_NC != WordFindSize(q);
    return q.CR_NR > CrossWordObject::kBaseSize + CrossWordObject::kMostGrownRows || q.CR_NC > pageColumns;
}

Status BuildPuzzle(CrossWordObject& generator, questiontype& q, int cellSize, int pageColumns)
{
    if (q.QT != kCrossword && q.QT != kWordFind)
        return Status::Success();
    if (!PuzzleNeedsBuild(q, pageColumns))
        return Status::Success();
    const bool wordFind = q.QT == kWordFind;
    // Any exception clears CR_CCW, so PuzzleNeedsBuild asks for a fresh build next time.
    try {
        generator.Init();
        const int rows = wordFind ? WordFindSize(q) : CrossWordObject::kBaseSize;
        const int columns = wordFind ? WordFindSize(q) : std::max(pageColumns, 1);
        generator.SetGridSize(rows, columns);
        const QStringList words = WordList(q);
        const bool built = generator.Generate(wordFind, words);
        // A word find keeps the full square. A completed crossword is shifted to the top left and
        // stored at its measured extent. A failed one keeps the starting size, the last trial's
        // placements and CR_CER.
        int storedRows = rows, storedColumns = columns;
        if (built && !wordFind)
            std::tie(storedRows, storedColumns) = generator.MeasureLayout(true, words);
        q.CR_CCW = true;
        q.CR_CER = !built;
        q.CR_CL = cellSize;
        q.CR_NR = storedRows;
        q.CR_NC = storedColumns;
        q.placements = generator.Placements();
        q.fillLettersReady = false;
        return built ? Status::Success() : Status::Failure(kPuzzleFitFailure);
    } catch (const std::exception&) {
        q.CR_CCW = false;
        return Status::Failure(kBuildError);
    }
}

Status RebuildPuzzle(CrossWordObject& generator, questiontype& q)
{
    // Only questions that already hold a layout are redone. When the words do not fit, the
    // question is returned unchanged.
    if (!q.CR_CCW || (q.QT != kCrossword && q.QT != kWordFind))
        return Status::Success();
    const bool wordFind = q.QT == kWordFind;
    try {
        if (wordFind)
            generator.SetGridSize(WordFindSize(q), WordFindSize(q));
        else
            generator.UseBaseSize();
        const QStringList words = WordList(q);
        if (!generator.Generate(wordFind, words))
            return Status::Failure(kPuzzleFitFailure);
        int rows = WordFindSize(q), columns = WordFindSize(q);
        if (!wordFind)
            std::tie(rows, columns) = generator.MeasureLayout(true, words);
        q.CR_CER = false;
        q.CR_NR = rows;
        q.CR_NC = columns;
        q.placements = generator.Placements();
        q.fillLettersReady = false;
        return Status::Success();
    } catch (const std::exception&) {
        q.CR_CCW = false;
        return Status::Failure(kBuildError);
    }
}

PuzzleGrid RenderStoredLayout(const questiontype& q)
{
    PuzzleGrid grid;
    grid.rows = std::max(q.CR_NR, 0);
    grid.columns = std::max(q.CR_NC, 0);
    grid.cells.assign(size_t(grid.rows) * size_t(grid.columns), QChar());
    const answerarray& words = PuzzleWords(q);
    for (const WordPlacement& p : q.placements) {
        if (!ValidWordNumber(q, p))
            continue;
        const QString& stored = words[p.wordNumber];
        // A reversed placement is written as its reversed text, letter by letter from its start
        // cell.
        const QString word = IsReversed(p.orientation) ? CrossWordObject::ReverseText(stored) : stored;
        const bool diagonal = q.QT == kWordFind && IsDiagonal(p.orientation);
        for (int k = 0; k < int(word.size()); ++k) {
            // Diagonal steps count only for a word find. For example, "CAT" placed down at (3,5)
            // fills (3,5), (4,5) and (5,5); letters falling outside the stored size are dropped.
            const int row = p.row + (diagonal || !p.across ? k : 0);
            const int column = p.column + (diagonal || p.across ? k : 0);
            if (row >= 1 && row <= grid.rows && column >= 1 && column <= grid.columns)
                grid.cells[size_t(row - 1) * size_t(grid.columns) + size_t(column - 1)] = word.at(k);
        }
    }
    return grid;
}

FillWeights FillLetterWeights(const questiontype& q)
{
    FillWeights weights;
    // Every letter starts at weight 1 so it can still be drawn, and each A to Z letter in a placed
    // word's ANS entry adds one more.
    weights.fill(1);
    for (const WordPlacement& p : q.placements) {
        if (!ValidWordNumber(q, p))
            continue;
        for (QChar ch : q.ANS[p.wordNumber].toUpper())
            if (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z'))
                ++weights[size_t(ch.unicode() - 'A')];
    }
    return weights;
}

// Walks the cumulative ranges. With weights A=2, B=1, C=3, an x of 0 or 1 gives A, 2 gives B, and
// 3 to 5 give C. An x past every range gives 0.
int FillLetterFor(const FillWeights& weights, int x)
{
    int start = 0;
    for (int i = 0; i < kFillLetters; ++i) {
        if (x >= start && x < start + weights[size_t(i)])
            return i;
        start += weights[size_t(i)];
    }
    return 0;
}

void MakeFillLetters(AppContext& context, questiontype& q)
{
    if (q.fillLettersReady)
        return;
    // The flag is set before drawing; only a build or rebuild clears it, so repeated calls keep
    // the same letters.
    q.fillLettersReady = true;
    const FillWeights weights = FillLetterWeights(q);
    int total = 0;
    for (int w : weights)
        total += w;
    const int cells = std::max(q.CR_NR, 0) * std::max(q.CR_NC, 0);
    q.fillLetters.clear();
    q.fillLetters.reserve(cells);
    for (int i = 0; i < cells; ++i)
        q.fillLetters.append(QChar(char16_t('A' + FillLetterFor(weights, context.Random(total)))));
}

std::vector<WordPlacement> SortPlacements(const questiontype& q)
{
    std::vector<WordPlacement> sorted;
    for (const WordPlacement& p : q.placements)
        if (ValidWordNumber(q, p))
            sorted.push_back(p);
    // The sort is stable, so placements that share a start cell keep their stored order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const WordPlacement& a, const WordPlacement& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    return sorted;
}

std::vector<NumberedClue> NumberClues(const questiontype& q)
{
    std::vector<NumberedClue> clues;
    int number = 0;
    for (const WordPlacement& p : SortPlacements(q)) {
        // Placements sharing a start cell share a number. For example, an across and a down word
        // both at (1,1) are each 1, and the next start cell gets 2.
        if (clues.empty() || clues.back().placement.row != p.row || clues.back().placement.column != p.column)
            ++number;
        clues.push_back({p, number});
    }
    return clues;
}
