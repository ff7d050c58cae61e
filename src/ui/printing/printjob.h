#pragma once

#include "exams/printplan.h"

#include <QString>
#include <functional>
#include <vector>

class AppContext;
class QPagedPaintDevice;
class TestDocument;

// Where a job's pages go: any paged device (a QPrinter, a QPdfWriter). The
// device's margins are set to zero, since every page carries the test's own
// margins. `abort` throws away what the device holds (a QPrinter's abort);
// a PDF file left by an aborted job is removed by whoever named it.
struct PrintTarget
{
    QPagedPaintDevice* device = nullptr;
    int copies = 1; // the printer dialog's copies (copies mode)
    std::function<void()> abort;
};

// The status line of each exam or key; false from it cancels the job.
using PrintProgress = std::function<bool(const QString& status, int done, int total)>;

struct PrintJobResult
{
    enum Outcome {
        Printed,   // at least one page went to the device and the document ended
        Nothing,   // nothing was printed; the device was abandoned
        Cancelled, // cancelled in the status window; the device was aborted
        Failed,    // the device could not be painted on
    };
    Outcome outcome = Nothing;
    int exams = 0; // exams and keys sent to the device
    QStringList messages;
};

// Carries out the planned steps on the device: the forms are kept as test
// copies (one per form, never one per exam) and each exam is laid out, drawn
// and dropped before the next, so memory does not grow with the number of
// exams. The test is changed only inside a trial edit: when this returns, by
// any way, the document holds the test as it was. `Message` steps go to
// `messages` and the job goes on.
PrintJobResult RunPrintJob(AppContext& context, TestDocument& document, const PrintOptions& options,
                           const std::vector<PrintStep>& steps, const PrintTarget& target,
                           const PrintProgress& progress = {});
