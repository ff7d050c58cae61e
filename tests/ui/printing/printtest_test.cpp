/*
 * Drives PrintTest end to end. Dialog answers come from PrintAsks callbacks and the prompter's
 * queued replies, and the printed pages go to a PDF read back with pdftotext. PrintRun loads the
 * sample test and records each request to add the exam to a gradebook. Its Run method wires the
 * options, class files, chart choice, optional randomizing offer and printer callback before
 * calling PrintTest. Other tests print through a PDF QPrinter via RunOnPrinter and check which
 * choices PrintOptionsDialog enables.
 */
#include "common/testdatafolder.h"
#include "exams/testdocument.h"
#include "ui/dispatch/featuredispatch.h"
#include "ui/printing/printoptionsdialog.h"
#include "ui/printing/printtest.h"

#include <QCheckBox>
#include <QFile>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <optional>

namespace {

QString PdfText(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    EXPECT_TRUE(process.waitForFinished(30000));
    // Returns the whole document's text, pages included. The callers only search it, so form feeds
    // are not split out.
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The job with every dialog answered by the test and the pages going to a PDF file.
struct PrintRun
{
    TestDataFolder folder;
    TestDocument document;
    QString pdf = folder.Path(QStringLiteral("exams.pdf"));
    PrintOptions options;
    QStringList classFiles;
    int copies = 1;
    bool cancelPrinter = false;
    QStringList gradebookRequests;
    // How the editor answers its randomizing offer; none: nobody asks.
    std::optional<bool> sameExamAnswer;
    int sameExamAsked = 0;

    PrintRun()
    {
        document.Reset(folder.Ctx());
        document.Load(folder.Ctx(), QStringLiteral(MW_TEST_DATA_DIR "/exams/sampletest.tst"));
        document.TakeSnapshot();
        // The handler records the test name of each add-to-gradebook request instead of opening a
        // gradebook.
        FeatureDispatch::Of(folder.Ctx())
            .Handle<AddExamToGradebookRequest>(
                [this](AppContext&, const AddExamToGradebookRequest& request, QWidget*) {
                    gradebookRequests << request.testName;
                    return FeatureResult{true, true};
                });
    }

    void Run()
    {
        PrintAsks asks;
        asks.options = [this](const PrintOptions&) { return PrintAsks::Choice{options, false}; };
        asks.classes = [this](const QString&) { return classFiles; };
        // Always chooses the first seating chart offered.
        asks.chart = [](const QString&, const QStringList&) { return 0; };
        if (sameExamAnswer)
            asks.sameExam = [this] {
                ++sameExamAsked;
                return *sameExamAnswer;
            };
        // With cancelPrinter set, it returns false without running the job, so no PDF is created.
        // Otherwise the job runs once on a PDF writer with the set number of copies.
        asks.print = [this](bool, bool, const PrintAsks::Job& job) {
            if (cancelPrinter)
                return false;
            QPdfWriter writer(pdf);
            job(PrintTarget{&writer, copies, {}});
            return true;
        };
        PrintTest(folder.Ctx(), document, asks, nullptr);
    }
};

QString ClassFile(const char* name)
{
    return QStringLiteral(MW_TEST_DATA_DIR "/printing/") + QLatin1String(name);
}

TEST(PrintTest, SeatingChartModeSkipsAClassWithoutAChartAndNamesTheOthers)
{
    PrintRun run;
    run.options.allStudents = true;
    run.options.forms = PrintOptions::Forms::SeatingCharts;
    run.options.studentNames = true;
    run.options.answerKeys = true;
    // French club has no seating chart, so it is skipped with a message. Only grade 7 math
    // students are printed.
    run.classFiles = {ClassFile("grade7_math.csf"), ClassFile("french_club.csf")};
    // Answers Yes to adding the exam to the gradebooks, which the recorded request confirms.
    run.folder.prompter.ThenYes();
    run.Run();

    const QStringList& messages = run.folder.prompter.Messages();
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.first().endsWith(
        QStringLiteral(" does not have a seating chart.  This class will be skipped.")))
        << qPrintable(messages.first());
    const QString text = PdfText(run.pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Lucas Bernard")));
    EXPECT_TRUE(text.contains(QStringLiteral("Hugo Petit")));
    EXPECT_TRUE(text.contains(QStringLiteral("ANSWER KEY")));
    EXPECT_EQ(run.gradebookRequests, QStringList{run.document.Test().TestName});
    EXPECT_FALSE(run.document.TestModified());
}

TEST(PrintTest, OnlyTheSameExamForEveryoneOffersRandomizingFirst)
{
    struct Case
    {
        PrintOptions::Forms forms;
        bool answer;
        int asked;
        bool printed;
    };
    // Only the Same form asks. A Yes prints, and a No prints nothing. PerTest never asks and
    // prints.
    for (const Case& c :
         {Case{PrintOptions::Forms::Same, true, 1, true}, Case{PrintOptions::Forms::Same, false, 1, false},
          Case{PrintOptions::Forms::PerTest, false, 0, true}}) {
        PrintRun run;
        run.options.forms = c.forms;
        run.sameExamAnswer = c.answer;
        run.folder.prompter.ThenNo(); // not added to the gradebooks
        run.Run();
        SCOPED_TRACE(int(c.forms));
        EXPECT_EQ(run.sameExamAsked, c.asked);
        EXPECT_EQ(QFile::exists(run.pdf), c.printed);
        if (!c.printed)
            EXPECT_TRUE(run.folder.prompter.Texts().isEmpty()) << "a declined save ends the job silently";
        // Whatever the answer, the job ends outside a trial edit.
        EXPECT_FALSE(run.document.InTrialEdit());
    }
}

TEST(PrintTest, ACancelledPrinterDialogPrintsNothingAndKeepsTheTest)
{
    PrintRun run;
    run.options.forms = PrintOptions::Forms::Number;
    run.cancelPrinter = true;
    run.Run();
    // A cancelled printer dialog ends with this one message and no request to add the exam to a
    // gradebook.
    EXPECT_EQ(run.folder.prompter.Messages(),
              QStringList{QStringLiteral("Print Job Aborted (No Tests to Print)")});
    EXPECT_TRUE(run.gradebookRequests.isEmpty());
    EXPECT_FALSE(run.document.TestModified());
    EXPECT_FALSE(run.document.InTrialEdit());
}

TEST(PrintTest, FewerCopiesThanFormsAsksFirstAndNoEndsTheJob)
{
    PrintRun run;
    run.options.forms = PrintOptions::Forms::Number;
    run.options.formCount = 3;
    run.copies = 1;
    // The No answers the warning that one copy is fewer than three forms. The job then ends
    // without any message.
    run.folder.prompter.ThenNo();
    run.Run();
    EXPECT_EQ(
        run.folder.prompter.Questions(),
        QStringList{QStringLiteral("Warning: You selected to only print 1 exam, yet on the printer options "
                                   "screen you selected to create 3 random exams.  Are you sure you want to "
                                   "continue?")});
    EXPECT_TRUE(run.folder.prompter.Messages().isEmpty());
}

// The system printer's "Print to PDF": the dialog's copies are exams of their
// own, and a cancelled job leaves no file behind.
TEST(PrintTest, APdfPrinterTakesTheCopiesAsExamsAndDropsTheFileOfACancelledJob)
{
    PrintRun run;
    PrintOptions options;
    options.forms = PrintOptions::Forms::Number;
    options.formCount = 2;
    // Both passes write to the same file. The cancelled pass must remove the file it started.
    for (const bool cancel : {false, true}) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(run.pdf);
        // The three copies chosen on the printer reach the job as target.copies and are planned as
        // three separate exams.
        printer.setCopyCount(3);
        const PrintJobResult result = RunOnPrinter(printer, true, [&](const PrintTarget& target) {
            EXPECT_EQ(target.copies, 3);
            const auto steps = PlanPrintJob(options, target.copies, 2, {});
            return RunPrintJob(run.folder.Ctx(), run.document, options, steps, target,
                               [&](const QString&, int done, int) { return !cancel || done < 2; });
        });
        if (cancel) {
            EXPECT_EQ(result.outcome, PrintJobResult::Cancelled);
            EXPECT_FALSE(QFile::exists(run.pdf));
        } else {
            EXPECT_EQ(result.outcome, PrintJobResult::Printed);
            EXPECT_EQ(PdfText(run.pdf).count(QStringLiteral("Exam Code: ")), 3);
        }
        EXPECT_FALSE(run.document.TestModified());
    }
}

TEST(PrintOptionsDialog, ClassOnlyChoicesFollowTheNumberOfCopies)
{
    TestDataFolder folder;
    QStringList warnings;
    PrintOptions defaults;
    defaults.allStudents = true;
    // Collects the warnings the dialog shows instead of displaying them.
    PrintOptionsDialog dialog(defaults, [&](const QString& text) { warnings << text; });

    // Choosing seating charts ticks student names and disables shuffling sections. Clearing the
    // names box then warns once.
    dialog.FormButton(PrintOptions::Forms::SeatingCharts)->setChecked(true);
    EXPECT_TRUE(dialog.StudentNamesBox()->isChecked());
    EXPECT_FALSE(dialog.ShuffleSectionsBox()->isEnabled());
    dialog.StudentNamesBox()->setChecked(false);
    EXPECT_EQ(warnings,
              QStringList{QStringLiteral("Usually, you would want the student name to be printed on your "
                                         "exam when using the Seating Chart.")});

    dialog.StudentNamesBox()->setChecked(true);
    // Choosing copies turns the forms into Same, clears and disables student names, and disables
    // the per-class form. No second warning is given.
    dialog.CopiesButton()->setChecked(true);
    const PrintOptions options = dialog.Options();
    EXPECT_EQ(options.forms, PrintOptions::Forms::Same);
    EXPECT_FALSE(options.studentNames);
    EXPECT_FALSE(dialog.StudentNamesBox()->isEnabled());
    EXPECT_FALSE(dialog.FormButton(PrintOptions::Forms::PerClass)->isEnabled());
    EXPECT_EQ(warnings.size(), 1);

    // Choosing a number of forms enables shuffling sections again.
    dialog.FormButton(PrintOptions::Forms::Number)->setChecked(true);
    EXPECT_TRUE(dialog.ShuffleSectionsBox()->isEnabled());
}

} // namespace
