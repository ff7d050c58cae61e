// Rendering a student-looping report card (a text with 20 tags, a grid of
// the 40 exams, attendance, a chart) for a 500-student class: to PDF, and
// to HTML next to LoadClass of the same class, in one run. When LibreOffice
// is installed, its conversion of the HTML our renderer writes for the same
// 500 pages to PDF runs beside ours. Goals: PDF at least 5x faster than
// LibreOffice; HTML within 2x of LoadClass; memory flat in the number of
// pages (resident memory after page 100 and after page 500).

#include "common/besttime.h"
#include "common/officepeer.h"
#include "core/appcontext.h"
#include "core/inidocument.h"
#include "core/scriptedprompter.h"
#include "gradebook/classfile.h"
#include "gradebook/classtype.h"
#include "gradebook/gradescales.h"
#include "reports/reporthtml.h"
#include "reports/reportobject.h"
#include "reports/reportrenderer.h"

#include <QFile>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// Fixed sizes of the generated class; kStudents is also the number of report pages, so every loop
// below draws one page per student.
constexpr int kStudents = 500;
constexpr int kExams = 40;
constexpr int kDays = 180;

// Reads the VmRSS line of /proc/self/status, e.g. "VmRSS:   123456 kB": mid(6) drops the label,
// trimmed() drops the padding and the first space-separated token, 123456, is returned in kB.
// Returns 0 when the file cannot be opened or has no such line, and main uses that 0 to skip the
// growth percentage.
long ResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Holds every input the benchmarks share. Member order matters: dir and prompter are declared
// before context because context is built from dir.path() and prompter in its initializer.
struct Setup
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    AppContext context{dir.path(), prompter};
    QString file;
    classtype doc;
    ReportType report;

    Setup()
    {
        // A fixed clock and a fixed seed make the generated class and the date tags the same on
        // every run, so timings compare like with like.
        context.SetClock([] { return QDateTime(QDate(2026, 9, 1), QTime(9, 0)); });
        context.SeedRandom(7);
        InstallGradeScales(context);
        GradeScales(context).SetStandardScales();
        context.OpenMaster();
        classtype c;
        NewClass(c, context);
        c.terms = {{"09-01-2026", "Fall", "12-31-2026"}, {"01-01-2027", "Spring", "06-30-2027"}};
        c.attendanceStart = QStringLiteral("09-01-2026");
        // One zero marker for each of the kDays attendance days, matching the attendance vector of
        // kDays entries each student gets below.
        c.dayMarkers.assign(kDays, 0);
        for (int e = 1; e <= kExams; ++e)
            c.exams.push_back({QStringLiteral("Exam %1").arg(e), QStringList(c.ExamFieldCount())});
        for (int e = 1; e <= kExams; ++e) {
            c.SetExamFieldValue(e, kExamCategory, QStringLiteral("Default"));
            // Splits the exams between the two terms: with kExams 40, exams 1 to 20 go to the
            // first term and 21 to 40 to the second. This gives the TT1 and TT2 tags data to work
            // on.
            c.SetExamFieldValue(e, kExamTerm, e <= kExams / 2 ? "09-01-2026" : "01-01-2027");
            c.SetExamFieldValue(e, kExamMaxPoints, QStringLiteral("100"));
            c.SetExamFieldValue(e, kExamTestStyle, QStringLiteral("Normal"));
        }
        // Clears the list so the class holds exactly kStudents students once the loop ends,
        // whatever NewClass put there.
        c.students.clear();
        for (int n = 1; n <= kStudents; ++n) {
            studenttype s;
            s.fields = QStringList(c.FieldCount());
            s.fields[0] = QStringLiteral("First%1 Last%2").arg(n).arg(context.Random(100000));
            for (int e = 0; e < kExams; ++e)
                s.scores << QString::number(50 + context.Random(51));
            s.attendance.resize(kDays);
            for (quint8& day : s.attendance)
                day = quint8(context.Random(20) == 0 ? 1 + context.Random(3) : 0);
            c.students.push_back(std::move(s));
        }
        file = dir.filePath(QStringLiteral("class.csf"));
        // The class is written to disk and loaded back, so doc is exactly what LoadClass yields.
        // The same file is loaded again in main to time LoadClass against the HTML render.
        TMemIniFile2 store(context, file);
        WriteClass(c, store);
        store.WriteToFile();
        LoadClass(doc, file, false, context);

        ReportObject text = NewReportObject(ReportKind::Text, {}, {});
        QStringList tags = {"<STUDF:Name>",
                            "<MISC:CLASS_NAME>",
                            "<DATE:0>",
                            "<TF:STUDTF:Percent Correct>",
                            "<TF:STUDTF:Grades>",
                            "<TF:STUDTF:Rank>",
                            "<TF:STUDTF:Raw Score>",
                            "<TF:EXAMF:Max Points>",
                            "<TT1:STUDTF:Percent Correct>",
                            "<TT2:STUDTF:Percent Correct>",
                            "<ATND:Absent>",
                            "<ATND:Tardy>",
                            "<ATND:Excused>",
                            "<MISC:NumStudents>",
                            "<TF:EXAMSF:Mean>",
                            "<TF:EXAMSF:Median>",
                            "<TF:EXAMSF:High Grade>",
                            "<TF:EXAMSF:Low Grade>",
                            "<TF:STUDTF:Percentile>",
                            "<MISC:REG_SCHOOLNAME>"};
        // Joins the 20 tags into one text object, so every page resolves all of them.
        text.text = QStringLiteral("Report for ") + tags.join(QStringLiteral(", then "));
        ReportObject grid = NewGridObject(false);
        grid.rowSource = int(RowSource::Tests);
        grid.headings = {"Test", "Max", "Score", "Percent", "Grade", "Rank", "Mean"};
        grid.fields = {
            "<EXAMF:Name>",    "<EXAMF:Max Points>", "<STUDTF:Raw Score>", "<STUDTF:Percent Correct>",
            "<STUDTF:Grades>", "<STUDTF:Rank>",      "<EXAMSF:Mean>"};
        // One width per column, so the count must match the seven headings and seven fields.
        grid.columnWidths.assign(7, -1);
        grid.gridLines = int(GridLines::Both);
        ReportObject attendance = NewReportObject(ReportKind::Attendance, {}, {});
        attendance.attendanceCodes = {"Absent", "Tardy", "Excused"};
        ReportObject chart = NewReportObject(ReportKind::Chart, {}, {});
        chart.horizontalData = "Stud Exam";
        chart.verticalData = "Percent Correct";
        chart.threeD = true;
        report.objects = {text, grid, attendance, chart};
    }
};

