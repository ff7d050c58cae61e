#pragma once

#include <QWidget>
#include <functional>

class ReportRenderer;

// The report designer's drawing surface: paints one page of the report
// through the renderer, grows to the page's height, and tells which object
// a click hit.
class ReportPreview : public QWidget
{
    Q_OBJECT
public:
    explicit ReportPreview(QWidget* parent = nullptr);

    // The renderer and page to draw; the renderer outlives its use here.
    void Show(ReportRenderer* renderer, int page);
    // The object whose drawn rectangle holds the point, 0 for none.
    using HitTest = std::function<int(QPoint)>;
    void SetHitTest(HitTest hit) { m_hit = std::move(hit); }

signals:
    void objectClicked(int position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    QSize sizeHint() const override;

private:
    ReportRenderer* m_renderer = nullptr;
    int m_page = 1;
    int m_height = 0;
    HitTest m_hit;
};
