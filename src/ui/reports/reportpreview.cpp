/*
 * Paints the chosen page through the renderer and grows its minimum height to the height
 * DrawScreen returns, never below 473. Until Show supplies a renderer it fills itself gray. A
 * click passes its point to the hit-test callback and emits objectClicked with the result; without
 * a callback, clicks do nothing.
 */
#include "ui/reports/reportpreview.h"

#include "reports/reportrenderer.h"

#include <QMouseEvent>
#include <QPainter>

ReportPreview::ReportPreview(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(475, 473);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ReportPreview::Show(ReportRenderer* renderer, int page)
{
    m_renderer = renderer;
    m_page = page;
    update();
}

QSize ReportPreview::sizeHint() const
{
    return QSize(816, std::max(m_height, 1056));
}

void ReportPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_renderer) {
        painter.fillRect(rect(), Qt::gray);
        return;
    }
    painter.setRenderHint(QPainter::TextAntialiasing);
    const int needed = m_renderer->DrawScreen(painter, m_page, width());
    // The surface is as tall as the page needs (never less than the view).
    if (needed != m_height) {
        m_height = needed;
        setMinimumHeight(std::max(473, needed));
    }
}

void ReportPreview::mousePressEvent(QMouseEvent* event)
{
    if (m_hit)
        emit objectClicked(m_hit(event->position().toPoint()));
}
