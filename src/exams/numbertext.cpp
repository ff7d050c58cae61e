/*
 * Turns values into general decimal text and rounds to the nearest integer, exact halves to the
 * even neighbour; non-finite values pass rounding unchanged.
 */
#include "exams/numbertext.h"

#include "core/textutil.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

QString GeneralDecimalText(double value)
{
    return FloatToTextGeneral(value);
}

double RoundHalfEven(double value)
{
    if (!std::isfinite(value))
        return value;
    const double below = std::floor(value);
    const double diff = value - below;
    if (diff > 0.5)
        return below + 1;
    if (diff < 0.5)
        return below;
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1;
}
