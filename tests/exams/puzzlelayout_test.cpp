/*
 * Tests the link between questions and the puzzle generator. It covers when a stored layout must
 * be built, how a build or rebuild records its result on the question, how placements are drawn
 * into a grid, how clues are numbered, and how filler letters for word finds are weighted and
 * drawn. Helpers make crossword and word find questions with 1-based answer slots, and one
 * compares a rendered grid with the placements letter by letter. Layouts are judged with the
 * checks from puzzlecheck.h, and one helper saves a question into an in-memory test document and
 * reads it back to show that a layout survives.
 */
#include "common/testdatafolder.h"
#include "core/inidocument.h"
#include "exams/puzzlegenerator.h"
#include "exams/puzzlelayout.h"
#include "exams/testfile.h"
#include "puzzlecheck.h"

#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace {

// Crossword words go into ANM and their clues into ANS, both from slot 1; QC is the word count.
questiontype Crossword(const QStringList& words)
{
    questiontype q;
    q.QT = kCrossword;
    q.QC = int(words.size());
    for (int n = 1; n <= q.QC; ++n) {
        q.ANM[n] = words.at(n - 1);
        q.ANS[n] = QStringLiteral("Clue for ") + words.at(n - 1);
    }
    return q;
}

// Word find words go into ANS, and MWAC holds the requested side of the square.
questiontype WordFind(const QStringList& words, int side)
{
    questiontype q;
    q.QT = kWordFind;
    q.QC = int(words.size());
    q.MWAC = side;
    for (int n = 1; n <= q.QC; ++n)
        q.ANS[n] = words.at(n - 1);
    return q;
}

// Collects the puzzle words in word-number order, so list index i holds word i + 1, as
// CheckPuzzleLayout expects.
QStringList Words(const questiontype& q)
{
    QStringList words;
    for (int n = 1; n <= q.QC; ++n)
        words << PuzzleWords(q)[n];
    return words;
}

// The letters a checker expects from the placements, cell by cell.
void ExpectGridShowsTheWords(const questiontype& q)
{
    // Every placement is looked up in PuzzleWords by its word number directly, so this helper is
    // only used on built layouts.
    const PuzzleGrid grid = RenderStoredLayout(q);
    ASSERT_EQ(grid.rows, q.CR_NR);
    ASSERT_EQ(grid.columns, q.CR_NC);
    int letters = 0;
    for (QChar cell : grid.cells)
        letters += cell.isNull() ? 0 : 1;
    // covered counts each cell once even where words cross, so letters == covered means the grid
    // holds no letter outside the placements.
    int covered = 0;
    std::set<std::pair<int, int>> seen;
    for (const WordPlacement& p : q.placements) {
        QString word = PuzzleWords(q)[p.wordNumber];
        if (p.orientation >= 3)
            std::reverse(word.begin(), word.end());
        // Same stepping as CheckPuzzleLayout: codes 0 and 3 keep the row, 1 and 4 keep the column,
        // and 2 and 5 move both.
        const int dr = p.orientation == 0 || p.orientation == 3 ? 0 : 1;
        const int dc = p.orientation == 1 || p.orientation == 4 ? 0 : 1;
        for (int k = 0; k < int(word.size()); ++k) {
            EXPECT_EQ(grid.At(p.row + k * dr, p.column + k * dc), word.at(k));
            covered += seen.insert({p.row + k * dr, p.column + k * dc}).second ? 1 : 0;
        }
    }
    EXPECT_EQ(letters, covered);
}

const QStringList kSpace = {QStringLiteral("planet"), QStringLiteral("orbit"),  QStringLiteral("comet"),
                            QStringLiteral("meteor"), QStringLiteral("galaxy"), QStringLiteral("star"),
                            QStringLiteral("moon")};

} // namespace

