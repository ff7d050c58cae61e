#pragma once

#include "ui/lessons/lessoncalendar.h"

#include <QWidget>

// The planner's two views as widgets: each paints its scene through
// LessonCalendar and turns presses on its lines into the planner's
// commands.
class CalendarViewBase : public QWidget
{
    Q_OBJECT
public:
    explicit CalendarViewBase(const CalendarScene& scene, QWidget* parent = nullptr);
    const std::vector<DisplayedEvent>& Lines() const { return m_lines; }

signals:
    void eventChosen(int position);
    void addRequested(const QDate& date);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    const DisplayedEvent* LineAt(const QPoint& point) const;

    const CalendarScene& m_scene;
    std::vector<DisplayedEvent> m_lines;
    int m_hover = CalendarScene::kNoLine;
};

class MonthView : public CalendarViewBase
{
    Q_OBJECT
public:
    using CalendarViewBase::CalendarViewBase;
    QSize sizeHint() const override { return {560, 440}; }

signals:
    void daySelected(const QDate& date);
    void moreChosen();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

class DayView : public CalendarViewBase
{
    Q_OBJECT
public:
    using CalendarViewBase::CalendarViewBase;
    QSize sizeHint() const override { return {220, m_needed}; }
    // Grows the panel to the height its lines need.
    void UpdateHeight();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int m_needed = 200;
};
