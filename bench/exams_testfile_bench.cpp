// Loading and saving a generated test of 2,000 questions of every kind (a
// tenth of them math questions with five versions), and generating 50
// versions of 200 math questions, printed next to a plain read of the same
// file and the document store's parse alone as the floors.

#include "core/appcontext.h"
#include "core/inidocument.h"
#include "core/scriptedprompter.h"
#include "exams/mathquestion.h"
#include "exams/testfile.h"
#include "exams/teststate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

namespace {

// Everything the benchmarks share, built once in main and reached through g_world; members are
// destroyed in reverse order, so context goes before the prompter and the directory it was given.
struct World
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    std::unique_ptr<AppContext> context;
    QString path;
};
// Null until main points it at its local World, and every timed function dereferences it, so none
// of them may run before that.
World* g_world = nullptr;

// Builds a multiple-choice math question whose text carries n, with four variables and `versions`
// entries in q.versions, each holding copies of the question's own entries for choices 1 to 4.
questiontype MathQuestion(int n, int versions)
{
    questiontype q;
    q.QT = kMultipleChoice;
    q.QS = QStringLiteral("{\\rtf1\\ansi What is <RNUM1> times <RNUM2> plus <RNUM3>? (%1)}").arg(n);
    q.QC = 4;
    q.QP = 2;
    q.MRO1 = 1;
    q.MRO2 = QStringLiteral("<RNUM1>*<RNUM2>+<RNUM3>");
    q.MRO2a = QStringLiteral("######.##");
    q.MRO3 = versions;
    // Set to four before the MRO4 to MRO6 lists are assigned, and each of those lists below has
    // exactly four entries.
    q.SetVariableCount(4);
    q.MRO4A_ = {1, 2, 3, 4};
    q.MRO4B_ = {1, 1, 0.5, 1};
    q.MRO4C_ = {12, 12, 9.5, 200};
    q.MRO4D_ = {true, true, false, true};
    q.MRO5D_ = {false, false, false, true};
    q.MRO6F_ = {QString(), QString(), QStringLiteral("######.##"), QString()};
    q.MRO6G_ = {QString(), QString(), QString(), QString()};
    // Indexed from 1: choice 1 is the only one marked true and gets the <ANSWER> text, while
    // choices 2 to 4 get <RNUM4>.
    for (int c = 1; c <= 4; ++c) {
        q.TA[c] = c == 1;
        q.ANS[c] = c == 1 ? QStringLiteral("<ANSWER>") : QStringLiteral("<RNUM4>");
    }
    // assign replaces any existing entries, so for versions = 5 the loop below fills indices 0 to
    // 4 from v = 1 to 5.
    q.versions.assign(size_t(versions), DupeQuestionType{});
    for (int v = 1; v <= versions; ++v)
        for (int c = 1; c <= 4; ++c) {
            q.versions[size_t(v - 1)].TA[c] = q.TA[c];
            q.versions[size_t(v - 1)].ANS[c] = q.ANS[c];
        }
    return q;
}

