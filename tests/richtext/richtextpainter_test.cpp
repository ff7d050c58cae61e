// Drawing rich text within a width: the height is the same when measured
// and when drawn, scales with the device's resolution, line breaks fall at
// the same characters on a 96 dpi screen and a 600 dpi printer, and one
// layout serves measuring and drawing.

#include "richtext/richtext.h"
#include "richtext/richtextlayout.h"
#include "richtext/richtextpainter.h"

#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// The text is long enough to wrap into several lines at narrow widths and has a second, bold
// paragraph.
const QString kLong = QStringLiteral(
    "{\\rtf1{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 The quick brown fox jumps over the lazy dog "
    "and keeps on running through the long grass of the meadow until the evening comes.\\par "
    "{\\b Second} paragraph.}");

// The resolution is stored as dots per metre: 96 dpi / 0.0254 = 3779.5, and rounding gives 3780.
QImage Device(int dpi, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
    return image;
}

// Returns true if any pixel in rows [fromY, toY), clipped to the image, is darker than mid
// lightness.
bool HasInk(const QImage& image, int fromY, int toY)
{
    for (int y = std::max(fromY, 0); y < std::min(toY, image.height()); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, y)).lightness() < 128)
                return true;
    return false;
}

} // namespace

TEST(RichTextPainter, MeasuringGivesTheDrawnHeightAndWrapsNarrowerTextTaller)
{
    const qreal wide = RichTextPainter::Measure(kLong, 2000, 96);
    const qreal narrow = RichTextPainter::Measure(kLong, 200, 96);
    EXPECT_GT(wide, 0);
    // At a tenth of the width, the text must be more than twice as tall.
    EXPECT_GT(narrow, wide * 2);
    QImage image = Device(96, 220, 600);
    QPainter painter(&image);
    // Draw returns the height it used, which must be exactly what Measure gives for the same width
    // and resolution.
    const qreal drawn = RichTextPainter::Draw(&painter, kLong, QPointF(10, 5), 200, 96);
    painter.end();
    EXPECT_DOUBLE_EQ(drawn, narrow);
    EXPECT_TRUE(HasInk(image, 5, 5 + int(drawn)));
    // Rows starting two pixels below the drawn height must be blank, so nothing is painted past
    // the measured height.
    EXPECT_FALSE(HasInk(image, 5 + int(drawn) + 2, 600));
}

TEST(RichTextPainter, PrinterResolutionScalesTheSameLayout)
{
    const RichTextLayout screen(kLong, 300, 96);
    // 300 px at 96 dpi is the same physical width as 1875 px at 600 dpi (300 * 600 / 96).
    const RichTextLayout printer(kLong, 300 * 600 / 96.0, 600);
    // The height scales by the same ratio, 600 / 96 = 6.25.
    EXPECT_NEAR(printer.Height(), screen.Height() * 600 / 96.0, 0.01);
    EXPECT_DOUBLE_EQ(RichTextPainter::Measure(kLong, 300, 96), screen.Height());
    // Lines break at the same characters.
    const QList<int> starts = screen.LineStarts();
    EXPECT_GT(starts.size(), 3);
    EXPECT_EQ(printer.LineStarts(), starts);
    // At double the width the breaks do change, so the equal line starts above are a real
    // comparison.
    EXPECT_NE(RichTextLayout(kLong, 600, 96).LineStarts(), starts);
}

TEST(RichTextPainter, OneLayoutMeasuresAndDrawsAnyNumberOfTimes)
{
    QTextDocument document;
    RichText::Load(document, kLong);
    // The layout is built once from the document and then used for several draws.
    const RichTextLayout layout(document, 200, 96);
    QImage first = Device(96, 220, 600);
    QImage second = Device(96, 220, 600);
    for (QImage* image : {&first, &second}) {
        QPainter painter(image);
        layout.Draw(painter, QPointF(10, 5));
    }
    // Two draws of one layout give identical pixels, so drawing does not change the layout.
    EXPECT_EQ(first, second);
    EXPECT_TRUE(HasInk(first, 5, 5 + int(layout.Height())));
    EXPECT_FALSE(HasInk(first, 5 + int(layout.Height()) + 2, 600));
    EXPECT_DOUBLE_EQ(layout.Height(), RichTextPainter::Measure(kLong, 200, 96));
}

TEST(RichTextPainter, PlainTextUsesTheDefaultFontAndEmptyTextHasLittleHeight)
{
    // CRLF line ends split plain text into three lines, so it is about three single lines high,
    // within half a line.
    const qreal plain = RichTextPainter::Measure(QStringLiteral("one\r\ntwo\r\nthree"), 400, 96);
    const qreal single = RichTextPainter::Measure(QStringLiteral("one"), 400, 96);
    EXPECT_NEAR(plain, single * 3, single * 0.5);
    // Empty text is no taller than one line.
    EXPECT_LE(RichTextPainter::Measure(QString(), 400, 96), single);
}
