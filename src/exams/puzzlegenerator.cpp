/*
 * Lays out crossword and word-find puzzles on a letter grid by running repeated randomized trials.
 * Each trial clears a grid padded by a border and places the words one at a time: FindCandidates
 * finds each remaining word's best place, ChooseWord picks one mostly by score with some random
 * picks, and PlaceNextWord writes it and records the change for the crossing caches. Scoring reads
 * the grid either through per-row, per-column and per-diagonal bitmasks, which Put keeps up to
 * date when the grid is small enough, or cell by cell. Generate repeats trials within a trial
 * limit and a time budget, grows a crossword that keeps failing, and keeps the layout with the
 * best size-penalized score.
 */
#include "exams/puzzlegenerator.h"

#include "core/appcontext.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace {

// Only a..z change: the grid compares letters as they are written, and
// other characters must keep matching their own kind.
QString UpperAscii(const QString& word)
{
    QString upper = word;
    for (QChar& ch : upper)
        if (ch >= QLatin1Char('a') && ch <= QLatin1Char('z'))
            ch = QChar(ch.unicode() - 'a' + 'A');
    return upper;
}

constexpr int kNoBest = -999999;
// A place's first crossing earns kCrossingFirst and each further one kCrossingMore; an empty cell
// with a letter beside it earns kSideBonus.
constexpr int kCrossingFirst = 8500;
constexpr int kSideBonus = 10;

} // namespace

// Keeps a reference to the context, which supplies every random draw and must outlive the object.
CrossWordObject::CrossWordObject(AppContext& context) : m_context(context) {}

// Resets to the base size and drops all words and placements; the grid itself is rebuilt only by
// StartGrid.
void CrossWordObject::Init()
{
    m_baseRows = kBaseSize;
    m_baseColumns = kBaseSize;
    m_placedCount = 0;
    m_rows = 0;
    m_columns = 0;
    m_remainingWords.clear();
    m_remainingNumbers.clear();
    m_placements.clear();
}

void CrossWordObject::SetBaseSize(int rows, int columns)
{
    m_baseRows = rows;
    m_baseColumns = columns;
}

// Sets the size the next StartGrid builds; Generate may add rows to it while crossword trials keep
// failing.
void CrossWordObject::UseBaseSize()
{
    m_rows = m_baseRows;
    m_columns = m_baseColumns;
}

void CrossWordObject::SetGridSize(int rows, int columns)
{
    m_rows = rows;
    m_columns = columns;
}

QString CrossWordObject::ReverseText(const QString& text)
{
    QString reversed = text;
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}

void CrossWordObject::StartGrid(bool wordFindMode)
{
    m_wordFind = wordFindMode;
    // The grid is padded by kBorder cells on each side, so the cell-by-cell scoring's reads of the
    // lines beside a word stay within m_grid.
    m_stride = std::max(m_columns, 0) + 2 * kBorder;
    m_grid.assign(size_t(std::max(m_rows, 0) + 2 * kBorder) * size_t(m_stride), kEmpty);
    m_letterCells.clear();
    m_writes.clear();
    m_findWrites.clear();
    // Masks are kept only when both sides are at most kMaskedSide, as each line is one quint64
    // whose bit 0 stands for row or column 1.
    m_masks = m_rows >= 0 && m_columns >= 0 && m_rows <= kMaskedSide && m_columns <= kMaskedSide;
    if (m_masks) {
        // Line masks are indexed line + 1 with spare entries at both ends, so lines line - 1 and
        // line + 1 can be read for every line; diagonals are indexed column - row + rows, from 1
        // to rows + columns - 1.
        m_rowLetters.assign(size_t(m_rows) + 3, 0);
        m_rowFilled.assign(size_t(m_rows) + 3, 0);
        m_columnLetters.assign(size_t(m_columns) + 3, 0);
        m_columnFilled.assign(size_t(m_columns) + 3, 0);
        m_diagonalFilled.assign(size_t(m_rows) + size_t(m_columns) + 1, 0);
    }
}

char16_t CrossWordObject::Cell(int row, int column) const
{
    return Inside(row, column) ? At(row, column) : kEmpty;
}

