#pragma once

#include "exams/wordplacement.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <cstddef>
#include <utility>
#include <vector>

class AppContext;

// Orientation codes of a placed word.
enum PuzzleOrientation {
    kAcross = 0,
    kDown = 1,
    kDiagonal = 2,
    kAcrossReversed = 3,
    kDownReversed = 4,
    kDiagonalReversed = 5,
};

inline bool IsDiagonal(int orientation)
{
    return orientation == kDiagonal || orientation == kDiagonalReversed;
}
inline bool IsReversed(int orientation)
{
    return orientation >= kAcrossReversed && orientation <= kDiagonalReversed;
}

// What the generator reports when no trial laid out every word.
inline const QString kPuzzleFitFailure =
    QStringLiteral("Could not create crossword puzzle, could not fit words.");

// Lays a list of words out on a grid, as a crossword (across and down, words
// crossing) or as a word find (six directions). Each trial places the words
// one at a time at their best scored position, with random choices along
// the way; the best complete trial is kept. All randomness comes from the
// context's random source, so a fixed seed gives a fixed layout.
class CrossWordObject
{
public:
    // Grid cell contents besides letters.
    static constexpr char16_t kEmpty = 0;
    static constexpr char16_t kBlocked = 1;
    // Rows and columns a crossword starts from.
    static constexpr int kBaseSize = 25;
    // A crossword grows one row at a time while no trial completes; this is
    // the most it can grow by before the trials run out.
    static constexpr int kMostGrownRows = 8;
    // A place's score for its second and later crossings, and what a place
    // that crosses nothing loses when words are compared.
    static constexpr int kCrossingMore = 1000;
    static constexpr int kUncrossedPenalty = 500;

    struct Candidate
    {
        WordPlacement placement;
        int score = -1;
    };

    explicit CrossWordObject(AppContext& context);

    void Init();
    void SetBaseSize(int rows, int columns);
    void UseBaseSize();
    void SetGridSize(int rows, int columns);
    // Trials stop once this much time has gone by, even below the count.
    void SetTimeBudget(std::chrono::milliseconds budget) { m_timeBudget = budget; }

    // Builds a layout for all words (numbered 1..n by position); true when
    // every word was placed. On failure the placements are the last trial's.
    bool Generate(bool wordFindMode, const QStringList& words);

    bool Failed() const { return m_failed; }
    int Rows() const { return m_rows; }
    int Columns() const { return m_columns; }
    int BaseRows() const { return m_baseRows; }
    int BaseColumns() const { return m_baseColumns; }
    int Trials() const { return m_trials; }
    const std::vector<WordPlacement>& Placements() const { return m_placements; }

    // The extent (rows, columns) of the placements: an across word reaches one
    // column past its end, any other one row past its end. With shift the
    // placements move to the top left corner and the size is counted from
    // there. A word number outside 1..n leaves everything as it is and gives
    // the grid size.
    std::pair<int, int> MeasureLayout(bool shift, const QStringList& words);

    // Scoring on the current grid: -1 when the word may not go there, else
    // higher is better. Rows and columns count from 1.
    int ScoreAcross(const QString& word, int row, int column);
    int ScoreDown(const QString& word, int row, int column);
    int ScoreDiagonal(const QString& word, int row, int column);
    // Score first; nothing is written when the score is negative.
    bool WriteAcross(const QString& word, int row, int column);
    bool WriteDown(const QString& word, int row, int column);
    bool WriteDiagonal(const QString& word, int row, int column);

    // An empty grid of the current size, in the given mode, for scoring and
    // writing words one at a time.
    void StartGrid(bool wordFindMode);
    char16_t Cell(int row, int column) const;

