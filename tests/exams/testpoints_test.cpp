// Points: fixed section totals shared among automatic questions, custom
// points that exceed the total, evenness for one points statement, and the
// preview the question editor shows before storing.

#include "exams/testoperations.h"
#include "exams/testpoints.h"
#include "qstringprinter.h"

#include <gtest/gtest.h>

namespace {

// Builds a question from its QSP and QP only. In these tests QSP 1 marks a question that takes the
// section's share, and QSP 0 marks one that keeps its own QP as custom points.
questiontype Points(int qsp, double qp)
{
    questiontype q;
    q.QSP = qsp;
    q.QP = qp;
    return q;
}

// Builds a test with exactly one section, so the points functions below address it as section 1.
// Each question is copied into its own unique_ptr, which leaves the caller's list unchanged.
testtype WithSection(bool up, double p, std::initializer_list<questiontype> questions)
{
    testtype t;
    auto s = std::make_unique<sectiontype>();
    s->UP = up;
    s->P = p;
    for (const questiontype& q : questions)
        s->questions.push_back(std::make_unique<questiontype>(q));
    t.sections.push_back(std::move(s));
    return t;
}

TEST(TestPoints, FixedTotalIsSharedAmongAutomaticQuestions)
{
    // Worked example: the fixed total is 10 and the custom question takes 4. That leaves 6 for the
    // two automatic questions, so the share is 3 each, and the section still sums to 10.
    testtype t = WithSection(true, 10, {Points(1, 0), Points(1, 0), Points(0, 4)});
    UpdateAllSectionShares(t);
    const sectiontype& s = *t.sections[0];
    EXPECT_DOUBLE_EQ(s.share, 3);
    // UpdateAllSectionShares writes the share into each automatic question's QP, and
    // QuestionPoints reports the same 3 for the other one.
    EXPECT_DOUBLE_EQ(s.questions[0]->QP, 3);
    EXPECT_DOUBLE_EQ(QuestionPoints(s, *s.questions[1]), 3);
    EXPECT_DOUBLE_EQ(SectionPoints(t, 1), 10);
    EXPECT_FALSE(SectionPointsExceeded(t, 1).exceeded);

    // A custom question beyond the total leaves the shares alone.
    t.sections[0]->questions[2]->QP = 12;
    // The custom points now exceed the total (12 > 10), so no remainder is left to share; the
    // share is expected to stay at its last value, 3, rather than turn negative.
    UpdateAllSectionShares(t);
    EXPECT_DOUBLE_EQ(t.sections[0]->share, 3);
    // The excess report carries both numbers, the fixed total 10 and the custom sum 12, and
    // SectionPoints then reports the custom sum instead of the total.
    const SectionExcess excess = SectionPointsExceeded(t, 1);
    EXPECT_TRUE(excess.exceeded);
    EXPECT_DOUBLE_EQ(excess.total, 10);
    EXPECT_DOUBLE_EQ(excess.customSum, 12);
    EXPECT_DOUBLE_EQ(SectionPoints(t, 1), 12);
}

TEST(TestPoints, SectionsWithoutFixedTotalSumTheirQuestions)
{
    // This section has a fixed total of 20 but holds only a custom question, so there is nothing
    // to share among and the share is 0.
    testtype t = WithSection(true, 20, {Points(0, 5)});
    UpdateAllSectionShares(t);
    EXPECT_DOUBLE_EQ(t.sections[0]->share, 0) << "no automatic questions";

    // With UP false the section has no fixed total, and UpdateAllSectionShares sets P to the sum
    // of the questions' points: 2 + 3.5 = 5.5.
    testtype sum = WithSection(false, 0, {Points(0, 2), Points(0, 3.5)});
    UpdateAllSectionShares(sum);
    EXPECT_DOUBLE_EQ(sum.sections[0]->P, 5.5);
    // The copied fixed section counts its total of 20, not its 5 custom points, so the test totals
    // 5.5 + 20 = 25.5.
    sum.sections.push_back(std::make_unique<sectiontype>(*t.sections[0]));
    EXPECT_DOUBLE_EQ(TestPoints(sum), 25.5);
}

TEST(TestPoints, EvennessDecidesOnePointsStatement)
{
    // Each case gives the expected uneven flag and the expected common value. In the uneven cases
    // listed, common is the largest points value, for example 5 (the share 9 - 4) against the
    // custom 4.
    struct Case
    {
        const char* name;
        testtype test;
        bool uneven;
        double common;
    };
    // A math question with MRO1 and MRO3 set is expected to count as uneven even though its own
    // points equal its neighbour's 2.
    questiontype math = Points(0, 2);
    math.MRO1 = 1;
    math.MRO3 = 2;
    Case cases[] = {
        {"equal own points", WithSection(false, 0, {Points(0, 2), Points(0, 2)}), false, 2},
        {"different own points", WithSection(false, 0, {Points(0, 2), Points(0, 3)}), true, 3},
        {"math with versions", WithSection(false, 0, {Points(0, 2), math}), true, 2},
        {"shares only", WithSection(true, 9, {Points(1, 0), Points(1, 0), Points(1, 0)}), false, 3},
        {"custom equal to the share", WithSection(true, 9, {Points(1, 0), Points(0, 4.5)}), false, 4.5},
        {"custom not equal", WithSection(true, 9, {Points(1, 0), Points(0, 4)}), true, 5},
        {"empty", WithSection(false, 0, {}), false, 0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Shares are computed before evenness is judged, because the shared cases compare the
        // share with custom points.
        UpdateAllSectionShares(c.test);
        const SectionEvenness e = SectionPointsUneven(c.test, 1);
        EXPECT_EQ(e.uneven, c.uneven);
        EXPECT_DOUBLE_EQ(e.common, c.common);
    }
}

TEST(TestPoints, PreviewShowsTheShareWithoutChangingTheTest)
{
    // A total of 12 shared by two automatic questions gives a share of 6.
    testtype t = WithSection(true, 12, {Points(1, 0), Points(1, 0)});
    UpdateAllSectionShares(t);
    ASSERT_DOUBLE_EQ(t.sections[0]->share, 6);
    const questiontype added = Points(1, 0);
    // Previewing an added third automatic question with nothing replaced: 12 / 3 = 4.
    EXPECT_DOUBLE_EQ(PreviewSectionPoints(t, 1, false, true, &added, nullptr), 4);
    const questiontype* old = t.sections[0]->questions[0].get();
    // Replacing an existing automatic question with another automatic one keeps two sharers, so
    // the share stays 6.
    EXPECT_DOUBLE_EQ(PreviewSectionPoints(t, 1, true, true, &added, old), 6);
    // With no new question and the old one given, one automatic question is left and receives the
    // whole 12.
    EXPECT_DOUBLE_EQ(PreviewSectionPoints(t, 1, true, false, nullptr, old), 12);
    const questiontype custom = Points(0, 4);
    // A custom 4 replacing the old automatic question leaves 12 - 4 = 8 for the remaining
    // automatic question.
    EXPECT_DOUBLE_EQ(PreviewSectionPoints(t, 1, true, true, &custom, old), 8);
    // A cancelled question editor leaves the real points untouched.
    EXPECT_DOUBLE_EQ(t.sections[0]->share, 6);
    // The stored QP of the other question also keeps the share 6, because previews only compute
    // and write nothing back.
    EXPECT_DOUBLE_EQ(t.sections[0]->questions[1]->QP, 6);
}

} // namespace