// Twenty sections of 100 questions give 2,000, and every tenth (n = 10, 20, ... 2000) is a
// five-version math question, so 200 of them; the others cycle through kinds by n %
// kQuestionKindCount.
testtype GenerateTest(AppContext& context)
{
    testtype t;
    t.TestName = QStringLiteral("Generated");
    t.inputRequests = {QStringLiteral("Name"), QStringLiteral("ID Number")};
    for (int s = 1; s <= 20; ++s) {
        auto section = std::make_unique<sectiontype>();
        section->N = QStringLiteral("Section %1").arg(s);
        section->D = QStringLiteral("{\\rtf1\\ansi Directions for section %1}").arg(s);
        for (int i = 1; i <= 100; ++i) {
            // Numbers run on across sections, e.g. s = 3, i = 7 gives n = 207.
            const int n = (s - 1) * 100 + i;
            questiontype q;
            if (n % 10 == 0) {
                q = MathQuestion(n, 5);
                // main seeds the context with 7 before GenerateTest runs, so these calls draw from
                // that seeded source.
                GenerateVersions(context, q);
            } else {
                q.QT = n % kQuestionKindCount;
                q.QS = QStringLiteral("{\\rtf1\\ansi\\deff0 Question %1 text with some words}").arg(n);
                // The count is 0 for kEssay and kFillInBlank, 2 for kTrueFalse and 5 otherwise;
                // the loop below runs c from 1 up to it, so for 0 it sets nothing.
                q.QC = q.QT == kEssay || q.QT == kFillInBlank ? 0 : (q.QT == kTrueFalse ? 2 : 5);
                q.QP = 1.5;
                q.FILLINA = q.QT == kFillInBlank ? QStringLiteral("answer %1").arg(n) : QString();
                for (int c = 1; c <= q.QC; ++c) {
                    // Matching and crossword kinds store c itself (1 to 5), and every other kind
                    // stores true for c = 1 only.
                    q.TA[c] = q.QT == kMatching || q.QT == kCrossword ? c : c == 1;
                    q.ANS[c] =
                        q.QT == kTrueFalse ? QString() : QStringLiteral("Choice %1 of %2").arg(c).arg(n);
                    if (q.QT == kMatching || q.QT == kCrossword)
                        q.ANM[c] = QStringLiteral("WORD%1").arg(c);
                }
                // Crossword and word-find questions also get grid settings and one WordPlacement
                // per entry built from c; word-find questions reach this with five entries but no
                // ANM words, since only matching and crossword set those.
                if (q.QT == kCrossword || q.QT == kWordFind) {
                    q.CR_CCW = true;
                    q.CR_CL = 18;
                    q.CR_NR = 15;
                    q.CR_NC = 15;
                    for (int c = 1; c <= q.QC; ++c)
                        q.placements.push_back(WordPlacement{c, c, 0, c, true});
                }
            }
            // make_unique copies q into a new heap question owned by the section, and the section
            // is then moved into t.
            section->questions.push_back(std::make_unique<questiontype>(q));
        }
        t.sections.push_back(std::move(section));
    }
    return t;
}

// Reads the file into the context's current test, with false as the third argument in every call;
// DoNotOptimize on the section count keeps the result in use.
void Load()
{
    LoadTestFile(*g_world->context, g_world->path, false);
    benchmark::DoNotOptimize(CurrentTest(*g_world->context).SectionCount());
}

// Writes the context's current test to path; main calls it once to create the file before any
// benchmark runs.
void Save()
{
    SaveTestFile(*g_world->context, g_world->path);
}

// The first floor: the file's bytes, opened read-only and read whole, with no parsing at all.
void PlainRead()
{
    QFile file(g_world->path);
    file.open(QIODevice::ReadOnly);
    benchmark::DoNotOptimize(file.readAll().size());
}

// The second floor: the document store's parse with default OpenOptions, without building a test
// from it.
void ParseOnly()
{
    const TMemIniFile2 doc(g_world->path, TMemIniFile2::OpenOptions{});
    benchmark::DoNotOptimize(doc.SectionCount());
}

// The parts of a load: reading the parsed document into a test, and the
// copy of the test kept as its snapshot.
void ReadOnly()
{
    const TMemIniFile2 doc(g_world->path, TMemIniFile2::OpenOptions{});
    testtype test;
    ReadTestDocument(*g_world->context, doc, test);
    benchmark::DoNotOptimize(test.SectionCount());
}

// Copies whatever test the context holds at that moment; in main's rounds, that is the one the
// Load rounds left there, since the later steps do not replace it.
void CopyOnly()
{
    const testtype copy = CurrentTest(*g_world->context);
    benchmark::DoNotOptimize(copy.SectionCount());
}

// Runs work `rounds` times and returns the smallest CPU time of one run in seconds, e.g. 0.012,
// 0.010 and 0.015 give 0.010; with rounds = 0 it returns the starting 1e9.
double BestCpuOf(int rounds, const std::function<void()>& work)
{
    auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        // CLOCK_THREAD_CPUTIME_ID counts only this thread's CPU time; 2 s and 500,000,000 ns
        // combine into 2.5.
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    };
    double best = 1e9;
    for (int i = 0; i < rounds; ++i) {
        const double start = now();
        work();
        best = std::min(best, now() - start);
    }
    return best;
}

// Filled in main with 200 questions of 50 versions each, and Generate50Versions reworks the same
// objects in every call.
std::vector<questiontype> g_mathQuestions;

