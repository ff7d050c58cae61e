/*
 * Widgets for the planner's month and day views. The base class keeps the rectangles of the lines
 * last painted, tracks which line the mouse is over, and repaints when that changes. Each
 * paintEvent gives LessonCalendar a copy of the shared scene with the hover set, then stores the
 * lines it returns, so hit tests use the geometry of the latest paint. Presses on days and lines
 * become signals.
 */
#include "ui/lessons/calendarviews.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPicture>

CalendarViewBase::CalendarViewBase(const CalendarScene& scene, QWidget* parent)
    : QWidget(parent), m_scene(scene)
{
    // Tracking makes move events arrive with no button held, so the hover follows the mouse.
    setMouseTracking(true);
}

const DisplayedEvent* CalendarViewBase::LineAt(const QPoint& point) const
{
    // The first line whose rectangle holds the point wins. The result is null over empty space or
    // before the first paint, because m_lines is still empty then.
    for (const DisplayedEvent& line : m_lines)
        if (line.rect.contains(point))
            return &line;
    return nullptr;
}

void CalendarViewBase::mouseMoveEvent(QMouseEvent* event)
{
    const DisplayedEvent* line = LineAt(event->position().toPoint());
    const int hover = line ? line->event : CalendarScene::kNoLine;
    if (hover != m_hover) {
        m_hover = hover;
        update();
    }
}

void CalendarViewBase::leaveEvent(QEvent*)
{
    if (m_hover != CalendarScene::kNoLine) {
        m_hover = CalendarScene::kNoLine;
        update();
    }
}

void MonthView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The shared scene is held by const reference, so the hover is set on a copy.
    CalendarScene scene = m_scene;
    scene.hover = m_hover;
    m_lines = LessonCalendar::PaintMonth(painter, rect(), scene);
}

void MonthView::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const QDate date = LessonCalendar::DayAt(rect(), m_scene.month, m_scene.year, point);
    if (!date.isValid())
        return;
    // A press on any day other than the selected one only selects that day. Lines and adding
    // respond only on the day that is already selected.
    if (date != m_scene.selected) {
        emit daySelected(date);
        return;
    }
    if (const DisplayedEvent* line = LineAt(point)) {
        // A negative event index marks the "more" line rather than a real event.
        if (line->event < 0)
            emit moreChosen();
        else
            emit eventChosen(line->event);
        return;
    }
    emit addRequested(date);
}

void DayView::UpdateHeight()
{
    // Measured on a picture, so the lines are laid out exactly as painted.
    QPicture picture;
    QPainter painter(&picture);
    int needed = 0;
    // The width is floored at 200 for this measurement, so a narrow panel still gets a usable
    // height.
    LessonCalendar::PaintDay(painter, std::max(width(), 200), m_scene, &needed);
    painter.end();
    // The minimum height and geometry change only when the needed height differs, which avoids a
    // fresh layout on every call.
    if (needed != m_needed) {
        m_needed = needed;
        setMinimumHeight(needed);
        updateGeometry();
    }
    update();
}

void DayView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    CalendarScene scene = m_scene;
    scene.hover = m_hover;
    int needed = 0;
    m_lines = LessonCalendar::PaintDay(painter, width(), scene, &needed);
}

void DayView::mousePressEvent(QMouseEvent* event)
{
    if (const DisplayedEvent* line = LineAt(event->position().toPoint()))
        emit eventChosen(line->event);
    else if (m_scene.selected.isValid())
        emit addRequested(m_scene.selected);
}