TEST(PuzzleBuild, ACrosswordIsBuiltOnceAndFitsThePage)
{
    TestDataFolder folder;
    CrossWordObject& generator = PuzzleGenerator(folder.Ctx());
    questiontype q = Crossword(kSpace);
    // 18 is the page width in columns; a question with no stored layout needs building.
    ASSERT_TRUE(PuzzleNeedsBuild(q, 18));
    // 21 is stored as CR_CL, and the layout must fit within the 18 columns.
    ASSERT_TRUE(BuildPuzzle(generator, q, 21, 18).Ok());
    // CR_CCW marks a stored layout and CR_CER a failed one.
    EXPECT_TRUE(q.CR_CCW);
    EXPECT_FALSE(q.CR_CER);
    EXPECT_EQ(q.CR_CL, 21);
    EXPECT_LE(q.CR_NR, 25);
    EXPECT_LE(q.CR_NC, 18);
    EXPECT_EQ(CheckPuzzleLayout(false, q.CR_NR, q.CR_NC, kSpace, q.placements), QStringList());
    EXPECT_EQ(CheckClueNumbers(q.placements, q.QC, NumberClues(q)), QStringList());
    ExpectGridShowsTheWords(q);

    // Once stored, the layout is kept: a second build with a changed CR_CL returns at once and
    // leaves the placements, the new CR_CL and the trial count as they were.
    EXPECT_FALSE(PuzzleNeedsBuild(q, 18));
    const auto placements = q.placements;
    const int trials = generator.Trials();
    q.CR_CL = 30;
    ASSERT_TRUE(BuildPuzzle(generator, q, 21, 18).Ok());
    EXPECT_EQ(q.placements, placements);
    EXPECT_EQ(q.CR_CL, 30);
    EXPECT_EQ(generator.Trials(), trials);
}

TEST(PuzzleBuild, AWordFindIsNotRebuiltOnANarrowPage)
{
    TestDataFolder folder;
    questiontype q = WordFind({QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma"),
                               QStringLiteral("delta"), QStringLiteral("omega")},
                              20);
    // The page is only 15 columns wide, but the word find is built at its own 20 × 20 side and is
    // not marked for rebuilding.
    ASSERT_TRUE(BuildPuzzle(PuzzleGenerator(folder.Ctx()), q, 21, 15).Ok());
    EXPECT_EQ(q.CR_NR, 20);
    EXPECT_EQ(q.CR_NC, 20);
    EXPECT_FALSE(PuzzleNeedsBuild(q, 15));
    EXPECT_EQ(CheckPuzzleLayout(true, 20, 20, Words(q), q.placements), QStringList());
    ExpectGridShowsTheWords(q);

    // A side outside what the editor allows is built at the nearest allowed
    // one, and that layout stands.
    for (const auto& [side, built] : {std::pair(40, 25), std::pair(3, 10)}) {
        q.MWAC = side;
        // Clearing CR_CCW discards the stored layout, so each side is built anew.
        q.CR_CCW = false;
        ASSERT_TRUE(BuildPuzzle(PuzzleGenerator(folder.Ctx()), q, 21, 15).Ok());
        EXPECT_EQ(q.CR_NR, built);
        EXPECT_EQ(q.CR_NC, built);
        EXPECT_FALSE(PuzzleNeedsBuild(q, 15));
    }
}

