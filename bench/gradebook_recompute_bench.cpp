// RecomputeClass on a class of 2,000 students x 500 exams x 4 terms x 10
// categories with drops, next to the load of the same class from its file
// (goal: the recompute costs no more than the load), and the one-student
// recompute after a single grade edit (goal: under a millisecond). A summary
// after the table states both goals.
//
// MW_RECOMPUTE_STUDENTS / MW_RECOMPUTE_EXAMS shrink the class for profiling;
// MW_RECOMPUTE_DUMP=FILE writes every derived value and exits, and with
// MW_RECOMPUTE_VARIED=1 the class holds scores and scales of every kind, so
// two builds' dumps show whether a change of the computation changed a result.

#include "core/appcontext.h"
#include "core/inidocument.h"
#include "core/scriptedprompter.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "gradebook/classfile.h"
#include "gradebook/classtype.h"
#include "gradebook/gradecomputation.h"
#include "gradebook/gradescales.h"
#include "gradebook/scaleset.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>

namespace {

struct Fixture
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    std::unique_ptr<AppContext> context;
    QString path;
    classtype doc;

    int students = 2000;
    int exams = 500;

    Fixture()
    {
        // A smaller class for profiling runs (callgrind), e.g. MW_RECOMPUTE_STUDENTS=200.
        if (const int n = qEnvironmentVariableIntValue("MW_RECOMPUTE_STUDENTS"); n > 0)
            students = n;
        if (const int n = qEnvironmentVariableIntValue("MW_RECOMPUTE_EXAMS"); n > 0)
            exams = n;
        context = std::make_unique<AppContext>(dir.path(), prompter);
        context->SetClock([] { return QDateTime(QDate(2026, 9, 1), QTime(9, 0)); });
        InstallGradeScales(*context);
        context->OpenMaster();
        ReadSettings(*context);
        Generate();
    }

    void Generate()
    {
        classtype c;
        NewClass(c, *context);
        c.students.clear();
        c.categories.clear();
        for (int k = 1; k <= 10; ++k)
            c.categories.push_back({QStringLiteral("Category %1").arg(k), QStringLiteral("10"),
                                    QStringLiteral("Default GradeScale"), k % 3});
        const char* starts[] = {"09-01-2026", "11-01-2026", "01-04-2027", "03-15-2027"};
        c.terms.clear();
        for (int t = 0; t < 4; ++t)
            c.terms.push_back({QString::fromLatin1(starts[t]), QStringLiteral("Term %1").arg(t + 1),
                               QString::fromLatin1(t < 3 ? starts[t + 1] : "06-15-2027")});
        quint32 seed = 1;
        auto next = [&seed](int n) {
            seed = seed * 1103515245u + 12345u;
            return int((seed >> 8) % quint32(n));
        };
        for (int e = 1; e <= exams; ++e) {
            ExamType exam;
            exam.name = QStringLiteral("Exam %1").arg(e);
            exam.values = QStringList(c.ExamFieldCount(), QString());
            c.exams.push_back(exam);
            c.SetExamFieldValue(e, kExamCategory, c.categories[size_t(e % 10)].name);
            c.SetExamFieldValue(e, kExamTerm, c.terms[size_t((e - 1) * 4 / exams)].start);
            c.SetExamFieldValue(e, kExamMaxPoints, QString::number(10 * (1 + next(10))));
            c.SetExamFieldValue(e, kExamTestStyle, QStringLiteral("Normal"));
        }
        const char* letters[] = {"A", "B", "C", "Exempt", ""};
        for (int n = 1; n <= students; ++n) {
            studenttype s;
            s.fields = QStringList(c.FieldCount(), QString());
            s.fields[0] = QStringLiteral("Student %1").arg(n);
            for (int e = 1; e <= exams; ++e)
                s.scores.append(next(10) == 0 ? QString::fromLatin1(letters[next(5)])
                                              : QString::number(next(
                                                    1 + ToIntLoose(c.ExamFieldValue(e, kExamMaxPoints)))));
            s.attendance.assign(size_t(c.DayCount()), 0);
            c.students.push_back(std::move(s));
        }
        if (qEnvironmentVariableIntValue("MW_RECOMPUTE_VARIED") == 1)
            Vary(c, next);
        path = QDir(dir.path()).filePath(QStringLiteral("BIG.CSF"));
        TMemIniFile2 store;
        WriteClass(c, store);
        store.SetFileName(path);
        store.WriteToFile();
        Load(doc);
    }

