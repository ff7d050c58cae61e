// Crossword and word-find generation on fixed word lists of 10, 25 and 50
// words (bench/data/puzzlewords.json), built the way the program builds a
// question's puzzle (BuildPuzzle: a crossword on 25 rows by the columns of a
// letter page, a word find on its own square), side by side with the npm
// generators crossword-layout-generator and @blex41/word-search run by
// bench/peers/puzzles on the same lists. Both sides' layouts are measured
// by the same code: words placed, fill density (letter cells of the
// crossword's bounding box; cells a word covers in the word find's square),
// the parts a crossword falls into, and the best time of three.

#include "common/besttime.h"
#include "core/appcontext.h"
#include "core/scriptedprompter.h"
#include "exams/puzzlegenerator.h"
#include "exams/puzzlelayout.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <numeric>
#include <set>
#include <vector>

namespace {

// The cell size and page columns of letter paper on the screen.
constexpr int kCellSize = 27;
constexpr int kPageColumns = 25;
// The same round count times our builds and is passed to the node peer.
constexpr int kRounds = 3;

// sizes[i] and wordFindSides[i] describe run i; answers and clues are parallel, and a run uses the
// first size entries of each.
struct WordLists
{
    std::vector<int> sizes;
    std::vector<int> wordFindSides;
    QStringList answers;
    QStringList clues;
};

// An unopenable file or malformed JSON yields empty lists, which main reports before exiting with
// 1.
WordLists ReadWordLists()
{
    QFile file(QStringLiteral(MW_BENCH_DIR "/data/puzzlewords.json"));
    WordLists lists;
    if (!file.open(QIODevice::ReadOnly))
        return lists;
    const QJsonObject data = QJsonDocument::fromJson(file.readAll()).object();
    for (const QJsonValue& v : data.value(QStringLiteral("sizes")).toArray())
        lists.sizes.push_back(v.toInt());
    for (const QJsonValue& v : data.value(QStringLiteral("wordFindSides")).toArray())
        lists.wordFindSides.push_back(v.toInt());
    for (const QJsonValue& v : data.value(QStringLiteral("words")).toArray()) {
        lists.answers << v.toObject().value(QStringLiteral("answer")).toString();
        lists.clues << v.toObject().value(QStringLiteral("clue")).toString();
    }
    return lists;
}

// One placed word: its letters' cells, rows and columns from 1.
using Cells = std::vector<std::pair<int, int>>;

struct Measure
{
    int placed = 0;
    int words = 0;
    double density = 0;
    int rows = 0;
    int columns = 0;
    int parts = 0;
    double seconds = 0;
    // Peer measures keep the default 1; only our side sets the trial count.
    int trials = 1;
};

// Maps each cell to the words covering it. Density is the distinct covered cells over rows x
// columns: the bounding box for a crossword (side 0), side squared for a word find. E.g. 30 cells
// in a 15-side square give 13.3%.
Measure MeasureLayout(const std::vector<Cells>& placed, int words, int side)
{
    Measure m;
    m.placed = int(placed.size());
    m.words = words;
    std::map<std::pair<int, int>, std::vector<int>> wordsAt;
    for (int w = 0; w < int(placed.size()); ++w)
        for (const auto& cell : placed[size_t(w)])
            wordsAt[cell].push_back(w);
    // With no placed words, rows, columns, density and parts all stay 0.
    if (wordsAt.empty())
        return m;
    int top = INT_MAX, left = INT_MAX, bottom = INT_MIN, right = INT_MIN;
    for (const auto& [cell, at] : wordsAt) {
        top = std::min(top, cell.first);
        bottom = std::max(bottom, cell.first);
        left = std::min(left, cell.second);
        right = std::max(right, cell.second);
    }
    m.rows = side > 0 ? side : bottom - top + 1;
    m.columns = side > 0 ? side : right - left + 1;
    m.density = double(wordsAt.size()) / (double(m.rows) * m.columns);
    std::vector<int> group(placed.size());
    std::iota(group.begin(), group.end(), 0);
    auto root = [&](int w) {
        while (group[size_t(w)] != w)
            w = group[size_t(w)] = group[size_t(group[size_t(w)])];
        return w;
    };
    // Words sharing a cell are joined, so a crossing pair plus one isolated word gives 2 parts.
    for (const auto& [cell, at] : wordsAt)
        for (int w : at)
            group[size_t(root(w))] = root(at.front());
    std::set<int> roots;
    for (int w = 0; w < int(placed.size()); ++w)
        roots.insert(root(w));
    m.parts = int(roots.size());
    return m;
}

// The cells of a stored placement, the way the page draws it.
Cells CellsOf(const WordPlacement& p, int length, bool wordFind)
{
    // Diagonals count only for word finds and advance both row and column; otherwise across
    // advances the column and down the row. E.g. row 2, column 3, across, length 3 gives (2,3),
    // (2,4), (2,5).
    const bool diagonal = wordFind && IsDiagonal(p.orientation);
    Cells cells;
    for (int k = 0; k < length; ++k)
        cells.emplace_back(p.row + (diagonal || !p.across ? k : 0),
                           p.column + (diagonal || p.across ? k : 0));
    return cells;
}

struct OurSide
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    AppContext context{dir.path(), prompter};

