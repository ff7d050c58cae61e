// Start-up to the shown main window: a data folder whose catalogue holds
// 5,000 documents against an empty one, in the same run. Each round starts
// from a fresh copy of the folder, runs the whole start-up, creates the
// windows and shows the main window with its list filled.

#include "core/appcontext.h"
#include "core/inidocument.h"
#include "core/scriptedprompter.h"
#include "core/startup.h"
#include "ui/main/cataloguepage.h"
#include "ui/main/themainform.h"
#include "ui/main/windowset.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The master file of a teacher with `documents` tests in a few categories.
QByteArray MasterWith(int documents)
{
    TMemIniFile2 master;
    master.WriteRaw(QStringLiteral("TESTs"), QStringLiteral("NT"), QString::number(documents));
    static const char* const kinds[] = {"Quiz", "Test", "Homework", "Midterm Exam", "Final Exam", "Lab"};
    for (int i = 1; i <= documents; ++i) {
        const QString section = QStringLiteral("TEST%1").arg(i);
        master.WriteRaw(section, QStringLiteral("FN"), QStringLiteral("/data/TEST/CHAPTER%1.TST").arg(i));
        master.WriteRaw(section, QStringLiteral("N"), QStringLiteral("Chapter %1 review").arg(i));
        master.WriteRaw(section, QStringLiteral("C"), QString::fromLatin1(kinds[i % 6]));
    }
    return master.ToBytes();
}

void StartToShownWindow(benchmark::State& state)
{
    const int documents = int(state.range(0));
    const QByteArray master = documents > 0 ? MasterWith(documents) : QByteArray();
    for (auto _ : state) {
        state.PauseTiming();
        auto dir = std::make_unique<QTemporaryDir>();
        if (!master.isEmpty()) {
            QFile file(QDir(dir->path()).filePath(QStringLiteral("TSETUP.TST")));
            file.open(QIODevice::WriteOnly);
            file.write(master);
        }
        ScriptedPrompter prompter;
        state.ResumeTiming();

        auto context = std::make_unique<AppContext>(dir->path(), prompter);
        context->SetLauncher([](const QString&, const QStringList&) { return true; });
        RunStartup(*context);
        auto windows = std::make_unique<WindowSet>(*context);
        windows->MainForm().show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(windows->MainForm().DocumentPage(Category::Test)->RowCount());

        state.PauseTiming();
        windows.reset();
        context.reset();
        dir.reset();
        state.ResumeTiming();
    }
    state.counters["documents"] = documents;
}

BENCHMARK(StartToShownWindow)->Arg(0)->Arg(5000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Window geometry of these rounds goes to a throwaway folder.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
