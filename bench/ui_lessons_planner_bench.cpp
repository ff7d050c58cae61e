// The lesson planner on a school year's plan (2,000 events, 10 forms):
// loading the plan, switching the shown month with the repaint of both
// views, and saving, against reading the same file as plain lines. The
// summary prints the times and the ratios (goals: month switch and repaint
// under 16 ms; load and save within 10x of the plain read).

#include "common/besttime.h"
#include "core/appcontext.h"
#include "core/inidocument.h"
#include "core/scriptedprompter.h"
#include "lessons/lessondocument.h"
#include "lessons/lessonfile.h"
#include "ui/lessons/calendarviews.h"
#include "ui/lessons/lessonsform.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

constexpr int kEvents = 2000;
constexpr int kForms = 10;

struct Setup
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    AppContext context{dir.path(), prompter};
    QString file;
    std::unique_ptr<TLessons> planner;
    LessonDocument document;

    Setup()
    {
        // Pins the context's clock to one fixed moment, so every run sees the same "now".
        context.SetClock([] { return QDateTime(QDate(2026, 9, 1), QTime(9, 0)); });
        context.SeedRandom(7);
        context.OpenMaster();

        // Form 0 is the default form and forms 1 to 9 follow, so the vector holds kForms entries
        // and every event.form value from i % kForms indexes a real form.
        std::vector<FieldData> forms{DefaultLessonForm()};
        for (int f = 1; f < kForms; ++f) {
            FieldData form{QStringLiteral("Form %1").arg(f), {}};
            // Each extra form gets 4 + f % 4 captions: form 1 gets 5, form 3 gets 7 and form 4
            // gets 4.
            for (int c = 1; c <= 4 + f % 4; ++c)
                form.captions << QStringLiteral("Caption %1 of form %2:").arg(c).arg(f);
            forms.push_back(form);
        }
        TMemIniFile2 formStore;
        WriteLessonForms(forms, formStore);
        // The forms file goes into the data folder before the planner and the document are created
        // at the end of this constructor, so both can load it.
        formStore.SetFileName(QDir(dir.path()).filePath(kLessonFormsFile));
        formStore.WriteToFile();

        LessonPlan plan;
        plan.name = QStringLiteral("School year");
        const QDate start(2026, 9, 1);
        for (int i = 0; i < kEvents; ++i) {
            EventData event;
            // Dates spread over 300 days from 1 September 2026, about 6 or 7 events a day; the
            // last event, i = 1999, lands on day 1999 * 300 / 2000 = 299, which is 27 June 2027.
            event.SetDate(start.addDays(i * 300 / kEvents));
            event.title = QStringLiteral("Lesson %1").arg(i + 1);
            // Every third event has no time. Hours run from 8 to 15, minutes are multiples of 5,
            // and every second event has a 45-minute duration.
            event.hasTime = i % 3 != 0;
            event.hour = 8 + i % 8;
            event.minute = (i * 5) % 60;
            event.hasDuration = i % 2 == 0;
            event.duration = 45;
            event.form = i % kForms;
            // One RTF value per caption of the event's own form, so the value count always matches
            // that form's caption count.
            for (int c = 0; c < forms[size_t(event.form)].captions.size(); ++c)
                event.fieldValues << QStringLiteral("{\\rtf1\\ansi Part %1 of lesson %2: read, discuss and "
                                                    "write a short answer.\\par}")
                                         .arg(c + 1)
                                         .arg(i + 1);
            plan.events.push_back(event);
        }
        TMemIniFile2 store;
        WriteLessonPlan(plan, store);
        // The LESSONS folder must exist before the plan file is written into it.
        QDir().mkpath(QDir(dir.path()).filePath(QStringLiteral("LESSONS")));
        file = QDir(dir.path()).filePath(QStringLiteral("LESSONS/YEAR.LSN"));
        store.SetFileName(file);
        store.WriteToFile();

        planner = std::make_unique<TLessons>(context);
        planner->resize(1000, 680);
        planner->show();
        planner->OpenPlan(file);
        // Lets the pending show and layout events run, so the timed rounds start from a window
        // that is already laid out.
        QCoreApplication::processEvents();
        // This document is separate from the planner's copy. Save edits and writes only this one.
        document.Load(context, file);
    }

    // repaint() paints at once rather than queuing a paint event, so the cost of painting falls
    // inside the timed call.
    void Repaint()
    {
        planner->Month()->repaint();
        planner->Day()->repaint();
    }
};