    static QString ReverseText(const QString& text);

private:
    bool Inside(int row, int column) const
    {
        return row >= 1 && row <= m_rows && column >= 1 && column <= m_columns;
    }
    // The grid keeps a border of two empty cells on every side, so scoring
    // reads a neighbour without asking whether it lies inside.
    static constexpr int kBorder = 2;
    size_t Index(int row, int column) const
    {
        return size_t(row - 1 + kBorder) * size_t(m_stride) + size_t(column - 1 + kBorder);
    }
    char16_t At(int row, int column) const { return m_grid[Index(row, column)]; }
    bool HoldsLetter(int row, int column) const
    {
        const char16_t cell = At(row, column);
        return cell != kEmpty && cell != kBlocked;
    }
    void Put(int row, int column, char16_t value);
    void Block(int row, int column);
    int ScoreStraight(const QString& word, int row, int column, bool across);
    int ScoreSpan(const char16_t* letters, int length, int first, quint64 filled, quint64 besides,
                  const char16_t* cells, ptrdiff_t step) const;
    int CentreBonus(int row, int column) const;
    bool StartTrial(const QStringList& words);
    void FindCandidates();
    void ScanEveryCell(int i);
    void ScanWordFind(int i);
    static void Consider(Candidate& candidate, int& best, int score, int code, bool across, int row,
                         int column);
    // The candidate of remaining word i, looked for cell by cell first if
    // that was put off.
    const Candidate& CandidateOf(int i);
    bool FindCrossing(const QString& word, int number, Candidate& candidate);
    void NoteWrite(const WordPlacement& placement, int length, size_t firstLetter);
    int ChooseWord();
    void PlaceNextWord();

    AppContext& m_context;
    bool m_failed = false;
    int m_placedCount = 0;
    std::vector<WordPlacement> m_placements;
    std::vector<char16_t> m_grid;
    int m_stride = 0;
    // The cells holding a letter, in the order they were written.
    std::vector<std::pair<int, int>> m_letterCells;

    // What a crossword trial keeps so that a word's crossings are not
    // looked for afresh at every placement.
    struct Crossing
    {
        int row = 0;
        int column = 0;
        bool across = true;
        int score = -1;
    };
    // A word's places that cross a letter in the grid, with their scores as
    // of the first `writesSeen` words written.
    struct CrossingCache
    {
        std::vector<Crossing> places;
        std::vector<char> known; // by start cell and direction
        size_t writesSeen = 0;
    };
    // One word written: the cells it changed (its letters and end marks)
    // and the range of its new letters in m_letterCells.
    struct Write
    {
        int top = 0, left = 0, bottom = 0, right = 0;
        size_t firstLetter = 0, endLetter = 0;
    };
    std::vector<Write> m_writes;

    // What a word find trial keeps: each remaining word's verdicts on every
    // place (-1 refused, 0 touches nothing, 1 touches; across, down and
    // diagonal for the word and its reversal), as of the first `writesSeen`
    // words written, and the cells each written word changed (its box with
    // a margin of one cell).
    struct FindVerdicts
    {
        std::vector<signed char> verdicts; // by place, six to a place
        size_t writesSeen = 0;
        bool known = false;
    };
    std::vector<FindVerdicts> m_findVerdicts; // by word number
    std::vector<Write> m_findWrites;
    std::vector<unsigned char> m_findStale; // by place: bit 0 across, 1 down, 2 diagonal
    void NoteFindWrite(int top, int left, int bottom, int right);

    // Per row, column and diagonal (down to the right), one bit per cell:
    // which cells hold a letter, and which are filled (a letter or a mark),
    // so that scoring a span takes a few bit operations. Used while neither
    // side of the grid is longer than a mask.
    static constexpr int kMaskedSide = 62;
    bool m_masks = false;
    std::vector<quint64> m_rowLetters;      // [row + 1], bit column - 1
    std::vector<quint64> m_rowFilled;       // [row + 1], bit column - 1
    std::vector<quint64> m_columnLetters;   // [column + 1], bit row - 1
    std::vector<quint64> m_columnFilled;    // [column + 1], bit row - 1
    std::vector<quint64> m_diagonalFilled;  // [column - row + rows], bit row - 1
    std::vector<CrossingCache> m_crossings; // by word number
    int m_baseRows = kBaseSize;
    int m_baseColumns = kBaseSize;
    int m_rows = 0;
    int m_columns = 0;
    bool m_wordFind = false;
    QStringList m_remainingWords;
    std::vector<int> m_remainingNumbers;
    std::vector<Candidate> m_candidates;
    std::vector<bool> m_pending;      // by list position: not looked for yet
    std::vector<int> m_failureCounts; // by word number
    int m_diagonalCount = 0;
    int m_acrossCount = 0;
    int m_downCount = 0;
    int m_score = 0;
    int m_trials = 0;
    std::chrono::milliseconds m_timeBudget{20000};
};
