// What leaves the planner: a printed month through the "Lesson Plan" report
// (read back with pdftotext), the calendar file (read back with libical),
// the blocks a posted plan travels as, and a lesson brought in from a
// stand-in for the outside lesson site.

#include "plannertestsupport.h"
#include "sitestandin.h"

#include "core/inidocument.h"
#include "lessons/eventorder.h"
#include "net/lessonposting.h"
#include "richtext/richtext.h"
#include "ui/lessons/lessonimport.h"
#include "ui/lessons/lessonprinting.h"

#include <QNetworkAccessManager>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <libical/ical.h>

namespace {

// 14 September 2026 is a Monday, so the following four days in PlanAMonth run through Friday the
// 18th.
const QDate kMonday(2026, 9, 14);

// Runs pdftotext with -layout and "-" so the text goes to standard output, waiting at most 20
// seconds. If the tool is missing or times out, whatever was read, possibly nothing, is returned,
// and the contains checks then fail.
QString PdfText(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    process.waitForFinished(20000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A week of lessons in September and one in October.
void PlanAMonth(PlannerDesk& desk)
{
    desk.planner->NameField()->setText(QStringLiteral("Science 7"));
    // Five September weekdays plus 5 October. Printing September must leave Volcanoes out, and
    // exporting October must find it alone.
    desk.Add(kMonday, {QStringLiteral("Cells"), 9, 0, 45, {QStringLiteral("Onion skin under the lens")}});
    desk.Add(kMonday.addDays(1), {QStringLiteral("Microscopes"), -1});
    desk.Add(kMonday.addDays(2), {QStringLiteral("Photosynthesis"), 13, 15});
    desk.Add(kMonday.addDays(3),
             {QStringLiteral("Leaves"), -1, 0, -1, {QStringLiteral("Collect five kinds")}});
    desk.Add(kMonday.addDays(4), {QStringLiteral("Review"), 10, 30, 30});
    desk.Add(QDate(2026, 10, 5), {QStringLiteral("Volcanoes"), -1});
}

TEST(LessonPrinting, PrintMonthGoesThroughTheLessonPlanReport)
{
    PlannerDesk desk;
    PlanAMonth(desk);
    TLessons& planner = *desk.planner;
    planner.SelectDay(kMonday);
    const QString pdf = desk.Path(QStringLiteral("month.pdf"));
    {
        // The writer lives in its own block so that it is destroyed, which finishes the PDF file,
        // before pdftotext reads it.
        QPdfWriter writer(pdf);
        ASSERT_TRUE(planner.PrintDays(LessonPrinting::MonthStart(9, 2026), LessonPrinting::MonthEnd(9, 2026),
                                      writer));
    }
    // Printing saved the plan first.
    EXPECT_FALSE(planner.Document().IsModified());
    // The save that printing triggers puts the new plan into the Lessons catalogue as its single
    // entry.
    EXPECT_EQ(desk.Ctx().Catalogue(Category::Lessons).Count(), 1);
    const QString text = PdfText(pdf);
    for (const char* title : {"Lesson Plan", "Cells", "Microscopes", "Photosynthesis", "Leaves", "Review",
                              "Onion skin under the lens"})
        EXPECT_TRUE(text.contains(QLatin1String(title))) << title << "\n" << text.toStdString();
    // Volcanoes falls on 5 October, past MonthEnd(9, 2026), so it must not be printed.
    EXPECT_FALSE(text.contains(QLatin1String("Volcanoes")));

    // The report file itself is left as it was.
    const TMemIniFile2 report(desk.Ctx()
                                  .Catalogue(Category::Reports)
                                  .GetEntry(FindReport(desk.Ctx(), kLessonPlanReportName))
                                  .fileName,
                              TMemIniFile2::OpenOptions{desk.Ctx().DataFolder(), false});
    // The raw read falls back to an empty QString, so an empty result means no LSN_F value is
    // stored in RHEAD3.
    EXPECT_TRUE(report.ReadRaw(QStringLiteral("RHEAD3"), QStringLiteral("LSN_F"), QString()).isEmpty());
}

TEST(LessonPrinting, RangesAndAMissingReport)
{
    // 2000 is divisible by 400 and so is a leap year, which gives February 29 days.
    EXPECT_EQ(LessonPrinting::MonthEnd(2, 2000), QDate(2000, 2, 29));
    EXPECT_EQ(LessonPrinting::MonthStart(2, 2000), QDate(2000, 2, 1));
    // Month 13 gives an invalid QDate instead of a wrapped-around date.
    EXPECT_FALSE(LessonPrinting::MonthEnd(13, 2000).isValid());

    PlannerDesk desk;
    // The report entry is removed through a committed catalogue transaction, so PrintDays finds no
    // Lesson Plan report.
    CatalogueTransaction remove(desk.Ctx(), Category::Reports);
    remove.Remove(FindReport(desk.Ctx(), kLessonPlanReportName));
    ASSERT_TRUE(remove.Commit().Ok());
    QPdfWriter writer(desk.Path(QStringLiteral("none.pdf")));
    EXPECT_FALSE(desk.planner->PrintDays(kMonday, kMonday, writer));
    EXPECT_EQ(desk.prompter.Messages(), QStringList{LessonPrinting::MissingLessonReportMessage()});
}

// Holds copies of each VEVENT's fields so the parsed libical tree can be freed before the checks
// run.
struct CalendarEvent
{
    QString summary;
    // True when DTSTART holds a date without a time of day.
    bool allDay;
    QString description;
};

// Uses EXPECT rather than ASSERT because gtest's ASSERT needs a void function. On a parse failure
// it returns an empty vector, so the callers' size assertions fail.
std::vector<CalendarEvent> ReadCalendar(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    std::vector<CalendarEvent> events;
    icalcomponent* calendar = icalparser_parse_string(text.constData());
    EXPECT_NE(calendar, nullptr);
    if (!calendar)
        return events;
    // Walks the VEVENT children in file order through the calendar's own component iterator.
    for (icalcomponent* event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); event;
         event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        // An event without a description yields a null pointer, which is replaced by an empty
        // string before conversion.
        const char* description = icalcomponent_get_description(event);
        events.push_back({QString::fromUtf8(icalcomponent_get_summary(event)),
                          bool(icalcomponent_get_dtstart(event).is_date),
                          QString::fromUtf8(description ? description : "")});
    }
    // The QStrings were already copied out, so freeing the tree leaves the returned events intact.
    icalcomponent_free(calendar);
    return events;
}

TEST(LessonCalendarExport, TheMonthShownOrTheWholePlan)
{
    PlannerDesk desk;
    PlanAMonth(desk);
    // Selecting 5 October makes October the month shown, which ExportCalendar(month, true) limits
    // itself to.
    desk.planner->SelectDay(QDate(2026, 10, 5));
    const QString month = desk.Path(QStringLiteral("october.ics"));
    const QString whole = desk.Path(QStringLiteral("plan.ics"));
    ASSERT_TRUE(desk.planner->ExportCalendar(month, true));
    ASSERT_TRUE(desk.planner->ExportCalendar(whole, false));

    const std::vector<CalendarEvent> october = ReadCalendar(month);
    ASSERT_EQ(october.size(), 1u);
    EXPECT_EQ(october[0].summary, QStringLiteral("Volcanoes"));
    // Volcanoes was added with hour -1, so its DTSTART is a date with no time.
    EXPECT_TRUE(october[0].allDay);

    const std::vector<CalendarEvent> all = ReadCalendar(whole);
    // Six events: the five September lessons plus Volcanoes.
    ASSERT_EQ(all.size(), 6u);
    // Cells was given 9:00 and 45 minutes, so it is timed, and its field text travels in the
    // description.
    EXPECT_EQ(all[0].summary, QStringLiteral("Cells"));
    EXPECT_FALSE(all[0].allDay);
    EXPECT_TRUE(all[0].description.contains(QStringLiteral("Onion skin under the lens")));

    // A folder that cannot be written is reported.
    EXPECT_FALSE(desk.planner->ExportCalendar(desk.Path(QStringLiteral("no/such/folder/x.ics")), false));
    // Exactly one message is shown for the failed write.
    EXPECT_EQ(desk.prompter.Messages().size(), 1);
}

// Builds one expected line the way the posting blocks hold it: '=' becomes character 5, '&'
// becomes character 4, and the line ends in CR. For example, "Look = see" becomes "Look \x05
// see\r".
QString Line(const QString& text)
{
    QString masked = text;
    masked.replace(QLatin1Char('='), QChar(5)).replace(QLatin1Char('&'), QChar(4));
    return masked + QLatin1Char('\r');
}

// An empty list gives an empty string, which is what the share block is compared with when nothing
// is shared.
QString Lines(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += Line(line);
    return text;
}

TEST(LessonPosting, BlocksOfAPlanAsTheServerReadsThem)
{
    LessonPlan plan;
    plan.name = QStringLiteral("Science 7");
    plan.className = QStringLiteral("Biology 2");
    EventData volcanoes;
    // 2 October is later than the Cells date, but Volcanoes is listed first, so the sort below has
    // work to do.
    volcanoes.SetDate(QDate(2026, 10, 2));
    volcanoes.title = QStringLiteral("Volcanoes");
    // The expected block shows the CR LF as <BR> and shows no <B> wrapping, so the converter's
    // output does not appear for these values.
    volcanoes.fieldValues = {QStringLiteral("Lava\r\nAsh"), QString()};
    EventData cells;
    cells.SetDate(kMonday);
    // The '&' in the title exercises the character-4 masking in Line.
    cells.title = QStringLiteral("Cells & tissues");
    cells.hasTime = true;
    // The hour is left at 0 with minute 5, and 90 minutes later gives the "12:05 am to 1:35 am"
    // range expected below.
    cells.minute = 5;
    cells.hasDuration = true;
    cells.duration = 90;
    cells.share = true;
    // Form 1 is the Lab form built below, whose one caption "Goal:" appears in both blocks.
    cells.form = 1;
    cells.fieldValues = {QStringLiteral("Look = see")};
    EventData broken;
    // An unparsable date on a shared event. "Never sent" appears in neither expected block.
    broken.date = QStringLiteral("13-45-2026");
    broken.title = QStringLiteral("Never sent");
    broken.share = true;
    plan.events = {volcanoes, broken, cells};
    const std::vector<FieldData> forms{DefaultLessonForm(), FieldData{"Lab", {"Goal:"}}};
    SortEventsByDate(plan.events);
    const Net::RtfToHtml toHtml = [](const QString& rich, QStringList&) {
        return QStringLiteral("<B>") + rich + QStringLiteral("</B>");
    };
    // Both lambdas rebuild the posting on each call, so later changes to the share flags are
    // picked up.
    const auto planBlock = [&] { return Net::BuildLessonPosting(plan, forms, toHtml).plan; };
    const auto shareBlock = [&] { return Net::BuildLessonPosting(plan, forms, toHtml).share; };

    // In the month lines, Tuesday gives 3 and Thursday gives 5, which is a count that starts at 1
    // on Sunday. "2" is the number of forms, and "11" is followed by the default form's captions.
    QStringList expected{"-------------", "1", "Science 7", "Biology 2",
                         // September 2026: 30 days, the 1st a Tuesday; October: 31, a Thursday.
                         "M", "9", "2026", "30", "3", "M", "10", "2026", "31", "5", "FF", "2",
                         "Default Lesson Form", "11"};
    expected << DefaultLessonForm().captions;
    // Then Lab's single caption, then "2" events in date order. Each event gives month, day, year,
    // title, time flag, hour, minute, duration flag, duration, one more number, two time texts
    // (empty when untimed), the number of field values, and the values themselves.
    expected << QStringList{"Lab", "1", "Goal:", "2",
                            // Hour 0 shows as 12.
                            "9", "14", "2026", "Cells & tissues", "T", "0", "5", "T", "90", "1", "12:05 am",
                            "12:05 am to 1:35 am", "1", "Look = see", "10", "2", "2026", "Volcanoes", "F",
                            "0", "0", "F", "0", "0", "", "", "2", "Lava<BR>Ash", ""};
    EXPECT_EQ(planBlock(), Lines(expected));
    // Only Cells is shared. Its block carries the title, the count of fields, then each caption
    // with its value.
    EXPECT_EQ(shareBlock(),
              Lines({"-------------", "1", "1", "---", "Cells & tissues", "1", "Goal:", "Look = see"}));

    // No shared event: an empty block. An event whose values do not match
    // its form's captions is shared without fields.
    for (EventData& event : plan.events)
        event.share = false;
    EXPECT_TRUE(shareBlock().isEmpty());
    for (EventData& event : plan.events)
        event.share = event.title == QLatin1String("Volcanoes");
    // Volcanoes has 2 values against the default form's 11 captions, so its field count is "0".
    EXPECT_EQ(shareBlock(), Lines({"-------------", "1", "1", "---", "Volcanoes", "0"}));
}

struct ImportDesk : PlannerDesk
{
    SiteStandIn site;

    // Points the four GLOBALSETUP keys at desk.site: the browse page, the handler that is posted
    // to, the site name used in labels, and the marker that precedes the lesson address.
    void SetSite(const QString& marker = QStringLiteral("LESSONADDRESSIS="))
    {
        TMemIniFile2& master = Ctx().Master();
        const QString section = QStringLiteral("GLOBALSETUP");
        WriteEscaped(master, section, QStringLiteral("LSNPAGE"), site.Base() + QStringLiteral("/browse"));
        WriteEscaped(master, section, QStringLiteral("LSNREQ"), site.Base() + QStringLiteral("/handler"));
        WriteEscaped(master, section, QStringLiteral("LSNNAME"), QStringLiteral("Lesson Exchange"));
        WriteEscaped(master, section, QStringLiteral("LSNMARK"), marker);
    }
    // Makes the handler answer with the marker directly followed by the address and "[ENDOF]",
    // with other text on both sides.
    void Reply(const QByteArray& address)
    {
        site.answers["/handler"] = {200,
                                    "<html>lesson 42 LESSONADDRESSIS=" + address + "[ENDOF] thanks</html>"};
    }
};

TEST(LessonImport, BringsTheSitesLessonIntoTheEditorAsInertText)
{
    ImportDesk desk;
    desk.SetSite();
    desk.Reply(desk.site.Base().toLatin1() + "/lessons/42.html");
    // The page carries a script and an image from another host. The editor must show the paragraph
    // text without the script's text.
    desk.site.answers["/lessons/42.html"] = {
        200, "<html><head><script>alert('x')</script></head><body><h1>Seeds</h1><p>Plant a bean."
             "<img src=\"http://elsewhere.example/p.png\"></p></body></html>"};
    // Answers the lesson-id prompt with "42", which reappears as LNO=42 in the POST body.
    desk.prompter.Then(std::optional<QString>(QStringLiteral("42")));
    desk.planner->SelectDay(kMonday);
    // Runs when the event editor opens. The import's form is named "import from " plus the LSNNAME
    // value and has one field holding the page's text.
    desk.onEditor = [](TLessonEventEditor& editor) {
        EXPECT_EQ(editor.FormList()->currentText(), QStringLiteral("import from Lesson Exchange"));
        ASSERT_EQ(editor.FieldEditors().size(), 1u);
        const QString text = editor.FieldEditors()[0]->PlainText();
        EXPECT_TRUE(text.contains(QStringLiteral("Plant a bean."))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("alert")));
        editor.TitleField()->setText(QStringLiteral("Seeds"));
        editor.OkButton()->click();
    };
    desk.planner->Import();

    EXPECT_EQ(desk.prompter.Messages().value(0),
              "Markwright will load " + desk.site.Base() +
                  "/browse in your browser.  You can then input the lesson id into Markwright to save the "
                  "lesson for your class.");
    // One POST to the handler, then one GET of the address named in its reply.
    ASSERT_EQ(desk.site.requests.size(), 2);
    EXPECT_EQ(desk.site.requests[0], QByteArray("POST /handler\n\nFORMMODE=GETURL&LNO=42&J=J"));
    EXPECT_EQ(desk.site.requests[1], QByteArray("GET /lessons/42.html\n\n"));
    const std::vector<FieldData>& forms = desk.planner->Document().Forms();
    ASSERT_EQ(forms.size(), 2u);
    // The import appends its own form with the single caption "Lesson Plan", as index 1 after the
    // default form.
    EXPECT_EQ(forms[1], (FieldData{"import from Lesson Exchange", {"Lesson Plan"}}));
    EXPECT_EQ(desk.DayTitles(kMonday), QStringList{"Seeds"});
    EXPECT_EQ(desk.planner->Document().Plan().events[0].form, 1);
}

TEST(LessonImport, FailuresEndWithTheirMessages)
{
    struct Case
    {
        const char* name;
        QByteArray address; // what the site's reply names; empty: no marker at all
        bool pageThere;
        QString message;
    };
    const Case cases[] = {
        {"no marker in the reply", "", false, "Could not retrieve lesson plan..."},
        {"not a web address", "file:///etc/passwd", false, "Could not retrieve lesson plan..."},
        {"page missing", "/lessons/7.html", false, "Could not retrieve lesson plan."},
    };
    for (const Case& c : cases) {
        ImportDesk desk;
        desk.SetSite();
        if (c.address.isEmpty())
            desk.site.answers["/handler"] = {200, "no lesson here"};
        else
            desk.Reply(c.address.startsWith('/') ? desk.site.Base().toLatin1() + c.address : c.address);
        desk.prompter.Then(std::optional<QString>(QStringLiteral("7")));
        desk.planner->Import();
        // Index 1 follows the browser notice at index 0. value() yields an empty string if that
        // message is missing, so the check fails instead of reading out of range.
        EXPECT_EQ(desk.prompter.Messages().value(1), c.message) << c.name;
        // No event editor is opened on any failure.
        EXPECT_EQ(desk.dialogs, 0) << c.name;
        EXPECT_EQ(desk.site.requests.size(), c.address.startsWith('/') ? 2 : 1) << c.name;
    }

    // Without settings the import says so and asks nothing.
    PlannerDesk unset;
    // Without site settings, the import button's label carries "(no site set)".
    EXPECT_EQ(unset.planner->Button(QStringLiteral("Import Lesson (no site set)")) != nullptr, true);
    unset.planner->Import();
    EXPECT_EQ(unset.prompter.Messages(), QStringList{LessonImport::SiteNotSetMessage()});
}

TEST(LessonImport, AddressAndPageLimits)
{
    const QString marker = QStringLiteral("ABCDEFGHIJKLMNO=");
    // The address is the text between the marker and "[ENDOF]".
    EXPECT_EQ(LessonImport::LessonAddress("x ABCDEFGHIJKLMNO=https://a.example/l/1[ENDOF]", marker),
              QUrl(QStringLiteral("https://a.example/l/1")));
    // The end mark must come within 99 characters.
    const QByteArray longAddress = "http://a.example/" + QByteArray(90, 'x');
    EXPECT_FALSE(LessonImport::LessonAddress("ABCDEFGHIJKLMNO=" + longAddress + "[ENDOF]", marker));
    EXPECT_FALSE(LessonImport::LessonAddress("ABCDEFGHIJKLMNO=ftp://a.example/1[ENDOF]", marker));
    EXPECT_FALSE(LessonImport::LessonAddress("ABCDEFGHIJKLMNO=/relative[ENDOF]", marker));

    SiteStandIn site;
    // A 200,000-byte body. FetchPage cuts it to kMaxPageBytes instead of refusing it.
    site.answers["/big"] = {200, QByteArray(200'000, 'a')};
    QNetworkAccessManager client;
    const std::optional<QByteArray> page =
        LessonImport::FetchPage(client, QUrl(site.Base() + QStringLiteral("/big")));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->size(), LessonImport::kMaxPageBytes);
}

} // namespace
