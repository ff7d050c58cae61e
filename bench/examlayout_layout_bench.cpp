// Laying out a 300-question test of every kind (RTF question texts, 20 math
// questions of five versions, crosswords and word finds) for the page view:
// the full layout, and one repaint of the visible page after a click (hit
// test, selection, drawing). Printed next to the floor: drawing the same
// texts as plain QPainter text lines, in the same run.

#include "common/besttime.h"
#include "core/appcontext.h"
#include "core/scriptedprompter.h"
#include "examlayout/puzzledrawing.h"
#include "examlayout/testlayout.h"
#include "exams/mathquestion.h"
#include "exams/puzzlelayout.h"
#include "exams/testoperations.h"
#include "exams/testpoints.h"
#include "exams/testtype.h"
#include "richtext/richtext.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

// Every question's RTF differs only in its number, and carries two fonts and bold and italic runs
// for the layout to parse.
QString Rtf(int n)
{
    return QStringLiteral(
               "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}"
               "\\f0\\fs24 Question %1: which of the {\\b following} statements about {\\i photosynthesis} "
               "is {\\f1 true} for green plants growing in bright sunlight?\\par}")
        .arg(n);
}

// n modulo kQuestionKindCount picks the kind, so the questions cycle through the kinds. Matching
// answers get 4, 3, 2, 1; multiple choice marks only choice 2. Kinds the switch does not list keep
// just text and points.
std::unique_ptr<questiontype> MakeQuestion(AppContext& context, int n, const questiontype* crossword,
                                           const questiontype* wordFind)
{
    auto q = std::make_unique<questiontype>();
    q->QT = n % kQuestionKindCount;
    q->QS = Rtf(n);
    q->QP = 2;
    q->PVIEW2 = true;
    switch (q->QT) {
    case kMultipleChoice:
    case kMatching:
        q->QC = 4;
        for (int i = 1; i <= 4; ++i) {
            q->ANS[i] = QStringLiteral("Choice %1 of question %2, a little longer than a word").arg(i).arg(n);
            q->ANM[i] = QStringLiteral("Right-hand item %1").arg(i);
            q->TA[i] = q->QT == kMatching ? 5 - i : i == 2;
        }
        break;
    case kTrueFalse:
        q->QC = 2;
        q->TA[1] = 1;
        break;
    case kEssay:
        q->ENR = 3;
        q->ESW = 200;
        break;
    case kCrossword:
        *q = *crossword;
        break;
    case kWordFind:
        *q = *wordFind;
        break;
    case kFillInBlank:
        q->FILLINA = QStringLiteral("chlorophyll");
        break;
    }
    (void)context;
    return q;
}

// MRO1 of 1 with MRO3 of 5 is what PlainLines reads as five versions. Version 0's answers are
// copied into versions 1 to 5 before GenerateVersions fills them.
std::unique_ptr<questiontype> MathQuestion(AppContext& context, int n)
{
    auto q = std::make_unique<questiontype>();
    q->QT = kMultipleChoice;
    q->QS = QStringLiteral("Math %1: what is <RNUM1> + <RNUM2>?").arg(n);
    q->QP = 5;
    q->MRO1 = 1;
    q->MRO2 = QStringLiteral("<RNUM1>+<RNUM2>");
    q->MRO3 = 5;
    q->PVIEW1 = -1;
    q->SetVariableCount(2);
    for (int j = 0; j < 2; ++j) {
        q->MRO4A_[size_t(j)] = j + 1;
        q->MRO4B_[size_t(j)] = 1;
        q->MRO4C_[size_t(j)] = 99;
    }
    q->QC = 3;
    q->ANS[1] = QStringLiteral("<ANSWER>");
    q->ANS[2] = QStringLiteral("<RNUM1>");
    q->ANS[3] = QStringLiteral("<RNUM2>");
    q->TA[1] = 1;
    SetVersionCount(*q, 5);
    for (int v = 1; v <= 5; ++v)
        CopyVersionAnswers(*q, 0, v);
    GenerateVersions(context, *q);
    return q;
}

