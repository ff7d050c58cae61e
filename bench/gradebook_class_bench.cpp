// A school-wide class (2,000 students x 500 exams, 180 attendance days):
// loading, sorting by name and saving, next to a plain read of the same file.
// The summary compares LoadClass from the file with the store's own opening
// of it (goal: at most 3 times the CPU time), then splits LoadClass into
// reading the keys and what follows (normalising, the first recompute of
// every grade). Fresh pages weigh heavily in these figures and depend on
// what the allocator handed back to the system before; for steadier ones,
// run with MALLOC_MMAP_THRESHOLD_=67108864 MALLOC_TRIM_THRESHOLD_=1073741824.

#include "common/besttime.h"
#include "core/appcontext.h"
#include "core/inidocument.h"
#include "core/scriptedprompter.h"
#include "gradebook/classfile.h"
#include "gradebook/classkeys.h"
#include "gradebook/classoperations.h"
#include "gradebook/classtype.h"
#include "gradebook/gradecomputation.h"
#include "gradebook/gradescales.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>

namespace {

// Together, 2,000 students and 500 exams give a million score strings in the file, plus kDays
// attendance entries for each student.
constexpr int kStudents = 2000;
constexpr int kExams = 500;
constexpr int kDays = 180;

// Built on the first call to Shared; context is declared after dir and prompter, so both already
// exist when its initialiser uses them.
struct Setup
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    AppContext context{dir.path(), prompter};
    QString file;
    classtype loaded;

    Setup()
    {
        // A fixed clock and seed 7 are set before any of the context.Random draws below that make
        // the names, scores and attendance.
        context.SetClock([] { return QDateTime(QDate(2026, 9, 1), QTime(9, 0)); });
        context.SeedRandom(7);
        InstallGradeScales(context);
        GradeScales(context).SetStandardScales();
        context.OpenMaster();

        classtype doc;
        NewClass(doc, context);
        // Overwrites the first term that NewClass created, rather than appending a new one.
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
            // The second number comes from context.Random, so last names vary for the sort
            // benchmarks, e.g. "First12 Last4821".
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
        // WriteClass fills the store in memory, and WriteToFile then writes it out as school.csf.
        TMemIniFile2 store(context, file);
        WriteClass(doc, store);
        store.WriteToFile();
        // Kept in memory as `loaded` for the sort and save benchmarks, without reading it back
        // from the file.
        loaded = std::move(doc);
    }
};

// A function-local static, built once on the first call from any benchmark or from main.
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

// The store's own opening of the file, which is the denominator of the 3x goal checked in main.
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

// One store is opened outside the loop, so unlike LoadClassFromFile only LoadClass itself is
// timed.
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
        // The copy of `loaded` and the choice of sort method are left out of the timing; the
        // method value, one past the field count, is the same one LoadSortSave uses.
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
        // Empties whatever the constructor brought in from the target file of an earlier iteration
        // before the class is written again.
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

// The table as usual, keeping each run's CPU time per iteration.
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    SummaryReporter() : ConsoleReporter(OO_Tabular) {}

    // Keeps only iteration runs with a positive count, keyed by function name; e.g. 1.2 s of CPU
    // over 10 iterations stores 0.12.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                m_cpu[run.run_name.function_name] = run.cpu_accumulated_time / double(run.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
    // Returns 0 for a name that was never reported, for example one left out by a benchmark
    // filter.
    double Cpu(const std::string& name) const
    {
        const auto it = m_cpu.find(name);
        return it == m_cpu.end() ? 0 : it->second;
    }

private:
    std::map<std::string, double> m_cpu;
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double openCpu = reporter.Cpu("OpenStore"), loadCpu = reporter.Cpu("LoadClassFromFile");
    // The ratio line is printed only when both runs took place.
    if (openCpu > 0 && loadCpu > 0)
        std::printf("\nLoadClassFromFile / OpenStore, CPU time: %6.2f     (goal: at most 3) %s\n",
                    loadCpu / openCpu, loadCpu <= 3 * openCpu ? "met" : "NOT MET");

    // Best of a few rounds each on memory the process already holds, so that
    // neither other work on the machine nor fresh pages disturb the split.
    Setup& s = Shared();
    // The file is read once, so that every round parses from memory already held.
    QByteArray bytes;
    {
        QFile f(s.file);
        f.open(QIODevice::ReadOnly);
        bytes = f.readAll();
    }
    const int rounds = 5;
    const double parse = BestOf(rounds, [&] {
        TMemIniFile2 store;
        store.LoadFromBytes(bytes);
        benchmark::DoNotOptimize(store.SectionCount());
    });
    // Parsed once here and shared by the read and load rounds below.
    TMemIniFile2 store;
    store.LoadFromBytes(bytes);
    // ReadClassKeys takes its defaults explicitly: the first grade scale's name and the start date
    // given to the class's term.
    const ClassReadDefaults defaults{GradeScales(s.context).FirstScaleName(), QStringLiteral("09-01-2026")};
    const double read = BestOf(rounds, [&] {
        classtype doc;
        ReadClassKeys(doc, store, false, defaults);
        benchmark::DoNotOptimize(doc.StudentCount());
    });
    const double load = BestOf(rounds, [&] {
        classtype doc;
        LoadClass(doc, store, false, s.context);
        benchmark::DoNotOptimize(doc.StudentCount());
    });
    std::printf("Store parse of the file (%.1f MB):        %8.1f ms\n", double(bytes.size()) / 1e6,
                parse * 1e3);
    std::printf("LoadClass on the parsed store:           %8.1f ms  (%.2f x the parse)\n", load * 1e3,
                load / parse);
    std::printf("  reading the keys:                      %8.1f ms  (%.2f x the parse)\n", read * 1e3,
                read / parse);
    // These are the minima of separate rounds subtracted, e.g. a 900 ms load and a 600 ms read
    // print 300 ms.
    std::printf("  normalising and the first recompute:   %8.1f ms\n", (load - read) * 1e3);
    return 0;
}
