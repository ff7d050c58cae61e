// The report renderer: the edge cases of each object kind checked through
// the layout it records and the HTML it writes, and the bounds that keep a
// huge font, a narrow page, a small class or a damaged report from looping
// or reading past a list.
#include "core/dateutil.h"
#include "gradebook/classtype.h"
#include "reports/lessonextract.h"
#include "reports/reportoutput.h"
#include "reports/reportrenderer.h"
#include "reportsfixture.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QThread>

namespace {

// Shares the fixture class doc, whose students Ann Lee and Ben Ray are pages 1 and 2 of a
// student-looping report.
class RendererTest : public ReportsTest
{
protected:
    // Draws a page as the designer's preview does, recording the layout.
    std::vector<LayoutItem> Draw(ReportType& report, int page = 1, int width = 800)
    {
        // 3000 pixels of height leave room for every object; 3780 dots per metre is about 96 dots
        // per inch on both axes.
        QImage image(width, 3000, QImage::Format_RGB32);
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        QPainter painter(&image);
        ReportRenderer renderer(report, doc, Ctx());
        renderer.SetRecording(true);
        // The width argument is also the drawing width, so narrow widths force wrapping and column
        // bands.
        renderer.DrawScreen(painter, page, width);
        return renderer.Layout();
    }

    // Keeps the text of each item of one type, in drawing order, so that tests can compare whole
    // sequences.
    static std::vector<QString> Texts(const std::vector<LayoutItem>& items,
                                      LayoutItem::Type type = LayoutItem::Text)
    {
        std::vector<QString> texts;
        for (const LayoutItem& item : items)
            if (item.type == type)
                texts.push_back(item.text);
        return texts;
    }

    static ReportObject Text(const QString& text, int size = 10)
    {
        ReportObject o = NewReportObject(ReportKind::Text, {}, {});
        o.text = text;
        o.font.size = size;
        return o;
    }

    // Category totals are off, so the grid holds only its listed rows. Each column gets -1, so its
    // width is measured.
    static ReportObject Grid(RowSource rows, const QStringList& headings, const QStringList& fields)
    {
        ReportObject o = NewGridObject(false);
        o.rowSource = int(rows);
        o.headings = headings;
        o.fields = fields;
        o.categoryTotals = false;
        o.columnWidths.assign(size_t(headings.size()), -1);
        return o;
    }

