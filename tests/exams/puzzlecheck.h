/*
 * Test helpers that judge puzzle layouts and clue numbers without using the generator's own
 * helpers. CheckPuzzleLayout replays every placement onto a sparse map of cells and collects each
 * fault as a readable line instead of stopping at the first one. It then checks how often each
 * word was placed, checks the cells at each word's ends and, for a crossword, checks that the
 * words join up through the cells they share. CheckClueNumbers compares a numbered clue list with
 * the start cells of the valid placements. Both return an empty list when everything passes, so
 * tests compare the result with QStringList() and see every fault when one fails.
 */
#pragma once

#include "exams/puzzlelayout.h"
#include "exams/wordplacement.h"

#include <QStringList>
#include <algorithm>
#include <map>
#include <numeric>
#include <set>
#include <utility>
#include <vector>

// Judges a finished puzzle layout from first principles, without the
// generator's own helpers: every word is placed once and reads correctly in
// its direction, crossing words agree, nothing runs into a word's ends, and
// a crossword hangs together. Returns what is wrong, empty when nothing is.
inline QStringList CheckPuzzleLayout(bool wordFind, int rows, int columns, const QStringList& words,
                                     const std::vector<WordPlacement>& placements)
{
    QStringList problems;
    const int n = int(words.size());
    // Indexed by word number, so slot 0 stays unused; a placement whose number lies outside 1..n
    // is reported and never counted here.
    std::vector<int> timesPlaced(size_t(n) + 1, 0);
    // Only cells that hold a letter are stored, so a missing key means an empty cell, which the
    // end checks below rely on.
    std::map<std::pair<int, int>, QChar> letters;
    // A cell crossed by two words lists both, and the connectedness pass joins their groups
    // through that cell.
    std::map<std::pair<int, int>, std::vector<int>> wordsAt; // cell -> word numbers
    auto where = [](const WordPlacement& p) {
        return QStringLiteral("word %1 at (%2,%3) code %4")
            .arg(p.wordNumber)
            .arg(p.row)
            .arg(p.column)
            .arg(p.orientation);
    };
    // Step and first letter cell of each direction; a reversed word is
    // written from its last letter.
    auto steps = [](int code) {
        // Codes 0 and 3 step along a row, 1 and 4 step down a column, and every other code steps
        // diagonally down and right; the reversed codes 3 to 5 share the step of 0 to 2.
        switch (code) {
        case 0:
        case 3:
            return std::pair(0, 1);
        case 1:
        case 4:
            return std::pair(1, 0);
        default:
            return std::pair(1, 1);
        }
    };
    for (const WordPlacement& p : placements) {
        // A number outside 1..n cannot index words, so the placement is reported and left out of
        // every later check.
        if (p.wordNumber < 1 || p.wordNumber > n) {
            problems << QStringLiteral("bad word number %1").arg(p.wordNumber);
            continue;
        }
        ++timesPlaced[size_t(p.wordNumber)];
        // A crossword allows only codes 0 and 1; a word find allows all six.
        const int highest = wordFind ? 5 : 1;
        if (p.orientation < 0 || p.orientation > highest) {
            problems << where(p) + QStringLiteral(": direction not allowed");
            continue;
        }
        // Diagonal codes count as across here, so their flag must be true.
        const bool across =
            p.orientation == 0 || p.orientation == 2 || p.orientation == 3 || p.orientation == 5;
        if (p.across != across)
            problems << where(p) + QStringLiteral(": across flag");
        // Letters are compared in upper case, so differences of case in the word list never count
        // as a disagreeing crossing.
        QString word = words.at(p.wordNumber - 1).toUpper();
        // Reversing the text lets the walk always step forward from the stored cell: code 3 with
        // CAT at (2,5) writes T, A and C into (2,5), (2,6) and (2,7).
        if (p.orientation >= 3)
            std::reverse(word.begin(), word.end());
        const auto [dr, dc] = steps(p.orientation);
        for (int k = 0; k < int(word.size()); ++k) {
            const int r = p.row + k * dr, c = p.column + k * dc;
            // Rows and columns are 1-based; the walk stops at the first letter outside the grid
            // and keeps the letters it already recorded.
            if (r < 1 || r > rows || c < 1 || c > columns) {
                problems << where(p) + QStringLiteral(": outside the grid");
                break;
            }
            const auto cell = std::pair(r, c);
            const auto found = letters.find(cell);
            // A later letter is compared with the one already in the cell, and then the map keeps
            // the later letter.
            if (found != letters.end() && found->second != word.at(k))
                problems << where(p) + QStringLiteral(": crossing disagrees at (%1,%2)").arg(r).arg(c);
            letters[cell] = word.at(k);
            wordsAt[cell].push_back(p.wordNumber);
        }
    }
    // A missing word is reported as placed 0 times, and a repeated word with its count.
    for (int w = 1; w <= n; ++w)
        if (timesPlaced[size_t(w)] != 1)
            problems << QStringLiteral("word %1 placed %2 times").arg(w).arg(timesPlaced[size_t(w)]);

    // The cell before a word (and after one that is not diagonal) is blocked.
    for (const WordPlacement& p : placements) {
        // The ends of every code from 0 to 5 are checked, even codes 2 to 5 in a crossword, which
        // were already reported as not allowed.
        if (p.wordNumber < 1 || p.wordNumber > n || p.orientation < 0 || p.orientation > 5)
            continue;
        const auto [dr, dc] = steps(p.orientation);
        // The length comes from the stored word, so for a reversed code the after cell is still
        // the one just past the last written cell.
        const int length = int(words.at(p.wordNumber - 1).size());
        if (letters.count({p.row - dr, p.column - dc}))
            problems << where(p) + QStringLiteral(": a letter right before it");
        const bool diagonal = p.orientation == 2 || p.orientation == 5;
        if (!diagonal && letters.count({p.row + length * dr, p.column + length * dc}))
            problems << where(p) + QStringLiteral(": a letter right after it");
    }

    // Only a crossword with at least two words must hang together; a word find's words may lie
    // apart.
    if (!wordFind && n > 1) {
        // Union-find over word numbers: every word starts as its own group, and slot 0 stays
        // unused.
        std::vector<int> group(size_t(n) + 1);
        std::iota(group.begin(), group.end(), 0);
        // Follows parent links up to the group's representative without shortening them.
        auto root = [&](int w) {
            while (group[size_t(w)] != w)
                w = group[size_t(w)];
            return w;
        };
        // Every word at a cell joins the group of the first word listed there, so two words
        // sharing any cell end up with one root.
        for (const auto& [cell, numbers] : wordsAt)
            for (int w : numbers)
                group[size_t(root(w))] = root(numbers.front());
        std::set<int> roots;
        // A word that was never placed keeps its own root and so counts as a separate part.
        for (int w = 1; w <= n; ++w)
            roots.insert(root(w));
        if (roots.size() != 1)
            problems << QStringLiteral("crossword falls into %1 parts").arg(roots.size());
    }
    return problems;
}