void Generate50Versions()
{
    for (questiontype& q : g_mathQuestions)
        GenerateVersions(*g_world->context, q);
    // Needs main to have filled the list first, because back() is taken on both the list and the
    // last question's QRANS_.
    benchmark::DoNotOptimize(g_mathQuestions.back().QRANS_.back());
}

void BM_LoadTest(benchmark::State& state)
{
    for (auto _ : state)
        Load();
}
BENCHMARK(BM_LoadTest)->Unit(benchmark::kMillisecond);

void BM_SaveTest(benchmark::State& state)
{
    // Loads once outside the timed loop, so the test being saved is the one read back from the
    // file rather than the generated one.
    Load();
    for (auto _ : state)
        Save();
}
BENCHMARK(BM_SaveTest)->Unit(benchmark::kMillisecond);

void BM_ReadIntoTest(benchmark::State& state)
{
    for (auto _ : state)
        ReadOnly();
}
BENCHMARK(BM_ReadIntoTest)->Unit(benchmark::kMillisecond);

void BM_PlainRead(benchmark::State& state)
{
    for (auto _ : state)
        PlainRead();
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

void BM_ParseOnly(benchmark::State& state)
{
    for (auto _ : state)
        ParseOnly();
}
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond);

void BM_Generate50VersionsOf200(benchmark::State& state)
{
    for (auto _ : state)
        Generate50Versions();
}
BENCHMARK(BM_Generate50VersionsOf200)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    World world;
    g_world = &world;
    world.context = std::make_unique<AppContext>(world.dir.path(), world.prompter);
    AppContext& context = *world.context;
    // Seeded before GenerateTest, whose math questions go through GenerateVersions.
    context.SeedRandom(7);
    // The font check accepts exactly one font name and rejects every other.
    context.SetFontCheck([](const QString& name) { return name == QLatin1String("Times New Roman"); });
    InstallTestDocument(context);
    context.Catalogue(Category::Test).Open();
    // The Test catalogue is opened first, and its Folder() then gives the directory where
    // GENERATED.TST is placed.
    world.path = context.Catalogue(Category::Test).Folder() + QStringLiteral("/GENERATED.TST");
    // The generated test becomes the current one, and the Save below writes it as the file that
    // every benchmark reads.
    CurrentTest(context) = GenerateTest(context);
    Save();
    for (int i = 1; i <= 200; ++i)
        g_mathQuestions.push_back(MathQuestion(i, 50));
    // QFile::size returns a 64-bit count, printed here with %lld.
    std::printf("test file: %lld bytes, 2,000 questions\n", QFile(world.path).size());

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    // Other work on the machine only ever slows a round down, so the best of
    // several rounds is the figure to compare; the time this thread spent
    // computing is what the ratio compares, since a busy machine stretches
    // wall times unevenly.
    const int rounds = 10;
    // Run in this order, so that the copy step works on the test left by the load rounds.
    const double load = BestCpuOf(rounds, Load);
    const double save = BestCpuOf(rounds, Save);
    const double plain = BestCpuOf(rounds, PlainRead);
    const double parse = BestCpuOf(rounds, ParseOnly);
    const double read = BestCpuOf(rounds, ReadOnly);
    const double copy = BestCpuOf(rounds, CopyOnly);
    const double generate = BestCpuOf(rounds, Generate50Versions);
    std::printf("\n%-44s %10s\n", "", "CPU seconds");
    std::printf("%-44s %10.4f\n", "LoadTestFile, 2,000 questions", load);
    std::printf("%-44s %10.4f\n", "SaveTestFile, 2,000 questions", save);
    std::printf("%-44s %10.4f\n", "document store parse of the same file", parse);
    std::printf("%-44s %10.4f\n", "plain read of the same file", plain);
    std::printf("%-44s %10.4f\n", "  parse and read into a test (no snapshot)", read);
    std::printf("%-44s %10.4f\n", "  copy of the test (the snapshot)", copy);
    std::printf("%-44s %10.4f\n", "GenerateVersions, 200 questions x 50", generate);
    // For example, a load of 0.30 s against a parse of 0.12 s prints 2.5x, which is within the 3x
    // goal.
    std::printf("load / plain read: %.1fx\n", load / plain);
    std::printf("load / parse: %.1fx (goal: within 3x)\n", load / parse);
    return 0;
}
