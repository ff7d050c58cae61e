// RecomputeClass on a class of 2,000 students x 500 exams x 4 terms x 10
// categories with drops, next to the load of the same class from its file
// (goal: the recompute costs no more than the load), and the one-student
// recompute after a single grade edit (goal: under a millisecond).

#include "core/appcontext.h"
#include "core/inidocument.h"
#include "core/scriptedprompter.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "gradebook/classfile.h"
#include "gradebook/classtype.h"
#include "gradebook/gradecomputation.h"
#include "gradebook/gradescales.h"

#include <QGuiApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct Fixture
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    std::unique_ptr<AppContext> context;
    QString path;
    classtype doc;

    Fixture()
    {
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
        for (int e = 1; e <= 500; ++e) {
            ExamType exam;
            exam.name = QStringLiteral("Exam %1").arg(e);
            exam.values = QStringList(c.ExamFieldCount(), QString());
            c.exams.push_back(exam);
            c.SetExamFieldValue(e, kExamCategory, c.categories[size_t(e % 10)].name);
            c.SetExamFieldValue(e, kExamTerm, c.terms[size_t((e - 1) * 4 / 500)].start);
            c.SetExamFieldValue(e, kExamMaxPoints, QString::number(10 * (1 + next(10))));
            c.SetExamFieldValue(e, kExamTestStyle, QStringLiteral("Normal"));
        }
        const char* letters[] = {"A", "B", "C", "Exempt", ""};
        for (int n = 1; n <= 2000; ++n) {
            studenttype s;
            s.fields = QStringList(c.FieldCount(), QString());
            s.fields[0] = QStringLiteral("Student %1").arg(n);
            for (int e = 1; e <= 500; ++e)
                s.scores.append(next(10) == 0 ? QString::fromLatin1(letters[next(5)])
                                              : QString::number(next(1 + ToIntLoose(c.ExamFieldValue(e, kExamMaxPoints)))));
            s.attendance.assign(size_t(c.DayCount()), 0);
            c.students.push_back(std::move(s));
        }
        path = QDir(dir.path()).filePath(QStringLiteral("BIG.CSF"));
        TMemIniFile2 store;
        WriteClass(c, store);
        store.SetFileName(path);
        store.WriteToFile();
        Load(doc);
    }

    void Load(classtype& into)
    {
        const TMemIniFile2 store(path, {});
        into = classtype();
        LoadClass(into, store, false, *context);
    }
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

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
    int edit = 0;
    for (auto _ : state) {
        ++edit;
        f.doc.students[999].SetScore(1 + edit % 500, QString::number(edit % 10));
        RecomputeStudents(f.doc, *f.context, 1000);
    }
}
BENCHMARK(BM_RecomputeOneStudentAfterEdit)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // The grade scales make their display fonts, which need a GUI application.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
