#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

class AppContext;

// What a report's Lesson Plan object prints of a lesson file (".LSN"): the
// events with their titles, times and form fields.
struct LessonEvent
{
    QDate date;
    QString title;
    bool hasTime = false;
    int hour = 0, minute = 0;
    bool hasDuration = false;
    int duration = 0;
    int form = 0;
    QStringList values; // one rich text per caption of the form
};

struct LessonForm
{
    QString name;
    QStringList captions;
};

struct LessonPlanExtract
{
    QString name;
    std::vector<LessonEvent> events;
    std::vector<LessonForm> forms; // form 0 is the built-in default form
};

// The time text of an event ("10:30 AM", with " (45 min)" for a duration);
// empty without a time.
QString LessonTimeText(const LessonEvent& event);

// The lesson file a Lesson Plan object refers to: the part of its reference
// after eleven blanks and "|||", reduced to its bare name inside the data
// folder's LESSONS folder, so a report file can make the program read no
// other file. Empty when the reference holds no file.
QString LessonFileFromReference(const AppContext& context, const QString& reference);
QString LessonPlanNameFromReference(const QString& reference);
QString LessonPathFromReference(const QString& reference);

// Keeps the plan read last and reads it again when its file changed since
// (an edit saved between two prints shows in the second).
class LessonPlanCache
{
public:
    // Null when the file cannot be read.
    const LessonPlanExtract* Get(const AppContext& context, const QString& path);

private:
    QString m_path;
    QDateTime m_modified;
    qint64 m_size = -1;
    LessonPlanExtract m_plan;
    bool m_valid = false;
};
