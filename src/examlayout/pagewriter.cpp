/*
 * Places text, rich text, lines and boxes at a running vertical position and records each as a
 * LayoutElement with the current page and item; BeginItem and EndItem turn the span between them
 * into an ItemArea. Measure runs drawing code with m_measuring set: positions advance and widths
 * are tracked, but no elements, areas or page breaks are made, and position and page are restored
 * afterwards. FrameGuard narrows the horizontal frame for columns. Horizontal positions passed in
 * are relative to the frame's left edge, vertical ones are absolute; metrics, widths, wrapped
 * lines, ideal widths and rich layouts are cached by key.
 */
#include "examlayout/pagewriter.h"

#include "examlayout/layoutstyle.h"
#include "examlayout/textwrap.h"
#include "richtext/richtext.h"
#include "richtext/richtextlayout.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <algorithm>

using namespace layoutstyle;

namespace {

// Lines within this many of the page top never start a new page.
constexpr int kFirstLines = 5;
// Plain text wraps this much before the right edge.
constexpr qreal kPlainWrapSlack = 10;

// The same device RichTextLayout measures with, so plain and rich text widths agree.
QPaintDevice* MetricsDevice()
{
    return RichTextLayout::MetricsDevice();
}

} // namespace

// Writing starts at the top margin of page 0 with the frame as wide as the usable page.
PageWriter::PageWriter(const PageGeometry& geometry)
    : m_geometry(geometry), m_y(geometry.top), m_frameWidth(geometry.UsableWidth())
{
}

PageWriter::~PageWriter() = default;

// The line-break flag is saved with the frame and restored with it, so a change made inside the
// guard is undone when it ends.
PageWriter::FrameGuard::FrameGuard(PageWriter& writer, qreal left, qreal width)
    : m_writer(writer), m_left(writer.m_frameLeft), m_width(writer.m_frameWidth),
      m_breaks(writer.m_lineBreaks)
{
    writer.m_frameLeft = left;
    writer.m_frameWidth = width;
}

PageWriter::FrameGuard::~FrameGuard()
{
    m_writer.m_frameLeft = m_left;
    m_writer.m_frameWidth = m_width;
    m_writer.m_lineBreaks = m_breaks;
}

// Fonts are found by equality in a linear search; a new entry's slot is its index, which keys the
// width and wrap caches.
const PageWriter::FontMetrics& PageWriter::MetricsOf(const QFont& font)
{
    for (const FontMetrics& known : m_metrics)
        if (known.font == font)
            return known;
    QFontMetricsF metrics(font, MetricsDevice());
    // Line height is the font height rounded up plus one pixel: 18.4 gives 20.
    const qreal lineHeight = std::ceil(metrics.height()) + 1;
    return m_metrics.emplace_back(FontMetrics{font, metrics, lineHeight, int(m_metrics.size())});
}

const QFontMetricsF& PageWriter::Metrics(const QFont& font)
{
    return MetricsOf(font).metrics;
}

qreal PageWriter::LineHeight(const QFont& font)
{
    return MetricsOf(font).lineHeight;
}

qreal PageWriter::TextWidth(const QFont& font, const QString& text)
{
    const FontMetrics& known = MetricsOf(font);
    // Widths are cached per font slot and text.
    const TextKey key{known.slot, text};
    auto found = m_widths.find(key);
    if (found == m_widths.end())
        found = m_widths.emplace(key, known.metrics.horizontalAdvance(text)).first;
    return found->second;
}

void PageWriter::BreakBefore(qreal height, qreal lineHeight)
{
    // Nothing breaks while measuring, with line breaks turned off, or on an unpaginated layout.
    if (m_measuring || !m_lineBreaks || !m_geometry.paginate)
        return;
    // A new page starts only when the height overflows and the position is at least five lines
    // below the top: with top 25 and 20-pixel lines, nothing above y 125 breaks, so a block taller
    // than a page is placed anyway.
    if (m_y + height > m_geometry.Bottom() && m_y >= m_geometry.top + kFirstLines * lineHeight)
        NewPage();
}

void PageWriter::KeepTogether(qreal height, qreal lineHeight)
{
    // Unlike BreakBefore, this ignores the line-break flag.
    if (m_measuring || !m_geometry.paginate)
        return;
    if (m_y + height > m_geometry.Bottom() && m_y >= m_geometry.top + kFirstLines * lineHeight)
        NewPage();
}

