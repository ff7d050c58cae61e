// The rules the question editor applies to a question: the matching order
// undone and applied again (only for a real permutation), blank
// multiple-choice choices removed, and the variable tokens found in texts.

#include "exams/questionediting.h"
#include "qstringprinter.h"

#include <gtest/gtest.h>

namespace {

// With marks {3, 1, 4, 2}, "right 1" goes to ANM[3], "right 2" to ANM[1], "right 3" to ANM[4] and
// "right 4" to ANM[2]; a mark outside 1..QC fills no ANM slot.
questiontype ShuffledMatching(std::vector<int> marks)
{
    // Left item i belongs with right-hand item "right i", which stands at TA[i].
    questiontype q;
    q.QT = kMatching;
    q.QC = int(marks.size());
    q.RANDQ = true;
    for (int i = 1; i <= q.QC; ++i) {
        q.ANS[i] = QStringLiteral("left %1").arg(i);
        q.TA[i] = marks[size_t(i - 1)];
        if (q.TA[i] >= 1 && q.TA[i] <= q.QC)
            q.ANM[q.TA[i]] = QStringLiteral("right %1").arg(i);
    }
    return q;
}

TEST(MatchingPermutation, IsUndoneForEditingAndAppliedAgain)
{
    questiontype q = ShuffledMatching({3, 1, 4, 2});
    const questiontype stored = q;
    // Undoing returns the permutation, puts right-hand item i back at slot i and clears RANDQ;
    // applying the permutation restores the stored order exactly.
    const auto permutation = UndoMatchingPermutation(q);
    ASSERT_TRUE(permutation.has_value());
    EXPECT_FALSE(q.RANDQ);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(q.TA[i], i);
        EXPECT_EQ(q.ANM[i], QStringLiteral("right %1").arg(i));
    }
    ASSERT_TRUE(ApplyMatchingPermutation(q, *permutation));
    EXPECT_TRUE(q.RANDQ);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(q.TA[i], stored.TA[i]);
        EXPECT_EQ(q.ANM[i], stored.ANM[i]);
    }
    // A permutation of another length is not applied.
    q.QC = 3;
    EXPECT_FALSE(ApplyMatchingPermutation(q, *permutation));
}

TEST(MatchingPermutation, OtherMarksAreLeftAsStored)
{
    struct Case
    {
        const char* name;
        questiontype question;
    };
    questiontype multipleChoice = ShuffledMatching({2, 1});
    multipleChoice.QT = kMultipleChoice;
    questiontype notShuffled = ShuffledMatching({2, 1});
    notShuffled.RANDQ = false;
    // None of these is a shuffled matching permutation: a repeated or out-of-range mark, the wrong
    // question type, or RANDQ clear. Undoing must then return nothing and change nothing.
    const std::vector<Case> cases = {
        {"repeated mark", ShuffledMatching({1, 1, 3})},
        {"mark past the count", ShuffledMatching({1, 4, 2})},
        {"mark zero", ShuffledMatching({0, 1})},
        {"multiple choice with RANDQ", multipleChoice},
        {"RANDQ clear", notShuffled},
    };
    for (const Case& c : cases) {
        questiontype q = c.question;
        EXPECT_FALSE(UndoMatchingPermutation(q).has_value()) << c.name;
        for (int i = 1; i <= q.QC; ++i) {
            EXPECT_EQ(q.TA[i], c.question.TA[i]) << c.name;
            EXPECT_EQ(q.ANM[i], c.question.ANM[i]) << c.name;
        }
        EXPECT_EQ(q.RANDQ, c.question.RANDQ) << c.name;
    }
}

TEST(BlankChoices, AreRemovedWhileMoreThanTwoRemain)
{
    questiontype q;
    q.QT = kMultipleChoice;
    q.QC = 5;
    // Choices 2 and 4 are blank, one holding only spaces. The trailing space of choice 5 is
    // trimmed, and its correct mark moves with it to slot 3, while the freed slots are cleared.
    const QStringList texts = {"one", "  ", "three", "", "five "};
    for (int c = 1; c <= 5; ++c) {
        q.ANS[c] = texts[c - 1];
        q.TA[c] = c == 5 ? 1 : 0;
    }
    RemoveBlankChoices(q);
    ASSERT_EQ(q.QC, 3);
    EXPECT_EQ(q.ANS[2], QStringLiteral("three"));
    EXPECT_EQ(q.ANS[3], QStringLiteral("five"));
    EXPECT_EQ(q.TA[3], 1);
    EXPECT_TRUE(q.ANS[4].isEmpty());
    EXPECT_EQ(q.TA[5], 0);

    questiontype blanks;
    blanks.QT = kMultipleChoice;
    // Three of the four choices are blank, but only two are removed, which leaves one blank ahead
    // of "kept".
    blanks.QC = 4;
    blanks.ANS[3] = QStringLiteral("kept");
    RemoveBlankChoices(blanks);
    EXPECT_EQ(blanks.QC, 2);
    EXPECT_EQ(blanks.ANS[2], QStringLiteral("kept"));
}

TEST(VariableTokens, AreFoundInEveryTextAscending)
{
    // Tokens are collected across all texts, without duplicates, in ascending order.
    EXPECT_EQ(VariableTokenNumbers({QStringLiteral("<RNUM7> and <RNUM2>"), QStringLiteral("<RNUM2>")}),
              (QList<int>{2, 7}));
    // A lone '<' is not taken as a token.
    EXPECT_EQ(VariableTokenNumbers({QStringLiteral("Is <RNUM1> < <RNUM12>?")}), (QList<int>{1, 12}));
    // <ANSWER>, an unclosed <RNUM3 and an empty text add no numbers.
    EXPECT_EQ(VariableTokenNumbers({QStringLiteral("<ANSWER> <RNUM3"), QString()}), QList<int>{});
}

} // namespace