void CrossWordObject::Put(int row, int column, char16_t value)
{
    if (!Inside(row, column))
        return;
    char16_t& cell = m_grid[Index(row, column)];
    // A cell joins m_letterCells only when a letter lands in an empty or marked cell, so writing
    // the same letter again over a crossing adds no entry.
    if (value != kBlocked && (cell == kEmpty || cell == kBlocked))
        m_letterCells.emplace_back(row, column);
    cell = value;
    // Marks set only the filled bits, letters both the filled and the letter bits; no bit is ever
    // cleared here.
    if (m_masks && value != kEmpty) {
        const quint64 columnBit = quint64(1) << (column - 1), rowBit = quint64(1) << (row - 1);
        m_rowFilled[size_t(row) + 1] |= columnBit;
        m_columnFilled[size_t(column) + 1] |= rowBit;
        m_diagonalFilled[size_t(column - row + m_rows)] |= rowBit;
        if (value != kBlocked) {
            m_rowLetters[size_t(row) + 1] |= columnBit;
            m_columnLetters[size_t(column) + 1] |= rowBit;
        }
    }
}

// The span's filled cells must hold the word's letters (each a crossing);
// each empty one beside a letter in `besides` earns the side bonus. Bits
// count from `first` (the span's first cell) along the line.
int CrossWordObject::ScoreSpan(const char16_t* letters, int length, int first, quint64 filled,
                               quint64 besides, const char16_t* cells, ptrdiff_t step) const
{
    // Bits first-1 up to first+length-2 cover the span: a 4-letter across word at column 3 gives
    // 0b1111 << 2, columns 3 to 6.
    const quint64 span = ((quint64(1) << length) - 1) << (first - 1);
    int score = 0;
    int crossings = 0;
    // Each filled cell of the span, lowest bit first, must hold the word's letter at that offset,
    // or the place is rejected.
    for (quint64 crossed = filled & span; crossed; crossed &= crossed - 1) {
        const int k = std::countr_zero(crossed) - (first - 1);
        if (cells[k * step] != letters[k])
            return -1;
        score += crossings++ == 0 ? kCrossingFirst : kCrossingMore;
    }
    // Only empty span cells count for the side bonus, so a crossing cell never earns both.
    return score + kSideBonus * std::popcount(besides & span & ~filled);
}

// A diagonal word's far end is not checked for letters, so its mark could
// land on another word's letter; the letter stays so that crossing it is
// still judged by what the cell really holds.
void CrossWordObject::Block(int row, int column)
{
    if (Cell(row, column) == kEmpty)
        Put(row, column, kBlocked);
}

int CrossWordObject::CentreBonus(int row, int column) const
{
    // Manhattan distance from the cell (rows/2, columns/2): in a 15 by 15 grid, (5, 9) is 4 away
    // and earns 45; the centre itself and cells 49 or more away earn 0.
    const int distance = std::abs(m_rows / 2 - row) + std::abs(m_columns / 2 - column);
    return distance > 0 && distance < 49 ? 49 - distance : 0;
}

