// A school-wide class (2,000 students x 500 exams, 180 attendance days):
// loading, sorting by name and saving, next to a plain read of the same file.
// The summary compares LoadClass on an open store with the store's own
// parse of the file (goal: at most 3 times as long); LoadClass ends with
// the recompute of every grade, which is shown apart.

#include "common/besttime.h"
#include "core/appcontext.h"
#include "core/inidocument.h"
#include "core/scriptedprompter.h"
#include "gradebook/classfile.h"
#include "gradebook/classoperations.h"
#include "gradebook/classtype.h"
#include "gradebook/gradecomputation.h"
#include "gradebook/gradescales.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kStudents = 2000;
constexpr int kExams = 500;
constexpr int kDays = 180;

struct Setup
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    AppContext context{dir.path(), prompter};
    QString file;
    classtype loaded;

    Setup()
    {
        context.SetClock([] { return QDateTime(QDate(2026, 9, 1), QTime(9, 0)); });
        context.SeedRandom(7);
        InstallGradeScales(context);
        GradeScales(context).SetStandardScales();
        context.OpenMaster();

        classtype doc;
        NewClass(doc, context);
        doc.terms[0] = {QStringLiteral("09-01-2026"), QStringLiteral("Year"), QStringLiteral("06-30-2027")};
        doc.attendanceStart = QStringLiteral("09-01-2026");
        doc.dayMarkers.assign(kDays, 0);
        for (int e = 1; e <= kExams; ++e)
            doc.exams.push_back({QStringLiteral("Exam %1").arg(e), QStringList(doc.ExamFieldCount())});
        for (int e = 1; e <= kExams; ++e) {
            doc.SetExamFieldValue(e, kExamCategory, QStringLiteral("Default"));
            doc.SetExamFieldValue(e, kExamTerm, QStringLiteral("09-01-2026"));
            doc.SetExamFieldValue(e, kExamMaxPoints, QStringLiteral("100"));
            doc.SetExamFieldValue(e, kExamTestStyle, QStringLiteral("Normal"));
        }
        doc.students.clear();
        for (int n = 1; n <= kStudents; ++n) {
            studenttype s;
            s.fields = QStringList(doc.FieldCount());
            s.fields[0] = QStringLiteral("First%1 Last%2").arg(n).arg(context.Random(100000));
            s.fields[1] = QStringLiteral("student%1@example.org").arg(n);
            for (int e = 0; e < kExams; ++e)
                s.scores << QString::number(50 + context.Random(51));
            s.attendance.resize(kDays);
            for (quint8& day : s.attendance)
                day = quint8(context.Random(4));
            doc.students.push_back(std::move(s));
        }
        MakeWebPasswords(doc, 0);
        file = dir.filePath(QStringLiteral("school.csf"));
        TMemIniFile2 store(context, file);
        WriteClass(doc, store);
        store.WriteToFile();
        loaded = std::move(doc);
    }
};

Setup& Shared()
{
    static Setup setup;
    return setup;
}

void PlainRead(benchmark::State& state)
{
    Setup& s = Shared();
    for (auto _ : state) {
        QFile f(s.file);
        f.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(f.readAll());
    }
}

void OpenStore(benchmark::State& state)
{
    Setup& s = Shared();
    for (auto _ : state) {
        TMemIniFile2 store(s.context, s.file);
        benchmark::DoNotOptimize(store.SectionCount());
    }
}

void LoadClassFromFile(benchmark::State& state)
{
    Setup& s = Shared();
    for (auto _ : state) {
        TMemIniFile2 store(s.context, s.file);
        classtype doc;
        LoadClass(doc, store, false, s.context);
        benchmark::DoNotOptimize(doc.StudentCount());
    }
}

void LoadClassFromStore(benchmark::State& state)
{
    Setup& s = Shared();
    const TMemIniFile2 store(s.context, s.file);
    for (auto _ : state) {
        classtype doc;
        LoadClass(doc, store, false, s.context);
        benchmark::DoNotOptimize(doc.StudentCount());
    }
}

void SortByLastName(benchmark::State& state)
{
    Setup& s = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        classtype doc = s.loaded;
        doc.sortMethod = doc.FieldCount() + 1;
        state.ResumeTiming();
        SortStudents(doc, s.context);
        benchmark::DoNotOptimize(doc.students.front().fields);
    }
}

void SaveClassToFile(benchmark::State& state)
{
    Setup& s = Shared();
    const QString target = s.dir.filePath(QStringLiteral("saved.csf"));
    for (auto _ : state) {
        TMemIniFile2 store(s.context, target);
        store.Clear();
        WriteClass(s.loaded, store);
        store.WriteToFile();
    }
}

void LoadSortSave(benchmark::State& state)
{
    Setup& s = Shared();
    const QString target = s.dir.filePath(QStringLiteral("roundtrip.csf"));
    for (auto _ : state) {
        TMemIniFile2 store(s.context, s.file);
        classtype doc;
        LoadClass(doc, store, false, s.context);
        doc.sortMethod = doc.FieldCount() + 1;
        SortStudents(doc, s.context);
        TMemIniFile2 out(s.context, target);
        out.Clear();
        WriteClass(doc, out);
        out.WriteToFile();
    }
}

} // namespace

BENCHMARK(PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenStore)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadClassFromFile)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadClassFromStore)->Unit(benchmark::kMillisecond);
BENCHMARK(SortByLastName)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveClassToFile)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadSortSave)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    // Best of a few rounds each, so that other work on the machine disturbs
    // the ratio as little as possible.
    Setup& s = Shared();
    QByteArray bytes;
    {
        QFile f(s.file);
        f.open(QIODevice::ReadOnly);
        bytes = f.readAll();
    }
    const int rounds = 7;
    const double parse = BestOf(rounds, [&] {
        TMemIniFile2 store;
        store.LoadFromBytes(bytes);
        benchmark::DoNotOptimize(store.SectionCount());
    });
    TMemIniFile2 store;
    store.LoadFromBytes(bytes);
    const double load = BestOf(rounds, [&] {
        classtype doc;
        LoadClass(doc, store, false, s.context);
        benchmark::DoNotOptimize(doc.StudentCount());
    });
    classtype loaded;
    LoadClass(loaded, store, false, s.context);
    const double recompute = BestOf(rounds, [&] { RecomputeClass(loaded, s.context); });
    std::printf("\nStore parse of the file (%.1f MB):      %8.1f ms\n", double(bytes.size()) / 1e6,
                parse * 1e3);
    std::printf("LoadClass on the parsed store:         %8.1f ms\n", load * 1e3);
    std::printf("  of which the closing recompute:      %8.1f ms\n", recompute * 1e3);
    std::printf("LoadClass / parse:                     %8.2f     (goal: at most 3) %s\n", load / parse,
                load <= 3 * parse ? "met" : "NOT MET");
    std::printf("LoadClass without the recompute / parse: %6.2f\n", (load - recompute) / parse);
    return 0;
}
