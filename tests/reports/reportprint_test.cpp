// Printed reports: the sample "Gradebook" report prints the grade sheet of a
// class to PDF, report cards print one page per student for several classes
// (a missing class is reported and skipped), and a grid longer than a page
// continues on the next page without losing a row. The PDF text is read
// back with pdftotext.
#include "core/fileioobj.h"
#include "reports/reportdocument.h"
#include "reports/reportoutput.h"
#include "reports/reportrenderer.h"
#include "reportsfixture.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {

// The data folder shipped with the program, two levels above the test data directory. Its sample
// report and class are copied into the fixture folder before use.
const QString kSamples = QStringLiteral(MW_TEST_DATA_DIR "/../../data");

class ReportPrintTest : public ReportsTest
{
protected:
    // Copies a file into the fixture folder under the relative path to, and returns the copy's
    // full path. A failed open is recorded, and nothing is read to copy.
    QString Copy(const QString& from, const QString& to)
    {
        QFile file(from);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(from);
        return folder.WriteFile(to, file.readAll());
    }

    // Keeps a printed file for a person to look at when asked to.
    void Keep(const QString& path)
    {
        // Runs only when MW_REPORTS_KEEP_DIR is set. The old copy is removed first, because
        // QFile::copy does not overwrite an existing file.
        const QString keep = qEnvironmentVariable("MW_REPORTS_KEEP_DIR");
        if (!keep.isEmpty()) {
            QFile::remove(keep + "/" + QFileInfo(path).fileName());
            QFile::copy(path, keep + "/" + QFileInfo(path).fileName());
        }
    }

    // A report card made of text, grid, attendance, chart, grade scale and notes objects. The tags
    // in its texts are filled per student when printed; for Ann Lee that gives 89 %, grade B and
    // rank 1 of 2.
    ReportType ReportCard()
    {
        ReportType r;
        r.page.box = true;
        r.page.boxCaption = "Report Card";
        r.page.font = {"Liberation Serif", 11, 0, false, false, false, false};
        ReportObject title = NewReportObject(ReportKind::Text, {}, {});
        title.text = "<STUDF:Name>\r\n<MISC:CLASS_NAME> - <MISC:REG_SCHOOLNAME>";
        title.font = {"Liberation Sans", 16, 0, true, false, false, false};
        title.center = true;
        ReportObject body = NewReportObject(ReportKind::Text, {}, {});
        body.text =
            "Final average: <TF:STUDTF:Percent Correct> % (<TF:STUDTF:Grades>), rank <TF:STUDTF:Rank> "
            "of <MISC:NumStudents>. Days absent: <ATND:Absent>.";
        ReportObject grid = NewGridObject(false);
        grid.rowSource = int(RowSource::Tests);
        grid.headings = {"Test", "Category", "Max", "Score", "Percent", "Grade", "Class Mean"};
        grid.fields = {"<EXAMF:Name>",       "<EXAMF:Category>",         "<EXAMF:Max Points>",
                       "<STUDTF:Raw Score>", "<STUDTF:Percent Correct>", "<STUDTF:Grades>",
                       "<EXAMSF:Mean>"};
        // One -1 per column, the same as a report read from file, so the widths are measured when
        // drawn.
        grid.columnWidths.assign(7, -1);
        grid.finalTotals = true;
        grid.gridLines = int(GridLines::Both);
        grid.box = true;
        grid.boxCaption = "Grades";
        ReportObject attendance = NewReportObject(ReportKind::Attendance, {}, {});
        attendance.attendanceCodes = {"Absent", "Tardy"};
        attendance.box = true;
        attendance.boxCaption = "Attendance";
        ReportObject chart = NewReportObject(ReportKind::Chart, {}, {});
        chart.text = "Percent correct";
        chart.horizontalData = "Stud Exam";
        chart.verticalData = "Percent Correct";
        chart.marks = true;
        chart.threeD = true;
        chart.names = true;
        chart.center = true;
        ReportObject scale = NewReportObject(ReportKind::GradeScale, {}, "Default GradeScale");
        scale.showPercent = true;
        ReportObject notes = NewReportObject(ReportKind::StudentNotes, {}, {});
        notes.box = true;
        notes.boxCaption = "Comments";
        r.objects = {title, body, grid, attendance, chart, scale, notes};
        return r;
    }
};

