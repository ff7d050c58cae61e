#pragma once

// One placed word of a crossword or word find.
struct WordPlacement
{
    int column = 0;      // 1-based
    int row = 0;         // 1-based
    int orientation = 0; // orientation code of the puzzle generator
    int wordNumber = 0;  // 1..QC: which choice this word is
    bool across = false; // true: left to right; false: top to bottom

    bool operator==(const WordPlacement&) const = default;
};