TEST(PuzzleBuild, WhenALayoutNeedsBuilding)
{
    // A stored 12 × 15 crossword; each case changes one thing and states whether a build is needed
    // for the given page width.
    questiontype built = Crossword(kSpace);
    built.CR_CCW = true;
    built.CR_NR = 12;
    built.CR_NC = 15;
    struct Case
    {
        const char* name;
        std::function<void(questiontype&)> change;
        int pageColumns;
        bool needed;
    };
    // Stored rows up to 33 still count as a finished build and 34 does not. A word find is rebuilt
    // when its stored rows differ from MWAC, even on a wide page, and not when they match, even on
    // a narrow one.
    const Case cases[] = {
        {"stored crossword", [](questiontype&) {}, 15, false},
        {"no layout", [](questiontype& q) { q.CR_CCW = false; }, 15, true},
        {"no rows", [](questiontype& q) { q.CR_NR = 0; }, 15, true},
        {"no columns", [](questiontype& q) { q.CR_NC = 0; }, 15, true},
        {"wider than the page", [](questiontype&) {}, 14, true},
        {"rows grown while building", [](questiontype& q) { q.CR_NR = 33; }, 15, false},
        {"more rows than a build gives", [](questiontype& q) { q.CR_NR = 34; }, 15, true},
        {"word find on its own square", [](questiontype& q) { q.QT = kWordFind, q.MWAC = 15, q.CR_NR = 15; },
         10, false},
        {"word find of another size", [](questiontype& q) { q.QT = kWordFind, q.MWAC = 16, q.CR_NR = 15; },
         25, true},
    };
    for (const Case& c : cases) {
        // Each case starts from an unchanged copy of the stored crossword.
        questiontype q = built;
        c.change(q);
        EXPECT_EQ(PuzzleNeedsBuild(q, c.pageColumns), c.needed) << c.name;
    }
}

TEST(PuzzleBuild, AFailedBuildIsRecordedAndNotRetried)
{
    TestDataFolder folder;
    CrossWordObject& generator = PuzzleGenerator(folder.Ctx());
    // A word find word longer than the side minus one fits nowhere.
    questiontype q = WordFind({QStringLiteral("cat"), QStringLiteral("abcdefghijkl")}, 12);
    const Status status = BuildPuzzle(generator, q, 21, 25);
    EXPECT_FALSE(status.Ok());
    EXPECT_EQ(status.Error(), kPuzzleFitFailure);
    // The failure itself is stored, so the layout counts as done.
    EXPECT_TRUE(q.CR_CCW);
    EXPECT_TRUE(q.CR_CER);
    EXPECT_EQ(q.CR_NR, 12);
    EXPECT_EQ(q.CR_NC, 12);
    // A second build returns Ok without running a trial, since a stored failure is not retried.
    const int trials = generator.Trials();
    EXPECT_TRUE(BuildPuzzle(generator, q, 21, 25).Ok());
    EXPECT_EQ(generator.Trials(), trials);
    // What the failed trial left is drawn without the unplaced words.
    const PuzzleGrid grid = RenderStoredLayout(q);
    EXPECT_EQ(grid.rows, 12);
}

TEST(PuzzleBuild, ARebuildKeepsTheCellSizeAndAFailedOneChangesNothing)
{
    TestDataFolder folder;
    CrossWordObject& generator = PuzzleGenerator(folder.Ctx());
    questiontype q = Crossword(kSpace);
    // Without a stored layout, RebuildPuzzle changes nothing and reports success.
    EXPECT_TRUE(RebuildPuzzle(generator, q).Ok()); // no layout: nothing to do
    EXPECT_FALSE(q.CR_CCW);
    ASSERT_TRUE(BuildPuzzle(generator, q, 21, 20).Ok());
    generator.SetBaseSize(25, 20);
    // Marks the filler letters as drawn, to show that a rebuild clears them.
    q.fillLettersReady = true;
    ASSERT_TRUE(RebuildPuzzle(generator, q).Ok());
    EXPECT_EQ(q.CR_CL, 21);
    EXPECT_FALSE(q.fillLettersReady);
    EXPECT_EQ(CheckPuzzleLayout(false, q.CR_NR, q.CR_NC, kSpace, q.placements), QStringList());

    // A 40-letter word cannot fit, so this rebuild fails, and the layout fields compared below
    // must still equal the copy taken first.
    q.ANM[2] = QString(40, QLatin1Char('x'));
    const questiontype before = q;
    const Status status = RebuildPuzzle(generator, q);
    EXPECT_EQ(status.Error(), kPuzzleFitFailure);
    EXPECT_EQ(q.placements, before.placements);
    EXPECT_EQ(q.CR_NR, before.CR_NR);
    EXPECT_EQ(q.CR_NC, before.CR_NC);
    EXPECT_EQ(q.CR_CER, before.CR_CER);
    EXPECT_EQ(q.CR_CCW, before.CR_CCW);
}

