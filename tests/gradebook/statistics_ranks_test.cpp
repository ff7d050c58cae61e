// Class statistics: ranks with ties, percentiles, group numbers, the five
// statistics per exam, term and category (with group filters), the
// per-student statistic texts and the grade counter.

#include "computation_fixture.h"

#include "gradebook/ranks.h"
#include "gradebook/statistics.h"

namespace {

// A table of four scores: the two tied 85s share rank 2 and the next score drops to rank 4. The
// expected percentiles match (n - r) / n × 100. Rank 1 of 4 gives 75, and rank 3 of 8 gives 62.5,
// shown as 63. A result of zero, such as the last of 4 or the only student, shows as blank. With
// zero students the text is "0" instead.
TEST(Ranks, TiesShareTheBetterRankAndPercentilesFollow)
{
    const RankTable table(4, 0);
    const std::vector<int> ranks = table.Ranks({90, 85, 85, 70});
    EXPECT_EQ(ranks, (std::vector<int>{1, 2, 2, 4}));
    QStringList percentiles;
    for (int r : ranks)
        percentiles.append(table.PercentileText(r));
    EXPECT_EQ(percentiles, (QStringList{"75", "50", "50", ""}));
    EXPECT_EQ(PercentileText(1, 1), "");
    EXPECT_EQ(PercentileText(1, 0), "0");
    EXPECT_EQ(PercentileText(2, 8), "75");
    EXPECT_EQ(PercentileText(3, 8), "63"); // 62.5 rounds away from zero
}

TEST(Ranks, GroupNumbersSplitTheRanks)
{
    // G = 4 and 30 students: ranks 1-7 give 3, 8-15 give 2, 16-22 give 1, 23-30 give 0.
    for (int rank = 1; rank <= 30; ++rank) {
        // The expected band for each rank, taken from the ranges in the comment above. Rank 7 is
        // still in the top band and rank 8 starts the next.
        const int expected = rank <= 7 ? 3 : rank <= 15 ? 2 : rank <= 22 ? 1 : 0;
        EXPECT_EQ(GroupNumber(rank, 30, 4), expected) << rank;
    }
    // Each edge case gives group 0: a group count of 0, a class with no students, and a single
    // student, who is both first and last.
    EXPECT_EQ(GroupNumber(1, 30, 0), 0); // no grouping
    EXPECT_EQ(GroupNumber(1, 0, 4), 0);  // no students
    EXPECT_EQ(GroupNumber(1, 1, 8), 0);  // one student is also the last
}

TEST(Statistics, FiveStatisticsOfAList)
{
    // The deviation is the sample standard deviation. For 70, 80, 90, 100 the mean is 85, the
    // squared gaps sum to 500, and 500 / 3 has a root of 12.91. A single value gives 0, not a
    // division by zero. The median of 3, 1, 2 is 2, so the values are sorted first. The median of
    // four values averages the middle two: (80 + 90) / 2 = 85.
    const struct
    {
        std::vector<double> values;
        const char* mean;
        const char* median;
        const char* high;
        const char* low;
        const char* deviation;
    } cases[] = {
        {{70, 80, 90, 100}, "85", "85", "100", "70", "12.91"},
        {{77}, "77", "77", "77", "77", "0"},
        {{3, 1, 2}, "2", "2", "3", "1", "1"},
        {{}, "N/A", "N/A", "N/A", "N/A", "N/A"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StatisticOfValues(kStatMean, c.values), c.mean);
        EXPECT_EQ(StatisticOfValues(kStatMedian, c.values), c.median);
        EXPECT_EQ(StatisticOfValues(kStatHigh, c.values), c.high);
        EXPECT_EQ(StatisticOfValues(kStatLow, c.values), c.low);
        EXPECT_EQ(StatisticOfValues(kStatDeviation, c.values), c.deviation);
    }
}

class ClassStatisticsTest : public ComputationTest
{
protected:
    // One category holds a 100-point test and a 10-point quiz. Ann is exempt on the quiz.
    // Recompute must run last so that ranks, groups and term grades reflect the scores.
    void FourStudents()
    {
        SetCategories({{"Tests", "100"}});
        Exam("Test", "Tests", "100");
        Exam("Quiz", "Tests", "10");
        Student("Ann", {"90", "Exempt"});
        Student("Bob", {"85", "4"});
        Student("Cal", {"85", "6"});
        Student("Dee", {"70", "8"});
        Recompute();
    }
};

TEST_F(ClassStatisticsTest, ExamRanksAndStatisticsLeaveSkippedScoresOutOfTheMean)
{
    FourStudents();
    QStringList ranks, quizRanks;
    for (int n = 1; n <= 4; ++n) {
        ranks.append(S(n).examRanks[0]);
        quizRanks.append(S(n).examRanks[1]);
    }
    EXPECT_EQ(ranks, (QStringList{"1", "2", "2", "4"}));
    EXPECT_EQ(quizRanks, (QStringList{"4", "3", "2", "1"})); // the exempt quiz ranks as 0
    // The quiz mean and low come from 4, 6 and 8 only, giving 6 and 4. The exempt score ranks as 0
    // but is left out of both figures. A statistic name that is not known yields an empty text.
    EXPECT_EQ(ClassStatistic(doc, kStatMean, 2, 0, -1, 0), "6");
    EXPECT_EQ(ClassStatistic(doc, kStatLow, 2, 0, -1, 0), "4");
    EXPECT_EQ(ClassStatistic(doc, kStatMedian, 1, 0, -1, 0), "85");
    EXPECT_EQ(ClassStatistic(doc, QStringLiteral("Something"), 1, 0, -1, 0), "");
}

TEST_F(ClassStatisticsTest, TermRanksFollowPointsEarnedNotThePercentage)
{
    // Both categories weigh 50. Ann earns 100 % of homework and 60 % of the test: 50 + 30 = 80.
    // Bob earns 20 % and 90 %: 10 + 45 = 55.
    SetCategories({{"Homework", "50"}, {"Tests", "50"}});
    Exam("HW", "Homework", "10");
    Exam("Test", "Tests", "100");
    Student("Ann", {"10", "60"}); // 80 %, 70 points
    Student("Bob", {"2", "90"});  // 55 %, 92 points
    Recompute();
    EXPECT_EQ(S(1).termGrades[0], "80");
    EXPECT_EQ(S(2).termGrades[0], "55");
    EXPECT_EQ(S(1).termRanks[0], "2");
    EXPECT_EQ(S(2).termRanks[0], "1");
    // Category cells rank by their percent: Ann leads homework, Bob tests.
    EXPECT_EQ(S(1).categoryRanks, (QStringList{"1", "2"}));
    EXPECT_EQ(S(2).categoryRanks, (QStringList{"2", "1"}));
    // With two students, Ann's homework rank of 1 gives (2 - 1) / 2 = 50. Her rank of 2 in tests
    // gives 0, which shows as blank.
    EXPECT_EQ(S(1).categoryPercentiles, (QStringList{"50", ""}));
    // 81 is the mean of the points earned, 70 and 92. The percentages, 80 and 55, would give 67.5.
    EXPECT_EQ(ClassStatistic(doc, kStatMean, 0, 0, -1, 1), "81");
    EXPECT_EQ(ClassStatistic(doc, kStatHigh, 0, 2, -1, 1), "90"); // the Tests cell
    EXPECT_EQ(ClassStatistic(doc, kStatHigh, 0, 2, -1, 0), "90"); // the year sums the terms
}

TEST_F(ClassStatisticsTest, GroupsFilterTheStatistics)
{
    // The group size is set before FourStudents so that its Recompute assigns groups.
    doc.groupSize = 2;
    FourStudents();
    // Test: ranks 1, 2, 2, 4 of 4 in 2 groups: 2 - r/2 -> 1, 1, 1, 0.
    std::vector<int> groups;
    for (int n = 1; n <= 4; ++n)
        groups.push_back(S(n).examGroups[0]);
    EXPECT_EQ(groups, (std::vector<int>{1, 1, 1, 0}));
    // Group 1 holds the test scores 90, 85 and 85, whose mean is 86.67. Group 0 holds only 70.
    // Group 5 has nobody, so the result is "N/A".
    EXPECT_EQ(ClassStatistic(doc, kStatMean, 1, 0, 1, 0), "86.67");
    EXPECT_EQ(ClassStatistic(doc, kStatMean, 1, 0, 0, 0), "70");
    EXPECT_EQ(ClassStatistic(doc, kStatMean, 1, 0, 5, 0), "N/A");

    // Setting the group size back to 0 and recomputing puts every exam and term group back to 0.
    doc.groupSize = 0;
    Recompute();
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(S(n).examGroups[0], 0);
        EXPECT_EQ(S(n).termGroups[0], 0);
    }
}

