// The gradebook editor on a school-wide class (2,000 students x 500 exams):
// opening the class to its shown grade sheet against LoadClass of the same
// file, one typed score to its repainted final grade, and a scroll step of
// a page down and right (with the model's data calls per repaint). The
// summary prints the times and the ratio to LoadClass (goals: opening within
// 1.5x, a typed score and a scroll step under 16 ms).

#include "common/besttime.h"
#include "core/appcontext.h"
#include "core/inidocument.h"
#include "core/scriptedprompter.h"
#include "core/settings.h"
#include "gradebook/classfile.h"
#include "gradebook/classoperations.h"
#include "gradebook/classtype.h"
#include "gradebook/gradescales.h"
#include "ui/classsession/classeditsession.h"
#include "ui/gradebook/gradesheetmodel.h"
#include "ui/gradebook/gradesheetpage.h"
#include "ui/gradebook/studenteditor.h"
#include "ui/grid/frozengrid.h"

#include <QApplication>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

// 2,000 students by 500 exams gives the editor a grid of a million scores.
constexpr int kStudents = 2000;
constexpr int kExams = 500;

// Builds the class file once and keeps an editor open on it for every benchmark. Members are built
// in declaration order, so dir and prompter exist before context uses them.
struct Setup
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    AppContext context{dir.path(), prompter};
    QString file;
    std::unique_ptr<TStudentEditor> editor;

    Setup()
    {
        // A fixed clock and random seed make the generated names, scores and written file the same
        // on every run.
        context.SetClock([] { return QDateTime(QDate(2026, 9, 1), QTime(9, 0)); });
        context.SeedRandom(7);
        InstallGradeScales(context);
        GradeScales(context).SetStandardScales();
        context.OpenMaster();

        classtype doc;
        NewClass(doc, context);
        doc.terms[0] = {QStringLiteral("09-01-2026"), QStringLiteral("Year"), QStringLiteral("06-30-2027")};
        // Exams are first added with empty fields sized to ExamFieldCount, then filled by 1-based
        // exam number in the next loop.
        for (int e = 1; e <= kExams; ++e)
            doc.exams.push_back({QStringLiteral("Exam %1").arg(e), QStringList(doc.ExamFieldCount())});
        for (int e = 1; e <= kExams; ++e) {
            doc.SetExamFieldValue(e, kExamCategory, QStringLiteral("Default"));
            doc.SetExamFieldValue(e, kExamTerm, QStringLiteral("09-01-2026"));
            doc.SetExamFieldValue(e, kExamMaxPoints, QStringLiteral("100"));
            doc.SetExamFieldValue(e, kExamTestStyle, QStringLiteral("Normal"));
            doc.SetExamFieldValue(e, kExamDate, QStringLiteral("09-01-2026"));
        }
        // Starts from no students, so the class holds exactly kStudents.
        doc.students.clear();
        for (int n = 1; n <= kStudents; ++n) {
            studenttype s;
            // Sized to FieldCount so every field index of the class exists; only the name is
            // filled.
            s.fields = QStringList(doc.FieldCount());
            s.fields[0] = QStringLiteral("First%1 Last%2").arg(n).arg(context.Random(100000));
            for (int e = 0; e < kExams; ++e)
                s.scores << QString::number(50 + context.Random(51));
            doc.students.push_back(std::move(s));
        }
        MakeWebPasswords(doc, 0);
        file = dir.filePath(QStringLiteral("school.csf"));
        TMemIniFile2 store(context, file);
        WriteClass(doc, store);
        store.WriteToFile();

        // Shown at 1280 by 800 so repaints cover a fixed area. processEvents lets the events
        // queued by the opening run before any timing.
        editor = std::make_unique<TStudentEditor>(context);
        editor->resize(1280, 800);
        editor->show();
        editor->OpenClass(file);
        QCoreApplication::processEvents();
    }

    FrozenGrid& Grid() { return editor->GradeSheetView().Grid(); }
    GradeSheetModel& Model() { return editor->GradeSheetView().SheetModel(); }
    // Paints every part of the grid now, as the screen would.
    void Repaint()
    {
        // repaint() paints at once, unlike update(), so the measured time includes drawing all
        // four grid regions.
        for (auto region : {FrozenGrid::Corner, FrozenGrid::Top, FrozenGrid::Left, FrozenGrid::Body})
            Grid().View(region)->viewport()->repaint();
    }
};

