#pragma once

#include "examlayout/layoutelement.h"

#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class RichTextLayout;

// How a text is drawn.
struct TextStyle
{
    QFont font;
    bool underline = false;
    bool markedAnswer = false; // blue on screen
    QColor colour = Qt::black;
    Qt::Alignment align = Qt::AlignLeft;
};

// The page geometry of a layout, in pixels at 96 dpi.
struct PageGeometry
{
    qreal width = 816;
    qreal height = 1056;
    qreal top = 25, left = 16, right = 16, bottom = 25;
    bool paginate = true;

    qreal UsableWidth() const { return width - left - right; }
    qreal Bottom() const { return height - bottom; }
};

// The text primitives of the test layout: a current position on the current
// page, lines, right-aligned and wrapped texts, rules and boxes, page breaks
// and keep-together. Everything placed is recorded as an element; in
// measuring mode nothing is recorded and no page breaks, so a block can be
// measured with the same code that places it.
//
// Coordinates are pixels at 96 dpi. x is relative to the current frame: the
// whole usable width, or a column of it.
class PageWriter
{
public:
    explicit PageWriter(const PageGeometry& geometry);
    ~PageWriter();

    const PageGeometry& Geometry() const { return m_geometry; }
    int Page() const { return m_page; }
    qreal Y() const { return m_y; }
    void SetY(qreal y) { m_y = y; }
    void Advance(qreal height) { m_y += height; }
    bool Measuring() const { return m_measuring; }

    // The current frame: its left edge relative to the left margin, and its width.
    qreal FrameLeft() const { return m_frameLeft; }
    qreal FrameWidth() const { return m_frameWidth; }
    // Narrows the frame to a column for the guard's lifetime.
    class FrameGuard
    {
    public:
        FrameGuard(PageWriter& writer, qreal left, qreal width);
        ~FrameGuard();
        FrameGuard(const FrameGuard&) = delete;
        FrameGuard& operator=(const FrameGuard&) = delete;

    private:
        PageWriter& m_writer;
        qreal m_left;
        qreal m_width;
        bool m_breaks;
    };

    // Metrics at 96 dpi.
    const QFontMetricsF& Metrics(const QFont& font);
    // The height of "ZZyg_" in the font, plus 1.
    qreal LineHeight(const QFont& font);
    qreal TextWidth(const QFont& font, const QString& text);

    // A new page before a piece of the given height when it would pass the
    // bottom margin and the position is not within the first five lines
    // (of lineHeight) of the page.
    void BreakBefore(qreal height, qreal lineHeight);
    void NewPage();

    // A text at x on the current line, without moving down. Returns its rect.
    QRectF Place(qreal x, const QString& text, const TextStyle& style, ElementRole role);
    // A line of text at x: breaks the page when needed, then moves down one line.
    QRectF Line(qreal x, const QString& text, const TextStyle& style, ElementRole role);
    // A line of text ending at the frame's right edge.
    QRectF RightAligned(const QString& text, const TextStyle& style, ElementRole role);
    void EmptyLine(const QFont& font);
    // A stored text (RTF or plain) wrapped from x to the frame's right edge
    // (plain text to that edge minus 10); moves down by its height. Returns
    // the widest line's right edge (relative to the frame).
    qreal Wrapped(qreal x, const QString& text, const TextStyle& style, ElementRole role);
    qreal Wrapped(qreal x, qreal width, const QString& text, const TextStyle& style, ElementRole role);

    // A line from (x1, y) to (x2, y), frame-relative x, absolute y on this
    // page. A stretching rule fills whatever width it is given, so it does not
    // count towards the width a block needs.
    void Rule(qreal x1, qreal x2, qreal y, const QColor& colour, ElementRole role, bool stretches = false);
    // A straight line between two points of this page (absolute, not
    // frame-relative), `width` pixels wide.
    void Stroke(const QPointF& from, const QPointF& to, const QColor& colour, qreal width, ElementRole role);
    // A rectangle in frame-relative x and absolute y on this page.
    void Box(const QRectF& rect, const QColor& outline, const QColor& fill, ElementRole role,
             Qt::PenStyle pen = Qt::SolidLine);

    // The height the work takes, laid out from the current position without
    // recording anything; the position is unchanged afterwards. `widest`
    // receives the rightmost edge it reached, relative to the frame.
    qreal Measure(const std::function<void()>& work, qreal* widest = nullptr);
    // A new page before a block of this height when it does not fit on the
    // rest of the page (and the page is past its first five lines).
    void KeepTogether(qreal height, qreal lineHeight);
    // While off, lines never break the page (columns of one row are kept
    // together as a whole).
    void SetLineBreaks(bool on) { m_lineBreaks = on; }
    bool LineBreaks() const { return m_lineBreaks; }

    // Everything placed from now on belongs to the item, until EndItem.
    void BeginItem(const LayoutItem& item);
    void EndItem();

    std::vector<LayoutElement> TakeElements() { return std::move(m_elements); }
    std::vector<ItemArea> TakeAreas() { return std::move(m_areas); }
    // The lowest point reached on the last page.
    qreal ContentBottom() const { return m_lowest; }

private:
    LayoutElement& Record(LayoutElement::Shape shape, ElementRole role, const QRectF& rect);
    void Reach(qreal right, qreal bottom);
    void CloseArea();
    std::shared_ptr<const RichTextLayout> RichLayout(const QString& text, qreal width);
    // The width a rich text's longest line takes when wrapped within width.
    qreal IdealWidth(const QString& text, qreal width);

    PageGeometry m_geometry;
    int m_page = 0;
    qreal m_y = 0;
    qreal m_frameLeft = 0;
    qreal m_frameWidth = 0;
    bool m_measuring = false;
    bool m_lineBreaks = true;
    qreal m_widest = 0;
    qreal m_lowest = 0;
    LayoutItem m_item;
    int m_itemPage = 0;
    qreal m_itemTop = 0;
    std::vector<LayoutElement> m_elements;
    std::vector<ItemArea> m_areas;
    struct FontMetrics
    {
        QFont font;
        QFontMetricsF metrics;
        qreal lineHeight;
        int slot; // position in m_metrics
    };
    const FontMetrics& MetricsOf(const QFont& font);
    // Few fonts serve a whole test: a short list beats hashing their descriptions.
    std::deque<FontMetrics> m_metrics; // references to entries stay valid
    struct TextKey
    {
        int width; // quarter pixels
        QString text;
        bool operator==(const TextKey&) const = default;
    };
    struct TextKeyHash
    {
        size_t operator()(const TextKey& key) const { return qHash(key.text, size_t(key.width)); }
    };
    std::unordered_map<TextKey, std::shared_ptr<const RichTextLayout>, TextKeyHash> m_richTexts;
    std::unordered_map<TextKey, qreal, TextKeyHash> m_idealWidths;
    // Blocks are measured before they are placed: texts are shaped once.
    std::unordered_map<TextKey, qreal, TextKeyHash> m_widths;        // width: font slot
    std::unordered_map<TextKey, QStringList, TextKeyHash> m_wrapped; // width: font slot * 2^16 + width
};
