/*
 * Prints the sample test to a PDF through QPdfWriter, then reads the pages back as text with the
 * external pdftotext tool. Each exam is recognised by the "Exam Code: " line on its first page.
 * Every test plans its steps with PlanPrintJob and runs them through RunPrintJob. It then checks
 * the outcome, the exam count, the order of forms, keys and student names. Comparing the test's
 * serialized text before and after shows the job changed nothing.
 */
#include "common/testdatafolder.h"
#include "core/inidocument.h"
#include "exams/printplan.h"
#include "exams/testdocument.h"
#include "exams/testfile.h"
#include "ui/printing/printjob.h"

#include <QFile>
#include <QPdfWriter>
#include <QProcess>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Serializes the whole test to ini text, so any change a job leaves behind shows up, such as
// reordered questions or sections.
QString TestText(const testtype& test)
{
    TMemIniFile2 file;
    WriteTestDocument(file, test);
    return file.ToText();
}

// The text of every page of a PDF file, split on the form feeds pdftotext
// puts between pages.
QStringList PdfPages(const QString& path)
{
    QProcess process;
    // Needs pdftotext on the PATH. If it is missing or exceeds the 30-second wait, the output is
    // empty and the page checks fail.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    EXPECT_TRUE(process.waitForFinished(30000));
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QChar('\f'));
    // pdftotext ends with a form feed, which leaves an empty last piece that would count as a
    // page.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// What identifies each printed exam: its first page's key mark, code and name line.
struct ExamSeen
{
    bool key = false;
    QString code;
    bool named = false;
};

class PrintJobTest : public ::testing::Test
{
protected:
    TestDataFolder folder;
    TestDocument document;
    QString pdf = folder.Path(QStringLiteral("job.pdf"));

    void SetUp() override
    {
        document.Reset(folder.Ctx());
        document.Load(folder.Ctx(), QStringLiteral(MW_TEST_DATA_DIR "/exams/sampletest.tst"));
        // The snapshot is taken right after loading, before any print job runs.
        document.TakeSnapshot();
    }

    PrintJobResult Print(const PrintOptions& options, const std::vector<PrintStep>& steps,
                         const PrintProgress& progress = {})
    {
        QPdfWriter writer(pdf);
        // Sets 300 dpi on the PDF writer for the pages the job paints.
        writer.setResolution(300);
        PrintTarget target;
        target.device = &writer;
        return RunPrintJob(folder.Ctx(), document, options, steps, target, progress);
    }

    // The exam code on a page, empty when none.
    static QString CodeOn(const QString& page)
    {
        const int at = page.indexOf(QStringLiteral("Exam Code: "));
        if (at < 0)
            return {};
        // 11 is the length of "Exam Code: ". The rest of that line, trimmed, is the code. For
        // example, "Exam Code: B Period 2" gives "B Period 2".
        return page.mid(at + 11).section(QChar('\n'), 0, 0).trimmed();
    }
};

TEST_F(PrintJobTest, CopiesModeCyclesFormsWithKeysFirstAndLeavesTheTestAsItWas)
{
    const QString before = TestText(document.Test());
    PrintOptions options;
    options.forms = PrintOptions::Forms::Number;
    options.formCount = 2;
    options.answerKeys = true;
    options.shuffleQuestions = true;
    // Three copies with two forms and answer keys. This yields five exams: first the two keys,
    // forms A and B, then the copies cycling through the forms as A, B, A.
    const auto steps = PlanPrintJob(options, 3, PrintFormCount(options, {}), {});
    const PrintJobResult result = Print(options, steps);
    ASSERT_EQ(result.outcome, PrintJobResult::Printed);
    EXPECT_EQ(result.exams, 5);

    const QStringList pages = PdfPages(pdf);
    ASSERT_GE(pages.size(), 5);
    QStringList codes;
    QList<bool> keys;
    for (const QString& page : pages) {
        const QString code = CodeOn(page);
        if (code.isEmpty())
            continue; // a later page of the same exam
        codes << code;
        keys << page.contains(QStringLiteral("ANSWER KEY"));
    }
    EXPECT_EQ(codes, (QStringList{"A", "B", "A", "B", "A"}));
    EXPECT_EQ(keys, (QList<bool>{true, true, false, false, false}));
    EXPECT_EQ(TestText(document.Test()), before);
    EXPECT_FALSE(document.TestModified());
}

