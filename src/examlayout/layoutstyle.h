#pragma once

#include "exams/questiontype.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <algorithm>

// Fonts and small texts shared by the parts of the test layout.
namespace layoutstyle {

constexpr qreal kLayoutDpi = 96.0;
// Column widths below this are not used for text.
constexpr qreal kLeastColumnWidth = 60;
const QString kBlank = QStringLiteral("_______");
// Wrong answers, their crosses and the grade of a graded exam.
const QColor kGradingRed(208, 0, 0);

// A stored font: an empty name or a size from a damaged file falls back to
// the default or is held to 4..72 points.
inline QFont FontOf(const QString& name, int size)
{
    QFont font(name.isEmpty() ? kDefaultFontName : name);
    font.setPointSizeF(std::clamp(size > 0 ? size : kDefaultFontSize, 4, 72));
    return font;
}

inline QFont QuestionFont(const questiontype& question)
{
    return FontOf(question.TAFN, question.TAFS);
}

inline QFont Bold(QFont font)
{
    font.setBold(true);
    return font;
}

// "s" unless the number is exactly 1.
inline QString PluralS(double value)
{
    return value == 1 ? QString() : QStringLiteral("s");
}

} // namespace layoutstyle