    // A fixed seed at construction makes the whole sequence of builds repeat from run to run.
    OurSide() { context.SeedRandom(2026); }

    // A crossword takes clues as ANS and answers as ANM; a word find puts the answers in ANS. Both
    // fill from index 1.
    questiontype Question(bool wordFind, const WordLists& lists, int size, int side)
    {
        questiontype q;
        q.QT = wordFind ? kWordFind : kCrossword;
        q.QC = size;
        q.MWAC = side;
        for (int n = 1; n <= size; ++n) {
            if (wordFind) {
                q.ANS[n] = lists.answers.at(n - 1);
            } else {
                q.ANS[n] = lists.clues.at(n - 1);
                q.ANM[n] = lists.answers.at(n - 1);
            }
        }
        return q;
    }

    bool Build(questiontype& q)
    {
        q.CR_CCW = false;
        return BuildPuzzle(PuzzleGenerator(context), q, kCellSize, kPageColumns).Ok();
    }

    Measure Run(bool wordFind, const WordLists& lists, int size, int side)
    {
        questiontype q = Question(wordFind, lists, size, side);
        // first is built once, untimed, and supplies the layout that is measured; q is then
        // rebuilt kRounds times for the time.
        questiontype first = q;
        Build(first);
        const int trials = PuzzleGenerator(context).Trials();
        const double seconds = BestOf(kRounds, [&] { Build(q); });
        std::vector<Cells> placed;
        // A CR_CER set by the first build leaves placed empty, measured as 0 words placed.
        if (!first.CR_CER)
            for (const WordPlacement& p : first.placements)
                placed.push_back(CellsOf(p, int(PuzzleWords(first)[p.wordNumber].size()), wordFind));
        // A crossword passes side 0 so that its bounding box is used.
        Measure m = MeasureLayout(placed, size, wordFind ? side : 0);
        m.seconds = seconds;
        m.trials = trials;
        return m;
    }
};

struct PeerSide
{
    std::vector<Measure> crosswords;
    std::vector<Measure> wordFinds;
    bool ran = false;
};

PeerSide RunPeer(const WordLists& lists)
{
    PeerSide peer;
    const QString script = QStringLiteral(MW_BENCH_DIR "/peers/puzzles/puzzles_peer.js");
    QProcess node;
    node.start(QStringLiteral("node"),
               {script, QStringLiteral(MW_BENCH_DIR "/data/puzzlewords.json"), QString::number(kRounds)});
    // Allows ten minutes; on failure the peer's stderr is echoed and ran stays false.
    if (!node.waitForFinished(600000) || node.exitCode() != 0) {
        std::fprintf(stderr, "%s", node.readAllStandardError().constData());
        return peer;
    }
    const QJsonObject out = QJsonDocument::fromJson(node.readAllStandardOutput()).object();
    auto read = [](const QJsonArray& runs, bool wordFind, std::vector<Measure>& into) {
        for (const QJsonValue& v : runs) {
            const QJsonObject run = v.toObject();
            std::vector<Cells> placed;
            for (const QJsonValue& w : run.value(QStringLiteral("placed")).toArray()) {
                const QJsonObject word = w.toObject();
                Cells cells;
                // Word-find words arrive as cell lists. Crossword words arrive as a start and
                // direction and go through CellsOf, so both sides are measured by the same code.
                if (wordFind) {
                    for (const QJsonValue& c : word.value(QStringLiteral("cells")).toArray())
                        cells.emplace_back(c.toArray().at(0).toInt(), c.toArray().at(1).toInt());
                } else {
                    WordPlacement p;
                    p.row = word.value(QStringLiteral("row")).toInt();
                    p.column = word.value(QStringLiteral("column")).toInt();
                    p.across = word.value(QStringLiteral("across")).toBool();
                    cells = CellsOf(p, int(word.value(QStringLiteral("answer")).toString().size()), false);
                }
                placed.push_back(cells);
            }
            Measure m = MeasureLayout(placed, run.value(QStringLiteral("size")).toInt(),
                                      wordFind ? run.value(QStringLiteral("side")).toInt() : 0);
            m.seconds = run.value(QStringLiteral("seconds")).toDouble();
            into.push_back(m);
        }
    };
    read(out.value(QStringLiteral("crosswords")).toArray(), false, peer.crosswords);
    read(out.value(QStringLiteral("wordFinds")).toArray(), true, peer.wordFinds);
    // ran needs one run per list size in both arrays, so index i in main lines up with our run i.
    peer.ran = peer.crosswords.size() == lists.sizes.size() && peer.wordFinds.size() == lists.sizes.size();
    return peer;
}

