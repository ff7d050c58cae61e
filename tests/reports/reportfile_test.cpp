// The report file: every object kind reads back as written, a hand-written
// file of the original layout reads with the documented defaults, and the
// report document saves through the REPORTS catalogue, detects unsaved
// changes by its snapshot and never rewrites a file it only catalogues.
#include "core/dateutil.h"
#include "core/fileioobj.h"
#include "reports/reportdocument.h"
#include "reports/reportfile.h"
#include "reportsfixture.h"

#include <QFile>

namespace {

// Returns the whole file. A failed open is recorded as a test failure without stopping the test,
// and readAll then gives an empty array, so later byte comparisons fail instead of crashing.
QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Builds a report with a non-default value in the page and in each object kind, so one round trip
// covers every key. The object order fixes the sections checked later: RHEAD0 holds the page, the
// text object lands in RHEAD1, the first grid in RHEAD3 and the attendance object in RHEAD5.
ReportType EveryKind()
{
    ReportType r;
    r.pageLoop = int(PageLoop::Teams);
    r.reportTerm = 2;
    r.page.box = true;
    r.page.boxCaption = QStringLiteral("Whole page");
    r.page.font = {QStringLiteral("Times New Roman"), 14, 0x0000FF, true, false, true, false};
    ReportObject text = NewReportObject(ReportKind::Text, "09-01-2026", {});
    text.text = QStringLiteral("Dear <STUDF:Name>,\r\nline two");
    text.center = true;
    text.box = true;
    text.boxCaption = QStringLiteral("Note");
    text.font.italic = true;
    text.font.strikeOut = true;
    // A negative stored colour is part of the round trip as well.
    text.font.colour = -16777201;
    ReportObject grid = NewGridObject(false);
    grid.rowSource = int(RowSource::Tests);
    // The third heading carries a line break that has to survive the write and the read.
    grid.headings = {"Test", "Score", "Two\r\nlines"};
    grid.fields = {"<EXAMF:Name>", "<STUDTF:Raw Score>", "<TF:STUDTF:Grades>"};
    // These widths are not expected back: the reread grid holds -1 per heading, and SameContent
    // still reports a match, so that comparison leaves widths out.
    grid.columnWidths = {120, 80, 33};
    grid.termTotals = true;
    grid.finalTotals = true;
    grid.categoryTotals = false;
    grid.gridLines = int(GridLines::Vertical);
    grid.attendanceDays = int(AttendanceDays::Custom);
    grid.addAttendanceCodes = true;
    ReportObject book = NewGridObject(true);
    ReportObject attendance = NewReportObject(ReportKind::Attendance, {}, {});
    attendance.attendanceCodes = {"Absent", "Tardy"};
    ReportObject scale = NewReportObject(ReportKind::GradeScale, {}, "Default GradeScale");
    scale.showPercent = true;
    ReportObject chart = NewReportObject(ReportKind::Chart, {}, {});
    chart.text = QStringLiteral("Means");
    chart.horizontalData = QStringLiteral("Stud Categories");
    chart.verticalData = QStringLiteral("Median");
    chart.chartType = 1;
    chart.names = true;
    ReportObject notes = NewReportObject(ReportKind::StudentNotes, {}, {});
    ReportObject lesson = NewReportObject(ReportKind::LessonPlan, "09-01-2026", {});
    // The value joins a display name and a file path with '|||'. The reader keeps the path as
    // written, as the backslash path read from original.rpt below shows.
    lesson.lessonPlan = QStringLiteral("Week           |||LESSONS/WEEK.LSN");
    lesson.endDay = QStringLiteral("09-30-2026");
    r.objects = {
        text, NewReportObject(ReportKind::Line, {}, {}), grid, book, attendance, scale, chart, notes, lesson};
    return r;
}

class ReportFileTest : public ReportsTest
{
};

TEST_F(ReportFileTest, EveryObjectKindReadsBackAsWritten)
{
    const ReportType written = EveryKind();
    TMemIniFile2 store;
    WriteReport(written, store);
    // Reading goes through the saved text into a fresh store, so only what ToText writes can reach
    // the reread report.
    TMemIniFile2 reread;
    reread.LoadFromText(store.ToText());
    ReportType read;
    ASSERT_TRUE(ReadReport(reread, "01-01-2030", read).Ok());
    EXPECT_TRUE(read.SameContent(written));
    ASSERT_EQ(read.objects.size(), written.objects.size());
    // Comparing object by object as well names the failing object, counted from 1, when the
    // whole-report comparison fails.
    for (size_t i = 0; i < read.objects.size(); ++i)
        EXPECT_TRUE(read.objects[i].SameContent(written.objects[i])) << "object " << i + 1;
    // Widths are measured again, never stored: one -1 per heading.
    EXPECT_EQ(read.objects[2].columnWidths, std::vector<int>({-1, -1, -1}));
    // Keys of other kinds never appear in a section.
    EXPECT_FALSE(reread.KeyExists("RHEAD1", "GCH"));
    // The grid in RHEAD3 sets addAttendanceCodes, yet only the attendance object in RHEAD5 gets
    // NUMAC.
    EXPECT_FALSE(reread.KeyExists("RHEAD3", "NUMAC"));
    EXPECT_TRUE(reread.KeyExists("RHEAD5", "NUMAC"));
    // The raw value holds the line break in escaped form, so the whole text stays on one line of
    // the file.
    EXPECT_EQ(reread.ReadRaw("RHEAD1", "ROC", {}), "Dear <STUDF:Name>,~!~@!a1~line two");
}

TEST_F(ReportFileTest, AnOriginalLayoutFileReadsWithTheDefaults)
{
    // createIfMissing is off, so a missing fixture shows up as a failed OpenStatus rather than as
    // an empty store.
    TMemIniFile2 store(QStringLiteral(MW_TEST_DATA_DIR "/reports/original.rpt"),
                       TMemIniFile2::OpenOptions{.createIfMissing = false});
    ASSERT_TRUE(store.OpenStatus().Ok());
    ReportType r;
    // The date passed here becomes the page's start day when the file gives none, as the startDay
    // check below expects.
    ASSERT_TRUE(ReadReport(store, "09-01-2026", r).Ok());
    EXPECT_EQ(r.Loop(), PageLoop::Students);
    EXPECT_EQ(r.reportTerm, 0);
    EXPECT_TRUE(r.page.box);
    EXPECT_EQ(r.page.boxCaption, "Report Card");
    EXPECT_EQ(r.page.font.face, "Times New Roman");
    EXPECT_EQ(r.page.font.size, 12);
    EXPECT_TRUE(r.page.font.bold);
    EXPECT_EQ(r.page.startDay, "09-01-2026");
    ASSERT_EQ(r.objects.size(), 3u);

    const ReportObject& grid = r.objects[0];
    EXPECT_EQ(grid.Kind(), ReportKind::Grid);
    // No face: the drawing surface's font, whatever size and style follow.
    EXPECT_EQ(grid.font, SurfaceFont());
    EXPECT_EQ(grid.headings, QStringList({"Test", "Score", "Line\r\ntwo"}));
    EXPECT_EQ(grid.fields.size(), 3);
    // The file gives no widths, so each of the three columns gets -1, the value that leaves the
    // width to be measured again.
    EXPECT_EQ(grid.columnWidths, std::vector<int>({-1, -1, -1}));
    EXPECT_EQ(grid.gridLines, int(GridLines::Horizontal));
    EXPECT_EQ(grid.gradeScale, ""); // a key of another kind is ignored

    const ReportObject& chart = r.objects[1];
    EXPECT_EQ(chart.text, "Class means");
    EXPECT_TRUE(chart.marks);
    EXPECT_TRUE(chart.threeD);
    EXPECT_FALSE(chart.names);
    EXPECT_EQ(chart.chartType, 0);
    EXPECT_EQ(chart.font, SurfaceFont());
    // The backslash in the stored lesson path is kept as written when the file is read.
    EXPECT_EQ(r.objects[2].lessonPlan, "Week plan           |||LESSONS\\WEEK.LSN");
}

TEST_F(ReportFileTest, DamagedValuesAreBoundedOrReported)
{
    TMemIniFile2 store;
    // NumO claims 99999999 objects, but only RHEAD1 and RHEAD2 follow. RHEAD1 holds the unreadable
    // value bar, and RHEAD2 holds numbers far out of range.
    store.LoadFromText("[RHEAD]\nNumO=99999999\n[RHEAD0]\nROT=0\n[RHEAD1]\nROT=7\nR7_G=bar\n"
                       "[RHEAD2]\nROT=3\nGCH=-5\nGCV=2000000000\nGCW=7\n");
    ReportType r;
    const Status status = ReadReport(store, "09-01-2026", r);
    // Reading reports the failure with the bad text in its message, but it still returns the
    // objects it could build.
    EXPECT_FALSE(status.Ok());
    EXPECT_TRUE(status.Error().contains("bar"));
    ASSERT_EQ(r.objects.size(), 2u); // the count stops at the sections the file has
    EXPECT_EQ(r.objects[0].chartType, 0);
    // The lists stay bounded despite the out-of-range values: no headings, exactly kColumns fields
    // and seven widths.
    EXPECT_TRUE(r.objects[1].headings.isEmpty());
    EXPECT_EQ(r.objects[1].fields.size(), ReportLimits::kColumns);
    EXPECT_EQ(r.objects[1].columnWidths.size(), 7u);
}

TEST_F(ReportFileTest, AReportWithoutObjectsKeepsItsPageObject)
{
    TMemIniFile2 store;
    // NumO=0 still lets RHEAD0 be read, so the page box and the font size come from the file.
    store.LoadFromText("[RHEAD]\nNumO=0\n[RHEAD0]\nROT=0\nROB=1\nFN=Arial\nFS=16\n");
    ReportType r;
    ASSERT_TRUE(ReadReport(store, "09-01-2026", r).Ok());
    EXPECT_TRUE(r.objects.empty());
    EXPECT_TRUE(r.page.box);
    EXPECT_EQ(r.page.font.size, 16);
}

TEST_F(ReportFileTest, ChartsAndLessonObjectsAreLimited)
{
    ReportType r;
    // The loop adds kMaxCharts charts, and the one after them is refused with the message below.
    for (int i = 0; i < kMaxCharts; ++i)
        EXPECT_TRUE(AddReportObject(r, NewReportObject(ReportKind::Chart, {}, {})).Ok());
    const Status fifth = AddReportObject(r, NewReportObject(ReportKind::Chart, {}, {}));
    EXPECT_EQ(fifth.Error(),
              "Sorry, you currently have the most number of Bar Charts allowed on one report.");
    EXPECT_TRUE(AddReportObject(r, NewReportObject(ReportKind::LessonPlan, {}, {})).Ok());
    EXPECT_EQ(AddReportObject(r, NewReportObject(ReportKind::LessonPlan, {}, {})).Error(),
              "You already have a lesson object.  Currently you can only have one lesson object per report.");
    // Four charts and one lesson remain; the refused additions leave the list unchanged.
    EXPECT_EQ(r.objects.size(), 5u);
    // Positions are counted from 1. The first object cannot move up, and moving the lesson up from
    // position 5 puts it at index 3, which is position 4.
    EXPECT_FALSE(MoveReportObjectUp(r, 1));
    EXPECT_TRUE(MoveReportObjectUp(r, 5));
    EXPECT_EQ(r.objects[3].Kind(), ReportKind::LessonPlan);
    // Position 5 now holds the last chart, which cannot move further down.
    EXPECT_FALSE(MoveReportObjectDown(r, 5));
    // Deleting position 4 removes the lesson, so no lesson object is left.
    DeleteReportObject(r, 4);
    EXPECT_EQ(r.CountOf(ReportKind::LessonPlan), 0);
}

TEST_F(ReportFileTest, SavingNamesTheFileCataloguesItAndTakesTheSnapshot)
{
    ReportDocument report;
    EXPECT_FALSE(report.IsModified());
    report.SetDisplayName(QStringLiteral("Report Card"));
    EXPECT_TRUE(report.IsModified()); // a rename alone is a change
    report.Report().objects.push_back(NewReportObject(ReportKind::Line, {}, {}));
    // With no path set, Save derives one from the display name: "Report Card" becomes
    // REPORTCARD.RPT in the REPORTS folder, and the report is catalogued.
    ASSERT_TRUE(report.Save(Ctx()).Ok());
    EXPECT_FALSE(report.IsModified());
    EXPECT_TRUE(report.Path().endsWith("/REPORTS/REPORTCARD.RPT")) << qPrintable(report.Path());
    // The lookup ignores case and trailing blanks. It returns a position counted from 1, the same
    // one the document stored.
    const int index = FindReport(Ctx(), "report card  ");
    ASSERT_GE(index, 1);
    EXPECT_EQ(index, report.CatalogueIndex());

    ReportDocument again;
    ASSERT_TRUE(again.LoadCatalogued(Ctx(), index).Ok());
    EXPECT_EQ(again.DisplayName(), "Report Card");
    EXPECT_EQ(again.Report().objects.size(), 1u);
    // IsModified compares against the snapshot taken at load, so a change shows and undoing it
    // clears it again.
    again.Report().objects[0].font.size = 20;
    EXPECT_TRUE(again.IsModified());
    // SurfaceFont().size is the size the loaded object had, so this restores the snapshot's value.
    again.Report().objects[0].font.size = SurfaceFont().size;
    again.Report().objects[0].columnWidths = {5}; // run-time only
    EXPECT_FALSE(again.IsModified());

    // Save As refuses the placeholder name in any case.
    EXPECT_FALSE(again.SaveAs(Ctx(), folder.Path("REPORTS/reportnoname.rpt")).Ok());
    // The refused SaveAs adds no catalogue entry.
    EXPECT_EQ(Ctx().Catalogue(Category::Reports).Count(), 1);
}

TEST_F(ReportFileTest, CataloguingAFileNeverRewritesIt)
{
    const QByteArray original =
        ReadBytes(QStringLiteral(MW_TEST_DATA_DIR "/reports/original.rpt")) + "[FUTURE]\r\nKEY=kept\r\n";
    const QString path = folder.WriteFile("REPORTS/OTHER.RPT", original);
    int index = -1;
    ASSERT_TRUE(AddReportFileToCatalogue(Ctx(), path, &index).Ok());
    EXPECT_EQ(Ctx().Catalogue(Category::Reports).GetEntry(index).name, "Report");
    // Neither cataloguing nor the later LoadCatalogued may change the file, the unknown section
    // included.
    EXPECT_EQ(ReadBytes(path), original);
    ReportDocument report;
    ASSERT_TRUE(report.LoadCatalogued(Ctx(), index).Ok());
    EXPECT_EQ(ReadBytes(path), original);
    // A path that does not exist cannot be catalogued.
    EXPECT_FALSE(AddReportFileToCatalogue(Ctx(), folder.Path("REPORTS/MISSING.RPT")).Ok());
}

} // namespace