// A function-local static, built on the first benchmark's call after main has made the
// QApplication. It is then shared by all later calls and by the summary.
Setup& Shared()
{
    static Setup setup;
    return setup;
}

// The baseline that opening the editor is compared with: reading the same file into a class
// document with no view.
void LoadClassOnly(Setup& s)
{
    classtype doc;
    LoadClass(doc, s.file, false, s.context);
    benchmark::DoNotOptimize(doc.StudentCount());
}

void OpenToShownSheet(Setup& s)
{
    // Reopens the file already open in the editor, then paints the sheet.
    s.editor->OpenClass(s.file);
    s.Repaint();
}

int g_score = 50;
// Alternates the score of student 5 in exam 3 between 60 and 50, so every call writes a real
// change. The first call writes 60, the second 50.
void TypeScoreToRepaint(Setup& s)
{
    GradeSheetModel& model = s.Model();
    const QModelIndex cell = model.index(model.StudentRow(5), model.ColumnOfExam(3));
    model.setData(cell, QString::number(g_score = g_score == 50 ? 60 : 50), Qt::EditRole);
    s.Repaint();
}

bool g_down = true;
// Alternates a page down and right with a page back up and left, so repeated steps stay near the
// top-left corner instead of piling up at the scroll bar limits.
void ScrollStep(Setup& s)
{
    QTableView* body = s.Grid().View(FrozenGrid::Body);
    QScrollBar* v = body->verticalScrollBar();
    QScrollBar* h = body->horizontalScrollBar();
    const int step = g_down ? 1 : -1;
    g_down = !g_down;
    v->setValue(v->value() + step * v->pageStep());
    h->setValue(h->value() + step * h->pageStep());
    s.Repaint();
}

void BM_LoadClass(benchmark::State& state)
{
    Setup& s = Shared();
    for (auto _ : state)
        LoadClassOnly(s);
}
void BM_OpenToShownSheet(benchmark::State& state)
{
    Setup& s = Shared();
    for (auto _ : state)
        OpenToShownSheet(s);
}
void BM_TypedScoreToRepaint(benchmark::State& state)
{
    Setup& s = Shared();
    for (auto _ : state)
        TypeScoreToRepaint(s);
}
void BM_ScrollStep(benchmark::State& state)
{
    Setup& s = Shared();
    for (auto _ : state)
        ScrollStep(s);
}

} // namespace

BENCHMARK(BM_LoadClass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenToShownSheet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedScoreToRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollStep)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Uses the offscreen platform unless QT_QPA_PLATFORM is already set, so the benchmark runs
    // without a display.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    Setup& s = Shared();
    const double load = BestOf(3, [&] { LoadClassOnly(s); });
    const double open = BestOf(3, [&] { OpenToShownSheet(s); });
    const double typed = BestOf(10, [&] { TypeScoreToRepaint(s); });
    // Called once before and once after a single ScrollStep, so the printed count is what the
    // second call reports for that step.
    s.Model().TakeDataCalls();
    ScrollStep(s);
    const qint64 calls = s.Model().TakeDataCalls();
    const double scroll = BestOf(10, [&] { ScrollStep(s); });
    std::printf("\nLoadClass                      %8.1f ms\n", load * 1000);
    std::printf("open to the shown grade sheet  %8.1f ms  (%.2fx LoadClass; goal 1.5x)\n", open * 1000,
                open / load);
    std::printf("typed score to repaint         %8.2f ms  (goal < 16 ms)\n", typed * 1000);
    std::printf("scroll step (page down, right) %8.2f ms  (goal < 16 ms), %lld data calls per repaint\n",
                scroll * 1000, static_cast<long long>(calls));
    std::fflush(stdout);
    // The windows go before the application object does.
    s.editor.reset();
    benchmark::Shutdown();
    return 0;
}
