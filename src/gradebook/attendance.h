#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

class AppContext;
class classtype;

// A queued parent message matched to its student, ready for the e-mail window.
struct ParentMessage
{
    int student = 0;     // 1-based
    QString studentName; // the student's first field
    QString codeName;    // the attendance code of the day
    QString date;        // "mm-dd-yyyy"
    QString parentEmail;
};

// Attendance day d (1-based) is the start date plus d - 1 days; invalid when
// the class has no readable start date.
QDate AttendanceDayDate(const classtype& doc, int day);

// The counted days of each term t (index t - 1, 0-based day numbers): not a
// holiday, within the term's start and end dates (both included), on a
// school day. A term whose dates do not read as dates counts no day.
std::vector<std::vector<int>> CountedDaysPerTerm(const classtype& doc);

// Fills and returns the class days per term.
const std::vector<int>& ClassDaysPerTerm(classtype& doc);

// Every student's counts per term and code (row 0 = the year), the counts of
// `term` on show (term 1 for 0), and, with the attendance grade on, the
// points per term (0 = the year). Codes deleted since a day was set (its
// code no longer exists) are not counted. Also fills the class days.
void AttendanceCounts(classtype& doc, int term);

// Sets a student's code for a day to the last code of that name (the first
// code when none has it), queueing a parent message when the code changes to
// one that messages parents.
void SetDayCode(classtype& doc, int student, int day, const QString& codeName);
void SetHoliday(classtype& doc, int day, bool holiday);
// Appends days (normal, every student on the first code) up to `day`.
void ExtendDays(classtype& doc, int day);

// Queues a message unless the e-mail address is empty or the student already
// has one for that date; a student keeps at most four, the fourth taking the
// latest date.
void QueueParentMessage(classtype& doc, const QString& name, const QString& email, const QString& date);

// The queued messages whose student still has, on that day, a code that
// messages parents, each named after that code.
std::vector<ParentMessage> MessagesToSend(const classtype& doc);

// Offers the marked messages for sending when the editor closes. `send` is
// the e-mail window (false when it did not send, e.g. without an online
// account); `save` saves the class. True when the queue was emptied.
bool SendPendingMessages(classtype& doc, AppContext& context,
                         const std::function<bool(const std::vector<ParentMessage>&)>& send,
                         const std::function<void()>& save);

inline const QString kParentEmailField = QStringLiteral("Parent Email Address");
