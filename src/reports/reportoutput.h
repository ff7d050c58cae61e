#pragma once

#include "core/status.h"

#include <QString>
#include <QStringList>
#include <functional>

class AppContext;
class LessonPlanCache;
class QPagedPaintDevice;
class classtype;
struct ReportType;

// One class a report is printed, saved or posted for.
struct ReportClass
{
    QString name; // the catalogue name, for messages
    QString path;
};

// Prints every page of the report for each class onto one paged device (a
// printer or a PDF), each page after the first on a new sheet. A class
// whose file is missing or unreadable is skipped with "Could not load class
// file " + its name in `messages`. Returns the number of pages printed.
int PrintReportClasses(AppContext& context, ReportType& report, const std::vector<ReportClass>& classes,
                       QPagedPaintDevice& device, QStringList& messages, LessonPlanCache* lessons = nullptr);

// Every page of the report for one class into a PDF file.
Status ExportReportToPdf(AppContext& context, ReportType& report, classtype& doc, const QString& path,
                         LessonPlanCache* lessons = nullptr);

// Every page of the catalogued report with this name for one class onto the
// device; `prepare` may set what this print alone needs (the report file is
// not changed). A missing report (or report file) is an error with
// `missingMessage`.
Status PrintCataloguedReport(AppContext& context, const QString& name, const QString& missingMessage,
                             classtype& doc, QPagedPaintDevice& device,
                             const std::function<void(ReportType&)>& prepare = {});

// The gradebook's grade sheet: every page of the catalogued "Gradebook"
// report for the class. A missing report (or report file) is an error
// whose text the teacher reads.
Status PrintGradebookSheet(AppContext& context, classtype& doc, QPagedPaintDevice& device);

// One HTML file holding every page of the report for one class, its charts
// as PNG pictures beside it ("<name>_<page>_chart<n>.png").
Status SaveReportAsHtml(AppContext& context, ReportType& report, classtype& doc, const QString& title,
                        const QString& path, LessonPlanCache* lessons = nullptr);

// The report text "Post Report to WWW" sends: per class and page a page
// record and the page's HTML. Charts are not part of it (`warnings` says so
// once); classes that cannot be loaded and students without passwords are
// reported in `warnings` as the teacher will read them.
QString BuildReportPosting(AppContext& context, ReportType& report, const QString& reportName,
                           const std::vector<ReportClass>& classes, QStringList& warnings);
