// Merging 2,000 handed-in exams of a 100-question test of every kind into
// the exam list, scoring them and counting their answers, and building the
// grading window's summary view, printed next to the floor: loading the
// test file plus reading the same inbox as plain lines.

#include "core/appcontext.h"
#include "core/scriptedprompter.h"
#include "examlayout/gradingoverlay.h"
#include "examlayout/testlayout.h"
#include "exams/testfile.h"
#include "exams/teststate.h"
#include "grading/examlist.h"
#include "grading/scoring.h"
#include "ui/grading/gradingoverlays.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

namespace {

// 2,000 exams of 100 questions, 25 in each of four sections.
constexpr int kExams = 2000;
constexpr int kQuestions = 100;

// State shared by main and the benchmark functions through g_world, since BestCpuOf takes
// functions without arguments. context is created in main once dir exists, and list is the exam
// list that the merge fills and the later steps read.
struct World
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    std::unique_ptr<AppContext> context;
    QString testPath;
    QByteArray inbox;
    TestData list;
};
World* g_world = nullptr;

// Builds four sections of 25 questions, cycling the kind through i % kQuestionKindCount. Essays
// and fill-ins get no choices, true/false gets two and the rest get four. Matching keys choice c
// to c, while the other kinds mark only choice 1 as right.
testtype GenerateTest()
{
    testtype t;
    t.TestName = QStringLiteral("Generated");
    t.inputRequests = {QStringLiteral("Name")};
    for (int s = 1; s <= 4; ++s) {
        auto section = std::make_unique<sectiontype>();
        section->N = QStringLiteral("Section %1").arg(s);
        for (int i = 1; i <= kQuestions / 4; ++i) {
            questiontype q;
            q.QT = i % kQuestionKindCount;
            q.QS = QStringLiteral("Question %1 of section %2").arg(i).arg(s);
            q.QC = q.QT == kEssay || q.QT == kFillInBlank ? 0 : (q.QT == kTrueFalse ? 2 : 4);
            q.QP = 2;
            q.FILLINA = QStringLiteral("ANSWER");
            for (int c = 1; c <= q.QC; ++c) {
                q.TA[c] = q.QT == kMatching ? c : c == 1;
                q.ANS[c] = q.QT == kCrossword || q.QT == kWordFind ? QStringLiteral("WORD%1").arg(c)
                                                                   : QStringLiteral("Choice %1").arg(c);
                q.ANM[c] = QStringLiteral("Clue %1").arg(c);
            }
            // Crossword and word-find questions get a 12 by 12 grid and one placement per choice.
            if (q.QT == kCrossword || q.QT == kWordFind) {
                q.CR_CCW = true;
                q.CR_NR = 12;
                q.CR_NC = 12;
                for (int c = 1; c <= q.QC; ++c)
                    q.placements.push_back(WordPlacement{1, c * 2, 0, c, true});
            }
            // The question is copied into its own heap object, which the section owns.
            section->questions.push_back(std::make_unique<questiontype>(q));
        }
        t.sections.push_back(std::move(section));
    }
    return t;
}

// Writes the inbox the merge reads. It starts with a title line, then gives each exam a separator
// and nine header lines, then a key and answer line for each answered question, all joined with
// CRLF.
QByteArray GenerateInbox(const testtype& test)
{
    QStringList lines{QStringLiteral("Exams")};
    for (int e = 1; e <= kExams; ++e) {
        lines << QStringLiteral("-------------") << QStringLiteral("5") << test.TestName
              << QStringLiteral("Student %1").arg(e) << QStringLiteral("S%1").arg(e) << QStringLiteral("1")
              << QStringLiteral("Student %1").arg(e) << QString::number(e) << QStringLiteral("12-21-2026")
              << QStringLiteral("09:05:30");
        for (int s = 0; s < test.SectionCount(); ++s)
            for (int q = 0; q < test.sections[size_t(s)]->QuestionCount(); ++q) {
                const questiontype& question = *test.sections[size_t(s)]->questions[size_t(q)];
                const QString key = QStringLiteral("QNAME_QN%1").arg(ItemNumber(test, s, q));
                // Matching and crossword questions answer each choice under its own key with a _c
                // suffix. For exam 1, matching choice 1 gets (1 + 1) % 4 + 1 = 3.
                if (question.QT == kMatching || question.QT == kCrossword) {
                    for (int c = 1; c <= question.QC; ++c)
                        lines << key + QStringLiteral("_%1").arg(c)
                              << (question.QT == kMatching ? QStringLiteral(" %1").arg((c + e) % 4 + 1)
                                                           : QStringLiteral(" word%1").arg(c));
                } else if (question.QT == kEssay || question.QT == kFillInBlank) {
                    lines << key << QStringLiteral(" answer by student %1").arg(e);
                } else if (question.QT != kWordFind) {
                    lines << key << QStringLiteral(" %1").arg(e % question.QC + 1);
                }
            }
    }
    // Latin-1 with a trailing CRLF, so the last exam's final line ends like the others.
    return lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
}

// Merging from an empty list: the inbox is put back and the list removed
// before each round, outside the measured time.
void PrepareMerge()
{
    AppContext& context = *g_world->context;
    QFile::remove(context.Paths().exams);
    QFile inbox(context.Paths().tempAnswers);
    inbox.open(QIODevice::WriteOnly);
    // WriteOnly truncates, so the inbox holds exactly one copy of the generated exams, and it is
    // flushed when the QFile goes out of scope before the timed work.
    inbox.write(g_world->inbox);
}

