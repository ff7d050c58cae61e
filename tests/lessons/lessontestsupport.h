/*
 * Builds dated events and lists their titles, so the lesson tests can build plans and compare
 * event order.
 */
#pragma once

#include "lessons/lessontypes.h"

#include <QStringList>
#include <vector>

inline EventData MakeEvent(const QDate& date, const QString& title)
{
    EventData event;
    event.SetDate(date);
    event.title = title;
    return event;
}

inline QStringList Titles(const std::vector<EventData>& events)
{
    QStringList titles;
    for (const EventData& event : events)
        titles << event.title;
    return titles;
}