    // MW_RECOMPUTE_VARIED=1: scores of every kind the conversion meets
    // (decimals, letters in any case, trailing blanks, exempt and skip marks,
    // words, long numbers), interpolated and curved scales, fractional and
    // zero Max Points, extra credit; for comparing dumps, not for timing.
    template <typename Next> void Vary(classtype& c, Next& next)
    {
        ScaleSet& scales = GradeScales(*context);
        const int numbers = scales.AddScale(QStringLiteral("Numbers"));
        scales.Scale(numbers).interpolate = true;
        scales.AddGrade(numbers, {QStringLiteral("0"), 0, 0});
        scales.AddGrade(numbers, {QStringLiteral("50"), 50, 60});
        scales.AddGrade(numbers, {QStringLiteral("75"), 75, 80.5});
        scales.AddGrade(numbers, {QStringLiteral("100"), 100, 100});
        scales.AddGrade(numbers, {QStringLiteral("X2"), 0, 7, 0, kSpecialMultiplier, QStringLiteral("2.5")});
        scales.AddGrade(numbers, {QStringLiteral("Ex"), 0, 0, 0, kSpecialExempt});
        const int curve = scales.AddScale(QStringLiteral("~Curve"));
        scales.Scale(curve).owner = c.classId;
        scales.AddGrade(curve, {QStringLiteral("A"), 90, 95});
        scales.AddGrade(curve, {QStringLiteral("B"), 80, 86.7});
        scales.AddGrade(curve, {QStringLiteral("C"), 65, 71});
        scales.AddGrade(curve, {QStringLiteral("D"), 40, 55});
        c.categories[1].scale = QStringLiteral("Numbers");
        c.categories[3].scale = QString();
        c.categories[4].scale = QStringLiteral("~Curve");
        for (int e = 1; e <= c.ExamCount(); ++e) {
            if (e % 7 == 0)
                c.SetExamFieldValue(e, kExamMaxPoints, QStringLiteral("12.5"));
            if (e % 11 == 0)
                c.SetExamFieldValue(e, kExamMaxPoints, QStringLiteral("0.3"));
            if (e % 17 == 0)
                c.SetExamFieldValue(e, kExamMaxPoints, QStringLiteral("0"));
            if (e % 13 == 0) {
                c.SetExamFieldValue(e, kExamMaxPoints, QStringLiteral("0"));
                c.SetExamFieldValue(e, kExamTestStyle, QStringLiteral("Extra Credit"));
            }
            if (e % 19 == 0)
                c.SetExamFieldValue(e, kExamGradeMethod, QStringLiteral("~Curve"));
        }
        const QStringList kinds =
            QStringLiteral("7.25|8.33|0.1|-3|A |b|exempt|~SKIPSCORE|| 5|12abc|1e3|"
                           "1234567890123456789|x2|EX|50|62.5|75 |100|3.14159|0.0|-0|.5|"
                           "5.|-|c  |B+|f")
                .split(QLatin1Char('|'));
        for (studenttype& st : c.students)
            for (qsizetype e = 0; e < st.scores.size(); ++e)
                if (next(4) == 0)
                    st.scores[e] = kinds[next(int(kinds.size()))];
    }

    void Load(classtype& into)
    {
        const TMemIniFile2 store(path, {});
        into = classtype();
        LoadClass(into, store, false, *context);
    }
};

