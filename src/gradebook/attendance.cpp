/*
 * Turns a class's attendance data into dates, counted class days, and per-student totals, and
 * manages the queue of parent messages. Day numbers are counted from the attendance start date:
 * day d is the start plus d - 1. Holidays are kept in dayMarkers and weekday rules in schoolDays,
 * and together they decide which days count. SetDayCode records a code and may queue a message.
 * MessagesToSend filters the queue against the codes the students have now. SendPendingMessages
 * offers those messages and empties the queue when they are sent or can no longer be sent.
 */
#include "gradebook/attendance.h"

#include "core/appcontext.h"
#include "core/dateutil.h"
#include "core/prompter.h"
#include "gradebook/classtype.h"

#include <algorithm>

namespace {

// Messages are emptied unasked once the queue reaches this size.
constexpr int kQueueFlushSize = 1000;
// This is the most messages one student and one e-mail address can hold in the queue.
constexpr int kMessagesPerStudent = 4;

} // namespace

QDate AttendanceDayDate(const classtype& doc, int day)
{
    const QDate start = ParseClassDate(doc.attendanceStart);
    // For example, with a start of 09-01, day 3 is 09-03.
    return start.isValid() ? start.addDays(day - 1) : QDate();
}

std::vector<std::vector<int>> CountedDaysPerTerm(const classtype& doc)
{
    // There is at least one list even with no terms, so callers always get index 0.
    std::vector<std::vector<int>> days(size_t(std::max(1, doc.TermCount())));
    const QDate start = ParseClassDate(doc.attendanceStart);
    if (!start.isValid())
        return days;
    for (int t = 0; t < doc.TermCount(); ++t) {
        const QDate first = ParseClassDate(doc.terms[size_t(t)].start);
        const QDate last = ParseClassDate(doc.terms[size_t(t)].end);
        if (!first.isValid() || !last.isValid())
            continue;
        // Only the days of the list that fall within the term need a look.
        const qint64 from = std::max<qint64>(0, start.daysTo(first));
        // For example, if the list starts Sept 1 and the term runs Sept 5 to Dec 20, from = 4 and
        // to = 110, capped at the last day of the list. A term that ends before the list starts
        // gives a negative `to`, so it adds no days.
        const qint64 to = std::min<qint64>(doc.DayCount() - 1, start.daysTo(last));
        for (qint64 d = from; d <= to; ++d) {
            // A non-zero marker is a holiday, as set by SetHoliday.
            if (doc.dayMarkers[size_t(d)] != 0)
                continue;
            // Qt numbers the weekdays Monday = 1 to Sunday = 7. The % 7 maps Sunday to 0, which
            // gives the schoolDays index.
            const int weekday = start.addDays(d).dayOfWeek() % 7; // Sunday first
            if (doc.schoolDays[size_t(weekday)])
                days[size_t(t)].push_back(int(d));
        }
    }
    return days;
}

const std::vector<int>& ClassDaysPerTerm(classtype& doc)
{
    // The result is stored in the class, and the reference stays valid until classDaysPerTerm
    // changes.
    const auto days = CountedDaysPerTerm(doc);
    doc.classDaysPerTerm.assign(days.size(), 0);
    for (size_t t = 0; t < days.size(); ++t)
        doc.classDaysPerTerm[t] = int(days[t].size());
    return doc.classDaysPerTerm;
}

void AttendanceCounts(classtype& doc, int term)
{
    const auto days = CountedDaysPerTerm(doc);
    doc.classDaysPerTerm.assign(days.size(), 0);
    for (size_t t = 0; t < days.size(); ++t)
        doc.classDaysPerTerm[t] = int(days[t].size());

    const int terms = int(days.size());
    const int codes = doc.CodeCount();
    // Term 0 shows the first term; a term beyond the list shows nothing.
    const int shown = term <= 0 ? 1 : term;
    for (studenttype& s : doc.students) {
        // Row 0 adds up every term. Rows 1..terms are rebuilt from zero on each call.
        s.attendanceCounts.assign(size_t(terms + 1), std::vector<int>(size_t(codes), 0));
        s.attendancePoints.assign(size_t(terms + 1), 0.0);
        for (int t = 1; t <= terms; ++t) {
            std::vector<int>& row = s.attendanceCounts[size_t(t)];
            double points = 0;
            for (int d : days[size_t(t - 1)]) {
                // A day beyond the student's own list counts as code 0.
                const int c = size_t(d) < s.attendance.size() ? s.attendance[size_t(d)] : 0;
                // This skips the deleted-code marker 255 and any other index past the list.
                if (c >= codes)
                    continue;
                ++row[size_t(c)];
                if (doc.attendanceGrade)
                    points += doc.codes[size_t(c)].points;
            }
            s.attendancePoints[size_t(t)] = points;
            s.attendancePoints[0] += points;
            for (int c = 0; c < codes; ++c)
                s.attendanceCounts[0][size_t(c)] += row[size_t(c)];
        }
        s.shownAttendanceCounts.clear();
        for (int c = 0; c < codes; ++c)
            s.shownAttendanceCounts.append(
                QString::number(shown <= terms ? s.attendanceCounts[size_t(shown)][size_t(c)] : 0));
    }
}

