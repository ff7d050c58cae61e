/*
 * Builds an iCalendar text from a lesson plan with libical and writes it out. Each event in range
 * becomes a VEVENT with a hashed UID and a shared UTC DTSTAMP. Its start is either a floating
 * date-time or a whole date; its summary comes from the title and its description from the
 * plain-text field values. The calendar is serialized and then freed.
 */
#include "lessons/calendarexport.h"

#include "core/safefile.h"
#include "richtext/richtext.h"

#include <QCryptographicHash>
#include <libical/ical.h>

namespace {

// A date-only value (is_date set), used as DTSTART and DTEND of all-day events.
icaltimetype DateValue(const QDate& date)
{
    icaltimetype t = icaltime_null_time();
    t.year = date.year();
    t.month = date.month();
    t.day = date.day();
    t.is_date = 1;
    return t;
}

// Floating local time: the lesson is at that hour wherever the calendar is.
icaltimetype DateTimeValue(const QDate& date, int hour, int minute)
{
    icaltimetype t = DateValue(date);
    t.is_date = 0;
    t.hour = hour;
    t.minute = minute;
    return t;
}

QString Description(const EventData& event, const std::vector<FieldData>& forms)
{
    // Captions come from the form that ShownForm picks for the event; a field beyond the last
    // caption is written without one.
    const QStringList& captions = forms[size_t(event.ShownForm(int(forms.size())))].captions;
    QStringList parts;
    for (qsizetype i = 0; i < event.fieldValues.size(); ++i) {
        const QString text = RichText::ToPlainText(event.fieldValues[i]).trimmed();
        // Fields that are empty after conversion and trimming are left out, so an event with no
        // text gets no DESCRIPTION.
        if (text.isEmpty())
            continue;
        parts << (i < captions.size() ? captions[i] + QLatin1Char('\n') + text : text);
    }
    return parts.join(QStringLiteral("\n\n"));
}

// Stable across exports of the same plan, so that importing again updates
// the events instead of doubling them.
QByteArray Uid(const LessonPlan& plan, const EventData& event, int position)
{
    // position is the event's index in plan.events, so two events on the same date still get
    // distinct UIDs.
    const QByteArray key = (plan.name + QLatin1Char('|') + plan.className + QLatin1Char('|') + event.date +
                            QLatin1Char('|') + QString::number(position))
                               .toUtf8();
    return QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex() + "@markwright";
}

bool InRange(const EventData& event, const CalendarRange& range)
{
    // Events without a valid date are never exported, even when the whole plan is requested.
    return event.HasValidDate() &&
           (range.month == 0 || (event.month == range.month && event.year == range.year));
}

} // namespace

QByteArray CalendarText(const LessonPlan& plan, const std::vector<FieldData>& forms,
                        const CalendarRange& range, const QDateTime& stamp)
{
    icalcomponent* calendar = icalcomponent_new(ICAL_VCALENDAR_COMPONENT);
    icalcomponent_add_property(calendar, icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar, icalproperty_new_prodid("-//Markwright//Lesson Planner//EN"));
    icalcomponent_add_property(calendar, icalproperty_new_calscale("GREGORIAN"));

    const QDateTime utc = stamp.toUTC();
    // DTSTAMP is the single export moment, in UTC to the second, shared by every event.
    icaltimetype dtstamp = DateTimeValue(utc.date(), utc.time().hour(), utc.time().minute());
    dtstamp.second = utc.time().second();
    dtstamp.zone = icaltimezone_get_utc_timezone();

    for (size_t i = 0; i < plan.events.size(); ++i) {
        const EventData& event = plan.events[i];
        if (!InRange(event, range))
            continue;
        icalcomponent* vevent = icalcomponent_new(ICAL_VEVENT_COMPONENT);
        icalcomponent_add_property(vevent, icalproperty_new_uid(Uid(plan, event, int(i)).constData()));
        icalcomponent_add_property(vevent, icalproperty_new_dtstamp(dtstamp));
        const QDate date = event.Date();
        // A time the file holds out of range makes the event all-day rather
        // than an invalid calendar entry.
        const bool timed =
            event.hasTime && event.hour >= 0 && event.hour < 24 && event.minute >= 0 && event.minute < 60;
        if (timed) {
            icalcomponent_add_property(
                vevent, icalproperty_new_dtstart(DateTimeValue(date, event.hour, event.minute)));
            // A zero or negative duration writes no DURATION. Otherwise the minutes are split into
            // hours and minutes, so 90 gives 1 hour 30 minutes.
            if (event.hasDuration && event.duration > 0) {
                icaldurationtype duration = icaldurationtype_null_duration();
                duration.hours = uint(event.duration / 60);
                duration.minutes = uint(event.duration % 60);
                icalcomponent_add_property(vevent, icalproperty_new_duration(duration));
            }
        } else {
            icalcomponent_add_property(vevent, icalproperty_new_dtstart(DateValue(date)));
            // DTEND is the next day because the end of an all-day event is exclusive, so the event
            // covers exactly its own date.
            icalcomponent_add_property(vevent, icalproperty_new_dtend(DateValue(date.addDays(1))));
        }
        icalcomponent_add_property(vevent, icalproperty_new_summary(event.title.toUtf8().constData()));
        const QString description = Description(event, forms);
        if (!description.isEmpty())
            icalcomponent_add_property(vevent,
                                       icalproperty_new_description(description.toUtf8().constData()));
        icalcomponent_add_component(calendar, vevent);
    }

    // The _r variant returns a string the caller owns, which is why it is freed after being copied
    // into the QByteArray.
    char* text = icalcomponent_as_ical_string_r(calendar);
    QByteArray bytes(text);
    free(text);
    // Freeing the calendar also frees the VEVENTs added to it.
    icalcomponent_free(calendar);
    return bytes;
}

Status WriteCalendarFile(const QString& path, const LessonPlan& plan, const std::vector<FieldData>& forms,
                         const CalendarRange& range, const QDateTime& stamp)
{
    return SafeFile::WriteAtomically(path, CalendarText(plan, forms, range, stamp));
}