const WordLists& Lists()
{
    static const WordLists lists = ReadWordLists();
    return lists;
}

void BM_Generate(benchmark::State& state, bool wordFind)
{
    // DenseRange(0, 2) gives indices 0, 1 and 2; a file with fewer lists makes at() throw
    // std::out_of_range.
    const size_t i = size_t(state.range(0));
    OurSide ours;
    questiontype q =
        ours.Question(wordFind, Lists(), Lists().sizes.at(i), wordFind ? Lists().wordFindSides.at(i) : 0);
    // The same question is rebuilt each iteration, built outside the loop.
    for (auto _ : state)
        benchmark::DoNotOptimize(ours.Build(q));
    state.SetLabel(std::to_string(Lists().sizes.at(i)) + " words");
}
BENCHMARK_CAPTURE(BM_Generate, Crossword, false)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Generate, WordFind, true)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void PrintRow(const char* side, const Measure& m, bool crossword)
{
    // Density prints as a percentage; parts print only for crosswords.
    std::printf("  %-26s %3d/%-3d %5.1f%%  %2dx%-2d  %5s  %9.4f  %6d\n", side, m.placed, m.words,
                m.density * 100, m.rows, m.columns, crossword ? QByteArray::number(m.parts).constData() : "",
                m.seconds, m.trials);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const WordLists& lists = Lists();
    if (lists.sizes.empty()) {
        std::printf("bench/data/puzzlewords.json could not be read\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    OurSide ours;
    const PeerSide peer = RunPeer(lists);
    if (!peer.ran)
        std::printf(
            "\nThe npm peers did not run (scripts/bench exams_puzzlegenerator_bench installs them).\n");
    for (bool wordFind : {false, true}) {
        std::printf("\n%s   %-24s %7s %6s  %-5s  %5s  %9s  %6s\n", wordFind ? "Word find" : "Crossword", "",
                    "placed", "fill", "grid", wordFind ? "" : "parts", "seconds", "trials");
        for (size_t i = 0; i < lists.sizes.size(); ++i) {
            const int size = lists.sizes[i];
            // at() throws if the file lists fewer sides than sizes.
            const int side = lists.wordFindSides.at(i);
            std::printf(" %d words%s\n", size,
                        wordFind
                            ? QByteArray(" on " + QByteArray::number(side) + " x " + QByteArray::number(side))
                                  .constData()
                            : "");
            const Measure our = ours.Run(wordFind, lists, size, side);
            PrintRow("Markwright (BuildPuzzle)", our, !wordFind);
            if (!peer.ran)
                continue;
            const Measure& other = (wordFind ? peer.wordFinds : peer.crosswords)[i];
            PrintRow(wordFind ? "@blex41/word-search" : "crossword-layout-generator", other, !wordFind);
            // "placed" is met if the peer itself missed words or we placed all of them; e.g. peer
            // 48/50 and ours 47/50 still counts as met. The speed ratio clamps our time to 1e-9 to
            // avoid dividing by zero.
            std::printf("  %-26s %s  %s  %.1fx %s\n", "goals:",
                        other.placed < other.words || our.placed == our.words ? "placed met"
                                                                              : "placed NOT met",
                        our.density >= other.density ? "denser met" : "denser NOT met",
                        other.seconds / std::max(our.seconds, 1e-9),
                        our.seconds <= other.seconds ? "faster met" : "faster NOT met");
        }
    }
    return 0;
}