TEST_F(ClassStatisticsTest, StudentStatisticTexts)
{
    FourStudents();
    const ScaleSet& scales = Scales();
    // Ann: 90 on the test, quiz exempt: 90 %.
    EXPECT_EQ(StudentTermStatistic(doc, scales, kStatRawScore, 1, 0), "90");
    EXPECT_EQ(StudentTermStatistic(doc, scales, kStatPercentCorrect, 1, 0), "90");
    EXPECT_EQ(StudentTermStatistic(doc, scales, kStatGrades, 1, 0), "A");
    // Ann has 90 points and ranks 2 behind Cal's 91 (85 + 6), since ranks follow points. Her group
    // is 0 because this class has no groups.
    EXPECT_EQ(StudentTermStatistic(doc, scales, kStatRank, 1, 1), "2");
    EXPECT_EQ(StudentTermStatistic(doc, scales, kStatGroup, 1, 1), "0");
    EXPECT_EQ(StudentTermStatistic(doc, scales, kStatRank, 1, 7), "");
    EXPECT_EQ(StudentTermStatistic(doc, scales, kStatRank, 9, 0), "N/A");

    EXPECT_EQ(StudentExamStatistic(doc, Ctx(), kStatRawScore, 1, 2), "Exempt");
    EXPECT_EQ(StudentExamStatistic(doc, Ctx(), kStatGrades, 1, 2), "N/A");
    // Dee's quiz is 8 of 10, so 80 % and a B. As the last of four on the test, she has a blank
    // percentile.
    EXPECT_EQ(StudentExamStatistic(doc, Ctx(), kStatGrades, 4, 2), "B");
    EXPECT_EQ(StudentExamStatistic(doc, Ctx(), kStatPercentCorrect, 4, 2), "80");
    EXPECT_EQ(StudentExamStatistic(doc, Ctx(), kStatRank, 4, 1), "4");
    EXPECT_EQ(StudentExamStatistic(doc, Ctx(), kStatPercentile, 4, 1), "");
    EXPECT_EQ(StudentExamStatistic(doc, Ctx(), kStatRank, 4, 3), "");
    EXPECT_EQ(StudentExamStatistic(doc, Ctx(), kStatRank, 0, 1), "N/A");

    // Bob has 85 + 4 = 89 of 110 points, which is 80.91 %.
    EXPECT_EQ(StudentCategoryStatistic(doc, scales, kStatRawScore, 2, 1), "89");
    EXPECT_EQ(StudentCategoryStatistic(doc, scales, kStatPercentCorrect, 2, 1), "80.91");
    EXPECT_EQ(StudentCategoryStatistic(doc, scales, kStatGrades, 2, 1), "B");
    EXPECT_EQ(StudentCategoryStatistic(doc, scales, kStatRank, 2, 2), "");

    // No usable final grade scale: "N/A".
    doc.finalGradeMethod = QStringLiteral("Gone");
    EXPECT_EQ(StudentTermStatistic(doc, scales, kStatGrades, 1, 0), "N/A");
}

