// Plain texts broken into lines within a width: at line breaks, at the last
// space, and inside a word too long for the line.

#include "examlayout/textwrap.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// Measures a 12-point font against a one-pixel image with a fixed resolution, so widths and the
// expected breaks do not depend on the screen.
QFontMetricsF Metrics()
{
    // Built once and reused by every call.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        return image;
    }();
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSize(12);
    return QFontMetricsF(font, &device);
}

} // namespace

TEST(WrapPlainText, BreaksAtLineBreaksAndSkipsTheLineFeedAfterACarriageReturn)
{
    // Both \r\n and a lone \r end one line each, and \r\n\r\n yields the single empty line between
    // four and six.
    const QStringList lines =
        WrapPlainText(QStringLiteral("one\r\ntwo\rthree\nfour\r\n\r\nsix"), Metrics(), 500);
    EXPECT_EQ(lines, QStringList({"one", "two", "three", "four", "", "six"}));
}

TEST(WrapPlainText, BreaksAtTheLastSpaceAndDropsTheSpacesAroundTheBreak)
{
    const QFontMetricsF metrics = Metrics();
    const QString text = QStringLiteral("alpha beta   gamma delta epsilon zeta eta theta");
    // This width holds "gamma" plus a space and "d", but not all of "delta", so the break must
    // fall back to the last space before it.
    const qreal width = metrics.horizontalAdvance(QStringLiteral("alpha beta   gamma d"));
    const QStringList lines = WrapPlainText(text, metrics, width);
    ASSERT_GE(lines.size(), 2);
    // Spaces inside a line are kept as typed; only the ones at the break are dropped.
    EXPECT_EQ(lines[0], QStringLiteral("alpha beta   gamma"));
    EXPECT_EQ(lines[1].left(5), QStringLiteral("delta"));
    for (const QString& line : lines) {
        EXPECT_LE(metrics.horizontalAdvance(line), width) << qPrintable(line);
        EXPECT_FALSE(line.startsWith(' ') || line.endsWith(' ')) << qPrintable(line);
    }
    // Rejoining with single spaces and collapsing whitespace must give back every word, so nothing
    // is lost at a break.
    EXPECT_EQ(lines.join(' ').simplified(), text.simplified());
}

TEST(WrapPlainText, AWordLongerThanTheLineBreaksAtTheLastCharacterThatFits)
{
    const QFontMetricsF metrics = Metrics();
    const QString word = QStringLiteral("pneumonoultramicroscopicsilicovolcanoconiosis");
    // The line is exactly as wide as the word's first 13 letters.
    const qreal width = metrics.horizontalAdvance(QStringLiteral("pneumonoultra"));
    const QStringList lines = WrapPlainText(QStringLiteral("is ") + word, metrics, width);
    ASSERT_GE(lines.size(), 4);
    // The short word stays alone on its line because the long one cannot join it.
    EXPECT_EQ(lines[0], QStringLiteral("is"));
    EXPECT_EQ(lines[1], QStringLiteral("pneumonoultra"));
    EXPECT_EQ(lines.mid(1).join(QString()), word);
    // The last piece is left out of the loop: it is only the remainder and need not fill the line.
    for (const QString& line : lines.mid(1, lines.size() - 2)) {
        EXPECT_LE(metrics.horizontalAdvance(line), width);
        // One more character would not have fitted.
        const int at = int(word.indexOf(line));
        EXPECT_GT(metrics.horizontalAdvance(word.mid(at, line.size() + 1)), width) << qPrintable(line);
    }
}

TEST(WrapPlainText, ALineNarrowerThanOneCharacterStillMovesOn)
{
    // At 0.5 units no character fits, yet each line still takes one, so wrapping always moves on:
    // "abc" gives a, b, c.
    const QStringList lines = WrapPlainText(QStringLiteral("abc"), Metrics(), 0.5);
    EXPECT_EQ(lines, QStringList({"a", "b", "c"}));
}

TEST(WrapPlainText, UnderscoreLinesStayWholeForTheirRule)
{
    const QString rule(200, QLatin1Char('_'));
    // Two hundred underscores are far wider than 100 units, yet they stay one line.
    const QStringList lines = WrapPlainText(QStringLiteral("Name\r\n") + rule, Metrics(), 100);
    EXPECT_EQ(lines, QStringList({QStringLiteral("Name"), rule}));
    EXPECT_TRUE(IsUnderscoreLine(rule));
    // A space breaks the run, and an empty string does not count as an underscore line.
    EXPECT_FALSE(IsUnderscoreLine(QStringLiteral("__ __")));
    EXPECT_FALSE(IsUnderscoreLine(QString()));
}