TEST_F(PrintJobTest, ClassModeNamesEveryStudentOnTheFormOfTheirSeat)
{
    const QString before = TestText(document.Test());
    PrintOptions options;
    options.allStudents = true;
    options.forms = PrintOptions::Forms::SeatingCharts;
    options.studentNames = true;
    PrintClass period;
    period.name = QStringLiteral("Period 2");
    period.studentNames = {QStringLiteral("Ada Lovelace"), QStringLiteral("Alan Turing"),
                           QStringLiteral("Grace Hopper"), QStringLiteral("Edsger Dijkstra")};
    // Seat values 1, 2 and 3 print forms A, B and C. Grace's 0 gives her no seated form, so she is
    // the third exam and takes form C.
    period.seatForms = {2, 1, 0, 3};
    const std::vector<PrintClass> classes{period};
    const auto steps = PlanPrintJob(options, 1, PrintFormCount(options, classes), classes);
    ASSERT_EQ(Print(options, steps).outcome, PrintJobResult::Printed);

    QStringList seen;
    for (const QString& page : PdfPages(pdf)) {
        const QString code = CodeOn(page);
        if (code.isEmpty())
            continue;
        for (const QString& name : period.studentNames)
            if (page.contains(name))
                seen << name + QStringLiteral(": ") + code;
    }
    // A student the chart does not seat takes the form the exam number gives.
    EXPECT_EQ(seen, (QStringList{"Ada Lovelace: B Period 2", "Alan Turing: A Period 2",
                                 "Grace Hopper: C Period 2", "Edsger Dijkstra: C Period 2"}));
    EXPECT_EQ(TestText(document.Test()), before);
}

TEST_F(PrintJobTest, CancelAbortsTheJobAndRestoresTheTest)
{
    const QString before = TestText(document.Test());
    PrintOptions options;
    options.forms = PrintOptions::Forms::PerTest;
    options.shuffleSections = true;
    const auto steps = PlanPrintJob(options, 10, 1, {});
    bool aborted = false;
    QPdfWriter writer(pdf);
    // Ten copies and an abort callback. The progress callback returns false on its fourth call, so
    // the job cancels before any exam is counted and must call the abort.
    PrintTarget target{&writer, 10, [&] { aborted = true; }};
    int calls = 0;
    const PrintJobResult result = RunPrintJob(folder.Ctx(), document, options, steps, target,
                                              [&](const QString&, int, int) { return ++calls < 4; });
    EXPECT_EQ(result.outcome, PrintJobResult::Cancelled);
    EXPECT_EQ(result.exams, 0);
    EXPECT_TRUE(aborted);
    EXPECT_EQ(TestText(document.Test()), before);
    // Cancelling ends the trial edit that shuffling sections needs, as well as restoring the
    // test's text.
    EXPECT_FALSE(document.InTrialEdit());
}

TEST_F(PrintJobTest, AJobWithoutExamsPrintsNothing)
{
    PrintOptions options;
    options.allStudents = true;
    PrintClass missing;
    missing.name = QStringLiteral("Gone");
    // The class could not be loaded, so the plan has no exams. The job reports Nothing, with one
    // message naming the class.
    missing.loaded = false;
    const PrintJobResult result = Print(options, PlanPrintJob(options, 1, 1, {missing}));
    EXPECT_EQ(result.outcome, PrintJobResult::Nothing);
    EXPECT_EQ(result.messages, QStringList{QStringLiteral("Could not load class file Gone")});
}

} // namespace
