/*
 * Lays a test out once and replays it on painters. The constructor lays out a copy of the test
 * through LayoutBuilder, which as a friend fills the elements, areas and page fields in 96-dpi
 * pixels. It then scales every element and area rect to device pixels and picks the starting
 * selection and import marks. DrawPage divides that scale out again and lets the painter scale
 * back, so texts sit where they were measured. Selection and import marks only change colours, so
 * they can change without laying out again.
 */
#include "examlayout/testlayout.h"

#include "examlayout/layoutbuilder.h"
#include "examlayout/layoutstyle.h"
#include "exams/testpoints.h"
#include "exams/testtype.h"
#include "richtext/richtextlayout.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>

using namespace layoutstyle;

namespace {

// Screen-only colours: kSelected recolours the black elements of the selected item, kMarked marked
// answers and kImportMarked the fill of a marked question's import box.
const QColor kSelected(0, 128, 0);
const QColor kMarked(0, 0, 255);
const QColor kImportMarked(255, 0, 0);

QRectF Scaled(const QRectF& rect, qreal scale)
{
    return QRectF(rect.x() * scale, rect.y() * scale, rect.width() * scale, rect.height() * scale);
}

// The font that draws at its 96-dpi size on the painter's device once the
// painter scales layout pixels to device pixels.
QFont DeviceFont(const LayoutElement& e, const QPaintDevice* device)
{
    // Pixel-size fonts are left alone, since the painter's scale already maps layout pixels to
    // device pixels; a point size is divided back instead: 12 pt on a 300-dpi device becomes 12 ×
    // 96 / 300 = 3.84 pt, which the painter's 3.125 scale brings back to the 50 device pixels of
    // 12 pt at 300 dpi.
    QFont font = e.font;
    font.setUnderline(e.underline);
    if (font.pixelSize() <= 0 && device && device->logicalDpiY() > 0)
        font.setPointSizeF(e.font.pointSizeF() * kLayoutDpi / device->logicalDpiY());
    return font;
}

} // namespace

TestLayout::TestLayout(const testtype& test, const LayoutOptions& options) : m_options(options)
{
    // A non-positive dpi falls back to the layout dpi, keeping Scale above zero, since DrawPage
    // divides by it.
    if (m_options.dpi <= 0)
        m_options.dpi = kLayoutDpi;
    // The automatic shares are not stored with a test; the points texts need them.
    testtype measured = test;
    UpdateAllSectionShares(measured);
    LayoutBuilder(measured, m_options).Run(*this);
    // Scaled once here: at dpi 192 the scale is 2 and a 100-pixel rect becomes 200; m_pageWidth
    // and m_contentHeight stay at 96 dpi.
    const qreal scale = Scale();
    for (LayoutElement& e : m_elements)
        e.rect = Scaled(e.rect, scale);
    for (ItemArea& area : m_areas)
        area.rect = Scaled(area.rect, scale);
    // The first selected item wins, in the order header, then each section before its own
    // questions; sections and questions count from 1.
    if (test.headerSelected)
        m_selection = LayoutItem::Header();
    for (int s = 1; s <= test.SectionCount(); ++s) {
        const sectiontype& section = *test.sections[size_t(s - 1)];
        if (section.selected && m_selection.IsNone())
            m_selection = LayoutItem::Section(s);
        for (int q = 1; q <= section.QuestionCount(); ++q) {
            const questiontype& question = *section.questions[size_t(q - 1)];
            if (question.selected && m_selection.IsNone())
                m_selection = LayoutItem::Question(s, q);
            // Import marks are taken from the test only in import mode; SetImportMarked changes
            // them afterwards.
            if (m_options.importMode && question.marked)
                m_importMarked.push_back(LayoutItem::Question(s, q));
        }
    }
}

TestLayout::~TestLayout() = default;

int TestLayout::PageCount() const
{
    return m_pageCount;
}