void SetDayCode(classtype& doc, int student, int day, const QString& codeName)
{
    studenttype* s = doc.StudentAt(student);
    if (!s || day < 1 || size_t(day) > s->attendance.size())
        return;
    int code = 0;
    // The search runs from the last code down, so the last code of that name wins. If no name
    // matches, `code` stays 0.
    for (int c = doc.CodeCount() - 1; c >= 0; --c)
        if (doc.codes[size_t(c)].name == codeName) {
            code = c;
            break;
        }
    // The code < CodeCount check also covers a class with no codes. Without an e-mail field, an
    // empty address is passed, and QueueParentMessage then queues nothing.
    if (code != s->Day(day) && code < doc.CodeCount() && doc.codes[size_t(code)].messageParents) {
        const int emailField = doc.FieldIndex(kParentEmailField);
        QueueParentMessage(doc, s->Field(1), emailField >= 1 ? s->Field(emailField) : QString(),
                           FormatStoredDate(AttendanceDayDate(doc, day)));
    }
    s->SetDay(day, code);
    doc.MarkModified();
}

void SetHoliday(classtype& doc, int day, bool holiday)
{
    if (day < 1 || day > doc.DayCount())
        return;
    // Days are 1-based here, but dayMarkers is 0-based.
    doc.dayMarkers[size_t(day - 1)] = holiday ? 1 : 0;
    doc.MarkModified();
}

void ExtendDays(classtype& doc, int day)
{
    // The list only grows, up to ClassLimits::kDays. New days are normal, and each student is on
    // code 0.
    const size_t wanted = size_t(std::clamp(day, 0, ClassLimits::kDays));
    if (doc.dayMarkers.size() >= wanted)
        return;
    doc.dayMarkers.resize(wanted, 0);
    for (studenttype& s : doc.students)
        if (s.attendance.size() < wanted)
            s.attendance.resize(wanted, 0);
}

void QueueParentMessage(classtype& doc, const QString& name, const QString& email, const QString& date)
{
    if (email.isEmpty())
        return;
    // Messages are matched by both name and address, so one student with two addresses has two
    // separate counts.
    int found = 0;
    PendingMessage* fourth = nullptr;
    for (PendingMessage& m : doc.pendingMessages) {
        if (m.studentName != name || m.parentEmail != email)
            continue;
        if (m.date == date)
            return;
        // For example, if a student already has dates A, B, C and D queued and date E arrives, the
        // fourth one found (D) becomes E, and the queue does not grow.
        if (++found == kMessagesPerStudent)
            fourth = &m;
    }
    if (fourth) {
        fourth->date = date;
        return;
    }
    // The class file holds at most this many; more would be lost on reading.
    if (int(doc.pendingMessages.size()) >= ClassLimits::kPendingMessages)
        return;
    doc.pendingMessages.push_back({name, date, email});
}

std::vector<ParentMessage> MessagesToSend(const classtype& doc)
{
    std::vector<ParentMessage> marked;
    const int emailField = doc.FieldIndex(kParentEmailField);
    const QDate start = ParseClassDate(doc.attendanceStart);
    if (emailField < 1 || !start.isValid())
        return marked;
    for (const PendingMessage& m : doc.pendingMessages) {
        int student = 0;
        for (int n = 1; n <= doc.StudentCount() && student == 0; ++n) {
            const studenttype& s = doc.students[size_t(n - 1)];
            // This takes the first student whose e-mail field and first field both match. If none
            // matches, the message is dropped from the result.
            if (s.Field(emailField) == m.parentEmail && s.Field(1) == m.studentName)
                student = n;
        }
        const QDate date = ParseClassDate(m.date);
        if (student == 0 || !date.isValid())
            continue;
        // For example, with a start of 09-01 and a message dated 09-03, the day is 3.
        const qint64 day = start.daysTo(date) + 1;
        if (day < 1 || day > doc.DayCount())
            continue;
        const int code = doc.students[size_t(student - 1)].Day(int(day));
        // The code is read as it is now, so a message whose day was changed to a code that does
        // not message parents is left out.
        if (code < doc.CodeCount() && doc.codes[size_t(code)].messageParents)
            marked.push_back({student, m.studentName, doc.codes[size_t(code)].name, m.date, m.parentEmail});
    }
    return marked;
}

bool SendPendingMessages(classtype& doc, AppContext& context,
                         const std::function<bool(const std::vector<ParentMessage>&)>& send,
                         const std::function<void()>& save)
{
    if (doc.pendingMessages.empty())
        return false;
    const bool tooMany = int(doc.pendingMessages.size()) >= kQueueFlushSize;
    const std::vector<ParentMessage> marked = MessagesToSend(doc);
    // The question is only asked when there is something to send. A null `send` counts as not
    // sent.
    if (!marked.empty() &&
        context.GetPrompter().AskYesNo(QStringLiteral("Send waiting messages to parents in regards to Attendance now?")) &&
        send && send(marked)) {
        doc.pendingMessages.clear();
        if (save)
            save();
        return true;
    }
    // The queue is emptied anyway when none of it can be sent, or when it has reached
    // kQueueFlushSize. Otherwise it is kept for the next close.
    if (marked.empty() || tooMany) {
        doc.pendingMessages.clear();
        if (save)
            save();
        return true;
    }
    return false;
}
