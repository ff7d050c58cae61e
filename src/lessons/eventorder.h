#pragma once

#include "lessons/lessontypes.h"

#include <QDate>
#include <vector>

// The time order: events of one date standing next to each other in the list
// are put untimed first, then by hour and minute; events of other dates keep
// their places. Applied after loading, after every edit and whenever the
// shown month changes; the list itself is reordered (and saved so).
void SortEventsByTime(std::vector<EventData>& events);
// The date order (year, month, day), then the time order: used before a plan
// is posted.
void SortEventsByDate(std::vector<EventData>& events);

// Positions of the events on `date`, in list order. Events without a valid
// date are never listed.
std::vector<int> EventsOnDay(const std::vector<EventData>& events, const QDate& date);
// Positions of the events in the month, in list order.
std::vector<int> EventsInMonth(const std::vector<EventData>& events, int month, int year);

// "1:05 pm" (hour 0 is "12 am").
QString ClockText(int hour, int minute);
// The time text of a view heading: the start, "Duration: 45 mins", the
// start " to " the end, or empty.
QString EventTimeText(const EventData& event);
