// Randomizing a test: a matching question keeps every pair through any
// number of shuffles, multiple-choice choices move with their marks, "Do Not
// Randomize" and short questions are left alone without a draw, math
// versions are shuffled one by one, and a seeded source repeats itself.

#include "common/testdatafolder.h"
#include "exams/testoperations.h"
#include "exams/testshuffle.h"
#include "qstringprinter.h"
#include "sampletest.h"

#include <gtest/gtest.h>
#include <map>

namespace {

// A matching question whose left item i belongs to right item "R<i>".
questiontype Matching(int choices)
{
    // Builds a matching question in which TA[i] = i pairs left item i with right item i. The
    // arrays are used from index 1 through QC.
    questiontype q;
    q.QT = kMatching;
    q.QC = choices;
    for (int i = 1; i <= choices; ++i) {
        q.TA[i] = i;
        q.ANS[i] = QStringLiteral("L%1").arg(i);
        q.ANM[i] = QStringLiteral("R%1").arg(i);
    }
    return q;
}

// Builds a multiple-choice question in which only choice 2 carries mark 1 in TA and every other
// choice carries 0.
questiontype MultipleChoice(int choices)
{
    questiontype q;
    q.QT = kMultipleChoice;
    q.QC = choices;
    for (int i = 1; i <= choices; ++i) {
        q.TA[i] = i == 2 ? 1 : 0;
        q.ANS[i] = QStringLiteral("C%1").arg(i);
    }
    return q;
}

// The right-hand item each left item is paired with.
QStringList Pairs(const questiontype& q)
{
    // Reads each right item through TA. The list therefore stays the same after a shuffle only if
    // ANM is reordered and TA renumbered together.
    QStringList pairs;
    for (int i = 1; i <= q.QC; ++i)
        pairs << q.ANS[i] + QLatin1Char('-') + q.ANM[q.TA[i]];
    return pairs;
}

// Lists the right-hand column by position, which shows whether a shuffle reordered it.
QStringList RightItems(const questiontype& q)
{
    QStringList items;
    for (int i = 1; i <= q.QC; ++i)
        items << q.ANM[i];
    return items;
}

// Keys the marks by choice text so the comparison ignores order. Equal texts, such as several
// empty ones, collapse into one entry.
std::map<QString, int> ChoicesWithMarks(const questiontype& q)
{
    std::map<QString, int> choices;
    for (int i = 1; i <= q.QC; ++i)
        choices[q.ANS[i]] = q.TA[i];
    return choices;
}

// Sections are named S1, S2, ... and each question's QS holds its text. AppendSection returns the
// stored section, which then receives the questions.
testtype TestOf(std::vector<std::vector<QString>> sections)
{
    testtype t;
    for (size_t s = 0; s < sections.size(); ++s) {
        sectiontype section;
        section.N = QStringLiteral("S%1").arg(s + 1);
        sectiontype* added = AppendSection(t, section);
        for (const QString& text : sections[s]) {
            questiontype q;
            q.QS = text;
            added->questions.push_back(std::make_unique<questiontype>(q));
        }
    }
    return t;
}

// Produces one line per section, its name, a colon and then its question texts run together.
// Section order and question order both show in the result.
QStringList Order(const testtype& t)
{
    QStringList order;
    for (const auto& s : t.sections) {
        QString line = s->N + QLatin1Char(':');
        for (const auto& q : s->questions)
            line += q->QS;
        order << line;
    }
    return order;
}

} // namespace

// Pairs must hold after every one of five rounds. The reordering check accumulates, so only some
// round has to move the right column, since a single shuffle of 8 items may leave their order
// unchanged.
TEST(ShuffleQuestion, MatchingKeepsEveryPairThroughRepeatedShuffles)
{
    TestDataFolder folder;
    questiontype q = Matching(8);
    const QStringList pairs = Pairs(q);
    bool moved = false;
    for (int round = 0; round < 5; ++round) {
        // Even with the last argument false, a matching question is shuffled and RANDQ is set; the
        // next test shows multiple choice is not.
        ShuffleQuestion(folder.Ctx(), q, false);
        EXPECT_TRUE(q.RANDQ);
        EXPECT_EQ(Pairs(q), pairs) << "round " << round;
        moved = moved || RightItems(q) != RightItems(Matching(8));
    }
    EXPECT_TRUE(moved) << "the right-hand column was never reordered";
}

TEST(ShuffleQuestion, MultipleChoiceMovesChoicesWithTheirMarksOnlyWhenIncluded)
{
    TestDataFolder folder;
    questiontype q = MultipleChoice(5);
    // A stray ANM entry on a multiple-choice question is expected to be cleared once that question
    // is actually shuffled.
    q.ANM[3] = QStringLiteral("left over");
    ShuffleQuestion(folder.Ctx(), q, false);
    EXPECT_FALSE(q.RANDQ);
    EXPECT_EQ(q.ANS[1], QStringLiteral("C1"));

    ShuffleQuestion(folder.Ctx(), q, true);
    EXPECT_TRUE(q.RANDQ);
    // The map comparison confirms that every choice text still carries its own mark wherever it
    // moved.
    EXPECT_EQ(ChoicesWithMarks(q), ChoicesWithMarks(MultipleChoice(5)));
    EXPECT_TRUE(q.ANM[3].isEmpty());
}