    // Copies the fixture WEEK.LSN into the LESSONS folder and returns the copy's path.
    QString LessonsFolderWithWeek()
    {
        QFile source(QStringLiteral(MW_TEST_DATA_DIR "/reports/WEEK.LSN"));
        EXPECT_TRUE(source.open(QIODevice::ReadOnly));
        return folder.WriteFile("LESSONS/WEEK.LSN", source.readAll());
    }
};

TEST_F(RendererTest, AReportWithoutObjectsDrawsOnlyItsPageBox)
{
    ReportType report;
    report.page.box = true;
    const auto items = Draw(report);
    // The page itself is object 0; with no objects, only its box is recorded.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].type, LayoutItem::Box);
    EXPECT_EQ(items[0].object, 0);
}

TEST_F(RendererTest, TextObjectsWrapAtBlanksAndBreakLongWords)
{
    ReportType report;
    report.objects = {Text(""), Text("Scores for <STUDF:Name>:\r\nsecond line"),
                      Text(QString(60, QChar('W')))};
    // A 300-pixel width is too narrow for sixty W's, so the word has to break in the middle.
    const auto items = Draw(report, 1, 300);
    const auto texts = Texts(items);
    ASSERT_GE(texts.size(), 5u);
    EXPECT_EQ(texts[0], " "); // an empty text still takes a line
    EXPECT_EQ(texts[1], "Scores for Ann Lee:");
    EXPECT_EQ(texts[2], "second line");
    QString joined;
    // The texts after the first three are pieces of the long word. None may be empty, and joined
    // they must give back all sixty letters.
    for (size_t i = 3; i < texts.size(); ++i) {
        EXPECT_FALSE(texts[i].isEmpty());
        joined += texts[i];
    }
    EXPECT_EQ(joined, QString(60, QChar('W')));
    EXPECT_GT(texts.size(), 4u); // the long word did not fit on one line
    // Object 0 has one line and object 1 has two, so the empty text is as tall as one line: half
    // of the two-line height.
    EXPECT_EQ(report.objects[0].height, report.objects[1].height / 2);
}

TEST_F(RendererTest, AHugeFontOnANarrowPageEnds)
{
    ReportType report;
    report.objects = {Text("Wide words here", 300),
                      Grid(RowSource::Students, {"Name", "Score"}, {"<STUDF:Name>", "<STUDTF:Raw Score>"})};
    report.objects[1].font.size = 300;
    // A 300-point font on a 60-pixel page: drawing is expected to end rather than loop on text
    // that can never fit.
    const auto items = Draw(report, 1, 60);
    // One character per line at worst, and every grid cell in a band.
    EXPECT_EQ(Texts(items).size(), size_t(QString("Wide words here").size()));
    EXPECT_EQ(Texts(items, LayoutItem::Cell).size(), 3u * 2u + 3u); // band 2 repeats column 1
}

TEST_F(RendererTest, AWideGridIsDrawnInBandsEachRepeatingTheFirstColumn)
{
    ReportType report;
    QStringList headings{"Name"}, fields{"<STUDF:Name>"};
    // Twelve long headings after Name make the grid much wider than 700 pixels.
    for (int i = 0; i < 12; ++i) {
        headings << QStringLiteral("A rather long heading %1").arg(i);
        fields << "<STUDTF:Raw Score>";
    }
    report.objects = {Grid(RowSource::Students, headings, fields)};
    const auto cells = Texts(Draw(report, 2, 700), LayoutItem::Cell);
    const auto names = std::count(cells.begin(), cells.end(), QStringLiteral("Name"));
    // Name heads every band, so it appears more than once.
    EXPECT_GT(names, 1);
    // Each band repeats every row's first cell, so Ben Ray appears once per band.
    EXPECT_EQ(std::count(cells.begin(), cells.end(), QStringLiteral("Ben Ray")), names);
    // Every other column is drawn in exactly one band.
    EXPECT_EQ(std::count(cells.begin(), cells.end(), QStringLiteral("A rather long heading 11")), 1);
}

TEST_F(RendererTest, TestsGridRowsFollowTheReportTerm)
{
    ReportObject grid = Grid(RowSource::Tests, {"Test", "Score"}, {"<EXAMF:Name>", "<STUDTF:Raw Score>"});
    grid.categoryTotals = true;
    grid.termTotals = true;
    grid.finalTotals = true;
    ReportType report;
    report.objects = {grid};
    ReportRenderer renderer(report, doc, Ctx());
    // Builds the row table for page 1, Ann Lee, without drawing anything.
    GridTable all = renderer.BuildGrid(grid, 1);
    // 3 exams, 2 terms x 2 categories, 2 term rows, 1 final row.
    ASSERT_EQ(all.rows.size(), 3u + 4u + 2u + 1u);
    EXPECT_EQ(all.rows[0].cells, QStringList({"HW 1", "8"}));
    EXPECT_EQ(all.rows[3].cells[0], "Subtotal");
    EXPECT_TRUE(all.rows[3].spaceBefore);
    // Term 1's row shows 23, and term 2 holds only HW 2 with 10, so the final row is 23 + 10 = 33.
    EXPECT_EQ(all.rows[7].cells, QStringList({"Term 09-01-2026", "23"}));
    EXPECT_EQ(all.rows[9].cells, QStringList({"Final Avg", "33"}));

    // The renderer was built before this change, and BuildGrid is expected to use the new term.
    report.reportTerm = 2;
    GridTable second = renderer.BuildGrid(grid, 1);
    // Term 2's exam, its two categories and the final row: no term rows.
    ASSERT_EQ(second.rows.size(), 1u + 2u + 1u);
    EXPECT_EQ(second.rows[0].cells, QStringList({"HW 2", "10"}));
    // With one term shown, the last row is labelled with that term's start date and repeats HW 2's
    // 10.
    EXPECT_EQ(second.rows[3].cells, QStringList({"Term 11-01-2026", "10"}));
}

TEST_F(RendererTest, MissingFieldsStudentsAndPagesDrawNothing)
{
    // Three headings but only one field and one width; the grid still draws three columns.
    ReportObject grid = Grid(RowSource::Students, {"Name", "Extra", "More"}, {"<STUDF:Name>"});
    grid.columnWidths = {5};
    ReportObject attendance = NewReportObject(ReportKind::Attendance, {}, {});
    attendance.attendanceCodes = {"Absent"};
    ReportType report;
    report.objects = {grid, attendance, NewReportObject(ReportKind::StudentNotes, {}, {})};
    auto cells = Texts(Draw(report, 1), LayoutItem::Cell);
    // The missing fields give empty cells on each row instead of reading past the lists.
    EXPECT_EQ(cells, std::vector<QString>({"Name", "Extra", "More", "Ann Lee", "", "", "Ben Ray", "", ""}));

    // A page past the last student, and an empty class.
    const auto beyond = Draw(report, 7);
    // Page 7 lies past both students and draws no text.
    EXPECT_TRUE(Texts(beyond).empty());
    doc.students.clear();
    cells = Texts(Draw(report, 1), LayoutItem::Cell);
    // With no students, only the heading row remains, and the class has no pages.
    EXPECT_EQ(cells, std::vector<QString>({"Name", "Extra", "More"}));
    ReportRenderer renderer(report, doc, Ctx());
    EXPECT_EQ(renderer.PageCount(), 0);
}

TEST_F(RendererTest, AttendanceListsTheDaysOfEachCodeOrPerfectAttendance)
{
    ReportObject attendance = NewReportObject(ReportKind::Attendance, {}, {});
    attendance.attendanceCodes = {"Absent", "Tardy", "Gone"};
    ReportType report;
    report.objects = {attendance};
    // Page 1 is Ann Lee, with two Absent days. Codes with no days, here Tardy and Gone, are left
    // out.
    EXPECT_EQ(Texts(Draw(report, 1)), std::vector<QString>({"Absent:", "9/2/2026", "9/3/2026"}));
    // Page 2 is Ben Ray, whose only listed day is one Tardy.
    EXPECT_EQ(Texts(Draw(report, 2)), std::vector<QString>({"Tardy:", "9/2/2026"}));
    report.objects[0].attendanceCodes = {"Excused"};
    // When none of the listed codes has a day, the single Perfect Attendance line is drawn
    // instead.
    EXPECT_EQ(Texts(Draw(report, 1)), std::vector<QString>({"Perfect Attendance"}));
}

TEST_F(RendererTest, AWeeklyAttendanceGridCountsItsWeekAndNamesIt)
{
    ReportObject grid = Grid(RowSource::Students, {"Name"}, {"<STUDF:Name>"});
    grid.addAttendanceCodes = true;
    grid.attendanceDays = int(AttendanceDays::Week);
    grid.box = true;
    ReportType report;
    report.objects = {grid};
    // A copy taken before drawing shows whether the week settings changed the report.
    const ReportType before = report;
    const auto items = Draw(report);
    // Today is Tuesday 09-01-2026: the week runs from Sunday 08-30 to 09-05.
    const auto boxes = Texts(items, LayoutItem::Box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "30 August, 2026  -  5 September, 2026");
    const auto cells = Texts(items, LayoutItem::Cell);
    // A heading row and two student rows, with five cells each.
    ASSERT_EQ(cells.size(), 3u * 5u);
    EXPECT_EQ(cells[5 + 2], "2");            // Ann's two absences lie in the week
    EXPECT_TRUE(report.SameContent(before)); // drawing changes nothing a teacher set
    ReportRenderer renderer(report, doc, Ctx());
    // The HTML body carries the same week caption, in bold.
    EXPECT_TRUE(renderer.HtmlBody(1).contains("<b>30 August, 2026  -  5 September, 2026</b>"));
}

TEST_F(RendererTest, PagesLoopOverTeamsAndGroupTheirStudents)
{
    // Adds a Lab Team field and makes it a team project; Ann is in team 2 and Ben is in team 1.
    doc.AddStudentField(QStringLiteral("Lab Team"));
    doc.teamProjects = {QStringLiteral("Lab Team")};
    const int field = doc.FieldIndex("Lab Team");
    doc.students[0].SetField(field, "2");
    doc.students[1].SetField(field, "1");
    ReportType report;
    report.pageLoop = int(PageLoop::Teams);
    report.objects = {Text("<MISC:TeamName>: <MISC:NumTeams> teams"),
                      Grid(RowSource::Students, {"Name"}, {"<STUDF:Name>"})};
    ReportRenderer renderer(report, doc, Ctx());
    // One team project gives one page.
    EXPECT_EQ(renderer.PageCount(), 1);
    const auto items = Draw(report, 1);
    EXPECT_EQ(Texts(items)[0], "Lab Team: 2 teams");
    // Rows are grouped by team number, lowest first, each group under its own Team # row.
    EXPECT_EQ(Texts(items, LayoutItem::Cell),
              std::vector<QString>({"Name", "Team # 1", "Ben Ray", "Team # 2", "Ann Lee"}));
}

TEST_F(RendererTest, ObjectsThatNeedAStudentPageSaySo)
{
    ReportObject chart = NewReportObject(ReportKind::Chart, {}, {});
    chart.horizontalData = "Stud Exam";
    chart.verticalData = "Raw Score";
    ReportType report;
    report.pageLoop = int(PageLoop::Exams);
    report.objects = {chart, NewReportObject(ReportKind::StudentNotes, {}, {})};
    // With exam looping, a chart over student exams and a notes object each draw a message instead
    // of content.
    EXPECT_EQ(Texts(Draw(report, 1)),
              std::vector<QString>({"Stud Exam HorzData Only Works On Student Looping Report",
                                    "Student Notes Only Works On Student Looping Report"}));
    report.pageLoop = int(PageLoop::Students);
    const auto items = Draw(report, 1);
    // With student looping, the chart is drawn, and the notes object finds no notes for Ann, so it
    // prints No Comments.
    EXPECT_EQ(Texts(items, LayoutItem::Chart).size(), 1u);
    EXPECT_EQ(Texts(items), std::vector<QString>({"No Comments"}));
}

TEST_F(RendererTest, StudentNotesPrintTheStudentsOwnThenTheSharedOnes)
{
    // A note made only of blanks is skipped, so Ann has one note of her own.
    doc.students[0].notes = {QStringLiteral("Works hard."), QStringLiteral("   ")};
    // Ann's general-notes field lists entries 2 and 9. Entry 2 is expected to print
    // generalNotes[1], so the entries count from 1, and 9 is expected to print nothing.
    doc.students[0].SetField(doc.FieldIndex(kGeneralNotesField), "2,9");
    ReportType report;
    report.objects = {NewReportObject(ReportKind::StudentNotes, {}, {})};
    const auto texts = Texts(Draw(report, 1));
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], "1.");
    EXPECT_TRUE(texts[1].startsWith("Works hard."));
    EXPECT_EQ(texts[2], "2.");
    // Numbering continues across both lists, so the shared note is item 2.
    EXPECT_TRUE(texts[3].startsWith(doc.generalNotes[1]));
}

