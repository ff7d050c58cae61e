/*
 * Renders a lesson plan as two posting texts built with PostingLines. BuildLessonPosting first
 * sorts the plan's events in place, and both blocks then walk the events with readable dates in
 * that order. PlanBlock writes every such event with all its values. ShareBlock writes only the
 * shared ones, pairing each value with its form's caption. Values pass through ValueHtml, which
 * escapes plain text or converts rich text through the supplied callback.
 */
#include "net/lessonposting.h"

#include "lessons/eventorder.h"
#include "net/encoding.h"

#include <QDate>

namespace Net {

namespace {

const QString kSeparator = QStringLiteral("-------------");

QString ValueHtml(const QString& value, const RtfToHtml& rtfToHtml)
{
    if (!IsRichText(value))
        return BreaksToBR(EscapeHtml(value));
    // The plan carries no pictures of its own: those the conversion writes
    // stay on this machine.
    QStringList written;
    // Without a converter, a rich value posts as an empty line. The list of written picture files
    // is discarded.
    return CleanPostingHtml(rtfToHtml ? rtfToHtml(value, written) : QString());
}

// The captions of the form an event shows.
const QStringList& CaptionsOf(const EventData& event, const std::vector<FieldData>& forms)
{
    static const QStringList kNone;
    // With no forms the event has no captions; otherwise ShownForm picks the form given the form
    // count.
    return forms.empty() ? kNone : forms[size_t(event.ShownForm(int(forms.size())))].captions;
}

void MonthLines(PostingLines& out, int month, int year)
{
    const QDate first(year, month, 1);
    out.Plain(QStringLiteral("M"));
    out.Number(month);
    out.Number(year);
    out.Number(first.daysInMonth());
    // Qt numbers Monday 1 to Sunday 7. The % 7 turns Sunday into 0 and the + 1 gives the
    // Sunday-first order, so Monday becomes 2 and Saturday becomes 7.
    out.Number(first.dayOfWeek() % 7 + 1); // Sunday 1 ... Saturday 7
}

// The events a calendar can show: one whose date cannot be read stays in the
// file but is neither listed nor posted.
std::vector<const EventData*> DatedEvents(const LessonPlan& plan)
{
    std::vector<const EventData*> events;
    for (const EventData& event : plan.events)
        if (event.HasValidDate())
            events.push_back(&event);
    return events;
}

QString PlanBlock(const LessonPlan& plan, const std::vector<FieldData>& forms, const RtfToHtml& rtfToHtml)
{
    const std::vector<const EventData*> events = DatedEvents(plan);
    PostingLines out;
    out.Plain(kSeparator);
    out.Plain(QStringLiteral("1"));
    out.Plain(plan.name);
    out.Plain(plan.className);
    // Events arrive in date order, so each month is written once. Starting at 0 makes the first
    // event write its month lines.
    int month = 0, year = 0;
    for (const EventData* event : events) {
        if (event->month == month && event->year == year)
            continue;
        month = event->month;
        year = event->year;
        MonthLines(out, month, year);
    }
    // "FF" closes the month lines. Then come the form count and, for each form, its name, its
    // caption count and its captions.
    out.Plain(QStringLiteral("FF"));
    out.Number(int(forms.size()));
    for (const FieldData& form : forms) {
        out.Html(BreaksToBR(form.name));
        out.Number(int(form.captions.size()));
        for (const QString& caption : form.captions)
            out.Html(BreaksToBR(caption));
    }
    out.Number(int(events.size()));
    for (const EventData* dated : events) {
        const EventData& event = *dated;
        out.Number(event.month);
        out.Number(event.day);
        out.Number(event.year);
        out.Html(BreaksToBR(event.title));
        out.Flag(event.hasTime);
        out.Number(event.hour);
        out.Number(event.minute);
        out.Flag(event.hasDuration);
        out.Number(event.duration);
        out.Number(event.form);
        // The clock and span texts are empty lines when the event has no time (or no duration), so
        // every event keeps the same number of lines.
        out.Plain(event.hasTime ? ClockText(event.hour, event.minute) : QString());
        out.Plain(event.hasTime && event.hasDuration ? EventTimeText(event) : QString());
        out.Number(int(event.fieldValues.size()));
        for (const QString& value : event.fieldValues)
            out.Html(ValueHtml(value, rtfToHtml));
    }
    return out.Take();
}

QString ShareBlock(const LessonPlan& plan, const std::vector<FieldData>& forms, const RtfToHtml& rtfToHtml)
{
    std::vector<const EventData*> shared;
    for (const EventData* event : DatedEvents(plan))
        if (event->share)
            shared.push_back(event);
    // Without shared events the block is empty rather than a bare header.
    if (shared.empty())
        return QString();
    PostingLines out;
    out.Plain(kSeparator);
    out.Plain(QStringLiteral("1"));
    out.Number(int(shared.size()));
    for (const EventData* sharedEvent : shared) {
        const EventData& event = *sharedEvent;
        out.Plain(QStringLiteral("---"));
        out.Html(BreaksToBR(event.title));
        const QStringList& captions = CaptionsOf(event, forms);
        // Captions and values pair up by index. An event whose value count differs from its
        // caption count posts count 0 and no pairs: 3 captions and 2 values give "0".
        const bool complete = event.fieldValues.size() == captions.size();
        out.Number(complete ? int(captions.size()) : 0);
        if (!complete)
            continue;
        for (qsizetype i = 0; i < captions.size(); ++i) {
            out.Html(BreaksToBR(captions[i]));
            out.Html(ValueHtml(event.fieldValues[i], rtfToHtml));
        }
    }
    return out.Take();
}

} // namespace

LessonPosting BuildLessonPosting(LessonPlan& plan, const std::vector<FieldData>& forms,
                                 const RtfToHtml& rtfToHtml)
{
    // Sorting first is what the month grouping in PlanBlock relies on, and both blocks see the
    // same order.
    SortEventsByDate(plan.events);
    return LessonPosting{PlanBlock(plan, forms, rtfToHtml), ShareBlock(plan, forms, rtfToHtml)};
}

} // namespace Net
