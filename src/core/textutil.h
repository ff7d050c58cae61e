#pragma once

#include <QChar>
#include <QString>

// Text and number helpers shared by every document format. Numbers are
// always written with "." as the decimal point, whatever the locale says.

// Lenient integer reader: keeps the digits (and a sign only as the very first
// character), drops everything else; 0 when nothing is left or the number
// does not fit in 32 bits. "3.7" reads as 37.
int ToIntLoose(const QString& text);
// Lenient real reader: keeps digits, the first "." and one sign wherever it
// stands; 0 when nothing usable is left or the sign came after a digit.
double ToFloatLoose(const QString& text);
// "[-]digits[.digits]" with at least one and at most 15 digits: true, with
// the number ToFloatLoose reads; false for every other text, which keeps
// `value` as it was.
bool ReadShortDecimal(const QString& text, double& value);

// The store's own integer reader: decimal or 0x-hex, else the default.
int ToIntOr(const QString& text, int defaultValue);

// A plain decimal number with up to 15 significant digits and never an
// exponent ("0.75", "100", "0.333333333333333"), so that the lenient reader
// reads it back; not-finite values give "0".
QString FloatToTextGeneral(double value);

// Every CR and LF becomes a blank: for values stored on one line.
QString ReplaceLineBreaksWithBlanks(const QString& text);

QString TrimTrailingSpaces(const QString& text);
QString TrimLeadingSpaces(const QString& text);
QString RepeatChar(QChar c, int count);

// 1250 -> "1,250": one comma before the last three characters when the
// decimal text has four or more characters.
QString IntToTextWithComma(int value);

// Pattern "#": rounded to a whole number, zero gives an empty text.
QString FloatToTextWhole(double value);
// Pattern "0.##": at most two decimals, no trailing zeros, at least one
// integer digit.
QString FloatToText2(double value);
// The shortest decimal text that reads back as the same number.
QString FloatToTextShortest(double value);
// Exactly n decimals, cut (not rounded) from the shortest text.
QString FloatToTextFixed(double value, int decimals);
// Rounds half away from zero on the decimal digits of the shortest text, so
// that 2.345 with two decimals gives 2.35 as a teacher expects.
QString FloatToTextRounded(double value, int maxDecimals, bool keepTrailingZeros);