TEST_F(RendererTest, LessonPlanObjectsReadOnlyTheLessonsFolder)
{
    const QString inside = LessonsFolderWithWeek();
    ReportObject lesson = NewReportObject(ReportKind::LessonPlan, "09-01-2026", {});
    // Only this path's file name exists in LESSONS, and the plan is expected to be read from
    // there.
    lesson.lessonPlan = "Week           |||C:\\old\\place\\WEEK.LSN";
    lesson.endDay = "09-30-2026";
    ReportType report;
    report.objects = {lesson};
    auto texts = Texts(Draw(report));
    ASSERT_GE(texts.size(), 4u);
    // The first lesson day in the range, written with its weekday and an ordinal day number.
    EXPECT_EQ(texts[0], "Wednesday, September 2nd");
    EXPECT_EQ(texts[1], "10:30 AM");
    EXPECT_EQ(texts[2], "Cells & tissues");

    // A file outside the LESSONS folder is never read, whatever the path.
    const QString outside = folder.WriteFile("ELSEWHERE/OUT.LSN", "[Lesson]\r\nNumL=0\r\n");
    report.objects[0].lessonPlan = "Out           |||" + outside;
    // OUT.LSN exists only in ELSEWHERE, so an absolute path to it is reported as not found.
    EXPECT_EQ(Texts(Draw(report)), std::vector<QString>({"Lesson Plan Not Found On Disk [" + outside + "]"}));
    // A relative path that climbs out of LESSONS is reported the same way.
    report.objects[0].lessonPlan = "Week           |||../ELSEWHERE/OUT.LSN";
    EXPECT_EQ(Texts(Draw(report))[0], "Lesson Plan Not Found On Disk [../ELSEWHERE/OUT.LSN]");
    // A value without the '|||' separator has no file part.
    report.objects[0].lessonPlan = "Week";
    EXPECT_EQ(Texts(Draw(report)), std::vector<QString>({"No Lesson Plan File Selected"}));

    report.objects[0].lessonPlan = "Week           |||" + inside;
    // A one-day range with no lesson still draws a line naming both the day and the plan.
    report.objects[0].startDay = report.objects[0].endDay = "09-03-2026";
    texts = Texts(Draw(report));
    EXPECT_TRUE(std::find(texts.begin(), texts.end(), "No Lesson Plan on 09-03-2026 in Week") != texts.end());
}

