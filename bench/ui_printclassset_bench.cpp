// Printing a class set to PDF: 35 named exams of a 40-question test (the
// sample test's questions repeated), each laid out and streamed to the
// file one by one. The peak memory after 35 and after 140 exams shows
// whether it grows with the number of exams.

#include "common/besttime.h"
#include "core/appcontext.h"
#include "core/scriptedprompter.h"
#include "exams/printplan.h"
#include "exams/testdocument.h"
#include "exams/testoperations.h"
#include "ui/printing/printjob.h"

#include <QApplication>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sys/resource.h>

namespace {

struct ClassSet
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    AppContext context{dir.path(), prompter};
    TestDocument document;

    ClassSet()
    {
        document.Reset(context);
        document.Load(context, QStringLiteral(MW_BENCH_DIR "/../tests/data/exams/sampletest.tst"));
        testtype& test = document.Test();
        const int base = TotalQuestionCount(test);
        for (int n = 0; TotalQuestionCount(test) < 40; ++n)
            AppendQuestion(test, *FindQuestionByNumber(test, 1 + n % base).question, 1);
    }

    int Print(int students)
    {
        PrintOptions options;
        options.allStudents = true;
        options.studentNames = true;
        options.forms = PrintOptions::Forms::Number;
        options.formCount = 4;
        PrintClass cls;
        cls.name = QStringLiteral("Period 2");
        for (int i = 1; i <= students; ++i)
            cls.studentNames << QStringLiteral("Student %1").arg(i);
        const std::vector<PrintClass> classes{cls};
        QPdfWriter writer(dir.filePath(QStringLiteral("set.pdf")));
        PrintTarget target;
        target.device = &writer;
        return RunPrintJob(context, document, options, PlanPrintJob(options, 1, 4, classes), target).exams;
    }
};

long PeakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_PrintClassSetToPdf(benchmark::State& state)
{
    ClassSet set;
    for (auto _ : state)
        benchmark::DoNotOptimize(set.Print(int(state.range(0))));
    state.counters["exams/s"] =
        benchmark::Counter(double(state.range(0)) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PrintClassSetToPdf)->Arg(35)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    ClassSet set;
    const double seconds35 = BestOf(3, [&] { set.Print(35); });
    const long peak35 = PeakKb();
    set.Print(140);
    const long peak140 = PeakKb();
    std::printf(
        "35 exams of 40 questions to PDF: %.3f s (%.1f ms per exam); peak memory %ld KB after 35, %ld KB "
        "after 140 exams\n",
        seconds35, seconds35 * 1000 / 35, peak35, peak140);
    return 0;
}