// The measured work: merge the inbox into the list, score it against the current test, then count
// answers. DoNotOptimize keeps the statistics from being discarded.
void MergeScoreAndCount()
{
    AppContext& context = *g_world->context;
    TestData& list = g_world->list;
    MergeHandedInExams(context, list);
    const testtype& test = CurrentTest(context);
    ScoreTestExams(list, test.TestName, test);
    BuildAnswerStats(list, test.TestName, test);
    benchmark::DoNotOptimize(list.stats.size());
}

// The three parts on their own, to see where the time goes.
void MergeOnly()
{
    MergeHandedInExams(*g_world->context, g_world->list);
}

// Clears autoGraded on every exam first, so each round scores from the same flags.
void ScoreOnly()
{
    const testtype& test = CurrentTest(*g_world->context);
    for (HandedInExam& exam : g_world->list.exams)
        exam.autoGraded = false;
    ScoreTestExams(g_world->list, test.TestName, test);
}

void CountOnly()
{
    const testtype& test = CurrentTest(*g_world->context);
    BuildAnswerStats(g_world->list, test.TestName, test);
}

// The baseline: loading the test file and splitting the inbox at newlines.
void Floor()
{
    AppContext& context = *g_world->context;
    LoadTestFile(context, g_world->testPath, false);
    QFile inbox(context.Paths().tempAnswers);
    inbox.open(QIODevice::ReadOnly);
    const QList<QByteArray> lines = inbox.readAll().split('\n');
    benchmark::DoNotOptimize(lines.size());
}

// Builds the grading overlay from the merged list, lays the test out with it and draws page 0 into
// an RGB32 image of the page size.
void OpenSummary()
{
    AppContext& context = *g_world->context;
    const testtype& test = CurrentTest(context);
    // The window lays the summary out and draws its first page.
    LayoutOptions options;
    options.grading = SummaryOverlay(context, g_world->list, test.TestName, test);
    const TestLayout layout(test, options);
    QImage page(layout.PageSizePx(), QImage::Format_RGB32);
    QPainter painter(&page);
    layout.DrawPage(painter, 0);
    benchmark::DoNotOptimize(layout.PageCount());
}

// Thread CPU time in seconds, so time this thread spends blocked or descheduled is not counted.
double CpuNow()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Runs prepare untimed before each round and returns the smallest CPU time of work over the
// rounds. The starting 1e9 stands only until the first round ends.
double BestCpuOf(int rounds, const std::function<void()>& prepare, const std::function<void()>& work)
{
    double best = 1e9;
    for (int i = 0; i < rounds; ++i) {
        prepare();
        const double start = CpuNow();
        work();
        best = std::min(best, CpuNow() - start);
    }
    return best;
}

void BM_MergeScoreAndCount(benchmark::State& state)
{
    for (auto _ : state) {
        // Restoring the inbox and removing the list stay out of the measured time.
        state.PauseTiming();
        PrepareMerge();
        state.ResumeTiming();
        MergeScoreAndCount();
    }
}
BENCHMARK(BM_MergeScoreAndCount)->Unit(benchmark::kMillisecond);

void BM_SummaryView(benchmark::State& state)
{
    for (auto _ : state)
        OpenSummary();
}
BENCHMARK(BM_SummaryView)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Always offscreen here, even when QT_QPA_PLATFORM is already set.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // world lives until main returns, so g_world stays valid for every benchmark and timing below.
    World world;
    g_world = &world;
    world.context = std::make_unique<AppContext>(world.dir.path(), world.prompter);
    AppContext& context = *world.context;
    InstallTestDocument(context);
    context.Catalogue(Category::Test).Open();
    world.testPath = context.Catalogue(Category::Test).Folder() + QStringLiteral("/GENERATED.TST");
    // The generated test becomes the current one. It is saved where Floor's LoadTestFile reads it,
    // and it is the source of the inbox's answers.
    CurrentTest(context) = GenerateTest();
    SaveTestFile(context, world.testPath);
    world.inbox = GenerateInbox(CurrentTest(context));
    // Puts the inbox in place before the registered benchmarks run.
    PrepareMerge();
    std::printf("inbox: %lld bytes, %d exams of %d questions\n", qint64(world.inbox.size()), kExams,
                kQuestions);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    const int rounds = 5;
    // Merge and Floor restore the inbox each round. Score, count and summary prepare nothing and
    // work on the list left by the merge rounds before them, so this order matters.
    const double merge = BestCpuOf(rounds, PrepareMerge, MergeScoreAndCount);
    const double floor = BestCpuOf(rounds, PrepareMerge, Floor);
    const double mergeOnly = BestCpuOf(rounds, PrepareMerge, MergeOnly);
    const double scoreOnly = BestCpuOf(
        rounds, [] {}, ScoreOnly);
    const double countOnly = BestCpuOf(
        rounds, [] {}, CountOnly);
    const double summary = BestCpuOf(
        rounds, [] {}, OpenSummary);
    std::printf("\n%-48s %10s\n", "", "CPU seconds");
    std::printf("%-48s %10.4f\n", "merge + score + statistics, 2,000 exams", merge);
    std::printf("%-48s %10.4f\n", "  merge (read, check, write the list)", mergeOnly);
    std::printf("%-48s %10.4f\n", "  first scoring", scoreOnly);
    std::printf("%-48s %10.4f\n", "  answer statistics", countOnly);
    std::printf("%-48s %10.4f\n", "LoadTestFile + inbox read as plain lines", floor);
    std::printf("%-48s %10.4f\n", "summary view (laid out, first page drawn)", summary);
    // A ratio of best CPU times: 0.5 s against 0.1 s prints 5.0x.
    std::printf("merge / floor: %.1fx (goal: within 5x)\n", merge / floor);
    std::printf("summary view: %.0f ms (goal: under 200 ms)\n", summary * 1000);
    return 0;
}
