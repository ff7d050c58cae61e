#pragma once

#include "lessons/lessontypes.h"

#include <QDate>
#include <QRect>
#include <QString>
#include <vector>

class QPainter;
class classtype;

// One clickable line of a view: the event's position in the plan (-1 for
// the month view's "More..." line), where it was drawn and its text.
struct DisplayedEvent
{
    int event = -1;
    QRect rect;
    QString text;
};

// A read-only line the bound class adds to a day: one of its exams.
struct ClassExamDay
{
    QDate date;
    QString name;
};

// What both views draw: the plan's events, the bound class (for its school
// days and exams), the month shown and the selected day.
struct CalendarScene
{
    const std::vector<EventData>* events = nullptr;
    const classtype* boundClass = nullptr;
    std::vector<ClassExamDay> exams;
    int month = 1;
    int year = 2000;
    QDate selected;
    // The line under the mouse: an event position, -1 for "More...", or
    // kNoLine.
    int hover = kNoLine;
    static constexpr int kNoLine = -2;
};

// The month view and the day view, drawn through one painter on any paint
// device (the windows, a picture for tests and benchmarks). Each returns
// the lines a click can act on.
namespace LessonCalendar {

inline constexpr int kHeaderHeight = 62;

// Whether the class holds lessons on that day: one of its school weekdays
// and inside a term. Without a class every day is a school day.
bool IsSchoolDay(const classtype* boundClass, const QDate& date);
// Every exam of the class whose "Date" field holds a date.
std::vector<ClassExamDay> ExamDays(const classtype& doc);

// The cell of a day of the shown month; empty outside the month.
QRect DayCell(const QRect& area, int month, int year, const QDate& date);
// The day of the shown month under a point; invalid outside every day.
QDate DayAt(const QRect& area, int month, int year, const QPoint& point);

std::vector<DisplayedEvent> PaintMonth(QPainter& painter, const QRect& area, const CalendarScene& scene);
// Draws the selected day into `width`; `height` receives the height the
// lines needed.
std::vector<DisplayedEvent> PaintDay(QPainter& painter, int width, const CalendarScene& scene, int* height);

// "Monday, September 1st" for the event editor's date line.
QString EditorDateLine(const QDate& date);

} // namespace LessonCalendar
