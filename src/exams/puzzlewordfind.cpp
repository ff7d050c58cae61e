#include "core/appcontext.h"
#include "exams/puzzlegenerator.h"

#include <bit>

// A choice (score, code) is lowered when it crosses nothing, then taken
// when it beats the best so far; ties keep the earlier one.
void CrossWordObject::Consider(Candidate& candidate, int& best, int score, int code, bool across, int row,
                               int column)
{
    if (score < kCrossingMore)
        score -= kUncrossedPenalty;
    if (score > best) {
        candidate.placement = WordPlacement{column, row, code, 0, across};
        candidate.score = score;
        best = score;
    }
}

void CrossWordObject::NoteFindWrite(int top, int left, int bottom, int right)
{
    Write write;
    write.top = top;
    write.left = left;
    write.bottom = bottom;
    write.right = right;
    m_findWrites.push_back(write);
}

// In a word find a place's score is only ever "refused" (-1), "touches
// nothing" (0) or a random draw, so the scan needs no sums: while the grid
// keeps masks, each place is judged by a few operations on the row, column
// and diagonal masks, shared by the word and its reversal. The draws and
// coin tosses are made in the same order and number as scoring every place
// with ScoreAcross, ScoreDown and ScoreDiagonal, which keeps a fixed seed's
// layout.
void CrossWordObject::ScanWordFind(int i)
{
    const QString& word = m_remainingWords.at(i);
    const QString reversed = ReverseText(word);
    const int length = int(word.size());
    Candidate& candidate = m_candidates[size_t(i)];
    candidate.placement.column = -1;
    candidate.placement.row = -1;
    candidate.score = -1;
    // A word longer than both sides fits nowhere, so nothing is drawn.
    if (length > std::max(m_rows, m_columns))
        return;
    int best = -9999;
    // Forward or reversed: the reversal wins when higher, and a tie is
    // settled by a coin. Scores come across, down, diagonal, then reversed.
    auto pick = [&](int forward, int backward, int code, int reversedCode) {
        if (backward > forward || (backward == forward && m_context.Random(2) == 1))
            return std::pair(backward, reversedCode);
        return std::pair(forward, code);
    };
    auto considerPlace = [&](int row, int column, int a, int v, int g, int ar, int vr, int gr) {
        if (g >= 0 && g > best) {
            const auto [score, code] = pick(g, gr, kDiagonal, kDiagonalReversed);
            Consider(candidate, best, score, code, true, row, column);
        }
        if (a >= 0 && a > best) {
            const auto [score, code] = pick(a, ar, kAcross, kAcrossReversed);
            Consider(candidate, best, score, code, true, row, column);
        }
        if (v >= 0 && v > best) {
            const auto [score, code] = pick(v, vr, kDown, kDownReversed);
            Consider(candidate, best, score, code, false, row, column);
        }
    };
    if (!m_masks) {
        // A grid too large for the masks scores each place in full.
        for (int row = 1; row <= m_rows; ++row) {
            for (int column = 1; column <= m_columns; ++column) {
                const int a = ScoreAcross(word, row, column);
                const int v = ScoreDown(word, row, column);
                const int g = ScoreDiagonal(word, row, column);
                const int ar = ScoreAcross(reversed, row, column);
                const int vr = ScoreDown(reversed, row, column);
                const int gr = ScoreDiagonal(reversed, row, column);
                considerPlace(row, column, a, v, g, ar, vr, gr);
            }
        }
        return;
    }
    const char16_t* letters[2] = {reinterpret_cast<const char16_t*>(word.constData()),
                                  reinterpret_cast<const char16_t*>(reversed.constData())};
    const quint64 wordBits = (quint64(1) << length) - 1;
    const bool empty = m_letterCells.empty();
    const int drawRange = m_rows * m_columns;

    // Judges the word and its reversal on one span: their verdicts (-1, 0 or
    // 1 for "touches a letter") before the ends are looked at.
    auto judge = [&](int first, quint64 filled, quint64 besides, const char16_t* start, ptrdiff_t step,
                     int(&verdict)[2]) {
        const quint64 span = wordBits << (first - 1);
        const quint64 crossed = filled & span;
        const int touched = (crossed | (besides & span & ~filled)) != 0 ? 1 : 0;
        for (int w = 0; w < 2; ++w) {
            verdict[w] = touched;
            for (quint64 c = crossed; c; c &= c - 1) {
                const int k = std::countr_zero(c) - (first - 1);
                if (start[k * step] != letters[w][k]) {
                    verdict[w] = -1;
                    break;
                }
            }
        }
    };
    auto draw = [&](int verdict) { return verdict > 0 ? m_context.Random(drawRange) : verdict; };

    // The verdicts kept from the last scan of this word stand wherever no
    // word written since changed a cell the place looks at: its span, the
    // lines beside it and its ends.
    FindVerdicts& kept = m_findVerdicts[size_t(m_remainingNumbers[size_t(i)])];
    const size_t places = size_t(m_rows) * size_t(m_columns);
    const bool fresh = empty || !kept.known;
    if (fresh) {
        kept.verdicts.assign(places * 6, -1);
    } else {
        m_findStale.assign(places, 0);
        auto mark = [&](int top, int bottom, int left, int right, unsigned char bit) {
            top = std::max(top, 1), left = std::max(left, 1);
            bottom = std::min(bottom, m_rows), right = std::min(right, m_columns);
            for (int r = top; r <= bottom; ++r)
                for (int c = left; c <= right; ++c)
                    m_findStale[size_t(r - 1) * size_t(m_columns) + size_t(c - 1)] |= bit;
        };
        for (size_t w = kept.writesSeen; w < m_findWrites.size(); ++w) {
            const Write& b = m_findWrites[w];
            mark(b.top - 1, b.bottom + 1, b.left - length, b.right + 1, 1);
            mark(b.top - length, b.bottom + 1, b.left - 1, b.right + 1, 2);
            mark(b.top - length, b.bottom + 1, b.left - length + 1, b.right + 1, 4);
        }
    }
    kept.known = !empty;
    kept.writesSeen = m_findWrites.size();

    for (int row = 1; row <= m_rows; ++row) {
        const quint64 rowFilled = m_rowFilled[size_t(row) + 1];
        const quint64 rowBesides = m_rowLetters[size_t(row)] | m_rowLetters[size_t(row) + 2];
        const bool downFits = row + length <= m_rows;
        for (int column = 1; column <= m_columns; ++column) {
            const size_t place = size_t(row - 1) * size_t(m_columns) + size_t(column - 1);
            signed char* verdicts = &kept.verdicts[place * 6];
            const unsigned stale = fresh ? 7u : m_findStale[place];
            const char16_t* start = &m_grid[Index(row, column)];
            // Across: a place that touches nothing earns the centre bonus.
            if (stale & 1u) {
                int across[2] = {-1, -1};
                if (column + length <= m_columns) {
                    if (empty) {
                        across[0] = across[1] = 0;
                    } else if (!HoldsLetter(row, column - 1) && !HoldsLetter(row, column + length)) {
                        judge(column, rowFilled, rowBesides, start, 1, across);
                    }
                    if ((across[0] == 0 || across[1] == 0) && CentreBonus(row, column) > 0) {
                        for (int& v : across)
                            if (v == 0)
                                v = 1;
                    }
                }
                verdicts[0] = static_cast<signed char>(across[0]);
                verdicts[1] = static_cast<signed char>(across[1]);
            }
            if (stale & 6u) {
                int down[2] = {-1, -1};
                int diagonal[2] = {-1, -1};
                if (downFits) {
                    const quint64 besides = m_columnLetters[size_t(column)] | m_columnLetters[size_t(column) + 2];
                    if (stale & 2u) {
                        if (empty) {
                            down[0] = down[1] = 0;
                        } else if (!HoldsLetter(row - 1, column) && !HoldsLetter(row + length, column)) {
                            judge(row, m_columnFilled[size_t(column) + 1], besides, start, m_stride, down);
                        }
                    }
                    if ((stale & 4u) && column + length - 1 <= m_columns) {
                        if (empty) {
                            diagonal[0] = diagonal[1] = 0;
                        } else if (!HoldsLetter(row - 1, column) && !HoldsLetter(row + length, column) &&
                                   !(row > 1 && column > 1 && HoldsLetter(row - 1, column - 1))) {
                            judge(row, m_diagonalFilled[size_t(column - row + m_rows)], besides, start,
                                  m_stride + 1, diagonal);
                        }
                    }
                }
                if (stale & 2u) {
                    verdicts[2] = static_cast<signed char>(down[0]);
                    verdicts[3] = static_cast<signed char>(down[1]);
                }
                if (stale & 4u) {
                    verdicts[4] = static_cast<signed char>(diagonal[0]);
                    verdicts[5] = static_cast<signed char>(diagonal[1]);
                }
            }
            const int a = draw(verdicts[0]);
            const int v = draw(verdicts[2]);
            const int g = draw(verdicts[4]);
            const int ar = draw(verdicts[1]);
            const int vr = draw(verdicts[3]);
            const int gr = draw(verdicts[5]);
            considerPlace(row, column, a, v, g, ar, vr, gr);
        }
    }
}