int CrossWordObject::ScoreStraight(const QString& word, int row, int column, bool across)
{
    const int length = int(word.size());
    if (!Inside(row, column))
        return -1;
    // The word must end before the last line: a 5-letter across word in 10 columns may start at
    // column 5 at most.
    if (across ? column + length > m_columns : row + length > m_rows)
        return -1;
    // d: along the word; p: across it.
    const int dr = across ? 0 : 1, dc = across ? 1 : 0;
    const int pr = across ? 1 : 0, pc = across ? 0 : 1;
    // step moves along the word in m_grid, side moves to the neighbouring line.
    const ptrdiff_t step = across ? 1 : m_stride;
    const ptrdiff_t side = across ? m_stride : 1;
    const char16_t* letters = reinterpret_cast<const char16_t*>(word.constData());
    const char16_t* cell = &m_grid[Index(row, column)];
    auto letter = [](char16_t value) { return value != kEmpty && value != kBlocked; };

    int score = 0;
    int crossings = 0;
    // On an empty grid nothing is crossed, touched or run into.
    if (!m_letterCells.empty() && m_masks) {
        const quint64 filled = across ? m_rowFilled[size_t(row) + 1] : m_columnFilled[size_t(column) + 1];
        // The letter masks of the lines on both sides, at indices row and row + 2.
        const quint64 besides = across
                                    ? m_rowLetters[size_t(row)] | m_rowLetters[size_t(row) + 2]
                                    : m_columnLetters[size_t(column)] | m_columnLetters[size_t(column) + 2];
        score = ScoreSpan(letters, length, across ? column : row, filled, besides, cell, step);
        if (score < 0)
            return -1;
        // A letter right before the start or right after the end would run the word into another
        // along the same line.
        if (HoldsLetter(row - dr, column - dc) || HoldsLetter(row + length * dr, column + length * dc))
            return -1;
    } else if (!m_letterCells.empty()) {
        // The same scoring as ScoreSpan, walking the cells one by one when the grid is too large
        // for the masks.
        for (int k = 0; k < length; ++k, cell += step) {
            if (*cell != kEmpty) {
                if (*cell != letters[k])
                    return -1;
                score += crossings++ == 0 ? kCrossingFirst : kCrossingMore;
            } else if (letter(cell[-side]) || letter(cell[side])) {
                score += kSideBonus;
            }
        }
        if (HoldsLetter(row - dr, column - dc) || HoldsLetter(row + length * dr, column + length * dc))
            return -1;
    }
    // A place that neither crosses nor touches anything, which includes every place on an empty
    // grid, scores by its closeness to the centre; in word-find mode only across places get this.
    if (score == 0 && (across || !m_wordFind))
        score = CentreBonus(row, column);
    // In word-find mode any positive score becomes a random number from 0 to rows*columns - 1, so
    // places are ranked at random.
    if (m_wordFind)
        return score > 0 ? m_context.Random(m_rows * m_columns) : score;
    if (score > 0) {
        // Keeps a new word from running alongside another word's start or end
        // unless the neighbourhood already forms a corner.
        const bool firstLine = across ? column == 1 : row == 1;
        const int p1r = row - pr, p1c = column - pc;
        const int q1r = row + pr, q1c = column + pc;
        // For an across word at (5, 3): a letter at (4, 3) with none at (3, 3) rejects the place
        // unless (4, 2) holds a letter and the column is not 1; a letter at (6, 3) likewise needs
        // one at (6, 2).
        if (HoldsLetter(p1r, p1c)) {
            if (!HoldsLetter(row - 2 * pr, column - 2 * pc)) {
                if (firstLine || !HoldsLetter(p1r - dr, p1c - dc))
                    return -1;
            }
        } else if (HoldsLetter(q1r, q1c)) {
            if (firstLine || !HoldsLetter(q1r - dr, q1c - dc))
                return -1;
        }
    }
    return score;
}

int CrossWordObject::ScoreAcross(const QString& word, int row, int column)
{
    return ScoreStraight(word, row, column, true);
}

int CrossWordObject::ScoreDown(const QString& word, int row, int column)
{
    return ScoreStraight(word, row, column, false);
}

int CrossWordObject::ScoreDiagonal(const QString& word, int row, int column)
{
    const int length = int(word.size());
    // A diagonal must end before the last row but may reach the last column.
    if (!Inside(row, column) || row + length > m_rows || column + length - 1 > m_columns)
        return -1;
    // On an empty grid every in-bounds diagonal scores 0, with no centre bonus.
    if (m_letterCells.empty())
        return 0;
    int score = 0;
    int crossings = 0;
    if (m_masks) {
        // Along a diagonal the bits count rows; the side bonus looks at the
        // columns beside the start column.
        const quint64 filled = m_diagonalFilled[size_t(column - row + m_rows)];
        const quint64 besides = m_columnLetters[size_t(column)] | m_columnLetters[size_t(column) + 2];
        // The step m_stride + 1 moves one row down and one column right.
        score = ScoreSpan(reinterpret_cast<const char16_t*>(word.constData()), length, row, filled, besides,
                          &m_grid[Index(row, column)], m_stride + 1);
        if (score < 0)
            return -1;
    } else {
        for (int k = 0; k < length; ++k) {
            const int r = row + k, c = column + k;
            const char16_t cell = At(r, c);
            if (cell != kEmpty) {
                if (cell != word.at(k).unicode())
                    return -1;
                score += crossings++ == 0 ? kCrossingFirst : kCrossingMore;
            } else if (HoldsLetter(r, column - 1) || HoldsLetter(r, column + 1)) {
                score += kSideBonus;
            }
        }
    }
    // Rejected when a letter sits above the start, in the start column at row + length, or
    // diagonally before the start.
    if (HoldsLetter(row - 1, column) || HoldsLetter(row + length, column) ||
        (row > 1 && column > 1 && HoldsLetter(row - 1, column - 1)))
        return -1;
    if (m_wordFind && score > 0)
        return m_context.Random(m_rows * m_columns);
    return score;
}

