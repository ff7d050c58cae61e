#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

// One lesson event: one day, a title, an optional time and duration and the
// rich-text values of a lesson form's fields.
struct EventData
{
    int month = 0;
    int day = 0;
    int year = 0;
    // "mm-dd-yyyy" as the file holds it; kept verbatim so that an event
    // whose date cannot be read is written back unchanged.
    QString date;
    QString title;
    bool hasTime = false;
    int hour = 0;
    int minute = 0;
    bool hasDuration = false;
    int duration = 0; // minutes
    bool share = false;
    // The form index as stored, even when no such form exists: the event
    // shows form 0 then, and keeps its index and every value for the day the
    // teacher's forms hold it again.
    int form = 0;
    QStringList fieldValues;

    bool HasValidDate() const { return QDate(year, month, day).isValid(); }
    QDate Date() const { return QDate(year, month, day); }
    // Sets month, day, year and the date text together.
    void SetDate(const QDate& date);
    // The form shown for this event among `formCount` forms.
    int ShownForm(int formCount) const { return form >= 0 && form < formCount ? form : 0; }

    bool operator==(const EventData&) const = default;
};

// One lesson form: a name and the captions of its fields.
struct FieldData
{
    QString name;
    QStringList captions;

    bool operator==(const FieldData&) const = default;
};

// The built-in form 0, never read from a file and never edited.
FieldData DefaultLessonForm();

// Month, day and year of "mm-dd-yyyy" (zeros for parts that are not numbers).
void DecodeEventDate(const QString& text, int& month, int& day, int& year);
QString EncodeEventDate(const QDate& date);

// What the lesson file holds.
struct LessonPlan
{
    QString name = QStringLiteral("LESSONNONAME");
    QString className;
    std::vector<EventData> events;

    bool operator==(const LessonPlan&) const = default;
};
