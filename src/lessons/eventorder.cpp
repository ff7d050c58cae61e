/*
 * Orders a plan's events, picks them out and formats their times. The sorts use neighbour-swapping
 * passes: first by date, then by time within each date. The lookups return indices into the given
 * vector.
 */
#include "lessons/eventorder.h"

#include <tuple>
#include <utility>

namespace {

bool SameDate(const EventData& a, const EventData& b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

// Whether `later`, standing behind `earlier` on the same date, goes first.
bool TimeBefore(const EventData& later, const EventData& earlier)
{
    // On the same date, events without a time come before timed ones, and two untimed events keep
    // their order.
    if (later.hasTime != earlier.hasTime)
        return !later.hasTime;
    if (!later.hasTime)
        return false;
    return std::pair(later.hour, later.minute) < std::pair(earlier.hour, earlier.minute);
}

bool DateBefore(const EventData& later, const EventData& earlier)
{
    return std::tuple(later.year, later.month, later.day) <
           std::tuple(earlier.year, earlier.month, earlier.day);
}

// A stable neighbour-swapping sort: only adjacent pairs the rule orders are
// ever exchanged, which is what keeps other dates' events in place.
template <class Before> void BubbleSort(std::vector<EventData>& events, Before before)
{
    const size_t n = events.size();
    // Each pass carries the element ranked last to the end, so n - 1 passes are enough, and a pass
    // with no swap ends the sort early. Equal elements are never swapped, which keeps the sort
    // stable.
    for (size_t pass = 1; pass < n; ++pass) {
        bool swapped = false;
        for (size_t i = 0; i + pass < n; ++i)
            if (before(events[i + 1], events[i])) {
                std::swap(events[i], events[i + 1]);
                swapped = true;
            }
        if (!swapped)
            break;
    }
}

} // namespace

void SortEventsByTime(std::vector<EventData>& events)
{
    BubbleSort(events, [](const EventData& later, const EventData& earlier) {
        // Only adjacent events of the same date are compared, so events of one date that have
        // other dates' events between them are never moved past those events.
        return SameDate(later, earlier) && TimeBefore(later, earlier);
    });
}

void SortEventsByDate(std::vector<EventData>& events)
{
    BubbleSort(events, DateBefore);
    // Because the date sort is stable and leaves each date's events in one run, the time pass only
    // reorders events within a date.
    SortEventsByTime(events);
}

std::vector<int> EventsOnDay(const std::vector<EventData>& events, const QDate& date)
{
    std::vector<int> found;
    for (size_t i = 0; i < events.size(); ++i)
        if (events[i].HasValidDate() && events[i].Date() == date)
            found.push_back(int(i));
    return found;
}

std::vector<int> EventsInMonth(const std::vector<EventData>& events, int month, int year)
{
    std::vector<int> found;
    for (size_t i = 0; i < events.size(); ++i)
        if (events[i].HasValidDate() && events[i].month == month && events[i].year == year)
            found.push_back(int(i));
    return found;
}

QString ClockText(int hour, int minute)
{
    // Midnight shows as 12 and afternoon hours drop 12. Hour 0 minute 5 gives "12:05 am", hour 13
    // minute 30 gives "1:30 pm", and hour 12 gives "12:00 pm".
    const int shown = hour == 0 ? 12 : (hour > 12 ? hour - 12 : hour);
    return QString::number(shown) + QLatin1Char(':') +
           QStringLiteral("%1").arg(minute, 2, 10, QLatin1Char('0')) +
           (hour < 12 ? QStringLiteral(" am") : QStringLiteral(" pm"));
}

QString EventTimeText(const EventData& event)
{
    if (!event.hasTime)
        return event.hasDuration
                   ? QStringLiteral("Duration: ") + QString::number(event.duration) + QStringLiteral(" mins")
                   : QString();
    const QString start = ClockText(event.hour, event.minute);
    if (!event.hasDuration)
        return start;
    // The end time wraps past midnight: 23:30 plus 60 minutes gives 1470 % 1440 = 30, shown as
    // "12:30 am".
    const int end = (event.hour * 60 + event.minute + event.duration) % (24 * 60);
    return start + QStringLiteral(" to ") + ClockText(end / 60, end % 60);
}
