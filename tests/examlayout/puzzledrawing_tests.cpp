// Crosswords and word finds on the page: drawn from the stored layout with
// their clue numbers and word lists; a missing layout leaves a placeholder,
// a failed build draws nothing on paper.

#include "layouttestsupport.h"

#include "examlayout/puzzledrawing.h"

#include <gtest/gtest.h>

using namespace layouttest;

namespace {

// The puzzle section is the fixture's last section. The reference points into the given test, so
// that test must outlive it.
const sectiontype& Puzzles(const testtype& test)
{
    return *test.sections.back();
}

// The every-kind fixture with only its puzzle section, the crossword first.
testtype PuzzleTest()
{
    // The fixture's other sections are erased, so section 1 in LayoutItem::Question(1, q) is the
    // puzzle section: question 1 is the crossword and question 2 the word find.
    testtype test = LoadTest(QStringLiteral("examlayout/everykind.tst"));
    test.sections.erase(test.sections.begin(), test.sections.end() - 1);
    return test;
}

// Printer layout; with key set, the answer key is laid out instead of the students' copy.
LayoutOptions Paper(bool key)
{
    LayoutOptions options;
    options.target = LayoutTarget::Printer;
    options.answerKey = key;
    return options;
}

// Counts the text elements with non-empty text among question q's puzzle cells, that is, the
// letters drawn in its grid. Empty text cells are not counted.
int LetterCount(const testtype& test, int q, const TestLayout& layout)
{
    int letters = 0;
    for (const LayoutElement& e : ElementsOf(layout, ElementRole::PuzzleCell))
        if (e.item == LayoutItem::Question(1, q) && e.shape == LayoutElement::Shape::Text &&
            !e.text.isEmpty())
            ++letters;
    (void)test;
    return letters;
}

} // namespace

TEST(PuzzleDrawing, CrosswordCluesAreNumberedInReadingOrderAndListedByDirection)
{
    const testtype test = PuzzleTest();
    const questiontype& cross = *Puzzles(test).questions[0];
    ASSERT_TRUE(cross.CR_CCW);
    TestLayout key(test, Paper(true));
    // Clue list: "Across" first, then "Down", each clue "n. " + its clue.
    EXPECT_EQ(TextsOf(key, ElementRole::PuzzleHeading), QStringList({"Across", "Down"}));
    const QStringList clues = TextsOf(key, ElementRole::PuzzleClue);
    // The crossword's clues come before the word find's words, so the first QC clue texts belong
    // to the crossword. The fixture's crossword has five.
    QStringList crossClues = clues.mid(0, cross.QC);
    EXPECT_EQ(crossClues.size(), 5);
    QStringList numbers = TextsOf(key, ElementRole::PuzzleNumber);
    for (const QString& clue : crossClues) {
        // Keeps the text before the first '.', so "3. Feline" gives "3", which must also be drawn
        // as a number in the grid.
        const QString number = clue.section(QLatin1Char('.'), 0, 0);
        EXPECT_TRUE(numbers.contains(number)) << qPrintable(clue);
    }
    // Numbers count up from 1 in the order the cells are read.
    QStringList expected;
    // The numbers must run "1", "2", … "n" in order, with no gap and no repeat.
    for (int n = 1; n <= numbers.size(); ++n)
        expected.append(QString::number(n));
    EXPECT_EQ(numbers, expected);
    // The letters show in the key, not on the students' copy.
    int totalLetters = 0;
    // This sum counts a shared cell once for each word through it. Letters drawn once per cell
    // therefore add up to fewer than this when the words cross.
    for (int n = 1; n <= cross.QC; ++n)
        totalLetters += int(cross.ANM[n].size());
    const int keyLetters = LetterCount(test, 1, key);
    EXPECT_GT(keyLetters, 0);
    EXPECT_LT(keyLetters, totalLetters) << "crossing letters are drawn once";
    // The students' copy draws the grid without any letters.
    EXPECT_EQ(LetterCount(test, 1, TestLayout(test, Paper(false))), 0);
}

TEST(PuzzleDrawing, TwoWordsStartingInOneCellShareANumber)
{
    testtype test = PuzzleTest();
    // The crossword is replaced with CAT and CAR. Both use the placements of CatAndCowCrossword,
    // so they start in the top left cell, one across and one down, and share the C.
    questiontype& cross = *test.sections.back()->questions[0];
    cross.QC = 2;
    cross.ANS[1] = QStringLiteral("Feline");
    cross.ANM[1] = QStringLiteral("CAT");
    cross.ANS[2] = QStringLiteral("Automobile");
    cross.ANM[2] = QStringLiteral("CAR");
    cross.CR_NR = cross.CR_NC = 4;
    cross.placements = {{1, 1, 0, 1, true}, {1, 1, 1, 2, false}};
    // Dropping the word find leaves only the crossword, so every number and clue belongs to it.
    test.sections.back()->questions.pop_back();
    TestLayout layout(test, Paper(false));
    EXPECT_EQ(TextsOf(layout, ElementRole::PuzzleNumber), QStringList{"1"});
    // Both clues carry the one number of the cell they start in.
    EXPECT_EQ(TextsOf(layout, ElementRole::PuzzleClue), QStringList({"1. Feline", "1. Automobile"}));
}

