/*
 * Supplies the interactive steps of printing as callbacks in a PrintAsks: the options dialog, the
 * class picker, the seating-chart query, and the printer or preview dialog. RunOnPrinter turns a
 * configured QPrinter into a PrintTarget, runs the job, and deletes a PDF file left by a job that
 * did not print. The callbacks capture the context and parent widget, so both must outlive the
 * returned PrintAsks.
 */
#include "core/appcontext.h"
#include "core/fileioobj.h"
#include "core/prompter.h"
#include "ui/classwindows/selectclasses.h"
#include "ui/printing/printoptionsdialog.h"
#include "ui/printing/printtest.h"
#include "ui/seating/seatingdialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QVBoxLayout>

namespace {

// The chosen classes' files, from the shared class picker.
QStringList PickClasses(AppContext& context, const QString& prompt, QWidget* parent)
{
    // Class positions are 1-based entries of the gradebook catalogue; any position outside
    // 1..Count is skipped.
    TSelectClasses picker(context, parent);
    const TSelectClasses::Selection chosen = picker.Choose(TSelectClasses::Mode::CheckList, prompt);
    QStringList paths;
    if (!chosen.chosen)
        return paths;
    const FileIoObj& catalogue = context.Catalogue(Category::Gbooks);
    for (int position : chosen.classes)
        if (position >= 1 && position <= catalogue.Count())
            paths << catalogue.GetEntry(position).fileName;
    return paths;
}

PrintTarget TargetOf(QPrinter& printer)
{
    // With a full page, painting starts at the paper's corner, which matches the zero margins the
    // job sets.
    printer.setFullPage(true);
    PrintTarget target;
    target.device = &printer;
    // The printer's own copies would repeat every exam; each copy is an exam of its own.
    target.copies = std::max(1, printer.copyCount());
    printer.setCopyCount(1);
    // The abort lambda holds a reference to the printer, so the target must not be used after the
    // printer is gone.
    target.abort = [&printer] { printer.abort(); };
    return target;
}

} // namespace

PrintJobResult RunOnPrinter(QPrinter& printer, bool askCopies, const PrintAsks::Job& job)
{
    PrintTarget target = TargetOf(printer);
    // Without the copies question, the job prints exactly one set, whatever copy count the dialog
    // held.
    if (!askCopies)
        target.copies = 1;
    const PrintJobResult result = job(target);
    // A PDF file of an aborted job would look like a finished one.
    if (result.outcome != PrintJobResult::Printed && printer.outputFormat() == QPrinter::PdfFormat &&
        !printer.outputFileName().isEmpty())
        QFile::remove(printer.outputFileName());
    return result;
}

PrintAsks DefaultPrintAsks(AppContext& context, QWidget* parent)
{
    PrintAsks asks;
    asks.options = [&context, parent](const PrintOptions& defaults) -> std::optional<PrintAsks::Choice> {
        PrintOptionsDialog dialog(
            defaults, [&context](const QString& text) { context.GetPrompter().Inform(text); }, parent);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return PrintAsks::Choice{dialog.Options(), dialog.Preview()};
    };
    asks.classes = [&context, parent](const QString& prompt) { return PickClasses(context, prompt, parent); };
    asks.chart = [parent](const QString& className, const QStringList& charts) {
        TSChartQuery query(className, charts, parent);
        // Returns -1 when the query is cancelled, and ReadClasses treats -1 as skipping the class.
        return query.exec() == QDialog::Accepted ? query.ChosenChart() : -1;
    };
    asks.print = [parent](bool askCopies, bool preview, const PrintAsks::Job& job) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setCollateCopies(true);
        printer.setCopyCount(1);
        if (preview) {
            QPrintPreviewDialog dialog(&printer, parent);
            bool ran = false;
            // The preview can ask for its pages more than once, and each request runs the whole
            // job again on the preview printer. ran records that the job ran at least once.
            QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* p) {
                ran = true;
                job(TargetOf(*p));
            });
            dialog.exec();
            return ran;
        }
        QPrintDialog dialog(&printer, parent);
        QAbstractPrintDialog::PrintDialogOptions flags = dialog.options();
        // With the collate option hidden, the dialog no longer offers that choice when the copies
        // question is off.
        if (!askCopies)
            flags &= ~QAbstractPrintDialog::PrintCollateCopies;
        dialog.setOptions(flags);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        // The job's own outcome reaches the caller through the job callback; true here only means
        // the dialog was accepted.
        RunOnPrinter(printer, askCopies, job);
        return true;
    };
    return asks;
}