// A function-local static, built on first use. RenderOnePagePdf calls it before its timing loop,
// so the setup cost stays out of the measured time. main reuses the same instance after the
// benchmarks have run.
Setup& Shared()
{
    static Setup setup;
    return setup;
}

void RenderOnePagePdf(benchmark::State& state)
{
    Setup& s = Shared();
    const QString path = s.dir.filePath(QStringLiteral("one.pdf"));
    for (auto _ : state) {
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        QPainter painter(&writer);
        ReportRenderer renderer(s.report, s.doc, s.context);
        // Cycles through the students: iteration 0 draws page 1 and iteration 500 wraps back to
        // page 1. The writer, painter and renderer are rebuilt in every iteration, so their cost
        // is part of each timing.
        renderer.DrawPrinted(painter, writer, 1 + int(state.iterations() % kStudents));
    }
}
BENCHMARK(RenderOnePagePdf)->Unit(benchmark::kMillisecond);

void RenderOnePageHtml(benchmark::State& state)
{
    Setup& s = Shared();
    // Built once outside the loop, unlike the PDF case, so only HtmlBody is timed.
    ReportRenderer renderer(s.report, s.doc, s.context);
    for (auto _ : state)
        benchmark::DoNotOptimize(renderer.HtmlBody(1 + int(state.iterations() % kStudents)));
}
BENCHMARK(RenderOnePageHtml)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    Setup& s = Shared();
    // BestOf results are used as seconds here: they are printed multiplied by 1e3 as ms and
    // compared with each other as ratios.
    const double load = BestOf(3, [&] {
        classtype doc;
        LoadClass(doc, s.file, false, s.context);
        benchmark::DoNotOptimize(doc.StudentCount());
    });
    // Declared outside the lambda so the HTML of the last run survives and can be written to
    // cards.html for the LibreOffice comparison.
    QString html;
    const double htmlTime = BestOf(2, [&] {
        ReportRenderer renderer(s.report, s.doc, s.context);
        html = ReportHtml::PageStart(QStringLiteral("Report cards"));
        for (int page = 1; page <= kStudents; ++page)
            html += renderer.HtmlBody(page);
        html += ReportHtml::PageEnd();
    });
    const QString pdfPath = s.dir.filePath(QStringLiteral("cards.pdf"));
    long rssAt100 = 0, rssAt500 = 0;
    const double pdfTime = BestOf(2, [&] {
        QPdfWriter writer(pdfPath);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setResolution(600);
        QPainter painter(&writer);
        ReportRenderer renderer(s.report, s.doc, s.context);
        for (int page = 1; page <= kStudents; ++page) {
            // Every page goes into the same writer and painter, so the whole class ends up in one
            // PDF file.
            renderer.DrawPrinted(painter, writer, page, page == 1);
            if (page == 100)
                rssAt100 = ResidentKb();
        }
        // BestOf runs this lambda twice, so both resident-memory samples come from the last run.
        rssAt500 = ResidentKb();
    });

    std::printf("\n%d report-card pages (%d students, %d exams, %d days):\n", kStudents, kStudents, kExams,
                kDays);
    std::printf("LoadClass of the class:         %8.1f ms\n", load * 1e3);
    std::printf("HTML of every page:             %8.1f ms  (%.2f x LoadClass; goal: at most 2) %s\n",
                htmlTime * 1e3, htmlTime / load, htmlTime <= 2 * load ? "met" : "NOT MET");
    std::printf("PDF of every page:              %8.1f ms  (%.1f ms a page)\n", pdfTime * 1e3,
                pdfTime * 1e3 / kStudents);
    std::printf("Resident memory at page 100:    %8ld kB, at page 500: %ld kB (%+.1f %%)\n", rssAt100,
                rssAt500, rssAt100 > 0 ? 100.0 * double(rssAt500 - rssAt100) / double(rssAt100) : 0.0);

    const QString htmlPath = s.dir.filePath(QStringLiteral("cards.html"));
    QFile out(htmlPath);
    out.open(QIODevice::WriteOnly);
    out.write(html.toUtf8());
    out.close();
    // A negative result is taken to mean soffice is missing, and the lo folder is where the
    // converted cards.pdf is expected.
    const double office = LibreOfficeToPdf(s.dir.path(), {htmlPath}, s.dir.filePath(QStringLiteral("lo")));
    if (office < 0) {
        std::printf("LibreOffice (soffice) is not installed: its conversion was not run.\n");
        return 0;
    }
    // Even when the process ran, a missing output file means there is no real conversion time
    // worth comparing.
    if (!QFile::exists(s.dir.filePath(QStringLiteral("lo/cards.pdf")))) {
        std::printf("LibreOffice wrote no PDF: its time is not compared.\n");
        return 0;
    }
    std::printf("LibreOffice HTML -> PDF:        %8.1f ms  (ours %.1f x faster; goal: at least 5) %s\n",
                office * 1e3, office / pdfTime, office >= 5 * pdfTime ? "met" : "NOT MET");
    return 0;
}
