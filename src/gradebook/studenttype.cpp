/*
 * 1-based accessors for a student's stored lists. Readers give an empty text, or 0, outside the
 * stored range; fields and scores grow with empty texts up to the position being set.
 */
#include "gradebook/studenttype.h"

#include <algorithm>

QString studenttype::Field(int n) const
{
    return n >= 1 && n <= fields.size() ? fields[n - 1] : QString();
}

void studenttype::SetField(int n, const QString& value)
{
    if (n < 1)
        return;
    // Setting field 3 on a student with one field first appends two empty fields.
    while (fields.size() < n)
        fields.append(QString());
    fields[n - 1] = value;
}

QString studenttype::Score(int exam) const
{
    return exam >= 1 && exam <= scores.size() ? scores[exam - 1] : QString();
}

void studenttype::SetScore(int exam, const QString& value)
{
    if (exam < 1)
        return;
    while (scores.size() < exam)
        scores.append(QString());
    scores[exam - 1] = value;
}

int studenttype::Day(int day) const
{
    return day >= 1 && size_t(day) <= attendance.size() ? attendance[size_t(day - 1)] : 0;
}

void studenttype::SetDay(int day, int code)
{
    // Attendance is never grown, so a day outside it is ignored; the code is clamped to fit a
    // byte, so 300 is stored as 255.
    if (day < 1 || size_t(day) > attendance.size())
        return;
    attendance[size_t(day - 1)] = quint8(std::clamp(code, 0, 255));
}

QString studenttype::Note(int k) const
{
    return k >= 1 && k <= notes.size() ? notes[k - 1] : QString();
}