void PageWriter::NewPage()
{
    if (m_measuring)
        return;
    // An open item is closed with its area running to the page bottom, then reopened on the new
    // page from the top.
    if (!m_item.IsNone()) {
        const LayoutItem item = m_item;
        m_y = m_geometry.Bottom();
        CloseArea();
        m_item = item;
    }
    ++m_page;
    m_y = m_geometry.top;
    m_lowest = m_y;
    m_itemPage = m_page;
    m_itemTop = m_y;
}

LayoutElement& PageWriter::Record(LayoutElement::Shape shape, ElementRole role, const QRectF& rect)
{
    LayoutElement& e = m_elements.emplace_back();
    e.shape = shape;
    e.role = role;
    e.page = m_page;
    e.rect = rect;
    e.item = m_item;
    return e;
}

// The widest extent is tracked while measuring too; the lowest point only while drawing.
void PageWriter::Reach(qreal right, qreal bottom)
{
    m_widest = std::max(m_widest, right);
    if (!m_measuring)
        m_lowest = std::max(m_lowest, bottom);
}

QRectF PageWriter::Place(qreal x, const QString& text, const TextStyle& style, ElementRole role)
{
    // Place neither breaks nor moves down; the rectangle is absolute, as wide as the text's
    // advance and one line high.
    const QRectF rect(m_geometry.left + m_frameLeft + x, m_y, TextWidth(style.font, text),
                      LineHeight(style.font));
    Reach(x + rect.width(), rect.bottom());
    if (!m_measuring) {
        LayoutElement& e = Record(LayoutElement::Shape::Text, role, rect);
        e.text = text;
        e.font = style.font;
        e.colour = style.colour;
        e.underline = style.underline;
        e.markedAnswer = style.markedAnswer;
        e.align = style.align;
    }
    return rect;
}

QRectF PageWriter::Line(qreal x, const QString& text, const TextStyle& style, ElementRole role)
{
    const qreal height = LineHeight(style.font);
    BreakBefore(height, height);
    const QRectF rect = Place(x, text, style, role);
    m_y += height;
    return rect;
}

QRectF PageWriter::RightAligned(const QString& text, const TextStyle& style, ElementRole role)
{
    // The x puts the text's right edge on the frame's right edge.
    return Line(m_frameWidth - TextWidth(style.font, text), text, style, role);
}

void PageWriter::EmptyLine(const QFont& font)
{
    const qreal height = LineHeight(font);
    BreakBefore(height, height);
    m_y += height;
}

qreal PageWriter::Wrapped(qreal x, const QString& text, const TextStyle& style, ElementRole role)
{
    return Wrapped(x, m_frameWidth - x, text, style, role);
}

qreal PageWriter::Wrapped(qreal x, qreal width, const QString& text, const TextStyle& style, ElementRole role)
{
    const qreal lineHeight = LineHeight(style.font);
    // Rich text is one piece: the break check uses its whole height, so it is never split across
    // pages.
    if (RichText::IsRtf(text)) {
        const auto layout = RichLayout(text, std::max<qreal>(width, 1));
        const qreal height = layout->Height();
        BreakBefore(height, lineHeight);
        const QRectF rect(m_geometry.left + m_frameLeft + x, m_y, width, height);
        // Measuring reaches the text's ideal width rather than the full width, so columns are
        // sized by their real content.
        Reach(x + (m_measuring ? IdealWidth(text, width) : width), rect.bottom());
        if (!m_measuring) {
            LayoutElement& e = Record(LayoutElement::Shape::RichText, role, rect);
            e.richText = layout;
            e.colour = style.colour;
            e.font = style.font;
        }
        m_y += height;
        return x + width;
    }
    qreal widest = x;
    const qreal limit = std::max<qreal>(width - kPlainWrapSlack, 1);
    const FontMetrics& known = MetricsOf(style.font);
    // The key joins the font slot with the limit in quarter pixels: slot 2 and limit 300.5 give 2
    // * 65536 + 1202 = 132274.
    const TextKey key{known.slot * 65536 + qRound(limit * 4), text};
    auto found = m_wrapped.find(key);
    if (found == m_wrapped.end())
        found = m_wrapped.emplace(key, WrapPlainText(text, known.metrics, limit)).first;
    const QStringList lines = found->second;
    for (const QString& line : lines) {
        // A line of underscores is drawn as a rule a third of a line down, as long as its text but
        // no wider than the width.
        if (IsUnderscoreLine(line)) {
            BreakBefore(lineHeight, lineHeight);
            const qreal length = std::min(TextWidth(style.font, line), width);
            Rule(x, x + length, m_y + lineHeight / 3, style.colour, ElementRole::Rule);
            m_y += lineHeight;
            widest = std::max(widest, x + length);
            continue;
        }
        const QRectF rect = Line(x, line, style, role);
        // The plain result is the furthest line end relative to the frame, at least x; rich text
        // returns x + width.
        widest = std::max(widest, rect.right() - m_geometry.left - m_frameLeft);
    }
    return widest;
}

