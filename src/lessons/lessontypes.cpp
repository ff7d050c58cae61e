/*
 * Sets an event's date, supplies the built-in form, and converts between dates and their
 * "MM-dd-yyyy" text.
 */
#include "lessons/lessontypes.h"

void EventData::SetDate(const QDate& value)
{
    month = value.month();
    day = value.day();
    year = value.year();
    // Keeping the text in step means the next write stores the new date.
    date = EncodeEventDate(value);
}

FieldData DefaultLessonForm()
{
    return {QStringLiteral("Default Lesson Form"),
            {QStringLiteral("Lesson Overview:"), QStringLiteral("What is it that the students will learn?"),
             QStringLiteral("Students will use the following skills:"), QStringLiteral("Learning Goals:"),
             QStringLiteral("Subject Areas Addressed:"), QStringLiteral("Useful Internet Locations:"),
             QStringLiteral("Resources For The Teacher:"), QStringLiteral("Resources For The Student:"),
             QStringLiteral("Preparation Needed Prior To The Lesson:"),
             QStringLiteral("Teaching The Lesson:"), QStringLiteral("Evaluation Methods:")}};
}

void DecodeEventDate(const QString& text, int& month, int& day, int& year)
{
    const QStringList parts = text.split(QLatin1Char('-'));
    const auto part = [&](int i) {
        bool ok = false;
        const int value = i < parts.size() ? parts[i].trimmed().toInt(&ok) : 0;
        return ok ? value : 0;
    };
    month = part(0);
    day = part(1);
    // Fewer or more than three parts give year 0, and a part that is not a number gives 0, so
    // "3-x" has month 3 and day 0.
    year = parts.size() == 3 ? part(2) : 0;
}

QString EncodeEventDate(const QDate& date)
{
    // Month and day are padded to two digits.
    return date.toString(QStringLiteral("MM-dd-yyyy"));
}
