#pragma once

#include <QString>

// A plain decimal number with up to 15 significant digits and no exponent
// ("0.75", "100", "0.333333333333333", "-2.5"); the form in which test files
// store reals and math questions show values. Not-finite values give "0".
QString GeneralDecimalText(double value);

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double value);
