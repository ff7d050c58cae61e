#pragma once

#include "gradebook/gradetype.h"

#include <vector>

// One grade scale of the program-wide set. Names beginning with "~" belong
// to the class whose ID is the owner; every other scale is shared.
struct ScaleType
{
    QString name;             // NAM
    int owner = -1;           // CUSTS: -1 shared, else the owning class ID
    qint32 changeTime = 0;    // CTIME: packed date and time of the last change
    bool interpolate = false; // GPA4S: numeric descriptions are interpolated
    std::vector<GradeType> grades;

    int GradeCount() const { return int(grades.size()); }
    // 1-based; the caller checks the range.
    GradeType& Grade(int g) { return grades[size_t(g - 1)]; }
    const GradeType& Grade(int g) const { return grades[size_t(g - 1)]; }
};
