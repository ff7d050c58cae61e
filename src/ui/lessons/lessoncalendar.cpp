/*
 * Draws the planner's month grid and selected-day list with a QPainter and maps points to day
 * cells. The month grid has 7 columns, Sunday first, and 6 rows below a kHeaderHeight header. A
 * day's slot is the weekday column of the 1st plus the day minus 1. Both paint functions return
 * the lines a click can act on, each with its event position, rectangle and text, for the caller's
 * hit-testing. School days come from the bound class's weekdays and terms, and exam lines come
 * from its exam dates.
 */
#include "ui/lessons/lessoncalendar.h"

#include "core/dateutil.h"
#include "gradebook/classtype.h"
#include "lessons/eventorder.h"

#include <QFontMetrics>
#include <QLocale>
#include <QPainter>

namespace LessonCalendar {

namespace {

const QColor kNavy(0, 0, 128);
const QColor kLineGreen(0, 128, 0);
const QColor kSchoolOff(192, 192, 192);

// A fixed English locale keeps month and day names independent of the system language.
QLocale English()
{
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

QFont SizedFont(int points, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

// Column of a date's weekday, Sunday first.
int WeekColumn(const QDate& date)
{
    // QDate numbers Monday 1 through Sunday 7, so % 7 gives Sunday 0, Monday 1 and Saturday 6.
    return date.dayOfWeek() % 7;
}

QDate FirstOfMonth(int month, int year)
{
    return QDate(year, month, 1);
}

// Dark top and left edges with white bottom and right edges give the cell a sunken look.
void SunkenBox(QPainter& painter, const QRect& cell, const QColor& fill)
{
    painter.fillRect(cell, fill);
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(cell.topLeft(), cell.topRight());
    painter.drawLine(cell.topLeft(), cell.bottomLeft());
    painter.setPen(Qt::white);
    painter.drawLine(cell.bottomLeft(), cell.bottomRight());
    painter.drawLine(cell.topRight(), cell.bottomRight());
}

std::vector<QString> ExamsOn(const CalendarScene& scene, const QDate& date)
{
    std::vector<QString> names;
    for (const ClassExamDay& exam : scene.exams)
        if (exam.date == date)
            names.push_back(exam.name);
    return names;
}

} // namespace

bool IsSchoolDay(const classtype* boundClass, const QDate& date)
{
    if (!boundClass)
        return true;
    // schoolDays is indexed by WeekColumn, so element 0 is Sunday.
    if (!boundClass->schoolDays[size_t(WeekColumn(date))])
        return false;
    // Terms whose start or end does not parse are ignored. Both bounds are inclusive, and any one
    // matching term is enough.
    for (const TermType& term : boundClass->terms) {
        const QDate start = ParseClassDate(term.start);
        const QDate end = ParseClassDate(term.end);
        if (start.isValid() && end.isValid() && start <= date && date <= end)
            return true;
    }
    return false;
}

std::vector<ClassExamDay> ExamDays(const classtype& doc)
{
    std::vector<ClassExamDay> days;
    // Exam numbers for ExamFieldValue start at 1 while the exams vector starts at 0, hence e - 1.
    // Exams without a parsable date are left out.
    for (int e = 1; e <= doc.ExamCount(); ++e) {
        const QDate date = ParseClassDate(doc.ExamFieldValue(e, kExamDate));
        if (date.isValid())
            days.push_back({date, doc.exams[size_t(e - 1)].name});
    }
    return days;
}

QRect DayCell(const QRect& area, int month, int year, const QDate& date)
{
    const QDate first = FirstOfMonth(month, year);
    if (!first.isValid() || date.month() != month || date.year() != year)
        return {};
    // Example: June 2024 starts on a Saturday, so WeekColumn is 6. June 30 gets slot 6 + 29 = 35,
    // which is row 5, column 0; that sixth row is why the height is split into 6.
    const int slot = WeekColumn(first) + date.day() - 1;
    // Integer division leaves any leftover pixels unused at the right and bottom.
    const int width = area.width() / 7;
    const int height = (area.height() - kHeaderHeight) / 6;
    return QRect(area.left() + (slot % 7) * width, area.top() + kHeaderHeight + (slot / 7) * height, width,
                 height);
}

QDate DayAt(const QRect& area, int month, int year, const QPoint& point)
{
    const QDate first = FirstOfMonth(month, year);
    if (!first.isValid())
        return {};
    // Tests each day's cell in turn. Points in the header or in the blank cells before the 1st or
    // after the last day match nothing.
    for (int day = 1; day <= first.daysInMonth(); ++day) {
        const QDate date(year, month, day);
        if (DayCell(area, month, year, date).contains(point))
            return date;
    }
    return {};
}

std::vector<DisplayedEvent> PaintMonth(QPainter& painter, const QRect& area, const CalendarScene& scene)
{
    std::vector<DisplayedEvent> lines;
    const QDate first = FirstOfMonth(scene.month, scene.year);
    // Nothing is drawn, and no lines are returned, for an invalid month or when the scene has no
    // events.
    if (!first.isValid() || !scene.events)
        return lines;
    painter.save();
    painter.fillRect(area, QColor(255, 242, 218));

    painter.setFont(SizedFont(14, true));
    painter.setPen(Qt::black);
    painter.drawText(area.left() + 3, area.top() + 34,
                     English().standaloneMonthName(scene.month) + QLatin1Char(' ') +
                         QString::number(scene.year));

    const int width = area.width() / 7;
    // The weekday band runs from 42 px below the top for kHeaderHeight - 44 = 18 px, ending 2 px
    // above the first row of cells.
    const QRect names(area.left(), area.top() + 42, width * 7, kHeaderHeight - 44);
    painter.fillRect(names, kNavy);
    painter.setFont(SizedFont(9, true));
    painter.setPen(Qt::white);
    for (int column = 0; column < 7; ++column)
        painter.drawText(QRect(names.left() + column * width, names.top(), width, names.height()),
                         Qt::AlignCenter, English().standaloneDayName(column == 0 ? 7 : column));

    const QFont lineFont = SizedFont(8, false);
    const QFont hoverFont = SizedFont(8, true);
    // Line height is measured with the bold hover font, so a hovered line fits the same row as the
    // plain ones.
    const int lineHeight = QFontMetrics(hoverFont, painter.device()).height();
    const QFont numberFont = SizedFont(9, true);
    const int numberHeight = QFontMetrics(numberFont, painter.device()).height();
    for (int day = 1; day <= first.daysInMonth(); ++day) {
        const QDate date(scene.year, scene.month, day);
        const QRect cell = DayCell(area, scene.month, scene.year, date);
        SunkenBox(painter, cell.adjusted(1, 1, -1, -1),
                  IsSchoolDay(scene.boundClass, date) ? QColor(Qt::white) : kSchoolOff);
        painter.setFont(numberFont);
        painter.setPen(date == scene.selected ? QColor(Qt::red) : kNavy);
        painter.drawText(cell.left() + 4, cell.top() + 2 + QFontMetrics(numberFont).ascent(),
                         QString::number(day));

        // The exams first, then the day's events, as many as fit.
        struct Line
        {
            int event;
            QString text;
        };
        std::vector<Line> shown;
        for (const QString& exam : ExamsOn(scene, date))
            shown.push_back({-2, exam});
        for (int position : EventsOnDay(*scene.events, date))
            shown.push_back({position, (*scene.events)[size_t(position)].title});
        // Example: a cell 60 px high with a 16 px day number and 14 px lines leaves (60 - 4 - 16)
        // / 14 = 2 rows. With 3 lines to show, 1 is kept and "More..." fills the last row.
        const int room = std::max(0, (cell.height() - 4 - numberHeight) / lineHeight);
        if (int(shown.size()) > room && room > 0) {
            shown.resize(size_t(room - 1));
            shown.push_back({-1, QStringLiteral("More...")});
        } else if (room == 0) {
            shown.clear();
        }
        int y = cell.top() + 2 + numberHeight;
        for (const Line& line : shown) {
            const QRect rect(cell.left() + 4, y, cell.width() - 8, lineHeight);
            // Event positions are unique across the plan, but the "More..." value -1 is not.
            // Limiting the highlight to the selected day keeps it to that day's lines.
            const bool hover = line.event >= -1 && line.event == scene.hover && date == scene.selected;
            painter.setFont(hover ? hoverFont : lineFont);
            painter.setPen(kLineGreen);
            painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter,
                             painter.fontMetrics().elidedText(line.text, Qt::ElideRight, rect.width()));
            // Exams are drawn but never clicked.
            if (line.event >= -1)
                lines.push_back({line.event, rect, line.text});
            y += lineHeight;
        }
    }
    painter.restore();
    return lines;
}

// Draws the selected day's name and number, its exams under a heading, then its events, with a
// time line shown before the first event and whenever the time changes. Event titles are the
// clickable lines. `y` runs down the page, and its end value sets the reported height. That height
// is 8 even when nothing is drawn.
std::vector<DisplayedEvent> PaintDay(QPainter& painter, int width, const CalendarScene& scene, int* height)
{
    std::vector<DisplayedEvent> lines;
    painter.save();
    const QDate date = scene.selected;
    const QFont lineFont = SizedFont(8, false);
    const QFont titleFont = SizedFont(8, true);
    // Adds 2 px of spacing between lines.
    const int lineHeight = QFontMetrics(titleFont, painter.device()).height() + 2;
    int y = 4;
    if (date.isValid() && scene.events) {
        const QFont dayFont = SizedFont(12, true);
        painter.setFont(dayFont);
        painter.setPen(kNavy);
        painter.drawText(3, y + painter.fontMetrics().ascent(),
                         English().standaloneDayName(date.dayOfWeek()));
        const QFont numberFont = SizedFont(16, false);
        painter.setFont(numberFont);
        const QString number = QString::number(date.day());
        painter.drawText(width - 4 - painter.fontMetrics().horizontalAdvance(number),
                         y + painter.fontMetrics().ascent(), number);
        y += painter.fontMetrics().height() + 6;

        auto text = [&](const QString& line, const QFont& font, const QColor& color, int indent = 3) {
            painter.setFont(font);
            painter.setPen(color);
            const QRect rect(indent, y, width - indent - 3, lineHeight);
            painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter,
                             painter.fontMetrics().elidedText(line, Qt::ElideRight, rect.width()));
            y += lineHeight;
            return rect;
        };

        const std::vector<QString> exams = ExamsOn(scene, date);
        if (!exams.empty()) {
            text(QStringLiteral("Assignments/Exams:"), titleFont, Qt::black);
            for (const QString& exam : exams)
                text(exam, lineFont, kLineGreen, 12);
            // Adds one blank line between the exams and the events.
            y += lineHeight;
        }
        const std::vector<int> events = EventsOnDay(*scene.events, date);
        if (events.empty())
            text(QStringLiteral("No Events"), lineFont, Qt::black);
        QString heading;
        bool first = true;
        for (int position : events) {
            const EventData& event = (*scene.events)[size_t(position)];
            QString time = EventTimeText(event);
            if (time.isEmpty())
                time = QStringLiteral("No Time");
            // Example: events at 9:00, 9:00 and 10:30 in that order give a 9:00 line, two titles,
            // a 10:30 line and one title. Events without a time gather under "No Time".
            if (first || time != heading)
                text(time, lineFont, Qt::black);
            first = false;
            heading = time;
            const bool hover = position == scene.hover;
            // Only the selected day is drawn here, so matching the hover position alone is enough.
            const QRect rect = text(event.title, titleFont, hover ? QColor(Qt::red) : QColor(Qt::blue), 12);
            lines.push_back({position, rect, event.title});
        }
    }
    // Callers that need no height may pass null.
    if (height)
        *height = y + 4;
    painter.restore();
    return lines;
}

QString EditorDateLine(const QDate& date)
{
    if (!date.isValid())
        return {};
    // The day of the month is followed by whatever suffix OrdinalSuffix returns for it.
    return English().standaloneDayName(date.dayOfWeek()) + QStringLiteral(", ") +
           English().standaloneMonthName(date.month()) + QLatin1Char(' ') + QString::number(date.day()) +
           OrdinalSuffix(date.day());
}

} // namespace LessonCalendar