// Clue numbers: every valid placement once, in reading order, numbered by
// the rank of its start cell among the distinct start cells.
inline QStringList CheckClueNumbers(const std::vector<WordPlacement>& placements, int wordCount,
                                    const std::vector<NumberedClue>& clues)
{
    QStringList problems;
    // Pairs order by row first, then column, so the set's order is reading order and a cell's rank
    // is its clue number minus one.
    std::set<std::pair<int, int>> starts;
    size_t valid = 0;
    // Placements are counted by word number alone; their direction is not checked here.
    for (const WordPlacement& p : placements)
        if (p.wordNumber >= 1 && p.wordNumber <= wordCount) {
            starts.insert({p.row, p.column});
            ++valid;
        }
    if (clues.size() != valid)
        problems << QStringLiteral("%1 clues for %2 placements").arg(clues.size()).arg(valid);
    for (size_t i = 0; i < clues.size(); ++i) {
        const WordPlacement& p = clues[i].placement;
        // A clue whose start cell no valid placement starts at gets find() == end(), so its
        // expected number is the count of start cells plus one and it is reported. For example,
        // starts (1,1), (1,3) and (2,1) give a clue at (2,1) the number 3.
        const auto rank = std::distance(starts.begin(), starts.find({p.row, p.column}));
        if (clues[i].number != rank + 1)
            problems << QStringLiteral("clue at (%1,%2) numbered %3, expected %4")
                            .arg(p.row)
                            .arg(p.column)
                            .arg(clues[i].number)
                            .arg(rank + 1);
        if (i > 0) {
            const WordPlacement& q = clues[i - 1].placement;
            // Equal start cells may follow each other, since words sharing a start also share a
            // number.
            if (std::pair(q.row, q.column) > std::pair(p.row, p.column))
                problems << QStringLiteral("clue at (%1,%2) out of reading order").arg(p.row).arg(p.column);
        }
    }
    return problems;
}
