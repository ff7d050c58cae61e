// Importing generated test documents of 100, 500 and 1,500 questions (three
// choices each, ten questions to a section, formatted question texts), and
// quizzes laid out as a table of 150 and 600 rows (a question and two
// choices to a row). Each segment is copied from its own range, so the time
// per question should stay about the same as documents grow: compare the
// per-question counter across the sizes.

#include "core/appcontext.h"
#include "core/scriptedprompter.h"
#include "io/testdocumentimport.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

QByteArray GeneratedDocument(int questions)
{
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 Generated test\\par ";
    for (int n = 1; n <= questions; ++n) {
        const QByteArray number = QByteArray::number(n);
        if (n % 10 == 1)
            rtf += "$S$ Directions of {\\b part " + QByteArray::number(n / 10 + 1) + "}\\par ";
        rtf += number + ". Question " + number +
               " asks {\\i something} long enough to be a real question?\\par ";
        rtf += "A. yes " + number + "\\par B. no " + number + "\\par C. maybe\\par ";
    }
    return rtf + "}";
}

QByteArray GeneratedTableQuiz(int questions)
{
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 $S$ Table quiz\\par ";
    for (int n = 1; n <= questions; ++n) {
        const QByteArray number = QByteArray::number(n);
        rtf += "\\trowd\\cellx3000\\cellx6000\\cellx9000\\pard\\intbl " + number + ". Question {\\i " +
               number + "}?\\cell A. yes " + number + "\\cell B. no " + number + "\\cell\\row ";
    }
    return rtf + "\\pard\\par }";
}

void RunImport(benchmark::State& state, const QByteArray& document, int questions)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("generated.rtf"));
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(document);
    }
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir data;
        ScriptedPrompter prompter;
        auto context = std::make_unique<AppContext>(data.path(), prompter);
        state.ResumeTiming();
        if (!ImportTestDocument(*context, path))
            state.SkipWithError("import failed");
        state.PauseTiming();
        context.reset();
        state.ResumeTiming();
    }
    state.counters["questions"] = questions;
    state.counters["per_question"] = benchmark::Counter(
        double(questions), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ImportTestDocument(benchmark::State& state)
{
    RunImport(state, GeneratedDocument(int(state.range(0))), int(state.range(0)));
}
BENCHMARK(BM_ImportTestDocument)->Arg(100)->Arg(500)->Arg(1500)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImportTableQuiz(benchmark::State& state)
{
    RunImport(state, GeneratedTableQuiz(int(state.range(0))), int(state.range(0)));
}
BENCHMARK(BM_ImportTableQuiz)->Arg(150)->Arg(600)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