// context's initializer uses dir and prompter, which are declared above it.
struct World
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    AppContext context{dir.path(), prompter};
    testtype test;

    World()
    {
        // Seeding before the puzzles and math versions are built makes the test the same on every
        // run.
        context.SeedRandom(7);
        questiontype crossword;
        crossword.QT = kCrossword;
        crossword.QS = Rtf(0);
        crossword.QC = 6;
        const QStringList words = {"MARS", "SUN", "ICE", "OXYGEN", "GRAVITY", "COMET"};
        for (int i = 1; i <= 6; ++i) {
            crossword.ANM[i] = words[i - 1];
            crossword.ANS[i] = QStringLiteral("Clue for ") + words[i - 1].toLower();
            crossword.TA[i] = i;
        }
        questiontype wordFind = crossword;
        wordFind.QT = kWordFind;
        wordFind.MWAC = 15;
        for (int i = 1; i <= 6; ++i)
            wordFind.ANS[i] = words[i - 1];
        // 8.5 inches at 96 pixels per inch is 816, the page image's width.
        const int columns = PuzzlePageColumns(8.5 * 96);
        // A puzzle that fails to build is still copied into every crossword or word-find slot.
        for (questiontype* puzzle : {&crossword, &wordFind})
            if (!BuildPuzzle(PuzzleGenerator(context), *puzzle, PuzzleCellSize(), columns).Ok())
                std::printf("puzzle not built: laid out as a placeholder\n");
        MakeFillLetters(context, wordFind);

        test.TestName = QStringLiteral("Benchmark Test");
        test.inputRequests = {QStringLiteral("Name"), QStringLiteral("ID Number")};
        test.TestHeader = QStringLiteral("Answer every question.");
        int n = 0;
        // 10 sections of 30 questions make 300; i % 15 == 14 picks i = 14 and 29 in each section,
        // so 20 of them are math questions.
        for (int s = 0; s < 10; ++s) {
            auto section = std::make_unique<sectiontype>();
            section->N = QStringLiteral("Section %1").arg(s + 1);
            section->D = QStringLiteral("Directions for section %1.").arg(s + 1);
            for (int i = 0; i < 30; ++i, ++n)
                section->questions.push_back(i % 15 == 14 ? MathQuestion(context, n)
                                                          : MakeQuestion(context, n, &crossword, &wordFind));
            test.sections.push_back(std::move(section));
        }
        UpdateAllSectionShares(test);
    }
};

World& TheWorld()
{
    static World world;
    return world;
}