TEST(ShuffleQuestion, LeavesAloneWithoutDrawing)
{
    // Each of these must leave the question as it was and take nothing from
    // the random source.
    struct Case
    {
        const char* name;
        questiontype question;
    };
    // NORA is set on each of the three kept questions, which makes them "Do Not Randomize".
    questiontype keptMatching = Matching(6);
    keptMatching.NORA = true;
    questiontype keptChoice = MultipleChoice(4);
    keptChoice.NORA = true;
    questiontype keptCrossword = MakeQuestion(kCrossword, 4, QStringLiteral("cw"));
    keptCrossword.NORA = true;
    questiontype essay;
    essay.QT = kEssay;
    const Case cases[] = {
        {"matching kept in order", keptMatching},
        {"multiple choice kept in order", keptChoice},
        {"crossword kept in order is not rebuilt", keptCrossword},
        {"matching of one choice", Matching(1)},
        {"matching of no choice", Matching(0)},
        {"multiple choice of one choice", MultipleChoice(1)},
        {"essay", essay},
    };
    for (const Case& c : cases) {
        // Both folders start their random source from the same seed. Equal next draws therefore
        // show that the shuffle took nothing from the first folder's source.
        TestDataFolder folder, untouched;
        questiontype q = c.question;
        ShuffleQuestion(folder.Ctx(), q, true);
        EXPECT_EQ(RightItems(q), RightItems(c.question)) << c.name;
        EXPECT_EQ(ChoicesWithMarks(q), ChoicesWithMarks(c.question)) << c.name;
        // An unchanged placements count shows that the kept crossword was not rebuilt.
        EXPECT_EQ(q.placements.size(), c.question.placements.size()) << c.name;
        EXPECT_EQ(folder.Ctx().Random(1000000), untouched.Ctx().Random(1000000)) << c.name;
    }
}

TEST(ShuffleQuestion, DamagedCountsAndMarksStayWithinTheArrays)
{
    TestDataFolder folder;
    // More choices than the arrays hold, and marks that are no permutation.
    questiontype wide = MultipleChoice(100);
    // QC is pushed past the 100 filled choices, so the shuffle sees positions 101..150 as well and
    // must stay within the arrays.
    wide.QC = 150;
    ShuffleQuestion(folder.Ctx(), wide, true);
    EXPECT_EQ(ChoicesWithMarks(wide).size(), 101u); // 100 choices and the empty 101..150
    questiontype damaged = Matching(5);
    // TA[2] points beyond QC 5, and TA[4] repeats TA[1], so the marks no longer form a
    // permutation.
    damaged.TA[2] = 9;
    damaged.TA[4] = 1;
    ShuffleQuestion(folder.Ctx(), damaged, false);
    QStringList rights = RightItems(damaged);
    rights.sort();
    // Only the set of right items is checked, so both lists are sorted first; the shuffle may put
    // them in any order.
    EXPECT_EQ(rights, RightItems(Matching(5)));
}

TEST(RandomizeChoices, ShufflesEveryMathVersionAndKeepsTheQuestionsOwnAnswers)
{
    TestDataFolder folder;
    testtype t = TestOf({{QStringLiteral("a")}});
    questiontype q = Matching(6);
    // MakeMath gives three versions. As this test uses it, CopyVersionAnswers copies the slot in
    // its second argument to the slot in its third, where 0 means the question's own answers.
    // Every version therefore starts with the same pairs.
    MakeMath(q, 3);
    for (int v = 1; v <= 3; ++v)
        CopyVersionAnswers(q, 0, v);
    *t.sections[0]->questions[0] = q;
    RandomizeChoices(folder.Ctx(), t, true);
    const questiontype& done = *t.sections[0]->questions[0];
    EXPECT_EQ(done.versions.size(), 3u);
    for (int v = 1; v <= 3; ++v) {
        questiontype version = done;
        // Copying version v into the own slot of a copy lets Pairs read that version's answers.
        CopyVersionAnswers(version, v, 0);
        EXPECT_EQ(Pairs(version), Pairs(Matching(6))) << "version " << v;
    }
    EXPECT_EQ(Pairs(done), Pairs(Matching(6)));
    // One QRANS_ entry is expected for each of the three versions.
    EXPECT_EQ(done.QRANS_.size(), 3u);
}

TEST(ShuffleSections, ReorderWholeSectionsAndQuestionsWithinTheirSectionRepeatablyBySeed)
{
    // The shape includes an empty section and a one-question section, which have nothing to
    // reorder within.
    const std::vector<std::vector<QString>> shape = {
        {"a", "b", "c"}, {"d", "e"}, {"f"}, {}, {"g", "h", "i", "j"}};
    // Each call builds a fresh folder and so a freshly seeded source. That is why two calls with
    // the same mode must give the same order.
    auto shuffled = [&](bool sections) {
        TestDataFolder folder;
        testtype t = TestOf(shape);
        if (sections)
            ShuffleSections(folder.Ctx(), t);
        else
            ShuffleQuestionsInSections(folder.Ctx(), t);
        return Order(t);
    };
    const QStringList original = Order(TestOf(shape));

    const QStringList bySections = shuffled(true);
    // This relies on the fixed seed producing a non-identity order for five sections.
    EXPECT_NE(bySections, original);
    // Sorting whole lines shows that each section's line is intact, so sections moved as units
    // with their questions in order.
    QStringList sorted = bySections;
    sorted.sort();
    QStringList expected = original;
    expected.sort();
    EXPECT_EQ(sorted, expected) << "every section keeps its questions in order";
    EXPECT_EQ(shuffled(true), bySections) << "the same seed, the same order";

    const QStringList byQuestions = shuffled(false);
    EXPECT_NE(byQuestions, original);
    // Sorting the characters of each line ignores question order but keeps the section at its
    // position. Equal results mean questions moved only within their own section and the sections
    // stayed in place.
    for (int s = 0; s < original.size(); ++s) {
        QString got = byQuestions[s], want = original[s];
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << "section " << s + 1 << " keeps its own questions";
    }
}