qreal TestLayout::Scale() const
{
    return m_options.dpi / kLayoutDpi;
}

QSize TestLayout::PageSizePx() const
{
    // Rounded to whole device pixels, e.g. a width of 816 at 300 dpi gives 2550.
    return QSize(qRound(m_pageWidth * Scale()), qRound(m_contentHeight * Scale()));
}

void TestLayout::DrawPage(QPainter& painter, int page) const
{
    const qreal scale = Scale();
    painter.save();
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(PageSizePx())), Qt::white);
    painter.scale(scale, scale);
    const bool screen = m_options.target == LayoutTarget::Screen;
    // Elements are recorded page after page.
    const auto first = std::partition_point(m_elements.begin(), m_elements.end(),
                                            [page](const LayoutElement& e) { return e.page < page; });
    // Both binary searches need the elements sorted by page; a page with no elements gives an
    // empty range and only the white fill.
    const auto last = std::partition_point(first, m_elements.end(),
                                           [page](const LayoutElement& e) { return e.page == page; });
    for (auto it = first; it != last; ++it) {
        const LayoutElement& e = *it;
        // A marked answer outranks the selection, the selection only recolours black elements, and
        // neither applies when printing.
        QColor colour = e.colour;
        if (screen && e.markedAnswer)
            colour = kMarked;
        else if (screen && !e.item.IsNone() && e.item == m_selection && colour == QColor(Qt::black))
            colour = kSelected;
        // Rects are in device pixels; dividing by the scale returns them to layout pixels, which
        // the painter scales back.
        const QRectF rect = Scaled(e.rect, 1 / scale);
        switch (e.shape) {
        case LayoutElement::Shape::Text:
            painter.setFont(DeviceFont(e, painter.device()));
            painter.setPen(colour);
            painter.drawText(rect, int(e.align | Qt::AlignTop) | Qt::TextSingleLine | Qt::TextDontClip,
                             e.text);
            break;
        case LayoutElement::Shape::RichText:
            if (e.richText) {
                painter.setPen(colour);
                e.richText->Draw(painter, rect.topLeft());
            }
            break;
        case LayoutElement::Shape::Line:
            painter.setPen(QPen(colour, e.penWidth));
            // A line element runs corner to corner of its rect, so a horizontal rule needs a rect
            // of zero height.
            painter.drawLine(rect.topLeft(), rect.bottomRight());
            break;
        case LayoutElement::Shape::Box: {
            QColor fill = e.fill;
            // The import mark overrides the box's own fill; an invalid fill leaves only the
            // outline.
            if (e.role == ElementRole::ImportBox && ImportMarked(e.item))
                fill = kImportMarked;
            if (fill.isValid())
                painter.fillRect(rect, fill);
            painter.setPen(QPen(colour, 1, e.penStyle));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect);
            break;
        }
        }
    }
    painter.restore();
}

LayoutItem TestLayout::HitTest(int page, QPointF point) const
{
    // Areas are searched in recorded order and the first one holding the point wins; the point is
    // in the device pixels the constructor scaled areas to.
    for (const ItemArea& area : m_areas)
        if (area.page == page && area.rect.contains(point))
            return area.item;
    return {};
}

ItemPlace TestLayout::ItemRect(const LayoutItem& item) const
{
    // The first recorded area of the item is returned; an item with no area gets the default
    // place, page -1.
    for (const ItemArea& area : m_areas)
        if (area.item == item)
            return {area.page, area.rect};
    return {};
}

void TestLayout::SetImportMarked(const LayoutItem& item, bool marked)
{
    // Erasing first keeps at most one entry per item, so marking twice and unmarking once clears
    // the mark.
    std::erase(m_importMarked, item);
    if (marked)
        m_importMarked.push_back(item);
}

bool TestLayout::ImportMarked(const LayoutItem& item) const
{
    return std::find(m_importMarked.begin(), m_importMarked.end(), item) != m_importMarked.end();
}