TEST(PuzzleDrawing, PlacementsOutsideTheWordsAreSkipped)
{
    testtype test = PuzzleTest();
    questiontype& cross = *test.sections.back()->questions[0];
    // The stored placement count. None of the three entries added below may add a clue, so the
    // clue count must stay at this value.
    const size_t placed = cross.placements.size();
    cross.placements.push_back({1, 1, 0, 99, true});
    cross.placements.push_back({2, 2, 1, 0, false});
    cross.placements.push_back({3, 3, 0, -4, true});
    TestLayout layout(test, Paper(true));
    int clues = 0;
    for (const LayoutElement& e : ElementsOf(layout, ElementRole::PuzzleClue))
        clues += e.item == LayoutItem::Question(1, 1);
    EXPECT_EQ(size_t(clues), placed);
}

TEST(PuzzleDrawing, WordFindShowsEveryCellAndListsTheWordsInTwoColumns)
{
    const testtype test = PuzzleTest();
    const questiontype& find = *Puzzles(test).questions[1];
    ASSERT_TRUE(find.CR_CCW);
    TestLayout layout(test, Paper(false));
    // A word find fills every cell, even on the students' copy, so it shows rows times columns
    // letters.
    EXPECT_EQ(LetterCount(test, 2, layout), find.CR_NR * find.CR_NC);
    std::vector<LayoutElement> words;
    for (const LayoutElement& e : ElementsOf(layout, ElementRole::PuzzleClue))
        if (e.item == LayoutItem::Question(1, 2))
            words.push_back(e);
    ASSERT_EQ(int(words.size()), find.QC);
    // The first QC div 2 words in the first column, the rest beside them.
    const int first = find.QC / 2;
    EXPECT_EQ(words[0].text, find.ANS[1]);
    EXPECT_EQ(words[size_t(first)].rect.top(), words[0].rect.top());
    EXPECT_GT(words[size_t(first)].rect.left(), words[size_t(first - 1)].rect.right());
    // The same letters every time the layout is drawn.
    EXPECT_EQ(TextsOf(layout, ElementRole::PuzzleCell),
              TextsOf(TestLayout(test, Paper(false)), ElementRole::PuzzleCell));
}

TEST(PuzzleDrawing, OneWordWordFindListsItInTheFirstColumn)
{
    testtype test = PuzzleTest();
    // Erasing the crossword makes the word find the section's only question.
    test.sections.back()->questions.erase(test.sections.back()->questions.begin());
    questiontype& find = *test.sections.back()->questions[0];
    find.QC = 1;
    // Only the first placement is kept, matching QC = 1.
    find.placements.resize(1);
    TestLayout layout(test, Paper(false));
    const auto words = ElementsOf(layout, ElementRole::PuzzleClue);
    ASSERT_EQ(words.size(), 1u);
    // The one word must start within 10 px of the point 0.75 inch from the left edge (96 px per
    // inch), not further across the page.
    EXPECT_LT(words[0].rect.left(), 96 * 0.75 + 10);
}

TEST(PuzzleDrawing, WithoutALayoutAPlaceholderTakesThePuzzlesPlace)
{
    testtype test = PuzzleTest();
    for (auto& q : test.sections.back()->questions) {
        // With CR_CCW off and no placements, neither puzzle has a stored layout to draw.
        q->CR_CCW = false;
        q->placements.clear();
    }
    TestLayout layout(test, Paper(false));
    std::vector<LayoutElement> boxes;
    for (const LayoutElement& e : ElementsOf(layout, ElementRole::PuzzlePlaceholder))
        if (e.shape == LayoutElement::Shape::Box)
            boxes.push_back(e);
    // One placeholder box per puzzle, in question order, so boxes[1] belongs to the word find.
    ASSERT_EQ(boxes.size(), 2u);
    // The word find's box is its MWAC x MWAC grid.
    const questiontype& find = *Puzzles(test).questions[1];
    // The width must match MWAC cells to within half a pixel. The height may be larger than the
    // grid.
    EXPECT_NEAR(boxes[1].rect.width(), find.MWAC * PuzzleCellSize(), 0.5);
    EXPECT_GE(boxes[1].rect.height(), find.MWAC * PuzzleCellSize());
    EXPECT_TRUE(ElementsOf(layout, ElementRole::PuzzleCell).empty());
}

TEST(PuzzleDrawing, AFailedBuildDrawsNothingOnPaperAndSaysSoOnScreen)
{
    testtype test = PuzzleTest();
    // Every puzzle is marked with CR_CER, which takes the failed-build path named by the test.
    for (auto& q : test.sections.back()->questions)
        q->CR_CER = true;
    TestLayout paper(test, Paper(false));
    EXPECT_TRUE(ElementsOf(paper, ElementRole::PuzzleCell).empty());
    EXPECT_TRUE(ElementsOf(paper, ElementRole::PuzzlePlaceholder).empty());
    // Default LayoutOptions lay out for the screen. There the message shows once for each of the
    // two puzzles.
    TestLayout screen(test, LayoutOptions{});
    EXPECT_EQ(TextsOf(screen, ElementRole::PuzzlePlaceholder),
              QStringList(2, QStringLiteral("Could not create crossword puzzle, could not fit words.")));
}

TEST(PuzzleDrawing, DamagedSizesStayBounded)
{
    testtype test = PuzzleTest();
    questiontype& cross = *test.sections.back()->questions[0];
    // Oversized stored sizes. Every cell must still end within the 8.5 inch page width at 96 px
    // per inch, plus 64 px.
    cross.CR_CL = 100000;
    questiontype& find = *test.sections.back()->questions[1];
    find.CR_NR = find.CR_NC = 100000;
    TestLayout layout(test, Paper(true));
    for (const LayoutElement& e : ElementsOf(layout, ElementRole::PuzzleCell))
        EXPECT_LE(e.rect.right(), 8.5 * 96 + 64);
    EXPECT_FALSE(ElementsOf(layout, ElementRole::PuzzlePlaceholder).empty())
        << "an impossible size is rebuilt";
}
