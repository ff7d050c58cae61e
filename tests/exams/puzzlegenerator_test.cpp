/*
 * Tests the puzzle generator's scoring and writing on small grids, and then its full crossword and
 * word find searches. A parameterised suite writes a few words onto a fresh 10 × 10 grid and
 * checks the score of one more word, where -1 means the word is refused. Single tests then cover
 * writing, growing the grid, the trial and time limits, seeding and the measuring step. Generated
 * layouts are judged with CheckPuzzleLayout and, for fixed seeds, compared entry for entry with
 * layouts kept in a fixture file. Each test makes its own TestDataFolder, whose context is seeded
 * where a test needs repeatable layouts.
 */
#include "common/testdatafolder.h"
#include "exams/puzzlegenerator.h"
#include "puzzlecheck.h"

#include <QFile>
#include <cctype>
#include <gtest/gtest.h>

namespace {

// Picks which Score or Write call a word goes to; Diagonal falls to the default branch of both
// helpers.
enum Dir { Across, Down, Diagonal };

struct Word
{
    const char* text;
    int row;
    int column;
    Dir dir;
};

// expected is the probe's score once every written word has been accepted; -1 means the generator
// refuses the probe.
struct ScoreCase
{
    const char* name;
    bool wordFind;
    std::vector<Word> written; // on a 10 x 10 grid, in this order
    // Scored but never written.
    Word probe;
    int expected;
};

int Score(CrossWordObject& g, const Word& w)
{
    const QString text = QString::fromLatin1(w.text);
    switch (w.dir) {
    case Across:
        return g.ScoreAcross(text, w.row, w.column);
    case Down:
        return g.ScoreDown(text, w.row, w.column);
    default:
        return g.ScoreDiagonal(text, w.row, w.column);
    }
}

// Returns whether the generator accepted the word; every setup word in a case must be accepted.
bool Write(CrossWordObject& g, const Word& w)
{
    const QString text = QString::fromLatin1(w.text);
    switch (w.dir) {
    case Across:
        return g.WriteAcross(text, w.row, w.column);
    case Down:
        return g.WriteDown(text, w.row, w.column);
    default:
        return g.WriteDiagonal(text, w.row, w.column);
    }
}

// CAT across at row 5 from column 3, DOG across at row 8 from column 3; the
// cells (5,2), (5,6), (8,2) and (8,6) are blocked.
const std::vector<Word> kTwoWords = {{"CAT", 5, 3, Across}, {"DOG", 8, 3, Across}};

// The empty-grid values fit 49 minus the row-plus-column distance from (5,5): (1,1) is 8 away and
// gives 41, (1,5) is 4 away and gives 45, and (7,1) is 6 away and gives 43. BAD down from (4,4)
// meets the A of CAT at (5,4), and XAYZO also meets the O of DOG at (8,4), which scores 1000 more.
// QRS across at (4,4) lies above the A and T of CAT, while its third cell sits over the blocked
// (5,6) and earns nothing, hence 20.
const ScoreCase kScoreCases[] = {
    {"centre cell gets no centre bonus", false, {}, {"CAT", 5, 5, Across}, 0},
    {"corner gets 49 minus distance", false, {}, {"CAT", 1, 1, Across}, 41},
    {"down in the middle column", false, {}, {"CAT", 1, 5, Down}, 45},
    {"across needs one column to spare", false, {}, {"ABCDEFGHIJ", 1, 1, Across}, -1},
    {"across ending in the last but one column", false, {}, {"ABCDEFGHI", 1, 1, Across}, 41},
    {"down needs one row to spare", false, {}, {"CAT", 8, 1, Down}, -1},
    {"down ending in the last but one row", false, {}, {"CAT", 7, 1, Down}, 43},
    {"one crossing", false, kTwoWords, {"BAD", 4, 4, Down}, 8500},
    {"two crossings", false, kTwoWords, {"XAYZO", 4, 4, Down}, 9500},
    {"crossing a different letter", false, kTwoWords, {"BED", 4, 4, Down}, -1},
    {"onto a blocked cell", false, kTwoWords, {"TO", 5, 6, Across}, -1},
    {"ending against a letter", false, kTwoWords, {"HI", 3, 3, Down}, -1},
    {"starting right below a letter", false, kTwoWords, {"A", 6, 3, Down}, -1},
    {"one side bonus per cell", false, kTwoWords, {"QRS", 4, 4, Across}, 20},
    {"alongside a word's end from below", false, kTwoWords, {"AB", 6, 5, Across}, 10},
    {"alongside a word's end from above", false, kTwoWords, {"QR", 4, 5, Across}, 10},
    {"below a word's start is not allowed", false, kTwoWords, {"AB", 9, 3, Across}, -1},
    {"above a word's start is not allowed", false, kTwoWords, {"AB", 4, 3, Across}, -1},
    {"diagonal on an empty grid", false, {}, {"CAT", 7, 8, Diagonal}, 0},
    {"diagonal past the last row", false, {}, {"CAT", 8, 8, Diagonal}, -1},
    {"diagonal past the last column", false, {}, {"CAT", 7, 9, Diagonal}, -1},
    {"diagonal crossing", false, kTwoWords, {"XA", 4, 3, Diagonal}, 8500},
    {"word find: down gets no centre bonus", true, {}, {"CAT", 1, 1, Down}, 0},
    {"word find: blocked still refused", true, kTwoWords, {"TO", 5, 6, Across}, -1},
};

// Each ScoreCase runs as its own test and reads its data through GetParam.
class CrossWordScoring : public ::testing::TestWithParam<ScoreCase>
{
};

} // namespace