// Every derived value of the class, doubles to the last bit, so that a run
// before and after a change of the computation can be compared with diff.
void Dump(const classtype& doc, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream out(&file);
    auto texts = [&out](const char* name, const QStringList& list) {
        out << name << ": " << list.join(u'|') << "\n";
    };
    auto numbers = [&out](const char* name, const auto& list) {
        out << name << ":";
        for (const auto v : list)
            out << " " << QString::number(v, 'g', 17);
        out << "\n";
    };
    numbers("exam weights", doc.examWeights);
    numbers("exam categories", doc.examCategoryPositions);
    texts("points possible", doc.termPointsPossible);
    numbers("category maxima", doc.categoryMaximum);
    numbers("class days", doc.classDaysPerTerm);
    for (const ExamType& exam : doc.exams)
        texts("exam", exam.values);
    for (const studenttype& st : doc.students) {
        texts("entered", st.scores);
        texts("working", st.workingScores);
        numbers("weights", st.examWeights);
        texts("term grades", st.termGrades);
        texts("earned", st.pointsEarned);
        texts("possible", st.pointsPossible);
        numbers("category earned", st.categoryEarned);
        numbers("category possible", st.categoryPossible);
        numbers("category percent", st.categoryPercent);
        texts("exam ranks", st.examRanks);
        texts("exam percentiles", st.examPercentiles);
        numbers("exam groups", st.examGroups);
        texts("term ranks", st.termRanks);
        texts("term percentiles", st.termPercentiles);
        numbers("term groups", st.termGroups);
        texts("category ranks", st.categoryRanks);
        texts("category percentiles", st.categoryPercentiles);
        for (const std::vector<int>& row : st.attendanceCounts)
            numbers("attendance", row);
        texts("shown attendance", st.shownAttendanceCounts);
        numbers("attendance points", st.attendancePoints);
    }
}

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

// What LoadClass leaves behind before its closing recompute: every derived
// value empty, so the recompute timed on it is the one inside the load.
void ClearDerived(classtype& doc)
{
    doc.examWeights.clear();
    doc.examCategoryPositions.clear();
    doc.termPointsPossible.clear();
    doc.categoryMaximum.clear();
    doc.classDaysPerTerm.clear();
    for (studenttype& s : doc.students) {
        const studenttype entered = [&s] {
            studenttype e;
            e.fields = s.fields;
            e.scores = s.scores;
            e.attendance = s.attendance;
            e.studentPassword = s.studentPassword;
            e.parentPassword = s.parentPassword;
            e.studentPasswordState = s.studentPasswordState;
            e.parentPasswordState = s.parentPasswordState;
            e.studentId = s.studentId;
            e.notes = s.notes;
            return e;
        }();
        s = entered;
    }
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// The file read and LoadClass, recompute included, as a program pays it.
void BM_LoadClass(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        classtype c;
        f.Load(c);
        benchmark::DoNotOptimize(c.StudentCount());
    }
}
BENCHMARK(BM_LoadClass)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same load less the recompute it ends with (file reading and parsing):
// each iteration loads, then times RecomputeClass on that class with its
// derived values emptied again, and counts the difference.
void BM_LoadWithoutRecompute(benchmark::State& state)
{
    Fixture& f = Shared();
    double recomputeSeconds = 0;
    double cpuSeconds = 0;
    for (auto _ : state) {
        classtype c;
        const auto loadStart = Clock::now();
        const std::clock_t loadCpuStart = std::clock();
        f.Load(c);
        const std::clock_t loadCpu = std::clock() - loadCpuStart;
        const auto loadTime = Clock::now() - loadStart;
        ClearDerived(c);
        const auto recomputeStart = Clock::now();
        const std::clock_t recomputeCpuStart = std::clock();
        RecomputeClass(c, *f.context);
        const std::clock_t recomputeCpu = std::clock() - recomputeCpuStart;
        const auto recomputeTime = Clock::now() - recomputeStart;
        state.SetIterationTime(Seconds(loadTime - recomputeTime));
        recomputeSeconds += Seconds(recomputeTime);
        cpuSeconds += double(loadCpu - recomputeCpu) / CLOCKS_PER_SEC;
    }
    // The recompute inside the load works on a class without derived values
    // yet, so it allocates what later recomputes reuse.
    state.counters["recompute_in_load_ms"] =
        benchmark::Counter(recomputeSeconds * 1e3 / double(state.iterations()));
    state.counters["cpu_ms"] = benchmark::Counter(cpuSeconds * 1e3 / double(state.iterations()));
}
BENCHMARK(BM_LoadWithoutRecompute)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_RecomputeClass(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
        RecomputeClass(f.doc, *f.context);
}
BENCHMARK(BM_RecomputeClass)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RecomputeOneStudentAfterEdit(benchmark::State& state)
{
    Fixture& f = Shared();
    const int student = std::max(1, f.students / 2);
    int edit = 0;
    for (auto _ : state) {
        ++edit;
        f.doc.students[size_t(student - 1)].SetScore(1 + edit % f.exams, QString::number(edit % 10));
        RecomputeStudents(f.doc, *f.context, student);
    }
}
BENCHMARK(BM_RecomputeOneStudentAfterEdit)->Unit(benchmark::kMicrosecond);

