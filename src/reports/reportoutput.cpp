/*
 * Turns a report into finished output: printed pages, a PDF file, a catalogued report printed by
 * name, an HTML file, or the text posted to the web. Each path builds a ReportRenderer for one
 * class document, asks it for PageCount, and then drives it page by page. Printing uses
 * DrawPrinted, whose firstPage flag makes only later pages call newPage. HTML output uses HtmlBody
 * or HtmlPage. A shared LessonPlanCache is handed to the renderers, when given, so lesson files
 * are read once for every page and class.
 */
#include "reports/reportoutput.h"

#include "core/appcontext.h"
#include "core/fileioobj.h"
#include "core/safefile.h"
#include "gradebook/classfile.h"
#include "gradebook/classtype.h"
#include "reports/reportdocument.h"
#include "reports/reporthtml.h"
#include "reports/reportrenderer.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

} // namespace

int PrintReportClasses(AppContext& context, ReportType& report, const std::vector<ReportClass>& classes,
                       QPagedPaintDevice& device, QStringList& messages, LessonPlanCache* lessons)
{
    // One painter serves every class. It is begun only when the first page is drawn, so a run that
    // has no pages never opens the device.
    QPainter painter;
    int printed = 0;
    for (const ReportClass& entry : classes) {
        classtype doc;
        if (!QFileInfo::exists(entry.path) || !LoadClass(doc, entry.path, false, context).Ok()) {
            messages << QStringLiteral("Could not load class file ") + entry.name;
            continue;
        }
        ReportRenderer renderer(report, doc, context);
        renderer.SetLessonCache(lessons);
        for (int page = 1; page <= renderer.PageCount(); ++page) {
            // If the device cannot be started, the function returns the count printed so far,
            // which is 0 at the first page.
            if (!painter.isActive() && !painter.begin(&device))
                return printed;
            // printed == 0 marks only the first page of the whole job, so the first page of each
            // later class also starts a new sheet.
            renderer.DrawPrinted(painter, device, page, printed == 0);
            ++printed;
        }
    }
    if (painter.isActive())
        painter.end();
    return printed;
}

Status ExportReportToPdf(AppContext& context, ReportType& report, classtype& doc, const QString& path,
                         LessonPlanCache* lessons)
{
    QPdfWriter writer(path);
    // Letter paper with 15 mm margins at 600 dots per inch. The renderer scales its 96-per-inch
    // sizes by 600 / 96.
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    writer.setResolution(600);
    writer.setCreator(Build::kProductName);
    QPainter painter;
    if (!painter.begin(&writer))
        return Status::Failure(QStringLiteral("Could not write file: [") + path + QLatin1Char(']'));
    ReportRenderer renderer(report, doc, context);
    renderer.SetLessonCache(lessons);
    // At least one page is written, so a class with no students still gives a PDF file;
    // PrintReportClasses prints nothing for such a class.
    const int pages = std::max(1, renderer.PageCount());
    for (int page = 1; page <= pages; ++page)
        renderer.DrawPrinted(painter, writer, page, page == 1);
    // A failing end is reported with the same message as a failing begin.
    if (!painter.end())
        return Status::Failure(QStringLiteral("Could not write file: [") + path + QLatin1Char(']'));
    return Status::Success();
}

Status PrintCataloguedReport(AppContext& context, const QString& name, const QString& missingMessage,
                             classtype& doc, QPagedPaintDevice& device,
                             const std::function<void(ReportType&)>& prepare)
{
    const int index = FindReport(context, name);
    // An index below 1 means the catalogue has no report with this name.
    if (index < 1)
        return Status::Failure(missingMessage);
    const QString path = context.Catalogue(Category::Reports).GetEntry(index).fileName;
    if (!QFileInfo::exists(path))
        return Status::Failure(CouldNotFindReportMessage(path) + QStringLiteral("\r\n") + missingMessage);
    ReportDocument report;
    if (const Status status = report.Load(context, path, name, index); !status)
        return status;
    // prepare changes only this loaded copy, so the report file on disk stays as it was.
    if (prepare)
        prepare(report.Report());
    QPainter painter;
    if (!painter.begin(&device))
        return Status::Failure(QStringLiteral("Could not start printing."));
    // No lesson cache is given here, so a lesson object makes the renderer read its own.
    ReportRenderer renderer(report.Report(), doc, context);
    const int pages = std::max(1, renderer.PageCount());
    for (int page = 1; page <= pages; ++page)
        renderer.DrawPrinted(painter, device, page, page == 1);
    painter.end();
    return Status::Success();
}