bool CrossWordObject::WriteAcross(const QString& word, int row, int column)
{
    // Writes only where the scoring accepts; the letters go first, then marks in the cells just
    // before and after the word, which Block sets only where the cell is empty.
    if (ScoreAcross(word, row, column) < 0)
        return false;
    const int length = int(word.size());
    for (int k = 0; k < length; ++k)
        Put(row, column + k, word.at(k).unicode());
    if (column > 1)
        Block(row, column - 1);
    if (column + length - 1 < m_columns)
        Block(row, column + length);
    return true;
}

bool CrossWordObject::WriteDown(const QString& word, int row, int column)
{
    if (ScoreDown(word, row, column) < 0)
        return false;
    const int length = int(word.size());
    for (int k = 0; k < length; ++k)
        Put(row + k, column, word.at(k).unicode());
    if (row > 1)
        Block(row - 1, column);
    if (row + length - 1 < m_rows)
        Block(row + length, column);
    return true;
}

bool CrossWordObject::WriteDiagonal(const QString& word, int row, int column)
{
    if (ScoreDiagonal(word, row, column) < 0)
        return false;
    const int length = int(word.size());
    for (int k = 0; k < length; ++k)
        Put(row + k, column + k, word.at(k).unicode());
    if (row > 1 && column > 1)
        Block(row - 1, column - 1);
    if (row + length - 1 < m_rows && column + length - 1 < m_columns)
        Block(row + length, column + length);
    return true;
}

void CrossWordObject::FindCandidates()
{
    // Every remaining word's candidate is reset each turn, since the letters last written may have
    // changed any word's best place.
    m_candidates.assign(size_t(m_remainingWords.size()), Candidate{});
    m_pending.assign(size_t(m_remainingWords.size()), false);
    for (int i = 0; i < int(m_remainingWords.size()); ++i) {
        // A crossword word that crosses nothing is looked at cell by cell only
        // when its place is wanted: no random draw depends on it, and a word
        // that crosses beats it whenever the best is chosen.
        if (m_wordFind)
            ScanEveryCell(i);
        else if (!FindCrossing(m_remainingWords.at(i), m_remainingNumbers[size_t(i)],
                               m_candidates[size_t(i)]))
            m_pending[size_t(i)] = true;
    }
}

const CrossWordObject::Candidate& CrossWordObject::CandidateOf(int i)
{
    // The deferred full scan runs at most once per turn; FindCandidates sets the flag again each
    // turn.
    if (m_pending[size_t(i)]) {
        m_pending[size_t(i)] = false;
        ScanEveryCell(i);
    }
    return m_candidates[size_t(i)];
}

void CrossWordObject::ScanEveryCell(int i)
{
    if (m_wordFind) {
        ScanWordFind(i);
        return;
    }
    const QString& word = m_remainingWords.at(i);
    Candidate& candidate = m_candidates[size_t(i)];
    // Row -1 stands for no place; PlaceNextWord counts such a word as failed.
    candidate.placement.column = -1;
    candidate.placement.row = -1;
    candidate.score = -1;
    int best = -9999;
    for (int row = 1; row <= m_rows; ++row) {
        for (int column = 1; column <= m_columns; ++column) {
            const int a = ScoreAcross(word, row, column);
            const int v = ScoreDown(word, row, column);
            // Only strictly higher scores go to Consider, and across comes before down at each
            // cell, so a tie keeps the earliest cell in reading order, across first, the order
            // FindCrossing keeps.
            if (a >= 0 && a > best)
                Consider(candidate, best, a, kAcross, true, row, column);
            if (v >= 0 && v > best)
                Consider(candidate, best, v, kDown, false, row, column);
        }
    }
}

