#pragma once

#include <QDate>
#include <QString>
#include <QTime>

class AppContext;

// Dates are stored as "mm-dd-yyyy" and times as "hh:mm:ss" (24-hour).
QString TodayStamp(const AppContext& context);
QString FormatStoredDate(const QDate& date);
// An invalid date when the text is not a stored date.
QDate ParseStoredDate(const QString& text);
QTime ParseStoredTime(const QString& text);

// The locale's short date pattern, and its variant with a four-digit year.
QString ShortDatePattern();
QString ShortDatePatternFourDigitYear();
// Stored date -> the locale's short date, and back. Unparseable text gives
// an empty result.
QString StoredDateToShort(const QString& stored);
QString ShortDateToStored(const QString& shortDate);
// "hh:mm tt": 12-hour clock, minutes, the first two letters of AM/PM.
QString StoredTimeToDisplay(const QString& stored);
// "Friday July 21st, 2000".
QString StoredDateToLong(const QString& stored);
QString OrdinalSuffix(int day);