// Built on first use, which happens after main has created the QApplication that the widgets need.
// The benchmarks and the summary all share this one instance.
Setup& Shared()
{
    static Setup setup;
    return setup;
}

// Baseline: it reads the file's lines with no parsing. DoNotOptimize keeps the reading from being
// optimised away.
void PlainRead(Setup& s)
{
    QFile in(s.file);
    in.open(QIODevice::ReadOnly);
    QTextStream stream(&in);
    QStringList lines;
    while (!stream.atEnd())
        lines << stream.readLine();
    benchmark::DoNotOptimize(lines.size());
}

// A fresh document each call, so every load starts from nothing and the shared document stays
// untouched.
void Load(Setup& s)
{
    LessonDocument document;
    document.Load(s.context, s.file);
    benchmark::DoNotOptimize(document.Plan().events.size());
}

// Starts at 9, so the first switch shows October. Months 9 to 12 map to 2026 and 1 to 8 to 2027:
// after 12 comes 1 of 2027. Every shown month stays inside the plan's school year.
int g_month = 9;
void MonthSwitch(Setup& s)
{
    g_month = g_month == 12 ? 1 : g_month + 1;
    s.planner->ShowMonth(g_month, g_month >= 9 ? 2026 : 2027);
    s.Repaint();
}

void Save(Setup& s)
{
    // Each save first changes the first event's title, which grows by one 'x' per call. The plan
    // always holds events, so front() is valid.
    s.document.Plan().events.front().title += QLatin1Char('x');
    s.document.Save(s.context);
}

void BM_PlainRead(benchmark::State& state)
{
    for (auto _ : state)
        PlainRead(Shared());
}
void BM_Load(benchmark::State& state)
{
    for (auto _ : state)
        Load(Shared());
}
void BM_MonthSwitchAndRepaint(benchmark::State& state)
{
    for (auto _ : state)
        MonthSwitch(Shared());
}
void BM_Save(benchmark::State& state)
{
    for (auto _ : state)
        Save(Shared());
}

} // namespace

BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonthSwitchAndRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Keeps the caller's platform if one is set and falls back to offscreen otherwise.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    Setup& s = Shared();
    const double plain = BestOf(3, [&] { PlainRead(s); });
    const double load = BestOf(3, [&] { Load(s); });
    // Twelve rounds walk a full cycle of months. The cycle continues from the month where the
    // benchmarks left it.
    const double month = BestOf(12, [&] { MonthSwitch(s); });
    const double save = BestOf(3, [&] { Save(s); });
    // The times are multiplied by 1000 for milliseconds. A ratio such as 40 ms of load against 5
    // ms of plain read prints 8.00x, within the 10x goal.
    std::printf("\nplain read of the lesson file    %8.1f ms\n", plain * 1000);
    std::printf("load (plan and forms)            %8.1f ms  (%.2fx the plain read; goal 10x)\n", load * 1000,
                load / plain);
    std::printf("month switch and repaint         %8.2f ms  (goal < 16 ms)\n", month * 1000);
    std::printf("save                             %8.1f ms  (%.2fx the plain read; goal 10x)\n", save * 1000,
                save / plain);
    std::fflush(stdout);
    // The windows go before the application object does.
    s.planner.reset();
    benchmark::Shutdown();
    return 0;
}
