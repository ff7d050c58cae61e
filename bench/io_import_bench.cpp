// Importing generated test documents of 100, 500 and 1,500 questions (three
// choices each, ten questions to a section, formatted question texts). Each
// segment is copied from its own range, so the time per question should
// stay about the same as documents grow: compare the per-question counter
// across the three sizes.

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
        rtf += number + ". Question " + number + " asks {\\i something} long enough to be a real question?\\par ";
        rtf += "A. yes " + number + "\\par B. no " + number + "\\par C. maybe\\par ";
    }
    return rtf + "}";
}

void BM_ImportTestDocument(benchmark::State& state)
{
    const int questions = int(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("generated.rtf"));
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(GeneratedDocument(questions));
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
    state.counters["per_question"] =
        benchmark::Counter(double(questions), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ImportTestDocument)->Arg(100)->Arg(500)->Arg(1500)->Unit(benchmark::kMillisecond)->UseRealTime();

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
