/*
 * Converts dates and times between their fixed stored text and the forms shown to the user. Stored
 * forms use fixed patterns, short dates follow the system locale, and the long date and the AM/PM
 * marker use a fixed US English locale, so they read the same on every system.
 */
#include "core/dateutil.h"

#include "core/appcontext.h"

#include <QLocale>

namespace {

const QLocale& English()
{
    // A function-local static, built once on first call and shared by every later call.
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

} // namespace

QString FormatStoredDate(const QDate& date)
{
    // An invalid date gives an empty string, so an unset date is stored as empty text.
    return date.isValid() ? date.toString(QStringLiteral("MM-dd-yyyy")) : QString();
}

QDate ParseStoredDate(const QString& text)
{
    // Surrounding spaces are trimmed first; text that does not match the pattern gives an invalid
    // date.
    return QDate::fromString(text.trimmed(), QStringLiteral("MM-dd-yyyy"));
}

QString FormatStoredTime(const QTime& time)
{
    return time.isValid() ? time.toString(QStringLiteral("HH:mm:ss")) : QString();
}

QTime ParseStoredTime(const QString& text)
{
    return QTime::fromString(text.trimmed(), QStringLiteral("HH:mm:ss"));
}

QString TodayStamp(const AppContext& context)
{
    return FormatStoredDate(context.Today());
}

QString ShortDatePattern()
{
    return QLocale::system().dateFormat(QLocale::ShortFormat);
}

QString ShortDatePatternFourDigitYear()
{
    QString pattern = ShortDatePattern();
    // Widens the first run of y's: "M/d/yy" has it at 4 to 6 and becomes "M/d/yyyy"; a pattern
    // with no year gets " yyyy" appended.
    qsizetype i = pattern.indexOf(QLatin1Char('y'));
    if (i < 0)
        return pattern + QStringLiteral(" yyyy");
    qsizetype end = i;
    while (end < pattern.size() && pattern.at(end) == QLatin1Char('y'))
        ++end;
    pattern.replace(i, end - i, QStringLiteral("yyyy"));
    return pattern;
}

QString StoredDateToShort(const QString& stored)
{
    const QDate date = ParseStoredDate(stored);
    return date.isValid() ? QLocale::system().toString(date, ShortDatePattern()) : QString();
}

QString ShortDateToStored(const QString& shortDate)
{
    // The four-digit pattern is tried first, then the locale's own, so both "7/21/2000" and a
    // short year are accepted; text that matches neither gives an empty result.
    QDate date = QLocale::system().toDate(shortDate.trimmed(), ShortDatePatternFourDigitYear());
    if (!date.isValid())
        date = QLocale::system().toDate(shortDate.trimmed(), ShortDatePattern());
    return FormatStoredDate(date);
}

QString StoredTimeToDisplay(const QString& stored)
{
    const QTime time = ParseStoredTime(stored);
    if (!time.isValid())
        return QString();
    // 13:05:00 gives hour 1 and "01:05 PM"; 00:30:00 gives hour 0, shown as 12, so "12:30 AM".
    int hour = time.hour() % 12;
    if (hour == 0)
        hour = 12;
    const QString marker = (time.hour() < 12 ? English().amText() : English().pmText()).left(2);
    return QStringLiteral("%1:%2 %3")
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(marker);
}

QString OrdinalSuffix(int day)
{
    // 11, 12 and 13 fall to the default and get "th", as does any number outside these cases.
    switch (day) {
    case 1:
    case 21:
    case 31:
        return QStringLiteral("st");
    case 2:
    case 22:
        return QStringLiteral("nd");
    case 3:
    case 23:
        return QStringLiteral("rd");
    default:
        return QStringLiteral("th");
    }
}

QString StoredDateToLong(const QString& stored)
{
    const QDate date = ParseStoredDate(stored);
    if (!date.isValid())
        return QString();
    // dayOfWeek counts Monday as 1, as dayName expects: "07-21-2000" becomes "Friday July 21st,
    // 2000".
    return English().dayName(date.dayOfWeek()) + QLatin1Char(' ') + English().monthName(date.month()) +
           QLatin1Char(' ') + QString::number(date.day()) + OrdinalSuffix(date.day()) + QStringLiteral(", ") +
           QString::number(date.year());
}

QStringList DateDisplayPatterns()
{
    return {QStringLiteral("wwwwwwwwww, nnnnnnnnnnn DD, yyyy"),
            QStringLiteral("nnnnnnnnnnn DD, yyyy"),
            QStringLiteral("wwwwwwwwww, DD nnnnnnnnnnn, yyyy"),
            QStringLiteral("DD nnnnnnnnnnn, yyyy"),
            QStringLiteral("mm/dd/yy"),
            QStringLiteral("nnnnnnnnnnn DD")};
}

QStringList DefaultCategoryNames()
{
    // Returned in alphabetical order.
    return {QStringLiteral("Attendance"),
            QStringLiteral("Class Activities"),
            QStringLiteral("Class Participation"),
            QStringLiteral("Final Exam"),
            QStringLiteral("Homework"),
            QStringLiteral("Lab"),
            QStringLiteral("Midterm Exam"),
            QStringLiteral("Papers"),
            QStringLiteral("Quiz"),
            QStringLiteral("Test")};
}
