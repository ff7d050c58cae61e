#pragma once

#include "core/status.h"
#include "lessons/lessontypes.h"

#include <QDateTime>
#include <QString>
#include <vector>

// Which events go into a calendar file: the whole plan, or one month.
struct CalendarRange
{
    int month = 0; // 0: every month
    int year = 0;
};

// The plan as an iCalendar object (RFC 5545): one VEVENT per event with a
// valid date in the range, timed events at their local time with their
// duration, untimed ones as all-day events; the title is the summary and the
// fields (captions and values as plain text) the description. `stamp` is the
// moment of the export (DTSTAMP).
QByteArray CalendarText(const LessonPlan& plan, const std::vector<FieldData>& forms,
                        const CalendarRange& range, const QDateTime& stamp);
// Writes CalendarText to `path` through the atomic writer.
Status WriteCalendarFile(const QString& path, const LessonPlan& plan, const std::vector<FieldData>& forms,
                         const CalendarRange& range, const QDateTime& stamp);