TEST_F(RendererTest, TheLessonCacheReadsAChangedPlanAgain)
{
    const QString path = LessonsFolderWithWeek();
    LessonPlanCache cache;
    // The first Get reads the file, and the second is expected to return the same title.
    ASSERT_NE(cache.Get(Ctx(), path), nullptr);
    EXPECT_EQ(cache.Get(Ctx(), path)->events[0].title, "Cells & tissues");
    // The pause lets the rewritten file's timestamp differ from the one seen at the first read.
    QThread::msleep(20);
    folder.WriteFile("LESSONS/WEEK.LSN",
                     "[Lesson]\r\nNumL=1\r\nLNAME=Week\r\n[Lesson1]\r\nDate=09-02-2026\r\n"
                     "Desc=Edited title\r\n");
    ASSERT_NE(cache.Get(Ctx(), path), nullptr);
    // After the rewrite, Get returns the edited title rather than the one read first.
    EXPECT_EQ(cache.Get(Ctx(), path)->events[0].title, "Edited title");
}

TEST_F(RendererTest, HtmlEscapesEveryValueAndKeepsOnlyTheReportsMarkup)
{
    // Markup in a student field, and quotes and an ampersand in an exam name, must all come out
    // escaped.
    doc.students[0].fields[0] = QStringLiteral("<script>alert(1)</script>");
    doc.exams[1].name = QStringLiteral("A & B \"quoted\"");
    ReportObject text = Text("Dear <STUDF:Name>,\r\nyour <b> mark");
    text.box = true;
    text.boxCaption = "<i>caption";
    ReportType report;
    report.objects = {text, Grid(RowSource::Tests, {"Test", "Score"}, {"<EXAMF:Name>", "<STUDTF:Raw Score>"}),
                      NewReportObject(ReportKind::Line, {}, {})};
    ReportRenderer renderer(report, doc, Ctx());
    // Tags in the page title are escaped rather than filled, as the title check shows.
    const QString html = renderer.HtmlPage(1, "Card for <STUDF:Name> & co");
    EXPECT_FALSE(html.contains("<script>"));
    // The line break becomes <BR>, while the text's own <b> is escaped.
    EXPECT_TRUE(html.contains("Dear &lt;script&gt;alert(1)&lt;/script&gt;,<BR>your &lt;b&gt; mark"));
    EXPECT_TRUE(html.contains("<td>A &amp; B &quot;quoted&quot;</td><td>15</td>"));
    EXPECT_TRUE(html.contains("<center><b>&lt;i&gt;caption</b></center>"));
    EXPECT_TRUE(html.contains("<title>Card for &lt;STUDF:Name&gt; &amp; co</title>"));
    // Grid headings carry a width attribute.
    EXPECT_TRUE(html.contains("<th width=\""));
    // An empty cell is written as &nbsp; or, failing that, no bare empty cell appears at all.
    EXPECT_TRUE(html.contains("<td>&nbsp;</td>") || !html.contains("<td></td>"));
    // The Line object becomes an <HR> rule.
    EXPECT_TRUE(html.contains("<HR>"));
    EXPECT_TRUE(html.startsWith("<html>\r\n<head>\r\n"));
    EXPECT_TRUE(html.endsWith("</body>\r\n</html>\r\n"));
}

