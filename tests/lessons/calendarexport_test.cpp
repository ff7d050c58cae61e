/*
 * Exports a lesson plan as iCalendar text, reads it back with libical, and checks each event's
 * date, time, duration or all-day end, and description. Parse turns a calendar into Parsed values
 * keyed by summary, and it fails the test if libical reports errors or an event lacks a UID or
 * DTSTAMP. Plan builds four events: a timed one using a two-field form, an all-day one with one
 * filled field, one in October, and one whose date does not decode. A fixed UTC stamp is passed to
 * each export.
 */
#include "common/testdatafolder.h"
#include "lessons/calendarexport.h"
#include "lessons/lessontestsupport.h"

#include <QFile>
#include <gtest/gtest.h>
#include <libical/ical.h>
#include <map>
#include <memory>

namespace {

// Fields keep their defaults when an event lacks the property, so end stays a null QDate without a
// DTEND.
struct Parsed
{
    QDate date;
    bool allDay = false;
    int hour = 0, minute = 0;
    int durationMinutes = -1; // -1: none
    QDate end;                // the DTEND of an all-day event
    QString summary, description;
};

// The events of an iCalendar text, by summary, as libical reads them.
std::map<QString, Parsed> Parse(const QByteArray& text)
{
    // The unique_ptr frees the parsed tree with icalcomponent_free on every return path, including
    // the early return after a failed parse.
    std::unique_ptr<icalcomponent, void (*)(icalcomponent*)> calendar(
        icalparser_parse_string(text.constData()), icalcomponent_free);
    std::map<QString, Parsed> events;
    EXPECT_TRUE(calendar);
    if (!calendar)
        return events;
    EXPECT_EQ(icalcomponent_isa(calendar.get()), ICAL_VCALENDAR_COMPONENT);
    EXPECT_EQ(icalcomponent_count_errors(calendar.get()), 0);
    for (icalcomponent* e = icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(calendar.get(), ICAL_VEVENT_COMPONENT)) {
        Parsed p;
        const icaltimetype start = icalcomponent_get_dtstart(e);
        p.date = QDate(start.year, start.month, start.day);
        p.allDay = start.is_date;
        p.hour = start.hour;
        p.minute = start.minute;
        if (icalproperty* d = icalcomponent_get_first_property(e, ICAL_DURATION_PROPERTY))
            p.durationMinutes = icaldurationtype_as_int(icalproperty_get_duration(d)) / 60;
        if (icalproperty* d = icalcomponent_get_first_property(e, ICAL_DTEND_PROPERTY)) {
            const icaltimetype end = icalproperty_get_dtend(d);
            p.end = QDate(end.year, end.month, end.day);
        }
        EXPECT_TRUE(icalcomponent_get_first_property(e, ICAL_UID_PROPERTY));
        EXPECT_TRUE(icalcomponent_get_first_property(e, ICAL_DTSTAMP_PROPERTY));
        p.summary = QString::fromUtf8(icalcomponent_get_summary(e));
        if (const char* description = icalcomponent_get_description(e))
            p.description = QString::fromUtf8(description);
        // Events are keyed by summary, so two events with the same summary would keep only the
        // last; the plan's titles all differ.
        events[p.summary] = p;
    }
    return events;
}

struct Plan
{
    LessonPlan plan;
    // Form 1 is a Lab form whose two field names label the event's field values in order.
    std::vector<FieldData> forms{
        DefaultLessonForm(), {QStringLiteral("Lab"), {QStringLiteral("Aim:"), QStringLiteral("Method:")}}};
    Plan()
    {
        EventData timed = MakeEvent(QDate(2026, 9, 14), QStringLiteral("Cells; the basics, part 1"));
        timed.hasTime = true;
        timed.hour = 13;
        timed.minute = 5;
        timed.hasDuration = true;
        timed.duration = 95;
        // Form 1 makes the timed event's two values come out under Aim: and Method:, with the RTF
        // value reduced to plain text.
        timed.form = 1;
        timed.fieldValues = {QStringLiteral("{\\rtf1\\ansi Look at \\b onion\\b0  skin.}"),
                             QStringLiteral("Slides, then draw")};
        EventData untimed = MakeEvent(QDate(2026, 9, 30), QStringLiteral("Field trip"));
        // Eleven empty values with only index 3 filled. The description shows just that field,
        // under the label Learning Goals:.
        untimed.fieldValues = QStringList(11, QString());
        untimed.fieldValues[3] = QStringLiteral("See a pond");
        EventData october = MakeEvent(QDate(2026, 10, 1), QStringLiteral("October"));
        EventData broken;
        // "13-40-2026" is not a real date, so this event is left out of the export.
        broken.date = QStringLiteral("13-40-2026");
        DecodeEventDate(broken.date, broken.month, broken.day, broken.year);
        broken.title = QStringLiteral("Broken");
        plan.events = {timed, untimed, october, broken};
    }
};

// A fixed stamp keeps the exported text from depending on the clock.
const QDateTime kStamp(QDate(2026, 9, 1), QTime(8, 0), Qt::UTC);

} // namespace

TEST(CalendarExport, TimedAndUntimedEventsParseBack)
{
    Plan p;
    TestDataFolder folder;
    const QString path = folder.Path(QStringLiteral("plan.ics"));
    ASSERT_TRUE(WriteCalendarFile(path, p.plan, p.forms, {}, kStamp).Ok());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::map<QString, Parsed> events = Parse(file.readAll());

    ASSERT_EQ(events.size(), 3u); // the event without a valid date is left out
    const Parsed& timed = events.at(QStringLiteral("Cells; the basics, part 1"));
    EXPECT_EQ(timed.date, QDate(2026, 9, 14));
    EXPECT_FALSE(timed.allDay);
    EXPECT_EQ(std::pair(timed.hour, timed.minute), std::pair(13, 5));
    EXPECT_EQ(timed.durationMinutes, 95);
    EXPECT_EQ(timed.description, QStringLiteral("Aim:\nLook at onion skin.\n\nMethod:\nSlides, then draw"));

    const Parsed& untimed = events.at(QStringLiteral("Field trip"));
    EXPECT_TRUE(untimed.allDay);
    EXPECT_EQ(untimed.date, QDate(2026, 9, 30));
    // An all-day event on 30 September ends on 1 October: its DTEND is the following day.
    EXPECT_EQ(untimed.end, QDate(2026, 10, 1));
    EXPECT_EQ(untimed.durationMinutes, -1);
    EXPECT_EQ(untimed.description, QStringLiteral("Learning Goals:\nSee a pond"));
}

TEST(CalendarExport, AMonthHoldsOnlyItsEvents)
{
    Plan p;
    // CalendarText takes {month, year}. September 2026 holds the timed and all-day events, and
    // September 2025 holds none.
    const std::map<QString, Parsed> september = Parse(CalendarText(p.plan, p.forms, {9, 2026}, kStamp));
    EXPECT_EQ(september.size(), 2u);
    EXPECT_FALSE(september.count(QStringLiteral("October")));
    EXPECT_TRUE(Parse(CalendarText(p.plan, p.forms, {9, 2025}, kStamp)).empty());
    const std::map<QString, Parsed> october = Parse(CalendarText(p.plan, p.forms, {10, 2026}, kStamp));
    ASSERT_EQ(october.size(), 1u);
    // October's event has no field values, so its description is empty.
    EXPECT_TRUE(october.at(QStringLiteral("October")).description.isEmpty());
}
