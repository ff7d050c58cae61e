#pragma once

#include <QString>

// One grade of a grade scale.
struct GradeType
{
    QString description;     // GD: shown, and accepted when typed as a score
    double minScore = 0;     // GM: lowest percentage that earns the grade
    double pointsForAvg = 0; // GTA: percentage the grade counts as when typed
    double third = 0;        // GC: carried with the grade, read by nothing
    int specialScore = 0;    // SPS: 0 no, 1 use the multiplier, 2 exempt
    QString multiplier;      // MUL: read as a decimal when used
    int colour = 0;          // GCL: red in the low byte
    double scaledPoints = 0; // points for average scaled for a report, not stored
};

enum SpecialScore { kSpecialNone = 0, kSpecialMultiplier = 1, kSpecialExempt = 2 };