TEST_F(RendererTest, HtmlChartsBecomePicturesBesideThePage)
{
    ReportObject chart = NewReportObject(ReportKind::Chart, {}, {});
    chart.text = "Class <means>";
    chart.horizontalData = "Class Exam";
    chart.verticalData = "Mean";
    ReportType report;
    report.objects = {chart};
    const QString path = folder.Path("out/card.html");
    QDir().mkpath(folder.Path("out"));
    // Saving writes card.html and one PNG per chart for each student page, next to the HTML file.
    ASSERT_TRUE(SaveReportAsHtml(Ctx(), report, doc, "Card", path).Ok());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    // One picture per page and chart: a later page never draws over an
    // earlier page's picture.
    for (const char* name : {"card_1_chart1.png", "card_2_chart1.png"}) {
        // Picture names are built from the HTML file's base name, the page and the chart number.
        // The alt text is the escaped chart title, and each picture is 400 by 209.
        EXPECT_TRUE(html.contains(QStringLiteral("<img src=\"%1\" width=\"400\" height=\"209\" "
                                                 "alt=\"Class &lt;means&gt;\">")
                                      .arg(name)))
            << name;
        EXPECT_EQ(QImage(folder.Path("out/") + name).size(), QSize(400, 209)) << name;
    }
}