QImage PageImage()
{
    // 816 x 1056 is 8.5 x 11 inches at 96 px; 3780 dots per metre is about 96 dpi (3780 / 39.37),
    // so font points map to pixels as on screen.
    QImage image(816, 1056, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    return image;
}

// The texts of the test as the plain lines the floor draws.
const QStringList& PlainLines()
{
    // Built once and cached. Math questions repeat their text and answers once per version, so
    // each contributes five times.
    static const QStringList lines = [] {
        QStringList out;
        const testtype& test = TheWorld().test;
        out << test.TestName;
        for (const QString& r : test.inputRequests)
            out << r + ':';
        for (const auto& section : test.sections) {
            out << section->N << section->D;
            for (const auto& q : section->questions) {
                const int versions = q->MRO1 == 1 ? q->MRO3 : 1;
                for (int v = 0; v < versions; ++v) {
                    out << RichText::ToPlainText(q->QS);
                    for (int i = 1; i <= q->QC; ++i)
                        out << q->ANS[i] << q->ANM[i];
                }
            }
        }
        return out;
    }();
    return lines;
}

// The floor: every text drawn as a plain line, pages of lines one after another.
void DrawPlainLines()
{
    QImage image = PageImage();
    QPainter painter(&image);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSize(12);
    painter.setFont(font);
    const qreal line = QFontMetricsF(font, &image).height() + 1;
    qreal y = 25;
    for (const QString& text : PlainLines()) {
        // When the next line would pass 1031 (25 px above the bottom), the image is cleared and
        // drawing restarts at 25, so one image stands in for every page.
        if (y + line > 1031) {
            image.fill(Qt::white);
            y = 25;
        }
        painter.drawText(QPointF(16, y + line), text);
        y += line;
    }
}

void BM_FullLayout(benchmark::State& state)
{
    for (auto _ : state) {
        TestLayout layout(TheWorld().test, LayoutOptions{});
        benchmark::DoNotOptimize(layout.PageCount());
    }
}
BENCHMARK(BM_FullLayout)->Unit(benchmark::kMillisecond);

void BM_ClickRepaint(benchmark::State& state)
{
    // Built once outside the timing. Each iteration hit-tests a fixed point on the middle page
    // (e.g. page 6 of 12), selects it, and paints that page.
    TestLayout layout(TheWorld().test, LayoutOptions{});
    const int page = layout.PageCount() / 2;
    QImage image = PageImage();
    for (auto _ : state) {
        const LayoutItem item = layout.HitTest(page, QPointF(300, 500));
        layout.SetSelection(item);
        QPainter painter(&image);
        layout.DrawPage(painter, page);
    }
}
BENCHMARK(BM_ClickRepaint)->Unit(benchmark::kMillisecond);

void BM_FloorPlainLines(benchmark::State& state)
{
    for (auto _ : state)
        DrawPlainLines();
}
BENCHMARK(BM_FloorPlainLines)->Unit(benchmark::kMillisecond);

// The least processor time of a few runs, in seconds: on a machine shared
// with other work the wall time mostly measures the others.
double BestCpuOf(int rounds, const std::function<void()>& work)
{
    double best = 1e9;
    for (int i = 0; i < rounds; ++i) {
        const std::clock_t start = std::clock();
        work();
        // std::clock counts this process's processor time across its threads, not wall time.
        best = std::min(best, double(std::clock() - start) / CLOCKS_PER_SEC);
    }
    return best;
}

void Summary()
{
    TestLayout layout(TheWorld().test, LayoutOptions{});
    // fullLayout builds and discards a whole layout on each call; clickRepaint reuses the layout
    // and image made here.
    auto fullLayout = [] { TestLayout again(TheWorld().test, LayoutOptions{}); };
    QImage image = PageImage();
    const int page = layout.PageCount() / 2;
    auto clickRepaint = [&] {
        layout.SetSelection(layout.HitTest(page, QPointF(300, 500)));
        QPainter painter(&image);
        layout.DrawPage(painter, page);
    };
    const double full = BestOf(5, fullLayout);
    const double click = BestOf(20, clickRepaint);
    const double floor = BestOf(5, DrawPlainLines);
    const double fullCpu = BestCpuOf(5, fullLayout);
    const double clickCpu = BestCpuOf(20, clickRepaint);
    const double floorCpu = BestCpuOf(5, DrawPlainLines);
    std::printf("\n300 questions (%d pages, %lld elements, %lld plain lines)\n", layout.PageCount(),
                qlonglong(layout.Elements().size()), qlonglong(PlainLines().size()));
    std::printf("full layout:            %8.2f ms\n", full * 1e3);
    std::printf("click to repaint:       %8.2f ms (goal: under 16 ms)\n", click * 1e3);
    std::printf("floor (plain lines):    %8.2f ms\n", floor * 1e3);
    // e.g. 40 ms of layout over 10 ms of floor prints 4.00, inside the goal.
    std::printf("ratio (layout / floor): %8.2f (goal: 5 or less)\n", full / floor);
    std::printf("processor time: layout %.2f ms, click %.2f ms, floor %.2f ms, ratio %.2f\n", fullCpu * 1e3,
                clickCpu * 1e3, floorCpu * 1e3, fullCpu / floorCpu);
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform must be chosen before QGuiApplication exists, so fonts and painting
    // work without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Builds the world now, so BM_FullLayout's first iteration does not include it.
    TheWorld();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Summary();
    return 0;
}
