/*
 * Stacks pages of one size vertically in a scroll area, scales them by a zoom factor, and converts
 * between page coordinates and viewport pixels. ContentSize and PageOrigin define the layout.
 * ViewRect removes the scroll offsets and applies the zoom, and painting, hit testing and
 * EnsureVisible all go through it. The scroll bar ranges are recomputed from the content size
 * whenever the pages, the zoom or the viewport size change. The page contents come from a callback
 * that draws in unscaled page coordinates.
 */
#include "ui/testeditor/testpageview.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

// Letter paper at 96 pixels per inch.
const QSizeF kLetterPage(8.5 * 96, 11 * 96);
// The grey around and between the pages, in view pixels.
constexpr double kGap = 16;
constexpr double kMinZoom = 0.25;
constexpr double kMaxZoom = 4.0;
// Each step multiplies or divides the zoom by 1.25, so 1.0 becomes 1.25 and then 1.5625, within
// the 0.25 to 4.0 limits.
constexpr double kZoomStep = 1.25;

} // namespace

TestPageView::TestPageView(QWidget* parent) : QAbstractScrollArea(parent), m_pageSize(kLetterPage)
{
    setObjectName(QStringLiteral("pageView"));
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    UpdateScrollBars();
}

void TestPageView::SetPagePainter(PagePainter painter)
{
    m_painter = std::move(painter);
    viewport()->update();
}

void TestPageView::SetPages(const QSizeF& pageSize, int count)
{
    // An empty size falls back to Letter and a count below 1 becomes one page, so the content
    // always has a nonzero size for the centre ratios in SetZoom.
    m_pageSize = pageSize.isEmpty() ? kLetterPage : pageSize;
    m_pageCount = std::max(1, count);
    UpdateScrollBars();
    viewport()->update();
}

void TestPageView::SetZoom(double zoom)
{
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    // Values within a tiny tolerance of the current zoom are ignored, so clamped repeats such as
    // ZoomIn at 4.0 do not disturb the scroll position.
    if (std::abs(zoom - m_zoom) < 1e-9)
        return;
    // The middle of what is shown stays in the middle.
    const QSizeF oldContent = ContentSize();
    // The centre is stored as a fraction of the content size. Example: scroll 100 with a 400-pixel
    // view over 1000 of content gives 0.3.
    const double centreX = (horizontalScrollBar()->value() + viewport()->width() / 2.0) / oldContent.width();
    const double centreY = (verticalScrollBar()->value() + viewport()->height() / 2.0) / oldContent.height();
    m_zoom = zoom;
    UpdateScrollBars();
    const QSizeF content = ContentSize();
    // UpdateScrollBars runs first, so the new range already admits the value being set.
    horizontalScrollBar()->setValue(int(centreX * content.width() - viewport()->width() / 2.0));
    verticalScrollBar()->setValue(int(centreY * content.height() - viewport()->height() / 2.0));
    viewport()->update();
}

void TestPageView::ZoomIn()
{
    SetZoom(m_zoom * kZoomStep);
}

void TestPageView::ZoomOut()
{
    SetZoom(m_zoom / kZoomStep);
}

QSizeF TestPageView::ContentSize() const
{
    // Example: two pages at zoom 1 give a width of 816 + 32 = 848 and a height of 2 * (1056 + 16)
    // + 16 = 2160.
    return {m_pageSize.width() * m_zoom + 2 * kGap,
            m_pageCount * (m_pageSize.height() * m_zoom + kGap) + kGap};
}

QPointF TestPageView::PageOrigin(int page) const
{
    // Pages narrower than the view stand in its middle.
    const double width = m_pageSize.width() * m_zoom;
    // Example: a 1000-pixel viewport at zoom 1 gives x = (1000 - 816) / 2 = 92. A narrower
    // viewport gives kGap, and the view scrolls horizontally.
    const double x = std::max(kGap, (viewport()->width() - width) / 2.0);
    return {x, kGap + page * (m_pageSize.height() * m_zoom + kGap)};
}

QRectF TestPageView::ViewRect(int page, const QRectF& pageArea) const
{
    const QPointF origin =
        PageOrigin(page) - QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    // The area's offset and size are both scaled by the zoom from the page's scrolled origin.
    return {origin + pageArea.topLeft() * m_zoom, pageArea.size() * m_zoom};
}

void TestPageView::EnsureVisible(int page, const QRectF& pageArea)
{
    const QRectF area = ViewRect(page, pageArea);
    QScrollBar* bar = verticalScrollBar();
    // An area above the view is scrolled to sit kGap below the top. One below is scrolled up by
    // its overflow plus kGap, but never past its own top, so the top of a tall area stays shown.
    // Only the vertical bar moves.
    if (area.top() < 0)
        bar->setValue(bar->value() + int(std::floor(area.top())) - int(kGap));
    else if (area.bottom() > viewport()->height())
        bar->setValue(bar->value() +
                      int(std::ceil(std::min(area.bottom() - viewport()->height() + kGap, area.top()))));
}

void TestPageView::UpdateScrollBars()
{
    const QSizeF content = ContentSize();
    // The maximum is the rounded-up content size minus the viewport, never below 0.
    horizontalScrollBar()->setRange(0, std::max(0, int(std::ceil(content.width())) - viewport()->width()));
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(content.height())) - viewport()->height()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setPageStep(viewport()->height());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
}

void TestPageView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF visible = viewport()->rect();
    for (int page = 0; page < m_pageCount; ++page) {
        const QRectF sheet = ViewRect(page, QRectF(QPointF(0, 0), m_pageSize));
        // Pages entirely outside the viewport are skipped.
        if (!sheet.intersects(visible))
            continue;
        // A translucent shadow, offset 3 pixels, is drawn before the white sheet.
        painter.fillRect(sheet.translated(3, 3), QColor(0, 0, 0, 60));
        painter.fillRect(sheet, Qt::white);
        if (!m_painter)
            continue;
        painter.save();
        // Clipping, translating and scaling let the callback draw in page coordinates. save and
        // restore keep this transform from carrying over to the next page.
        painter.setClipRect(sheet);
        painter.translate(sheet.topLeft());
        painter.scale(m_zoom, m_zoom);
        m_painter(painter, page);
        painter.restore();
    }
}

void TestPageView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void TestPageView::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // Only the sign of the vertical delta is used, so each wheel event changes the zoom by
        // exactly one step.
        const int steps = event->angleDelta().y();
        if (steps > 0)
            ZoomIn();
        else if (steps < 0)
            ZoomOut();
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void TestPageView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const QPointF at = event->position();
    // The point is divided by the zoom: at zoom 2, a press 40 pixels right of a sheet's left edge
    // gives x = 20. A press between pages emits nothing.
    for (int page = 0; page < m_pageCount; ++page) {
        const QRectF sheet = ViewRect(page, QRectF(QPointF(0, 0), m_pageSize));
        if (sheet.contains(at)) {
            emit PagePressed(page, (at - sheet.topLeft()) / m_zoom);
            return;
        }
    }
}
