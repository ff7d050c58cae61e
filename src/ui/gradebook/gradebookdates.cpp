/*
 * Shows a stored date in the system locale's short pattern with a four-digit year, or the raw text
 * when it cannot be read.
 */
#include "ui/gradebook/gradebookdates.h"

#include "core/dateutil.h"

#include <QLocale>

QString GradebookDateText(const QString& stored)
{
    const QDate date = ParseStoredDate(stored);
    if (!date.isValid())
        return stored;
    return QLocale::system().toString(date, ShortDatePatternFourDigitYear());
}
