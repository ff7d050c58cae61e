#pragma once

#include "core/status.h"

#include <QDate>
#include <QString>

class AppContext;
class QPagedPaintDevice;

// Printing a range of days of a saved plan through the catalogued "Lesson
// Plan" report, whose lesson objects are pointed at the plan's file and
// days for this print only (the report file is never changed).
namespace LessonPrinting {

QString MissingLessonReportMessage();

// The first and last day of a month.
QDate MonthStart(int month, int year);
QDate MonthEnd(int month, int year);

// Every page onto the device. A missing report (or report file) fails with
// the text the teacher reads.
Status PrintRange(AppContext& context, const QString& planName, const QString& planPath, const QDate& first,
                  const QDate& last, QPagedPaintDevice& device);

} // namespace LessonPrinting