TEST_F(ClassStatisticsTest, GradeCounterCountsFinalAndExamGrades)
{
    FourStudents();
    // An owner of -1 looks up the shared default scale rather than one owned by a class.
    const int scale = Scales().FindScale(QStringLiteral("Default GradeScale"), -1);
    const ScaleType& s = Scales().Scale(scale);
    // Maps a grade description to its 1-based index in the scale, or -1 if it is absent.
    auto gradeIndex = [&](const char* description) {
        for (int g = 1; g <= s.GradeCount(); ++g)
            if (s.Grade(g).description == QLatin1String(description))
                return g;
        return -1;
    };
    // Finals: Ann 90 (A), Bob 81 (B), Cal 83 (B), Dee 71 (C).
    EXPECT_EQ(GradeCount(doc, Scales(), scale, gradeIndex("A"), 0), 1);
    EXPECT_EQ(GradeCount(doc, Scales(), scale, gradeIndex("B"), 0), 2);
    // Quiz: exempt counts as 0 (F); 4/10 F, 6/10 D, 8/10 B.
    EXPECT_EQ(GradeCount(doc, Scales(), scale, gradeIndex("F"), 2), 2);
    EXPECT_EQ(GradeCount(doc, Scales(), scale, gradeIndex("D"), 2), 1);
    EXPECT_EQ(GradeCount(doc, Scales(), scale, 99, 2), 0);
}

} // namespace
