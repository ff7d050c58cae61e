#pragma once

#include "exams/printplan.h"
#include "ui/printing/printjob.h"

#include <QStringList>
#include <functional>
#include <optional>

class AppContext;
class QPrinter;
class QWidget;
class TestDocument;

// The teacher's side of a print job, one function per dialog, so that a
// test can answer them and print to a PDF file.
struct PrintAsks
{
    struct Choice
    {
        PrintOptions options;
        bool preview = false;
    };
    // The print options dialog; none when it was not confirmed.
    std::function<std::optional<Choice>(const PrintOptions& defaults)> options;
    // The class picker: the chosen class files (empty: none or cancelled).
    std::function<QStringList(const QString& prompt)> classes;
    // Which of a class's several seating charts to use: 0-based, -1 cancelled.
    std::function<int(const QString& className, const QStringList& charts)> chart;
    // The printer dialog (with its copies when `askCopies`), then `job` on the
    // chosen printer, or on the preview's printer as often as the preview
    // draws. False when the printer dialog was cancelled.
    using Job = std::function<PrintJobResult(const PrintTarget&)>;
    std::function<bool(bool askCopies, bool preview, const Job& job)> print;
    // With "Print the same exam", before the printer: the offer to randomize
    // the test first. False ends the job; none asks nothing.
    std::function<bool()> sameExam;
};

// The dialogs of the program: options, class picker, chart picker, and the
// system's printers ("Print to PDF" among them) with an optional preview.
PrintAsks DefaultPrintAsks(AppContext& context, QWidget* parent);

// Runs the job on a printer its dialog set up: the dialog's copies become
// separate exams (the printer's own copies are reset to 1); a PDF file of a
// job that did not finish is removed.
PrintJobResult RunOnPrinter(QPrinter& printer, bool askCopies, const PrintAsks::Job& job);

// Prints the document's test: the options, the classes and their seating
// charts, the printer, then the job with a status window whose Cancel
// aborts it. The test is as it was afterwards, whatever happened. When exams
// were printed the teacher is offered to add the exam to the gradebooks.
void PrintTest(AppContext& context, TestDocument& document, const PrintAsks& asks, QWidget* parent);

// The "Print" command of the test editor.
void RegisterPrinting(AppContext& context, QWidget* owner);