TEST_P(CrossWordScoring, ScoresAsTheRulesSay)
{
    const ScoreCase& c = GetParam();
    TestDataFolder folder;
    // A fresh grid for each case, so words written in one case never reach another; it is sized
    // before StartGrid, which takes the puzzle kind.
    CrossWordObject g(folder.Ctx());
    g.SetGridSize(10, 10);
    g.StartGrid(c.wordFind);
    // Stops the case as soon as a setup word is refused and names that word.
    for (const Word& w : c.written)
        ASSERT_TRUE(Write(g, w)) << w.text;
    EXPECT_EQ(Score(g, c.probe), c.expected);
}

// gtest accepts only letters, digits and underscores in parameter names, so every other character
// becomes '_'; the cast keeps isalnum defined for bytes above 127. Case names must still differ
// after this mapping.
INSTANTIATE_TEST_SUITE_P(Cases, CrossWordScoring, ::testing::ValuesIn(kScoreCases), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

TEST(CrossWordScoring, AFifteenLetterWordNeverFitsAcrossFifteenColumns)
{
    TestDataFolder folder;
    CrossWordObject g(folder.Ctx());
    g.SetGridSize(15, 15);
    g.StartGrid(false);
    const QString fifteen = QStringLiteral("ABCDEFGHIJKLMNO");
    // Fifteen letters from column 1 end at column 15, which leaves no spare column in any row.
    for (int row = 1; row <= 15; ++row)
        EXPECT_EQ(g.ScoreAcross(fifteen, row, 1), -1);
    // With one letter fewer, column 15 stays free and the word is no longer refused.
    EXPECT_GE(g.ScoreAcross(fifteen.left(14), 1, 1), 0);
}

TEST(CrossWordScoring, WritingMarksTheEndsAndKeepsCrossedLetters)
{
    TestDataFolder folder;
    CrossWordObject g(folder.Ctx());
    g.SetGridSize(10, 10);
    g.StartGrid(true);
    ASSERT_TRUE(g.WriteAcross(QStringLiteral("CAT"), 5, 3));
    EXPECT_EQ(g.Cell(5, 2), CrossWordObject::kBlocked);
    EXPECT_EQ(g.Cell(5, 6), CrossWordObject::kBlocked);
    // A diagonal whose far end lands on the A of CAT leaves the letter.
    ASSERT_TRUE(g.WriteDiagonal(QStringLiteral("XY"), 3, 2));
    // XY from (3,2) fills (3,2) and (4,3); the cell after its end is (5,4), which keeps CAT's A
    // instead of becoming blocked.
    EXPECT_EQ(g.Cell(5, 4), u'A');
    // (2,1) is the cell just before X.
    EXPECT_EQ(g.Cell(2, 1), CrossWordObject::kBlocked);
    // (5,6) was blocked by CAT, so the write fails and leaves (5,7) untouched.
    EXPECT_FALSE(g.WriteAcross(QStringLiteral("QQ"), 5, 6));
    EXPECT_EQ(g.Cell(5, 7), CrossWordObject::kEmpty);
}

namespace {

const QStringList kCrosswordWords = {
    QStringLiteral("planet"), QStringLiteral("orbit"),  QStringLiteral("comet"),
    QStringLiteral("meteor"), QStringLiteral("galaxy"), QStringLiteral("star"),
    QStringLiteral("moon"),   QStringLiteral("nebula"), QStringLiteral("telescope"),
};

QStringList WordFindWords()
{
    QStringList words;
    for (const char* w : {"cat",  "dog",  "owl",  "bee",  "ant",  "elk",  "yak",  "emu",  "fox",  "hen",
                          "pig",  "ram",  "eel",  "cod",  "koi",  "bat",  "ape",  "cow",  "gnu",  "jay",
                          "lion", "bear", "wolf", "deer", "frog", "goat", "hare", "mole", "seal", "swan"})
        words << QString::fromLatin1(w);
    return words;
}

} // namespace

TEST(CrossWordGenerator, BuildsASoundConnectedCrossword)
{
    TestDataFolder folder;
    CrossWordObject g(folder.Ctx());
    g.Init();
    g.SetGridSize(25, 20);
    ASSERT_TRUE(g.Generate(false, kCrosswordWords));
    EXPECT_FALSE(g.Failed());
    // After measuring, the checks below expect the placements to start at row 1 and column 1 and
    // to fit within the 25 × 20 grid set above.
    const auto [rows, columns] = g.MeasureLayout(true, kCrosswordWords);
    EXPECT_LE(rows, 25);
    EXPECT_LE(columns, 20);
    // 99 exceeds any row or column of a 25 × 20 grid, so the first placement sets both minima.
    int top = 99, left = 99;
    for (const WordPlacement& p : g.Placements()) {
        top = std::min(top, p.row);
        left = std::min(left, p.column);
    }
    EXPECT_EQ(top, 1);
    EXPECT_EQ(left, 1);
    // Passing the measured size makes any letter outside it a reported fault.
    EXPECT_EQ(CheckPuzzleLayout(false, rows, columns, kCrosswordWords, g.Placements()), QStringList());
}

TEST(CrossWordGenerator, TheSameSeedGivesTheSameLayout)
{
    // Each call builds a fresh folder seeded with 77, so equal results show that the layout
    // depends only on the seed and the words.
    auto layout = [](bool wordFind, const QStringList& words) {
        TestDataFolder folder;
        folder.Ctx().SeedRandom(77);
        CrossWordObject g(folder.Ctx());
        g.SetGridSize(15, 15);
        EXPECT_TRUE(g.Generate(wordFind, words));
        return g.Placements();
    };
    const QStringList few = WordFindWords().mid(0, 10);
    EXPECT_EQ(layout(false, kCrosswordWords), layout(false, kCrosswordWords));
    EXPECT_EQ(layout(true, few), layout(true, few));
}

TEST(WordFindGenerator, FitsThirtyWordsOnFifteenByFifteen)
{
    TestDataFolder folder;
    CrossWordObject g(folder.Ctx());
    g.SetGridSize(15, 15);
    const QStringList words = WordFindWords();
    ASSERT_TRUE(g.Generate(true, words));
    // A word find keeps the requested size, so rows and columns stay at 15.
    EXPECT_EQ(g.Rows(), 15);
    EXPECT_EQ(g.Columns(), 15);
    EXPECT_EQ(CheckPuzzleLayout(true, 15, 15, words, g.Placements()), QStringList());
}

TEST(WordFindGenerator, AWordAsLongAsTheSideFailsWithinTheTrialLimit)
{
    TestDataFolder folder;
    CrossWordObject g(folder.Ctx());
    g.SetGridSize(12, 12);
    // Twelve letters cannot fit on a 12 × 12 grid, since a word needs one cell to spare in its
    // direction.
    const QStringList words = {QStringLiteral("cat"), QStringLiteral("ABCDEFGHIJKL")};
    EXPECT_FALSE(g.Generate(true, words));
    EXPECT_TRUE(g.Failed());
    EXPECT_LE(g.Trials(), 200);
    EXPECT_EQ(g.Rows(), 12); // a word find never grows
}

TEST(CrossWordGenerator, AnImpossibleWordGrowsTheRowsThenStops)
{
    TestDataFolder folder;
    CrossWordObject g(folder.Ctx());
    g.SetGridSize(25, 25);
    // A 40-letter word cannot fit across 25 columns; the test expects the rows to grow by
    // kMostGrownRows, the columns to stay the same and the search to stop after 66 trials.
    const QStringList words = {QStringLiteral("moon"), QString(40, QLatin1Char('x'))};
    EXPECT_FALSE(g.Generate(false, words));
    EXPECT_EQ(g.Trials(), 66);
    EXPECT_EQ(g.Rows(), 25 + CrossWordObject::kMostGrownRows);
    EXPECT_EQ(g.Columns(), 25);
}

TEST(CrossWordGenerator, TrialsStopWhenTheTimeIsUp)
{
    TestDataFolder folder;
    CrossWordObject g(folder.Ctx());
    g.SetGridSize(25, 25);
    // With a zero budget the first trial still runs, and the search stops after it.
    g.SetTimeBudget(std::chrono::milliseconds(0));
    EXPECT_FALSE(g.Generate(false, {QString(40, QLatin1Char('x'))}));
    EXPECT_EQ(g.Trials(), 1);
    // A word list that succeeds on its first trial is not held back by the budget.
    EXPECT_TRUE(g.Generate(false, kCrosswordWords));
    EXPECT_EQ(g.Trials(), 1);
}

TEST(CrossWordGenerator, MeasuringStopsAtAnUnknownWordNumber)
{
    TestDataFolder folder;
    CrossWordObject g(folder.Ctx());
    g.SetGridSize(25, 25);
    // The list given to MeasureLayout lacks word 2, which the placements use, so the result is the
    // unchanged 25 × 25 size and the placements are not moved.
    ASSERT_TRUE(g.Generate(false, {QStringLiteral("moon"), QStringLiteral("noon")}));
    const auto before = g.Placements();
    EXPECT_EQ(g.MeasureLayout(true, {QStringLiteral("moon")}), std::pair(25, 25));
    EXPECT_EQ(g.Placements(), before);
}

TEST(CrossWordGenerator, ReverseText)
{
    EXPECT_EQ(CrossWordObject::ReverseText(QStringLiteral("abc")), QStringLiteral("cba"));
    EXPECT_EQ(CrossWordObject::ReverseText(QString()), QString());
}

// The crossword search looks among a word's crossings and keeps them from
// one placement to the next, and scoring reads a bordered grid; the layouts
// must be those of the plain search that scores every cell, kept in the
// fixture for crosswords and word finds.
TEST(CrossWordGenerator, FixedSeedsGiveThePlainSearchLayouts)
{
    // MW_TEST_DATA_DIR is a string literal joined to the relative path at compile time.
    QFile file(QStringLiteral(MW_TEST_DATA_DIR "/exams/crosswordlayouts.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList all;
    int checked = 0;
    // The first line that is neither blank nor a '#' comment is the comma-separated word pool;
    // every later line reads "kind words columns seed trials:" followed by the expected
    // "row,column,orientation,word;" entries, where kind "find" means a word find and anything
    // else a crossword.
    while (!file.atEnd()) {
        const QString line = QString::fromLatin1(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('#')) || line.isEmpty())
            continue;
        if (all.isEmpty()) {
            all = line.split(QLatin1Char(','));
            continue;
        }
        // The head must split into exactly five fields on single spaces, so a space before the
        // colon or a doubled space fails the assertion.
        const QStringList head = line.section(QLatin1Char(':'), 0, 0).split(QLatin1Char(' '));
        ASSERT_EQ(head.size(), 5);
        const bool wordFind = head[0] == QStringLiteral("find");
        const int size = head[1].toInt(), columns = head[2].toInt(), seed = head[3].toInt();
        // Labels each failure with the start of its line, so the failing fixture entry can be
        // found.
        SCOPED_TRACE(line.left(20).toStdString());
        TestDataFolder folder;
        folder.Ctx().SeedRandom(quint64(seed));
        CrossWordObject g(folder.Ctx());
        g.Init();
        // A word find is a square of the given size; a crossword starts at 25 rows.
        g.SetGridSize(wordFind ? columns : 25, columns);
        // The word list starts at seed % 3 in the pool: seed 7 takes its words from the second
        // entry onward.
        ASSERT_TRUE(g.Generate(wordFind, all.mid(seed % 3, size)));
        EXPECT_EQ(g.Trials(), head[4].toInt());
        QString placements;
        for (const WordPlacement& p : g.Placements())
            placements +=
                QStringLiteral("%1,%2,%3,%4;").arg(p.row).arg(p.column).arg(p.orientation).arg(p.wordNumber);
        // section(':', 1) keeps everything after the first colon, so the fixture must not put a
        // space after it.
        EXPECT_EQ(placements, line.section(QLatin1Char(':'), 1));
        ++checked;
    }
    // Counts the data lines that ran, so a truncated or misread fixture fails instead of passing
    // with fewer checks.
    EXPECT_EQ(checked, 17);
}