TEST(PuzzleRender, StoredPlacementsInEveryDirection)
{
    questiontype q = WordFind({QStringLiteral("abc"), QStringLiteral("def"), QStringLiteral("ghi"),
                               QStringLiteral("jkl"), QStringLiteral("mno"), QStringLiteral("pqr")},
                              10);
    q.CR_NR = 6;
    q.CR_NC = 6;
    // Placements list the column first, then the row.
    q.placements = {
        {1, 1, kAcross, 1, true},         {1, 2, kDown, 2, false},         {2, 2, kDiagonal, 3, true},
        {4, 5, kAcrossReversed, 4, true}, {6, 1, kDownReversed, 5, false}, {4, 2, kDiagonalReversed, 6, true},
        {1, 1, kAcross, 0, true},         {1, 1, kAcross, 7, true}, // unknown words
        {5, 6, kAcross, 1, true},                                   // runs off the grid
    };
    // Reversed codes start at the last letter, so jkl from row 5, column 4 reads lkj. The word at
    // row 6, column 5 draws a and b but drops c, which would fall in column 7. The unknown words 0
    // and 7 at (1,1) draw nothing.
    const PuzzleGrid grid = RenderStoredLayout(q);
    const char* expected[] = {
        "abc..o", //
        "dg.r.n", //
        "e.h.qm", //
        "f..i.p", //
        "...lkj", //
        "....ab",
    };
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 6; ++c) {
            const QChar want = QLatin1Char(expected[r - 1][c - 1]);
            // '.' marks a cell expected to hold a null QChar.
            EXPECT_EQ(grid.At(r, c), want == QLatin1Char('.') ? QChar() : want) << r << "," << c;
        }
}

TEST(PuzzleClues, NumbersFollowReadingOrderAndShareAStartCell)
{
    questiontype q = Crossword({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                QStringLiteral("d"), QStringLiteral("e")});
    // With the row given second, the starts are (1,1), (1,3), (2,1) and (5,3) in reading order;
    // words 2 and 3 share (1,3) and so share number 2, and word 0 gets no clue.
    q.placements = {
        {3, 5, kDown, 1, false},  {3, 1, kAcross, 2, true}, {3, 1, kDown, 3, false},
        {1, 2, kAcross, 4, true}, {1, 4, kAcross, 0, true}, {1, 1, kAcross, 5, true},
    };
    const std::vector<NumberedClue> clues = NumberClues(q);
    std::vector<std::pair<int, int>> got; // (word, number)
    for (const NumberedClue& c : clues)
        got.push_back({c.placement.wordNumber, c.number});
    const std::vector<std::pair<int, int>> want = {{5, 1}, {2, 2}, {3, 2}, {4, 3}, {1, 4}};
    EXPECT_EQ(got, want);
    EXPECT_EQ(CheckClueNumbers(q.placements, q.QC, clues), QStringList());
}