int CrossWordObject::ChooseWord()
{
    const int n = int(m_remainingWords.size());
    // One turn in five takes a random word; of the rest, one in five goes by failure counts, so 4
    // turns in 25.
    if (m_context.Random(5) == 1)
        return m_context.Random(n);
    if (m_context.Random(5) == 1) {
        // Give a word that failed more often than the first one its turn.
        const int first = m_failureCounts[size_t(m_remainingNumbers[0])];
        // When the first word has never failed a random word is taken; otherwise the last word
        // that failed more often than the first, or word 0 when none did.
        if (first == 0)
            return m_context.Random(n);
        int chosen = 0;
        for (int k = 1; k < n; ++k)
            if (m_failureCounts[size_t(m_remainingNumbers[size_t(k)])] > first)
                chosen = k;
        return chosen;
    }
    // Words still to be looked at cell by cell score below any crossing.
    const bool crossing = std::any_of(m_candidates.begin(), m_candidates.end(),
                                      [](const Candidate& c) { return c.score >= kCrossingMore; });
    int chosen = -1;
    for (int k = 0; k < n; ++k) {
        if (crossing && m_pending[size_t(k)])
            continue;
        const int score = CandidateOf(k).score;
        if (chosen < 0 || score > m_candidates[size_t(chosen)].score)
            chosen = k;
    }
    return chosen;
}

void CrossWordObject::PlaceNextWord()
{
    // The placement is added first and stays as constructed when the word fails; StartTrial
    // rejects a trial with a placement whose word number is 0.
    m_placements.emplace_back();
    FindCandidates();
    const int k = ChooseWord();
    // StartTrial calls this once per word, so at least one word remains each time.
    const Candidate candidate = CandidateOf(k);
    const QString word = m_remainingWords.takeAt(k);
    const int number = m_remainingNumbers[size_t(k)];
    m_remainingNumbers.erase(m_remainingNumbers.begin() + k);
    ++m_placedCount;
    if (candidate.placement.row == -1) {
        // The failure is counted against the word's number, which ChooseWord reads in later
        // trials, and it ends the trial.
        ++m_failureCounts[size_t(number)];
        m_failed = true;
        return;
    }
    m_score += candidate.score;
    WordPlacement& placement = m_placements.back();
    placement = candidate.placement;
    placement.wordNumber = number;
    const int code = placement.orientation;
    // A reversed orientation writes the letters backwards, starting at the placement's start cell.
    const QString written = IsReversed(code) ? ReverseText(word) : word;
    if (m_wordFind && IsDiagonal(code)) {
        ++m_diagonalCount;
        WriteDiagonal(written, placement.row, placement.column);
    } else if (placement.across) {
        ++m_acrossCount;
        // The letter-cell count before the write marks where this word's new letters begin, so
        // crossing caches scan only those; diagonal writes are not noted, as FindCrossing runs
        // only in crossword mode.
        const size_t first = m_letterCells.size();
        WriteAcross(written, placement.row, placement.column);
        NoteWrite(placement, int(written.size()), first);
    } else {
        ++m_downCount;
        const size_t first = m_letterCells.size();
        WriteDown(written, placement.row, placement.column);
        NoteWrite(placement, int(written.size()), first);
    }
    if (m_wordFind) {
        // The word's cells and every cell next to them, which hold its end marks.
        const int last = int(written.size()) - 1;
        // bottom treats only non-diagonal across words as one row, and the box passed on is
        // widened by one cell on every side.
        const bool across = placement.across && !IsDiagonal(code);
        const int bottom = placement.row + (across ? 0 : last);
        const int right = placement.column + (placement.across ? last : 0);
        NoteFindWrite(placement.row - 1, placement.column - 1, bottom + 1, right + 1);
    }
}

bool CrossWordObject::StartTrial(const QStringList& words)
{
    StartGrid(m_wordFind);
    ++m_trials;
    m_placements.clear();
    m_placedCount = 0;
    m_remainingWords.clear();
    m_remainingNumbers.clear();
    // Caches are indexed by word number 1..N, leaving index 0 unused; the failure counts
    // ChooseWord reads are sized by Generate, which must run first.
    m_crossings.assign(size_t(words.size()) + 1, CrossingCache{});
    m_findVerdicts.assign(size_t(words.size()) + 1, FindVerdicts{});
    for (int i = 0; i < int(words.size()); ++i) {
        m_remainingWords.append(UpperAscii(words.at(i)));
        m_remainingNumbers.push_back(i + 1);
    }
    m_failed = false;
    m_score = 0;
    m_diagonalCount = m_acrossCount = m_downCount = 0;
    // Words go in one per call until one fails; the rest of a failed trial is skipped.
    for (int i = 0; i < int(words.size()) && !m_failed; ++i)
        PlaceNextWord();
    return !m_failed && std::none_of(m_placements.begin(), m_placements.end(),
                                     [](const WordPlacement& p) { return p.wordNumber == 0; });
}

