// Importing a 20,000-line roster CSV through the ready roster driver (two
// files of 10,000 students, a class's limit) and exporting the grades of a
// 2,000 x 500 class through the ready CSV grades driver, next to Python's
// csv module reading and writing the same files in the same run.
// Goal: at least as fast as Python's csv on both.

#include "core/appcontext.h"
#include "core/inidocument.h"
#include "core/scriptedprompter.h"
#include "drivers/driverfile.h"
#include "drivers/driverrun.h"
#include "gradebook/classfile.h"
#include "gradebook/classoperations.h"
#include "gradebook/classtype.h"
#include "gradebook/gradecomputation.h"
#include "gradebook/gradescales.h"

#include "common/besttime.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

// Shared state owned by main's stack and reached through g. context is made in main from dir and
// prompter, and it is declared after them so it is destroyed first.
struct Setup
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    std::unique_ptr<AppContext> context;
    Driver roster, grades;
    QStringList rosterFiles;
    classtype graded;
    QString exportPath;
};
// Set in main before any helper runs; the helpers dereference it without a check.
Setup* g;

// Reads a driver definition from the data folder's DRIVERS directory, found relative to
// MW_BENCH_DIR.
Driver Ready(const QString& file)
{
    const TMemIniFile2 store(QStringLiteral(MW_BENCH_DIR "/../data/DRIVERS/") + file,
                             TMemIniFile2::OpenOptions{QString(), false});
    Driver driver;
    ReadDriver(store, driver);
    return driver;
}

QString WriteRoster(int part)
{
    QByteArray bytes = "Last Name,First Name,Student ID,E-mail\r\n";
    for (int i = 0; i < 10000; ++i) {
        const int n = part * 10000 + i;
        const QByteArray last = n % 7 == 0 ? QByteArray("\"Brown, Jr.\"") : "Last" + QByteArray::number(n);
        bytes += last + ",First" + QByteArray::number(n % 997) + "," + QByteArray::number(100000 + n) + ",s" +
                 QByteArray::number(n) + "@school.example\r\n";
    }
    const QString path = g->dir.filePath(QStringLiteral("roster%1.csv").arg(part));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

void MakeGradedClass()
{
    AppContext& ctx = *g->context;
    classtype& doc = g->graded;
    NewClass(doc, ctx);
    doc.students.clear();
    for (int e = 1; e <= 500; ++e)
        AddExam(doc, ctx, QStringLiteral("Test %1").arg(e), QString(), 0, 100);
    // Students are appended directly: adding them one by one recomputes the
    // class each time.
    for (int s = 1; s <= 2000; ++s) {
        doc.students.emplace_back();
        studenttype& student = doc.students.back();
        // Sizes the fields to the class's field count, all empty, before any field is set by
        // index.
        student.fields = QStringList(doc.FieldCount(), QString());
        student.SetField(1, QStringLiteral("Student %1, Name").arg(s));
        student.SetField(doc.FieldIndex(QStringLiteral("ID Number")), QString::number(200000 + s));
        for (int e = 1; e <= 500; ++e)
            student.SetScore(e, QString::number((s * 7 + e * 13) % 101));
    }
    // Passwords and the single recompute come after every student exists.
    MakeWebPasswords(doc, 0);
    RecomputeClass(doc, ctx);
}

void ImportRosters()
{
    // Each file imports into a fresh class, so each import must end with exactly 10,000 students;
    // a failure only prints and does not stop the timing.
    for (const QString& path : g->rosterFiles) {
        classtype doc;
        NewClass(doc, *g->context);
        const DriverRunResult result = RunDriver(g->roster, doc, *g->context, DriverDirection::Import, path);
        if (!result.Ok() || doc.StudentCount() != 10000)
            std::printf("import failed: %s\n", qPrintable(result.status.Error()));
    }
}

// Writes the same exportPath each time, over the previous run's file.
void ExportGrades()
{
    const DriverRunResult result =
        RunDriver(g->grades, g->graded, *g->context, DriverDirection::Export, g->exportPath);
    if (!result.Ok())
        std::printf("export failed: %s\n", qPrintable(result.status.Error()));
}

void BM_ImportRoster(benchmark::State& state)
{
    for (auto _ : state)
        ImportRosters();
}
BENCHMARK(BM_ImportRoster)->Unit(benchmark::kMillisecond);

void BM_ExportGrades(benchmark::State& state)
{
    for (auto _ : state)
        ExportGrades();
}
BENCHMARK(BM_ExportGrades)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Setup setup;
    g = &setup;
    setup.context = std::make_unique<AppContext>(setup.dir.path(), setup.prompter);
    InstallGradeScales(*setup.context);
    setup.context->OpenMaster();
    GradeScales(*setup.context).SetStandardScales();
    setup.roster = Ready(QStringLiteral("CSVROSTR.IO"));
    setup.grades = Ready(QStringLiteral("CSVGRADE.IO"));
    setup.rosterFiles << WriteRoster(0) << WriteRoster(1);
    setup.exportPath = setup.dir.filePath(QStringLiteral("grades.csv"));
    MakeGradedClass();
    // One untimed export makes the file whose size is printed and which is handed to the Python
    // peer.
    ExportGrades();
    std::printf("roster: 2 x 10,000 lines; grades: %lld bytes\n", QFile(setup.exportPath).size());

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    const int rounds = 3;
    const double import = BestOf(rounds, ImportRosters);
    const double exportTime = BestOf(rounds, ExportGrades);

    QProcess peer;
    // Peer arguments: its own output file, the round count, the exported grades, then both roster
    // files.
    QStringList args{QStringLiteral(MW_BENCH_DIR "/peers/csv_peer.py"),
                     setup.dir.filePath(QStringLiteral("peer.csv")), QString::number(rounds),
                     setup.exportPath};
    args << setup.rosterFiles;
    peer.start(QStringLiteral("python3"), args);
    double peerRead = 0, peerWrite = 0;
    // Waits up to ten minutes; anything other than two space-separated numbers leaves both times
    // at 0.
    if (peer.waitForFinished(600000) && peer.exitCode() == 0) {
        const QList<QByteArray> parts = peer.readAllStandardOutput().trimmed().split(' ');
        if (parts.size() == 2) {
            peerRead = parts[0].toDouble();
            peerWrite = parts[1].toDouble();
        }
    }
    std::printf("\n%-30s %10s %10s\n", "", "import s", "export s");
    std::printf("%-30s %10.3f %10.3f\n", "drivers (RunDriver)", import, exportTime);
    std::printf("%-30s %10.3f %10.3f\n", "python csv", peerRead, peerWrite);
    // e.g. 1.2 s for Python against 0.8 s for the drivers prints 1.50x, meeting the goal.
    if (peerRead > 0)
        std::printf("python csv / drivers:  import %.2fx  export %.2fx  (goal >= 1x)\n", peerRead / import,
                    peerWrite / exportTime);
    else
        std::printf("python csv peer did not run (python3 missing?)\n");
    return 0;
}
