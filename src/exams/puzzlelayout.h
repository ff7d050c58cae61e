#pragma once

#include "core/status.h"
#include "exams/questiontype.h"

#include <QString>
#include <array>
#include <vector>

class AppContext;
class CrossWordObject;

// The program's one puzzle generator, created on first use.
CrossWordObject& PuzzleGenerator(AppContext& context);

// Whether a crossword or word find question needs a new layout before it is
// laid out on pages of the given columns. A layout just built never does: a
// word find is built on its own MWAC x MWAC square whatever the page, and a
// crossword may have grown rows to fit its words.
bool PuzzleNeedsBuild(const questiontype& question, int pageColumns);

// The word find's side, held to what the question editor allows.
int WordFindSize(const questiontype& question);

// Builds and stores a layout when the question needs one. A failure is
// recorded in the question (CR_CER, with the last trial's placements) so
// that it is not tried again at every layout; the returned status carries
// the message for the user.
Status BuildPuzzle(CrossWordObject& generator, questiontype& question, int cellSize, int pageColumns);

// A new layout for a question that has one (shuffling). On failure the
// question stays exactly as it was.
Status RebuildPuzzle(CrossWordObject& generator, questiontype& question);

// The grid of letters a stored layout shows; cells without a letter are 0.
struct PuzzleGrid
{
    int rows = 0;
    int columns = 0;
    std::vector<QChar> cells;

    QChar At(int row, int column) const
    {
        return row >= 1 && row <= rows && column >= 1 && column <= columns
                   ? cells[size_t(row - 1) * size_t(columns) + size_t(column - 1)]
                   : QChar();
    }
};

// The words of the question's puzzle: ANS for a word find, ANM for a
// crossword, by word number.
const answerarray& PuzzleWords(const questiontype& question);

// Placements whose word number is outside 1..QC are skipped, as are letters
// outside the grid.
PuzzleGrid RenderStoredLayout(const questiontype& question);

// Filler letters of a word find: every letter starts at weight 1 and gains 1
// for each time it occurs in the placed words.
using FillWeights = std::array<int, 26>;
FillWeights FillLetterWeights(const questiontype& question);
// The letter (0 = A) for a draw x in 0 .. total-1: letter i covers
// start(i) <= x < start(i) + weight(i).
int FillLetterFor(const FillWeights& weights, int x);
// Draws CR_NR x CR_NC fillers once after each build.
void MakeFillLetters(AppContext& context, questiontype& question);

// The placements (valid word numbers only) by start row, then column; ones
// starting in the same cell keep their stored order.
std::vector<WordPlacement> SortPlacements(const questiontype& question);

// Clue numbers in reading order: placements sharing a start cell share a
// number.
struct NumberedClue
{
    WordPlacement placement;
    int number = 0;
};
std::vector<NumberedClue> NumberClues(const questiontype& question);
