#pragma once

#include <QAbstractScrollArea>
#include <QSizeF>
#include <functional>

// The test as it will print: white pages on a grey background, one under
// the other, scrolled and zoomed like other Qt viewers (Ctrl+wheel). Page
// coordinates are pixels at 96 per inch, whatever the zoom.
class TestPageView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    // Draws page `page` (0-based) in page coordinates.
    using PagePainter = std::function<void(QPainter& painter, int page)>;

    explicit TestPageView(QWidget* parent = nullptr);

    void SetPagePainter(PagePainter painter);
    // The page size in page coordinates and how many pages there are.
    void SetPages(const QSizeF& pageSize, int count);
    int PageCount() const { return m_pageCount; }
    QSizeF PageSize() const { return m_pageSize; }

    double Zoom() const { return m_zoom; }
    void SetZoom(double zoom);
    void ZoomIn();
    void ZoomOut();

    // Where page `page`'s area lies in the viewport.
    QRectF ViewRect(int page, const QRectF& pageArea) const;
    // Scrolls as little as needed to show the area of the page.
    void EnsureVisible(int page, const QRectF& pageArea);

signals:
    // A press of the left button on a page, in that page's coordinates.
    void PagePressed(int page, const QPointF& point);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void UpdateScrollBars();
    // The top left corner of a page in the scrolled content, in view pixels.
    QPointF PageOrigin(int page) const;
    QSizeF ContentSize() const;

    PagePainter m_painter;
    QSizeF m_pageSize;
    int m_pageCount = 1;
    double m_zoom = 1.0;
};