TEST_F(ReportPrintTest, TheGradebookReportPrintsTheGradeSheet)
{
    // The sample report is copied and catalogued as Gradebook, which the lookup by
    // kGradebookReportName is expected to find.
    Copy(kSamples + "/REPORTS/GRADEBK.RPT", "REPORTS/GRADEBK.RPT");
    folder.Catalogue(Category::Reports, {folder.Path("REPORTS/GRADEBK.RPT"), "Gradebook", {}});
    const int index = FindReport(Ctx(), kGradebookReportName);
    ASSERT_GE(index, 1);
    ReportDocument report;
    ASSERT_TRUE(report.LoadCatalogued(Ctx(), index).Ok());

    // The sample class as installed, and the small class with its grades.
    const QString sample = Copy(kSamples + "/GBOOKS/SCIENCE7.CSF", "GBOOKS/SCIENCE7.CSF");
    classtype science;
    ASSERT_TRUE(LoadClass(science, sample, false, Ctx()).Ok());
    const QString samplePdf = folder.Path("science.pdf");
    ASSERT_TRUE(ExportReportToPdf(Ctx(), report.Report(), science, samplePdf).Ok());
    const QString sampleText = PdfText(samplePdf);
    for (const char* expected : {"Science 7 - Period 2", "Life science, room 114", "Final Grade",
                                 "Max Points", "Avery Brooks", "Jordan Lee", "Sam Ortiz"})
        EXPECT_TRUE(sampleText.contains(expected)) << expected << "\n" << sampleText.toStdString();
    // pdftotext ends each page with a form feed, so a single form feed means the whole sample
    // class fits on one page.
    EXPECT_EQ(sampleText.count('\f'), 1); // one page for the whole class

    const QString pdf = folder.Path("biology.pdf");
    // doc is the fixture's own class, whose grades give the expected cells such as 89 (B).
    ASSERT_TRUE(ExportReportToPdf(Ctx(), report.Report(), doc, pdf).Ok());
    Keep(pdf);
    const QString text = PdfText(pdf);
    for (const char* expected : {"Biology 1", "HW 1", "Quiz", "HW 2", "Ann Lee", "89 (B)", "Homework", "40"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
}

TEST_F(ReportPrintTest, TheGradeSheetNeedsTheGradebookReport)
{
    QPdfWriter writer(folder.Path("sheet.pdf"));
    // With no catalogue entry, the error is MissingGradebookReportMessage.
    EXPECT_EQ(PrintGradebookSheet(Ctx(), doc, writer).Error(), MissingGradebookReportMessage());
    // An entry in lower case with a trailing blank still matches, but its file does not exist yet,
    // so the error names the missing file.
    folder.Catalogue(Category::Reports, {folder.Path("REPORTS/GONE.RPT"), "gradebook ", {}});
    EXPECT_TRUE(PrintGradebookSheet(Ctx(), doc, writer).Error().startsWith("Could not find ["));
    Copy(kSamples + "/REPORTS/GRADEBK.RPT", "REPORTS/GONE.RPT");
    // Once the file is in place, the same entry prints.
    ASSERT_TRUE(PrintGradebookSheet(Ctx(), doc, writer).Ok());
}

TEST_F(ReportPrintTest, ReportCardsPrintAPagePerStudentForEachClass)
{
    const QString biology = folder.Path("GBOOKS/BIO.CSF");
    QDir().mkpath(folder.Path("GBOOKS"));
    doc.students[0].notes = {"Careful work in the lab; keep asking questions."};
    // Ann Lee's note is saved with the first class, so it can appear on her card.
    ASSERT_TRUE(SaveClass(doc, biology, Ctx()).Ok());
    classtype second;
    // The second class starts as the fixture class, with a new class name and a new first student.
    BuildClass(second);
    second.className = "Biology 2";
    second.students[0].fields[0] = "Cara Diaz";
    const QString other = folder.Path("GBOOKS/BIO2.CSF");
    ASSERT_TRUE(SaveClass(second, other, Ctx()).Ok());

    ReportType card = ReportCard();
    const QString pdf = folder.Path("cards.pdf");
    QStringList messages;
    {
        // Scoping the writer ends its lifetime before the PDF is kept and read back.
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setResolution(300);
        // The two loadable classes have two students each, which gives four pages. The missing
        // middle class adds a message and no page.
        const int pages = PrintReportClasses(
            Ctx(), card,
            {{"Biology 1", biology}, {"Lost class", folder.Path("GBOOKS/GONE.CSF")}, {"Biology 2", other}},
            writer, messages);
        EXPECT_EQ(pages, 4);
    }
    Keep(pdf);
    EXPECT_EQ(messages, QStringList({"Could not load class file Lost class"}));
    const QString text = PdfText(pdf);
    // Four form feeds, one per page, so splitting on them yields each page's text in print order.
    EXPECT_EQ(text.count('\f'), 4);
    const QStringList pages = text.split('\f');
    EXPECT_TRUE(pages[0].contains("Ann Lee"));
    // Ann Lee's tags are filled: 89 percent, grade B, rank 1 of 2 students and 2 days absent.
    EXPECT_TRUE(pages[0].contains("Final average: 89 % (B), rank 1 of 2. Days absent: 2."));
    // Attendance dates print as month/day/year with no leading zeros.
    EXPECT_TRUE(pages[0].contains("9/2/2026"));
    EXPECT_TRUE(pages[0].contains("Careful work in the lab"));
    EXPECT_TRUE(pages[1].contains("Ben Ray"));
    EXPECT_TRUE(pages[1].contains("Perfect Attendance") || pages[1].contains("Tardy:"));
    EXPECT_TRUE(pages[2].contains("Cara Diaz"));
    EXPECT_TRUE(pages[2].contains("Biology 2"));
}

TEST_F(ReportPrintTest, AGridLongerThanAPageContinuesWithoutLosingARow)
{
    // Adds 148 students, from Student 003 to Student 150. The zero-padded numbers keep each name
    // from matching inside another in the PDF text; for example, Student 015 is not found inside
    // Student 150.
    for (int i = 3; i <= 150; ++i)
        Student(doc, qPrintable(QStringLiteral("Student %1").arg(i, 3, 10, QChar('0'))), {"5", "10", "5"});
    RecomputeClass(doc, Ctx());
    ReportObject grid = NewGridObject(false);
    grid.headings = {"#", "Name", "Quiz"};
    grid.fields = {"<MISC:Row#>", "<STUDF:Name>", "<STUDTF:Raw Score>"};
    grid.gridLines = int(GridLines::Both);
    grid.box = true;
    ReportType report;
    report.pageLoop = int(PageLoop::Exams);
    report.page.box = true;
    report.objects = {grid};
    const QString pdf = folder.Path("long.pdf");
    QPdfWriter writer(pdf);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.setResolution(300);
    QPainter painter(&writer);
    ReportRenderer renderer(report, doc, Ctx());
    // Recording keeps the layout items, so page breaks and cell rectangles can be checked after
    // drawing.
    renderer.SetRecording(true);
    // Draws page 2 onto the PDF writer; the grid's rows are expected to spill over several pages.
    renderer.DrawPrinted(painter, writer, 2);
    painter.end();
    const auto& layout = renderer.Layout();
    const auto breaks = std::count_if(layout.begin(), layout.end(),
                                      [](const LayoutItem& i) { return i.type == LayoutItem::NewPage; });
    EXPECT_GE(breaks, 2);
    // No cell may reach below the page height, so a row that does not fit has to start the next
    // page instead of being clipped.
    for (const LayoutItem& item : layout)
        if (item.type == LayoutItem::Cell)
            EXPECT_LE(item.rect.bottom(), writer.height()) << qPrintable(item.text);
    const QString text = PdfText(pdf);
    // The PDF has one page more than the recorded breaks, so each break started a real page.
    EXPECT_EQ(text.count('\f'), breaks + 1);
    for (int i = 3; i <= 150; ++i)
        EXPECT_TRUE(text.contains(QStringLiteral("Student %1").arg(i, 3, 10, QChar('0')))) << i;
    // 150. is expected from the last row's <MISC:Row#> cell, showing that the final row printed.
    EXPECT_TRUE(text.contains("150."));
}

} // namespace
