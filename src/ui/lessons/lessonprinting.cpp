/*
 * Works out month bounds and prints a saved plan through the catalogued lesson report, pointing
 * that report's lesson objects at the plan for this print.
 */
#include "ui/lessons/lessonprinting.h"

#include "core/appcontext.h"
#include "gradebook/classtype.h"
#include "lessons/lessontypes.h"
#include "reports/reportdocument.h"
#include "reports/reportobject.h"
#include "reports/reportoutput.h"

namespace LessonPrinting {

QString MissingLessonReportMessage()
{
    return QStringLiteral(
        "The lesson plan engine requires the \"Lesson Plan\" report to print.  Please download "
        "Markwright again.  Remember not to delete the Lesson Plan.");
}

QDate MonthStart(int month, int year)
{
    return QDate(year, month, 1);
}

// An impossible month, such as 13, gives a null date; February 2024 gives the 29th.
QDate MonthEnd(int month, int year)
{
    const QDate first = MonthStart(month, year);
    return first.isValid() ? QDate(year, month, first.daysInMonth()) : QDate();
}

Status PrintRange(AppContext& context, const QString& planName, const QString& planPath, const QDate& first,
                  const QDate& last, QPagedPaintDevice& device)
{
    // The plan's name, eleven spaces, three bars and the file path make the reference each lesson
    // object reads, e.g. "Algebra", eleven spaces, then "|||" and the path.
    const QString reference = planName + QString(11, QLatin1Char(' ')) + QStringLiteral("|||") + planPath;
    classtype noClass;
    return PrintCataloguedReport(context, kLessonPlanReportName, MissingLessonReportMessage(), noClass,
                                 device, [&](ReportType& report) {
                                     // Only LessonPlan objects get the plan and the encoded first
                                     // and last day; every other object prints as stored.
                                     for (ReportObject& object : report.objects)
                                         if (object.Kind() == ReportKind::LessonPlan) {
                                             object.lessonPlan = reference;
                                             object.startDay = EncodeEventDate(first);
                                             object.endDay = EncodeEventDate(last);
                                         }
                                 });
}

} // namespace LessonPrinting
