#include "ui/lessons/lessonprinting.h"

#include "core/appcontext.h"
#include "core/fileioobj.h"
#include "gradebook/classtype.h"
#include "lessons/lessontypes.h"
#include "reports/reportdocument.h"
#include "reports/reportrenderer.h"

#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QPainter>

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

QDate MonthEnd(int month, int year)
{
    const QDate first = MonthStart(month, year);
    return first.isValid() ? QDate(year, month, first.daysInMonth()) : QDate();
}

Status PrintRange(AppContext& context, const QString& planName, const QString& planPath, const QDate& first,
                  const QDate& last, QPagedPaintDevice& device)
{
    const int index = FindReport(context, kLessonPlanReportName);
    if (index < 1)
        return Status::Failure(MissingLessonReportMessage());
    const QString path = context.Catalogue(Category::Reports).GetEntry(index).fileName;
    if (!QFileInfo::exists(path))
        return Status::Failure(CouldNotFindReportMessage(path) + QStringLiteral("\r\n") +
                               MissingLessonReportMessage());
    ReportDocument report;
    if (const Status status = report.Load(context, path, kLessonPlanReportName, index); !status)
        return status;
    const QString reference = planName + QString(11, QLatin1Char(' ')) + QStringLiteral("|||") + planPath;
    for (ReportObject& object : report.Report().objects)
        if (object.Kind() == ReportKind::LessonPlan) {
            object.lessonPlan = reference;
            object.startDay = EncodeEventDate(first);
            object.endDay = EncodeEventDate(last);
        }
    QPainter painter;
    if (!painter.begin(&device))
        return Status::Failure(QStringLiteral("Could not start printing."));
    classtype noClass;
    ReportRenderer renderer(report.Report(), noClass, context);
    const int pages = std::max(1, renderer.PageCount());
    for (int page = 1; page <= pages; ++page)
        renderer.DrawPrinted(painter, device, page, page == 1);
    painter.end();
    return Status::Success();
}

} // namespace LessonPrinting