Status PrintGradebookSheet(AppContext& context, classtype& doc, QPagedPaintDevice& device)
{
    return PrintCataloguedReport(context, kGradebookReportName, MissingGradebookReportMessage(), doc, device);
}

Status SaveReportAsHtml(AppContext& context, ReportType& report, classtype& doc, const QString& title,
                        const QString& path, LessonPlanCache* lessons)
{
    const QFileInfo info(path);
    ReportRenderer renderer(report, doc, context);
    renderer.SetLessonCache(lessons);
    // Chart pictures are saved in the HTML file's folder, named after its base name.
    renderer.SetPictureFolder(info.absolutePath(), info.completeBaseName());
    QString html = ReportHtml::PageStart(title);
    const int pages = std::max(1, renderer.PageCount());
    for (int page = 1; page <= pages; ++page) {
        // Each page after the first is preceded by a rule whose style asks the browser to start a
        // new printed page.
        if (page > 1)
            html += QStringLiteral("<HR style=\"page-break-after: always\">") + kLineEnd;
        html += renderer.HtmlBody(page);
    }
    html += ReportHtml::PageEnd();
    // The whole page is encoded as UTF-8 and written in one atomic step.
    return SafeFile::WriteAtomically(path, html.toUtf8());
}

QString BuildReportPosting(AppContext& context, ReportType& report, const QString& reportName,
                           const std::vector<ReportClass>& classes, QStringList& warnings)
{
    // The chart warning is added once per call, however many classes or charts there are.
    if (report.CountOf(ReportKind::Chart) > 0)
        warnings << QStringLiteral("Please be aware that this version does not yet send CHARTS to the web.");
    QString payload;
    auto line = [&payload](const QString& text) {
        payload += text;
        payload += kLineEnd;
    };
    for (const ReportClass& entry : classes) {
        classtype doc;
        if (!QFileInfo::exists(entry.path) || !LoadClass(doc, entry.path, false, context).Ok()) {
            warnings << QStringLiteral("Could not load class file ") + entry.name;
            continue;
        }
        if (report.Loop() == PageLoop::Students) {
            // Only a student-looping report is checked. Any student whose trimmed password is
            // blank raises the warning, and each class gives at most one student warning and one
            // parent warning.
            bool students = false, parents = false;
            for (const studenttype& s : doc.students) {
                students = students || s.studentPassword.trimmed().isEmpty();
                parents = parents || s.parentPassword.trimmed().isEmpty();
            }
            const QString tail =
                QStringLiteral(" have not been assigned a password.  You need to email passwords "
                               "first before posting a report. They will not be able to access "
                               "the report.");
            if (students)
                warnings << QStringLiteral("Some students in ") + doc.className + tail;
            if (parents)
                warnings << QStringLiteral("Some PARENTS in ") + doc.className + tail;
        }
        ReportRenderer renderer(report, doc, context);
        for (int page = 1; page <= renderer.PageCount(); ++page) {
            // Each page record starts with a "\b---" line. A student page follows it with the
            // student's first field and the two passwords; a password is written only when its
            // state is 2, otherwise the line is empty. Other loops write a "\a---" line and the
            // class id instead.
            line(QStringLiteral("\b---"));
            if (report.Loop() == PageLoop::Students) {
                // For a student loop PageCount is the student count, so page - 1 indexes the
                // page's student.
                const studenttype& s = doc.students[size_t(page - 1)];
                line(s.Field(1));
                line(s.studentPasswordState == 2 ? s.studentPassword : QString());
                line(s.parentPasswordState == 2 ? s.parentPassword : QString());
            } else {
                line(QStringLiteral("\a---"));
                line(QString::number(doc.classId));
            }
            // An exam-looping report adds each exam's name to the title, so its pages can be told
            // apart.
            const QString title = report.Loop() == PageLoop::Exams
                                      ? reportName + QStringLiteral(": ") + renderer.PageName(page)
                                      : reportName;
            line(title);
            // HtmlPage adds a complete page with its own start and end markup directly after the
            // title line.
            payload += renderer.HtmlPage(page, title);
        }
    }
    return payload;
}
