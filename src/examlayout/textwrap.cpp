/*
 * Breaks plain text into drawable lines: WrapPlainText cuts it into paragraphs at line breaks and
 * hands each to WrapParagraph, which repeatedly takes the longest prefix that fits, as found by
 * FittingLength, and moves its end back to a space.
 */
#include "examlayout/textwrap.h"

#include <QFontMetricsF>

namespace {

// The most characters from `start` whose width stays within `width`.
qsizetype FittingLength(const QString& text, qsizetype start, qsizetype end, const QFontMetricsF& metrics,
                        qreal width)
{
    qsizetype low = 0;
    qsizetype high = end - start;
    // The whole rest is tried first, so a fitting paragraph costs one measurement; otherwise a
    // binary search finds the longest fitting length, assuming width grows with length, and
    // returns 0 when not even one character fits.
    if (metrics.horizontalAdvance(text.mid(start, high)) <= width)
        return high;
    --high;
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (metrics.horizontalAdvance(text.mid(start, mid)) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

void WrapParagraph(const QString& text, qsizetype start, qsizetype end, const QFontMetricsF& metrics,
                   qreal width, QStringList& lines)
{
    // An empty paragraph still gives an empty line, and a row of underscores stays whole however
    // wide it is.
    if (start == end || IsUnderscoreLine(text.mid(start, end - start))) {
        lines.append(text.mid(start, end - start));
        return;
    }
    while (start < end) {
        const qsizetype fits = FittingLength(text, start, end, metrics, width);
        if (start + fits >= end) {
            lines.append(text.mid(start, end - start));
            return;
        }
        // The last space within the fitting part, or right after it.
        qsizetype space = -1;
        // Starting at start + fits also checks the first character that did not fit: in "hello
        // world" with 7 fitting, the space at 5 is found, "hello" is emitted and the next line
        // starts at 6.
        for (qsizetype i = start + fits; i > start; --i)
            if (text.at(i) == QLatin1Char(' ')) {
                space = i;
                break;
            }
        qsizetype next;
        if (space > start) {
            qsizetype lineEnd = space;
            while (lineEnd > start && text.at(lineEnd - 1) == QLatin1Char(' '))
                --lineEnd;
            lines.append(text.mid(start, lineEnd - start));
            next = space;
        } else {
            // With no space, at least one character is taken so the loop always moves on.
            const qsizetype length = std::max<qsizetype>(fits, 1);
            lines.append(text.mid(start, length));
            next = start + length;
        }
        while (next < end && text.at(next) == QLatin1Char(' '))
            ++next;
        start = next;
    }
}

} // namespace

bool IsUnderscoreLine(const QString& line)
{
    if (line.isEmpty())
        return false;
    for (QChar c : line)
        if (c != QLatin1Char('_'))
            return false;
    return true;
}

QStringList WrapPlainText(const QString& text, const QFontMetricsF& metrics, qreal width)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    // Running to i == size wraps the last paragraph too, so empty text gives one empty line and a
    // trailing break a final empty one.
    for (qsizetype i = 0; i <= size; ++i) {
        if (i < size && text.at(i) != QLatin1Char('\r') && text.at(i) != QLatin1Char('\n'))
            continue;
        WrapParagraph(text, start, i, metrics, width, lines);
        if (i < size && text.at(i) == QLatin1Char('\r') && i + 1 < size &&
            text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    return lines;
}