TEST_F(RendererTest, ThePostingHoldsAPageRecordPerStudent)
{
    const QString path = folder.Path("GBOOKS/BIO.CSF");
    QDir().mkpath(folder.Path("GBOOKS"));
    // The class is saved to disk because the posting loads its classes by path.
    ASSERT_TRUE(SaveClass(doc, path, Ctx()).Ok());
    ReportType report;
    report.objects = {Text("Hello <STUDF:Name>"), NewReportObject(ReportKind::Chart, {}, {})};
    QStringList warnings;
    const QString payload = BuildReportPosting(
        Ctx(), report, "Card", {{"Biology 1", path}, {"Gone", folder.Path("GBOOKS/NO.CSF")}}, warnings);
    // One separator per student of the loaded class; the missing class adds none.
    EXPECT_EQ(payload.count("\b---\r\n"), 2);
    // Each record starts with the student's name after the separator.
    EXPECT_TRUE(payload.contains("\b---\r\nAnn Lee\r\n"));
    EXPECT_TRUE(payload.contains("Hello Ben Ray"));
    // Charts are not posted, and a warning says so.
    EXPECT_TRUE(warnings.contains("Please be aware that this version does not yet send CHARTS to the web."));
    // The missing class is named in a warning rather than ending the posting.
    EXPECT_TRUE(warnings.contains("Could not load class file Gone"));
}

} // namespace
