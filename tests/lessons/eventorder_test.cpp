/*
 * Checks how lesson events are ordered, filtered, timed and dated. Make turns compact rows into
 * events, with hour -1 meaning no time. The cases run SortEventsByTime or SortEventsByDate and
 * compare titles. EventsOnDay and EventsInMonth return indexes into the unsorted list,
 * EventTimeText formats a 12-hour time with an optional end, and DecodeEventDate splits a
 * month-day-year string before HasValidDate judges it.
 */
#include "lessons/eventorder.h"
#include "lessons/lessontestsupport.h"

#include <gtest/gtest.h>

namespace {

const QDate kMon(2026, 9, 14);
const QDate kTue(2026, 9, 15);

struct EventRow
{
    QDate date;
    const char* title;
    int hour = -1; // -1: no time
    int minute = 0;
};

std::vector<EventData> Make(const std::vector<EventRow>& rows)
{
    std::vector<EventData> events;
    for (const EventRow& s : rows) {
        EventData e = MakeEvent(s.date, QString::fromLatin1(s.title));
        // A negative hour clears hasTime and stores hour 0, so an untimed row never carries -1
        // into the event.
        e.hasTime = s.hour >= 0;
        e.hour = std::max(s.hour, 0);
        e.minute = s.minute;
        events.push_back(e);
    }
    return events;
}

} // namespace

TEST(EventOrder, Cases)
{
    struct Case
    {
        const char* name;
        std::vector<EventRow> events;
        bool byDate;
        QStringList expected;
    };
    // In the date case the December 2025 event comes first, and within each day untimed events
    // precede timed ones, as tueU before tue9 shows.
    const std::vector<Case> cases = {
        {"untimed first, then by hour and minute",
         {{kMon, "t10", 10, 0}, {kMon, "u1"}, {kMon, "t9_30", 9, 30}, {kMon, "u2"}, {kMon, "t9_05", 9, 5}},
         false,
         {"u1", "u2", "t9_05", "t9_30", "t10"}},
        {"a day's late addition stays behind other days' events",
         {{kMon, "mon10", 10, 0}, {kTue, "tue"}, {kMon, "mon8", 8, 0}},
         false,
         {"mon10", "tue", "mon8"}},
        {"equal times keep their order", {{kMon, "a", 9, 0}, {kMon, "b", 9, 0}}, false, {"a", "b"}},
        {"date order, then time order",
         {{kTue, "tue9", 9, 0},
          {QDate(2025, 12, 1), "dec"},
          {kMon, "mon10", 10, 0},
          {kTue, "tueU"},
          {kMon, "mon8", 8, 0}},
         true,
         {"dec", "mon8", "mon10", "tueU", "tue9"}},
    };
    for (const Case& c : cases) {
        std::vector<EventData> events = Make(c.events);
        if (c.byDate)
            SortEventsByDate(events);
        else
            SortEventsByTime(events);
        EXPECT_EQ(Titles(events), c.expected) << c.name;
    }
}

TEST(EventOrder, InvalidDatesAreKeptButNeverListed)
{
    std::vector<EventData> events = Make({{kMon, "mon"}, {kTue, "tue"}});
    EventData broken;
    broken.date = QStringLiteral("00-00-0000");
    DecodeEventDate(broken.date, broken.month, broken.day, broken.year);
    // The undecodable event sits at index 1 and the dateless one at index 3, so September's list
    // {0, 2} skips both while the indexes still refer to the unsorted vector.
    events.insert(events.begin() + 1, broken);
    EventData noDate;
    events.push_back(noDate);

    EXPECT_EQ(EventsOnDay(events, kMon), std::vector<int>{0});
    EXPECT_EQ(EventsInMonth(events, 9, 2026), (std::vector<int>{0, 2}));
    // Month 0 and a null date match nothing, not even the events without a valid date.
    EXPECT_TRUE(EventsInMonth(events, 0, 0).empty());
    EXPECT_TRUE(EventsOnDay(events, QDate()).empty());
    SortEventsByDate(events);
    // Sorting keeps all four events, the invalid ones included.
    EXPECT_EQ(events.size(), 4u);
}

TEST(EventOrder, TimeTexts)
{
    struct Case
    {
        bool hasTime;
        int hour, minute;
        bool hasDuration;
        int duration;
        const char* expected;
    };
    // Hour 0 shows as 12 am and hour 12 as 12 pm. The end is the start plus the duration and wraps
    // past midnight: 23:30 plus 45 minutes gives 12:15 am. Without a time only the duration is
    // shown, and with neither the text is empty.
    const Case cases[] = {
        {true, 0, 5, true, 90, "12:05 am to 1:35 am"},
        {true, 12, 0, false, 0, "12:00 pm"},
        {true, 13, 7, false, 0, "1:07 pm"},
        {true, 11, 59, false, 0, "11:59 am"},
        {true, 23, 30, true, 45, "11:30 pm to 12:15 am"},
        {false, 0, 0, true, 45, "Duration: 45 mins"},
        {false, 9, 0, false, 0, ""},
    };
    for (const Case& c : cases) {
        EventData e;
        e.hasTime = c.hasTime;
        e.hour = c.hour;
        e.minute = c.minute;
        e.hasDuration = c.hasDuration;
        e.duration = c.duration;
        EXPECT_EQ(EventTimeText(e), QString::fromLatin1(c.expected)) << c.expected;
    }
}

TEST(EventDate, Decoding)
{
    struct Case
    {
        const char* text;
        int month, day, year;
        bool valid;
    };
    // Each part is stored even when the date is invalid: 02-29-2001 keeps 2, 29, 2001 but fails
    // validation. A non-numeric month gives 0, and a missing year gives 0.
    const Case cases[] = {
        {"02-29-2000", 2, 29, 2000, true}, {"02-29-2001", 2, 29, 2001, false}, {"", 0, 0, 0, false},
        {"9-1-2026", 9, 1, 2026, true},    {"ab-01-2026", 0, 1, 2026, false},  {"01-02", 1, 2, 0, false},
    };
    for (const Case& c : cases) {
        EventData e;
        e.date = QString::fromLatin1(c.text);
        DecodeEventDate(e.date, e.month, e.day, e.year);
        EXPECT_EQ(std::tuple(e.month, e.day, e.year), std::tuple(c.month, c.day, c.year)) << c.text;
        EXPECT_EQ(e.HasValidDate(), c.valid) << c.text;
    }
}
