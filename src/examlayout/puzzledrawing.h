#pragma once

#include <vector>

class PageWriter;
struct GradedAnswer;
struct questiontype;

// The cell size of puzzle grids, in pixels at 96 dpi: the height of "ZZHI"
// in 18-point Times New Roman.
int PuzzleCellSize();
// The columns a crossword may use on a page of this width (pixels at 96 dpi):
// the width in cells less 2, within 15..25.
int PuzzlePageColumns(double pageWidth);

struct PuzzleDrawOptions
{
    bool answerKey = false;
    bool screen = false;
    int cellSize = 0;    // PuzzleCellSize()
    int pageColumns = 0; // PuzzlePageColumns(page width)
    // A handed-in crossword: the grid shows the words as given (the
    // student's letters, drawn on paper too) and the clues are listed in one
    // column, each with the student's response and the real answer. One
    // entry per clue, in the reading order of the placements.
    const std::vector<GradedAnswer>* gradedClues = nullptr;
};

// Draws a crossword or word find question's puzzle at the writer's position
// from its stored layout: the grid, the clue numbers and the lists of clues
// or words, and moves below them. A question without a usable layout gets a
// placeholder of the size its puzzle takes; a question whose last build
// failed gets nothing on paper (a note on screen).
void DrawPuzzle(PageWriter& writer, const questiontype& question, const PuzzleDrawOptions& options);
