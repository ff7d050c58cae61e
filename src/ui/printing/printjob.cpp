/*
 * Carries out a planned print job on a paged device. Shuffle steps reorder the test, StoreForm
 * steps copy the current test into a numbered form, Message steps are collected, and Exam and Key
 * steps lay out and draw one exam each. Every way out goes through finish, which aborts the device
 * on cancel or failure, ends the painter, and settles the outcome and exam count. The TrialEdit
 * restores the document's test when the function returns.
 */
#include "ui/printing/printjob.h"

#include "core/appcontext.h"
#include "examlayout/missingpuzzles.h"
#include "examlayout/testlayout.h"
#include "exams/testdocument.h"
#include "exams/testoperations.h"
#include "exams/testshuffle.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <exception>

namespace {

// The order is fixed: sections, then the questions within them, then the responses.
void ApplyShuffles(AppContext& context, testtype& test, const PrintOptions& options)
{
    if (options.shuffleSections)
        ShuffleSections(context, test);
    if (options.shuffleQuestions)
        ShuffleQuestionsInSections(context, test);
    if (options.scrambleResponses)
        RandomizeChoices(context, test, true);
}

} // namespace

PrintJobResult RunPrintJob(AppContext& context, TestDocument& document, const PrintOptions& options,
                           const std::vector<PrintStep>& steps, const PrintTarget& target,
                           const PrintProgress& progress)
{
    PrintJobResult result;
    TrialEdit trial(document);
    testtype& test = document.Test();
    QPagedPaintDevice& device = *target.device;
    device.setPageMargins(QMarginsF(0, 0, 0, 0));
    // The full page size in inches; its width times 96 sets the width the puzzles are built for.
    const QSizeF pageInches = device.pageLayout().fullRect(QPageLayout::Inch).size();

    // Only Exam and Key steps count toward the progress total; each bool adds 0 or 1.
    int total = 0;
    for (const PrintStep& step : steps)
        total += step.kind == PrintStep::Exam || step.kind == PrintStep::Key;

    std::vector<testtype> forms;
    QPainter painter;
    bool started = false;
    // If no page was begun, a Printed outcome becomes Nothing. Any outcome other than Printed
    // reports zero exams, so callers never count pages from an aborted device.
    auto finish = [&](PrintJobResult::Outcome outcome) {
        if (outcome == PrintJobResult::Cancelled || outcome == PrintJobResult::Failed) {
            if (target.abort)
                target.abort();
        }
        if (painter.isActive())
            painter.end();
        if (outcome == PrintJobResult::Printed && !started)
            outcome = PrintJobResult::Nothing;
        result.outcome = outcome;
        if (outcome != PrintJobResult::Printed)
            result.exams = 0;
        return result;
    };

    try {
        // Built once for the paper's width, so every exam and key of a form
        // shows the same grid.
        (void)BuildMissingPuzzles(context, test, pageInches.width() * 96);
        for (const PrintStep& step : steps) {
            switch (step.kind) {
            case PrintStep::Shuffle:
                ApplyShuffles(context, test, options);
                (void)BuildMissingPuzzles(context, test, pageInches.width() * 96);
                break;
            case PrintStep::StoreForm:
                // Forms are numbered from 1. For example, storing form 3 while the vector holds
                // one form grows it to three and copies into index 2. A form below 1 is ignored.
                if (step.form >= 1) {
                    if (int(forms.size()) < step.form)
                        forms.resize(step.form);
                    CopyTest(test, forms[step.form - 1], true);
                }
                break;
            case PrintStep::Message:
                result.messages << step.text;
                break;
            case PrintStep::Exam:
            case PrintStep::Key: {
                const bool key = step.kind == PrintStep::Key;
                const QString status = (key ? QStringLiteral("Printing Answer Key; Exam # ")
                                            : QStringLiteral("Printing Test; Exam # ")) +
                                       QString::number(step.examNumber) + QStringLiteral(" Please wait...");
                // Progress receives the count done before this exam, and a false return cancels
                // before anything of this exam is drawn.
                if (progress && !progress(status, result.exams, total))
                    return finish(PrintJobResult::Cancelled);
                // The first exam begins the painter on the device's first page; every later exam
                // starts a new page, so no two exams share a sheet.
                if (!started) {
                    if (!painter.begin(&device))
                        return finish(PrintJobResult::Failed);
                    started = true;
                } else if (!device.newPage()) {
                    return finish(PrintJobResult::Failed);
                }
                // A form of 0, or one never stored, falls back to the test as it stands now.
                const testtype& source =
                    step.form >= 1 && step.form <= int(forms.size()) ? forms[step.form - 1] : test;
                LayoutOptions layoutOptions;
                layoutOptions.target = LayoutTarget::Printer;
                layoutOptions.answerKey = key;
                layoutOptions.examCode = step.examCode;
                layoutOptions.studentName = step.studentName;
                layoutOptions.dpi = device.logicalDpiX();
                layoutOptions.pageInches = pageInches;
                TestLayout layout(source, layoutOptions);
                // Each page after the first needs a new device page, and save/restore keeps one
                // page's painter state from leaking into the next.
                for (int page = 0; page < layout.PageCount(); ++page) {
                    if (page > 0 && !device.newPage())
                        return finish(PrintJobResult::Failed);
                    painter.save();
                    layout.DrawPage(painter, page);
                    painter.restore();
                }
                ++result.exams;
                break;
            }
            }
        }
        // A final call with an empty line leaves the label unchanged but still lets a cancel at
        // the very end count.
        if (progress && !progress(QString(), result.exams, total))
            return finish(PrintJobResult::Cancelled);
    } catch (const std::exception&) {
        // Any std::exception thrown while building, copying or drawing ends the job as Failed,
        // which aborts the device.
        return finish(PrintJobResult::Failed);
    }
    return finish(PrintJobResult::Printed);
}