TEST(PuzzleFill, LettersFollowTheirWeights)
{
    FillWeights even;
    even.fill(1);
    FillWeights heavy = even;
    heavy[0] = 3;  // A
    heavy[25] = 5; // Z
    struct Case
    {
        const FillWeights* weights;
        int x;
        char letter;
    };
    // FillLetterFor walks the running weight totals. Under heavy, A covers x from 0 to 2, B to X
    // take one each from 3 to 25, Y is 26 and Z covers 27 to 31, for a total of 32.
    const Case cases[] = {
        {&even, 0, 'A'},  {&even, 1, 'B'},  {&even, 24, 'Y'},  {&even, 25, 'Z'},  {&heavy, 0, 'A'},
        {&heavy, 2, 'A'}, {&heavy, 3, 'B'}, {&heavy, 26, 'Y'}, {&heavy, 27, 'Z'}, {&heavy, 31, 'Z'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(char('A' + FillLetterFor(*c.weights, c.x)), c.letter) << "x = " << c.x;
}

TEST(PuzzleFill, PlacedWordsWeighTheirLetters)
{
    questiontype q = WordFind({QStringLiteral("Zoo"), QStringLiteral("fizz"), QStringLiteral("unused")}, 10);
    q.placements = {{1, 1, kAcross, 1, true}, {1, 3, kAcross, 2, true}, {1, 5, kAcross, 9, true}};
    // Every letter starts at 1 and each occurrence in a placed word adds 1 whatever its case, so Z
    // gets 1 + 1 from Zoo + 2 from fizz = 4. The word unused is never placed, since word 9 does
    // not exist, so U stays at 1.
    const FillWeights weights = FillLetterWeights(q);
    EXPECT_EQ(weights['Z' - 'A'], 4);
    EXPECT_EQ(weights['O' - 'A'], 3);
    EXPECT_EQ(weights['U' - 'A'], 1);
    EXPECT_EQ(weights['F' - 'A'], 2);
}

TEST(PuzzleFill, FillersAreDrawnOnceAfterEachBuild)
{
    TestDataFolder folder;
    // Z weighs 1 + 9 + 2 = 12 from its base, the nine Zs and the two in jazz; the 26 base weights
    // plus 13 placed letters give 39.
    questiontype q = WordFind({QStringLiteral("zzzzzzzzz"), QStringLiteral("jazz")}, 10);
    ASSERT_TRUE(BuildPuzzle(PuzzleGenerator(folder.Ctx()), q, 21, 25).Ok());
    MakeFillLetters(folder.Ctx(), q);
    EXPECT_TRUE(q.fillLettersReady);
    // One filler for each cell of the 10 × 10 grid.
    ASSERT_EQ(q.fillLetters.size(), 100);
    for (QChar ch : q.fillLetters)
        EXPECT_TRUE(ch >= QLatin1Char('A') && ch <= QLatin1Char('Z')) << int(ch.unicode());
    // Z weighs 12 of 39: it is among the fillers.
    EXPECT_TRUE(q.fillLetters.contains(QLatin1Char('Z')));
    const QString first = q.fillLetters;
    // With fillLettersReady set, drawing again leaves the letters unchanged.
    MakeFillLetters(folder.Ctx(), q);
    EXPECT_EQ(q.fillLetters, first);
}

namespace {

// Wraps the question in a one-section test, writes it to an in-memory INI document and returns a
// copy of the question as read back.
questiontype ThroughTheTestFile(AppContext& context, const questiontype& q)
{
    testtype test;
    test.sections.push_back(std::make_unique<sectiontype>());
    test.sections[0]->questions.push_back(std::make_unique<questiontype>(q));
    TMemIniFile2 document;
    WriteTestDocument(document, test);
    testtype read;
    EXPECT_TRUE(ReadTestDocument(context, document, read));
    return *read.sections.at(0)->questions.at(0);
}

} // namespace

TEST(PuzzleBuild, AStoredLayoutIsKeptAcrossSaveAndLoad)
{
    TestDataFolder folder;
    questiontype q = Crossword(kSpace);
    ASSERT_TRUE(BuildPuzzle(PuzzleGenerator(folder.Ctx()), q, 21, 20).Ok());
    const questiontype read = ThroughTheTestFile(folder.Ctx(), q);
    EXPECT_TRUE(read.CR_CCW);
    EXPECT_EQ(read.placements, q.placements);
    EXPECT_FALSE(PuzzleNeedsBuild(read, 20));
    // One clue per word shows that the placements were read back in full.
    EXPECT_EQ(NumberClues(read).size(), kSpace.size());

    // A failed build leaves the unplaced words out of the layout, which then
    // does not read back as a layout: loading the test tries again.
    questiontype failed = WordFind({QStringLiteral("cat"), QStringLiteral("abcdefghijkl")}, 12);
    EXPECT_FALSE(BuildPuzzle(PuzzleGenerator(folder.Ctx()), failed, 21, 25).Ok());
    EXPECT_TRUE(PuzzleNeedsBuild(ThroughTheTestFile(folder.Ctx(), failed), 25));
}