void PageWriter::Rule(qreal x1, qreal x2, qreal y, const QColor& colour, ElementRole role, bool stretches)
{
    const qreal left = m_geometry.left + m_frameLeft;
    // A stretching rule adds only its start to the widest extent, so a blank running to the margin
    // does not widen a measured block.
    Reach(stretches ? x1 : x2, y);
    if (m_measuring)
        return;
    LayoutElement& e =
        Record(LayoutElement::Shape::Line, role, QRectF(QPointF(left + x1, y), QPointF(left + x2, y)));
    e.colour = colour;
}

void PageWriter::Stroke(const QPointF& from, const QPointF& to, const QColor& colour, qreal width,
                        ElementRole role)
{
    const qreal left = m_geometry.left + m_frameLeft;
    // Stroke takes absolute points; the x is made frame-relative only for Reach.
    Reach(std::max(from.x(), to.x()) - left, std::max(from.y(), to.y()));
    if (m_measuring)
        return;
    LayoutElement& e = Record(LayoutElement::Shape::Line, role, QRectF(from, to));
    e.colour = colour;
    e.penWidth = width;
}

void PageWriter::Box(const QRectF& rect, const QColor& outline, const QColor& fill, ElementRole role,
                     Qt::PenStyle pen)
{
    Reach(rect.right(), rect.bottom());
    if (m_measuring)
        return;
    LayoutElement& e =
        Record(LayoutElement::Shape::Box, role, rect.translated(m_geometry.left + m_frameLeft, 0));
    e.colour = outline;
    e.fill = fill;
    e.penStyle = pen;
}

qreal PageWriter::Measure(const std::function<void()>& work, qreal* widest)
{
    const qreal y = m_y;
    const int page = m_page;
    const bool measuring = m_measuring;
    const qreal oldWidest = m_widest;
    m_measuring = true;
    // The widest extent is reset so that `widest` reports only this work, then merged back into
    // the outer one; the previous measuring flag is restored, so measures can nest.
    m_widest = 0;
    work();
    const qreal height = m_y - y;
    if (widest)
        *widest = m_widest;
    m_measuring = measuring;
    m_widest = std::max(oldWidest, m_widest);
    m_y = y;
    m_page = page;
    return height;
}

void PageWriter::BeginItem(const LayoutItem& item)
{
    // Ignored while measuring, so a measure pass never disturbs the open item.
    if (m_measuring)
        return;
    m_item = item;
    m_itemPage = m_page;
    m_itemTop = m_y;
}

void PageWriter::EndItem()
{
    if (m_measuring)
        return;
    CloseArea();
}

void PageWriter::CloseArea()
{
    if (m_item.IsNone())
        return;
    // An area is added only while the item is on the page it started on and has some height; it
    // spans the full page width.
    if (m_itemPage == m_page && m_y > m_itemTop)
        m_areas.push_back({m_item, m_page, QRectF(0, m_itemTop, m_geometry.width, m_y - m_itemTop)});
    m_item = {};
}

qreal PageWriter::IdealWidth(const QString& text, qreal width)
{
    const TextKey key{qRound(width * 4), text};
    auto found = m_idealWidths.find(key);
    if (found == m_idealWidths.end()) {
        // Laid out with no margin at the given width; the ideal width is held to that width and
        // cached by width in quarter pixels and text.
        QTextDocument document;
        RichText::Load(document, text);
        document.documentLayout()->setPaintDevice(MetricsDevice());
        document.setDocumentMargin(0);
        document.setTextWidth(width);
        found = m_idealWidths.emplace(key, std::min(width, document.idealWidth())).first;
    }
    return found->second;
}

std::shared_ptr<const RichTextLayout> PageWriter::RichLayout(const QString& text, qreal width)
{
    // Layouts are shared, so measuring and drawing the same text at the same width reuse one, and
    // the elements hold it.
    const TextKey key{qRound(width * 4), text};
    auto found = m_richTexts.find(key);
    if (found == m_richTexts.end())
        found =
            m_richTexts.emplace(key, std::make_shared<const RichTextLayout>(text, width, kLayoutDpi)).first;
    return found->second;
}