bool CrossWordObject::Generate(bool wordFindMode, const QStringList& words)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + m_timeBudget;
    m_wordFind = wordFindMode;
    m_failureCounts.assign(size_t(words.size()) + 1, 0);
    int best = kNoBest;
    bool kept = false;
    std::vector<WordPlacement> keptPlacements;
    int limit = 50;
    int growAfter = 20;
    m_trials = 0;
    do {
        const bool complete = StartTrial(words);
        if (!complete) {
            // After growAfter failed trials with nothing kept, a crossword gains a row that stays
            // for later trials and after Generate returns, the limit rises by 2, and the next
            // growth waits 5 more trials.
            if (m_trials > growAfter && !kept) {
                growAfter = m_trials + 5;
                if (!m_wordFind)
                    ++m_rows;
                if (limit < 200)
                    limit += 2;
            }
            continue;
        }
        // Penalties only lower the score, so a trial whose raw score is at most best cannot win
        // and is not measured.
        if (m_score > best) {
            const auto [rows, columns] =
                m_wordFind ? std::pair(m_rows, m_columns) : MeasureLayout(false, words);
            // An area penalty with a random factor 1 to 4: a 10 by 12 layout costs 120 to 480
            // points.
            int score = m_score - rows * columns * (m_context.Random(4) + 1);
            if (m_wordFind) {
                // Favour an even mix of directions.
                const int third = (m_diagonalCount + m_acrossCount + m_downCount) / 3;
                for (int count : {m_diagonalCount, m_acrossCount, m_downCount})
                    score -= 100 * std::abs(count - third);
            }
            if (score > best) {
                best = score;
                keptPlacements = m_placements;
                kept = true;
                // A new best within 25 trials of the limit extends it by 5 while the limit is
                // below 200.
                if (limit < 200 && limit - 25 < m_trials)
                    limit += 5;
            }
        }
        if (m_trials == limit && !kept && limit < 200)
            limit += 5;
    } while (m_trials < limit && Clock::now() < deadline);

    // Without a complete trial the last trial's placements stay and m_failed is set.
    m_failed = !kept;
    if (kept)
        m_placements = std::move(keptPlacements);
    return kept;
}

std::pair<int, int> CrossWordObject::MeasureLayout(bool shift, const QStringList& words)
{
    if (m_placements.empty())
        return {m_rows, m_columns};
    int minRow = 0, minColumn = 0, maxRow = 0, maxColumn = 0;
    bool first = true;
    for (const WordPlacement& p : m_placements) {
        // A placement with a word number outside 1..N makes the measure fall back to the grid
        // size.
        if (p.wordNumber < 1 || p.wordNumber > int(words.size()))
            return {m_rows, m_columns};
        const int length = int(words.at(p.wordNumber - 1).size());
        // Ends are one past the last letter: a 5-letter down word at row 3 ends at row 8.
        const int endRow = p.across ? p.row : p.row + length;
        const int endColumn = p.across ? p.column + length : p.column;
        if (first) {
            minRow = p.row, minColumn = p.column, maxRow = endRow, maxColumn = endColumn;
            first = false;
        }
        minRow = std::min(minRow, p.row);
        minColumn = std::min(minColumn, p.column);
        maxRow = std::max(maxRow, endRow);
        maxColumn = std::max(maxColumn, endColumn);
    }
    // Unshifted, the size counts from row and column 1; shifted, every placement moves so the
    // top-left start is at (1, 1): starts from row 3 with ends at row 10 give 8 rows.
    if (!shift)
        return {maxRow, maxColumn};
    for (WordPlacement& p : m_placements) {
        p.row -= minRow - 1;
        p.column -= minColumn - 1;
    }
    return {maxRow - minRow + 1, maxColumn - minColumn + 1};
}
