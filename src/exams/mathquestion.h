#pragma once

#include "exams/questiontype.h"

#include <QString>
#include <QStringList>

class AppContext;

// Math questions: random variables written as "<RNUM" + n + ">" into any
// text of a question, the computed answer "<ANSWER>", and several random
// versions of one question.

inline const QString kNotAvailable = QStringLiteral("N/A");
inline const QString kAnswerNotDefined = QStringLiteral("{Answer is not defined}");
inline const QString kMathOverflow = QStringLiteral("Math Overflow trying to calculate Expr");

// "None", "######", ... "$###,###": the formats offered for answers and variables.
QStringList MathFormats();

// A random value between minimum and maximum (a maximum below the minimum is
// raised to it): a whole number, or a value with two decimals. Inputs are
// held within +-1e15, so the arithmetic never overflows.
double RandomValue(AppContext& context, bool wholeNumbersOnly, double minimum, double maximum);

// Fills MRO4E_ and QRANS_ for every version (only for MRO1 = 1). Distinct
// variables get new values until they differ from the answer and from every
// other variable of their version, as long as that makes headway; the
// answer always belongs to the values kept.
void GenerateVersions(AppContext& context, questiontype& question);
// Sets QRANS_ of version v (1-based) from the answer expression MRO2.
void ComputeAnswer(questiontype& question, int version);
// The text with every token replaced by the values of version v. Unchanged
// when the question has no random numbers or v is not one of its versions.
QString ExpandTokens(const QString& text, const questiontype& question, int version);

// The value of an arithmetic expression as a decimal text, "N/A" for an
// error, the overflow text when the result is too large.
QString EvaluateExpression(const QString& text);
// The form used for variables defined by an expression: money and grouping
// signs removed, "N/A" for any failure (overflow too), blanks trimmed.
QString EvaluateVariableExpression(const QString& text);

// Formats a number with one of the formats ("None" or empty: unchanged). A
// value that is not a number ("N/A", "{Answer is not defined}") is returned
// unchanged.
QString ApplyFormat(const QString& value, const QString& format);
