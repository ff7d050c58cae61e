/*
 * Runs the print command. It asks for options, reads the chosen classes when printing to all
 * students, works out the form count, and hands a job callback to the printer step. The job plans
 * the steps for the target's copy count and runs them with a progress window, keeping the last
 * result. After printing, PrintTest reports an empty or failed job, or offers to add the exam to
 * the gradebooks. RegisterPrinting binds all this to PrintTestRequest in the feature dispatch.
 */
#include "ui/printing/printtest.h"

#include "core/appcontext.h"
#include "core/prompter.h"
#include "exams/testdocument.h"
#include "exams/teststate.h"
#include "gradebook/classdocument.h"
#include "seating/seatingchart.h"
#include "ui/dispatch/featuredispatch.h"

#include <QApplication>
#include <QFileInfo>
#include <QProgressDialog>

namespace {

// The classes read for one job, with messages for the classes that were skipped.
struct ClassesResult
{
    std::vector<PrintClass> classes;
    QStringList messages; // the skipped classes, in order
};

ClassesResult ReadClasses(AppContext& context, const QStringList& paths, const PrintOptions& options,
                          const PrintAsks& asks)
{
    ClassesResult result;
    for (const QString& path : paths) {
        // A class that fails to load is still listed, marked not loaded, and no message is added
        // for it.
        ClassDocument document(path);
        PrintClass cls;
        // The file's base name is the fallback; a non-blank class name from the document replaces
        // it, trimmed.
        cls.name = QFileInfo(path).completeBaseName();
        if (!document.Load(context).Ok()) {
            cls.loaded = false;
            result.classes.push_back(cls);
            continue;
        }
        const classtype& doc = document.Class();
        if (!doc.className.trimmed().isEmpty())
            cls.name = doc.className.trimmed();
        // Each student's first field is taken as the name; a student with no fields gives an empty
        // string.
        for (const studenttype& student : doc.students)
            cls.studentNames << student.fields.value(0);
        if (options.forms == PrintOptions::Forms::SeatingCharts) {
            int chart = 0;
            // A class with no chart is left out of the classes entirely, not just marked.
            if (doc.charts.empty()) {
                result.messages << cls.name +
                                       QStringLiteral(
                                           " does not have a seating chart.  This class will be skipped.");
                continue;
            }
            // With exactly one chart, index 0 is used without asking. With several, the teacher
            // picks one; -1 or an index outside the list skips the class.
            if (doc.charts.size() > 1) {
                QStringList names;
                for (const SChartType& c : doc.charts)
                    names << c.name;
                chart = asks.chart ? asks.chart(cls.name, names) : -1;
                if (chart < 0 || chart >= int(doc.charts.size())) {
                    result.messages << cls.name + QStringLiteral(" will be skipped.");
                    continue;
                }
            }
            cls.seatForms = StudentForms(doc, chart).forms;
        }
        result.classes.push_back(cls);
    }
    return result;
}

QString Plural(int n, const QString& word)
{
    // For example, Plural(1, "exam") gives "1 exam" and Plural(3, "exam") gives "3 exams".
    return QString::number(n) + QStringLiteral(" ") + word + (n == 1 ? QString() : QStringLiteral("s"));
}

} // namespace

void PrintTest(AppContext& context, TestDocument& document, const PrintAsks& asks, QWidget* parent)
{
    Prompter& prompter = context.GetPrompter();
    // The options dialog always starts from default-constructed PrintOptions.
    const std::optional<PrintAsks::Choice> choice = asks.options(PrintOptions{});
    if (!choice)
        return;
    const PrintOptions& options = choice->options;

    ClassesResult chosen;
    if (options.allStudents) {
        const QStringList paths = asks.classes(QStringLiteral("Select Classes to print exams for..."));
        // Choosing no classes ends the command without a message.
        if (paths.isEmpty())
            return;
        chosen = ReadClasses(context, paths, options, asks);
        for (const QString& message : chosen.messages)
            prompter.Inform(message);
    }
    const int formCount = PrintFormCount(options, chosen.classes);
    // sameExam is optional; when it is present and returns false, nothing is printed.
    if (options.forms == PrintOptions::Forms::Same && asks.sameExam && !asks.sameExam())
        return;

    QProgressDialog status(QStringLiteral("Please wait..."), QStringLiteral("Cancel"), 0, 1, parent);
    status.setWindowTitle(QStringLiteral("Printing"));
    status.setWindowModality(Qt::WindowModal);
    status.setMinimumDuration(0);
    // The maximum is at least 1, so a job with no exams does not turn the dialog into a busy
    // indicator. processEvents lets a Cancel click register during the job.
    const PrintProgress progress = [&status](const QString& line, int done, int total) {
        if (!line.isEmpty())
            status.setLabelText(line);
        status.setMaximum(std::max(total, 1));
        status.setValue(done);
        QApplication::processEvents();
        return !status.wasCanceled();
    };

    bool declined = false;
    std::optional<PrintJobResult> last;
    // Under preview this job can run several times; last keeps only the final run's result.
    const auto job = [&](const PrintTarget& target) {
        // In copies mode with numbered forms, fewer copies than forms asks first. For example, 2
        // copies against 4 forms prompts. Declining aborts the target and sets declined, which
        // suppresses every later message.
        if (!options.allStudents && options.forms == PrintOptions::Forms::Number &&
            target.copies < formCount &&
            !prompter.AskYesNo(
                QStringLiteral("Warning: You selected to only print ") + Plural(target.copies, "exam") +
                QStringLiteral(", yet on the printer options screen you selected to create ") +
                Plural(formCount, "random exam") + QStringLiteral(".  Are you sure you want to continue?"))) {
            declined = true;
            if (target.abort)
                target.abort();
            return PrintJobResult{PrintJobResult::Cancelled};
        }
        status.show();
        const auto steps = PlanPrintJob(options, target.copies, formCount, chosen.classes);
        PrintJobResult result = RunPrintJob(context, document, options, steps, target, progress);
        status.hide();
        for (const QString& message : result.messages)
            prompter.Inform(message);
        last = result;
        return result;
    };
    // The copies question is asked only when not printing to all students, where the student lists
    // set the count.
    asks.print(!options.allStudents, choice->preview, job);
    if (declined)
        return;
    // No result means the printer dialog was cancelled or the job never ran. A Cancelled result
    // gets no message and no gradebook offer.
    if (!last || last->outcome == PrintJobResult::Nothing) {
        prompter.Inform(QStringLiteral("Print Job Aborted (No Tests to Print)"));
        return;
    }
    if (last->outcome == PrintJobResult::Failed) {
        prompter.Inform(QStringLiteral("Error trying to print..."));
        return;
    }
    if (last->outcome == PrintJobResult::Printed &&
        prompter.AskYesNo(QStringLiteral("Would you like to add this exam to your gradebooks?")))
        FeatureDispatch::Of(context).Run(context, AddExamToGradebookRequest{document.Test().TestName},
                                         parent);
}

void RegisterPrinting(AppContext& context, QWidget* owner)
{
    FeatureDispatch::Of(context).Handle<PrintTestRequest>(
        [owner](AppContext& ctx, const PrintTestRequest& request, QWidget* parent) {
            // Falls back to the owner widget when the request comes with no parent.
            QWidget* over = parent ? parent : owner;
            PrintAsks asks = DefaultPrintAsks(ctx, over);
            // The request's beforeSameExam callback becomes the same-exam check in PrintTest.
            asks.sameExam = request.beforeSameExam;
            PrintTest(ctx, CurrentTestDocument(ctx), asks, over);
            FeatureResult result;
            result.available = true;
            result.done = true;
            return result;
        });
}