// The console table, then the goals in plain words from the same runs.
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    SummaryReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations <= 0)
                continue;
            const std::string& name = run.run_name.function_name;
            m_seconds[name] = run.real_accumulated_time / double(run.iterations);
            m_cpuSeconds[name] = run.cpu_accumulated_time / double(run.iterations);
            for (const auto& [counter, value] : run.counters)
                m_counters[counter] = value.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintSummary() const
    {
        const double load = Find(m_seconds, "BM_LoadWithoutRecompute");
        const double recompute = Find(m_seconds, "BM_RecomputeClass");
        const double oneStudent = Find(m_seconds, "BM_RecomputeOneStudentAfterEdit");
        std::printf("\nLoad without recompute (file read and parse): %8.1f ms  (CPU %.1f ms)\n", load * 1e3,
                    Find(m_counters, "cpu_ms"));
        std::printf("  the recompute LoadClass ends with, apart:    %8.1f ms\n",
                    Find(m_counters, "recompute_in_load_ms"));
        std::printf("RecomputeClass:                               %8.1f ms  (CPU %.1f ms)\n",
                    recompute * 1e3, Find(m_cpuSeconds, "BM_RecomputeClass") * 1e3);
        if (load > 0 && recompute > 0) {
            std::printf("Recompute / load:                             %8.2f     (goal: at most 1) %s\n",
                        recompute / load, recompute <= load ? "met" : "NOT MET");
            const double cpuLoad = Find(m_counters, "cpu_ms") / 1e3;
            if (cpuLoad > 0)
                std::printf("Recompute / load in CPU time:                 %8.2f\n",
                            Find(m_cpuSeconds, "BM_RecomputeClass") / cpuLoad);
        }
        if (oneStudent > 0)
            std::printf("One-student recompute after an edit:          %8.1f us  (goal: under 1000 us) %s\n",
                        oneStudent * 1e6, oneStudent < 1e-3 ? "met" : "NOT MET");
    }

private:
    static double Find(const std::map<std::string, double>& values, const std::string& name)
    {
        const auto it = values.find(name);
        return it == values.end() ? 0.0 : it->second;
    }

    std::map<std::string, double> m_seconds;
    std::map<std::string, double> m_cpuSeconds;
    std::map<std::string, double> m_counters;
};

} // namespace

int main(int argc, char** argv)
{
    // The grade scales make their display fonts, which need a GUI application.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // MW_RECOMPUTE_DUMP=FILE writes every derived value of the loaded and
    // recomputed class and exits.
    if (const QString dump = qEnvironmentVariable("MW_RECOMPUTE_DUMP"); !dump.isEmpty()) {
        Fixture& f = Shared();
        RecomputeClass(f.doc, *f.context);
        Dump(f.doc, dump);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary();
    benchmark::Shutdown();
    return 0;
}
