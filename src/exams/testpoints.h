#pragma once

#include "exams/testtype.h"

// Points. A section either has a fixed total (UP, total P) or is the sum of
// its questions; a question either has its own points (QSP 0, QP) or takes
// the automatic share of its section's fixed total (QSP 1).

void UpdateSectionShare(testtype& test, int s);
void UpdateAllSectionShares(testtype& test);

struct SectionExcess
{
    bool exceeded = false;
    double total = 0;     // P
    double customSum = 0; // sum of QP over the questions with QSP 0
};
// Only for a section with UP set: whether its own-points questions exceed P.
SectionExcess SectionPointsExceeded(const testtype& test, int s);
double SectionPoints(const testtype& test, int s);
// What one printed copy of the question is worth: a math question with
// several versions is worth its points divided among them.
double QuestionPoints(const sectiontype& section, const questiontype& question);
double TestPoints(const testtype& test);

struct SectionEvenness
{
    bool uneven = false;
    double common = 0;
};
// Whether the section's questions can share one points statement.
SectionEvenness SectionPointsUneven(const testtype& test, int s);

// The share section s would give each automatic question if `newQuestion`
// were counted into it (addNew) and `oldQuestion` out of the section that
// holds it (removeOld). The test itself is not changed.
double PreviewSectionPoints(const testtype& test, int s, bool removeOld, bool addNew,
                            const questiontype* newQuestion, const questiontype* oldQuestion);
