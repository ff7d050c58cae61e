// The posting texts of a lesson plan, checked line by line against a plan
// whose events are out of order, with a timed event, a multi-line title,
// texts needing masking and escaping, a rich value, a shared event whose
// values do not fit its form and a date the calendar cannot show (kept in
// the plan, not posted).

#include "core/settings.h"
#include "gradebook/classtype.h"
#include "net/lessonposting.h"
#include "net/onlinerequests.h"

#include <gtest/gtest.h>

using namespace Net;

namespace {

EventData Event(const QString& date, const QString& title, int form, const QStringList& values, bool share)
{
    EventData event;
    event.date = date;
    DecodeEventDate(date, event.month, event.day, event.year);
    event.title = title;
    event.form = form;
    event.fieldValues = values;
    event.share = share;
    return event;
}

LessonPlan SamplePlan()
{
    LessonPlan plan;
    plan.name = QStringLiteral("Unit 3");
    plan.className = QStringLiteral("Science 7");
    EventData lab = Event(QStringLiteral("04-05-2027"), QStringLiteral("Lab = day"), 1,
                          {QStringLiteral("Mix & stir"), QStringLiteral("{\\rtf1 rich}")}, true);
    lab.hasTime = true;
    lab.hour = 13;
    lab.minute = 5;
    lab.hasDuration = true;
    lab.duration = 45;
    plan.events = {
        lab,
        Event(QStringLiteral("13-01-2027"), QStringLiteral("Bad"), 0, {}, true),
        Event(QStringLiteral("02-26-2027"), QStringLiteral("Quiz\r\nreview"), 0, {QStringLiteral("a<b")},
              false),
        Event(QStringLiteral("04-05-2027"), QStringLiteral("Warm-up"), 1, {QStringLiteral("only one")}, true),
    };
    return plan;
}

const std::vector<FieldData> kForms = {
    {QStringLiteral("Basic"), {QStringLiteral("Overview")}},
    {QStringLiteral("Lab"), {QStringLiteral("Goal"), QStringLiteral("Steps")}},
};

QString Lines(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QLatin1Char('\r');
    return text;
}

} // namespace

TEST(LessonPosting, PlanAndShareBlocks)
{
    LessonPlan plan = SamplePlan();
    const RtfToHtml rtf = [](const QString& text, QStringList&) {
        return text.contains(QLatin1String("rich")) ? QStringLiteral("<p>Rich</p>\r\n") : QString();
    };
    const LessonPosting posting = BuildLessonPosting(plan, kForms, rtf);

    // Date order, untimed before timed on one day; the plan's own list too.
    QStringList titles;
    for (const EventData& event : plan.events)
        titles << event.title;
    EXPECT_EQ(titles, QStringList({"Quiz\r\nreview", "Warm-up", "Lab = day", "Bad"}));

    const QString mix = QStringLiteral("Mix \x04"
                                       "amp; stir");
    // February 2027 starts on a Monday, April on a Thursday.
    const QStringList months = {"M", "2", "2027", "28", "2", "M", "4", "2027", "30", "5"};
    const QStringList forms = {"FF", "2", "Basic", "1", "Overview", "Lab", "2", "Goal", "Steps"};
    const QStringList quiz = {"2", "26", "2027", "Quiz<BR>review", "F", "0", "0", "F", "0", "0",
                              "",  "",   "1",    "a\x04lt;b"};
    const QStringList warmUp = {"4", "5", "2027", "Warm-up", "F", "0", "0",
                                "F", "0", "1",    "",        "",  "1", "only one"};
    const QStringList lab = {"4",  "5", "2027",    "Lab \x05 day",       "T", "13", "5",       "T",
                             "45", "1", "1:05 pm", "1:05 pm to 1:50 pm", "2", mix,  "Rich<BR>"};
    EXPECT_EQ(posting.plan, Lines(QStringList{"-------------", "1", "Unit 3", "Science 7"} + months + forms +
                                  QStringList{"3"} + quiz + warmUp + lab));
    // The warm-up holds one value for a form of two captions: no fields.
    EXPECT_EQ(posting.share, Lines({"-------------", "1", "2", "---", "Warm-up", "0", "---", "Lab \x05 day",
                                    "2", "Goal", mix, "Steps", "Rich<BR>"}));

    for (EventData& event : plan.events)
        event.share = false;
    EXPECT_EQ(BuildLessonPosting(plan, kForms, rtf).share, QString());
}

TEST(LessonPosting, TravelsWithTheGradebook)
{
    globalsetuptype settings;
    settings.accountName = QStringLiteral("PAT");
    settings.accountPassword = QStringLiteral("PW");
    classtype theClass;
    theClass.className = QStringLiteral("Science 7");
    theClass.classId = 7001;
    const LessonPosting posting{QStringLiteral("P\r"), QString()};

    const QString with = PostGradebookRequest(settings, theClass, QStringLiteral("[ClassH]"), &posting);
    const qsizetype gradebook = with.indexOf(QLatin1String("&GBOOKDATA="));
    const qsizetype plan =
        with.indexOf(QLatin1String("&TESTDATA=P%0D&TOSHARE=&CLASSES=%08Science%207%087001&NF=0"));
    EXPECT_GT(gradebook, 0);
    EXPECT_GT(plan, gradebook) << qPrintable(with);

    const QString without = PostGradebookRequest(settings, theClass, QStringLiteral("[ClassH]"));
    EXPECT_FALSE(without.contains(QLatin1String("TESTDATA")));
    EXPECT_TRUE(without.endsWith(QLatin1String("&NF=0")));
}
