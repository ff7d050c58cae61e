// Grade computation: working scores through scales (letters, exempt marks,
// multipliers, curves, interpolation), drops, exam weights with the weight of
// empty categories moved to the others, term and final grades, points and
// category results, and the one-student recompute after a grade edit.

#include "computation_fixture.h"

#include "core/textutil.h"
#include "gradebook/examweights.h"
#include "gradebook/workingscores.h"

#include <cmath>
#include <limits>

namespace {

TEST(RoundHalfUp, TruncatesThenRoundsTheCutPartHalfUp)
{
    const struct
    {
        double in, out;
    } cases[] = {{86.5, 87},
                 {86.49, 86},
                 {86.0, 86},
                 {0.5, 1},
                 {0.49999, 0},
                 {-2.5, -2},
                 {-2.7, -2},
                 {-0.4, 0},
                 {1e12 + 0.5, 1e12 + 1},
                 {std::nan(""), 0},
                 {std::numeric_limits<double>::infinity(), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfUp(c.in), c.out) << c.in;
}

TEST(ScoreValue, ReadsLikeTheLenientReader)
{
    for (const char* text : {"", "85", "85.5", "-3", "0.0", ".5", "5.", "1.2.3", "+4", "4-", "A", "12abc",
                             "-", "007", "1e5", " 12 ", "99999999999999999999999"})
        EXPECT_EQ(ScoreValue(QString::fromLatin1(text)), ToFloatLoose(QString::fromLatin1(text))) << text;
}

class GradesTest : public ComputationTest
{
protected:
    struct ScoreCase
    {
        const char* maxPoints;
        const char* entered;
        const char* working;
        const char* category = "Homework";
    };

    // One exam per case, named after its entered score, and one student who
    // entered every case's score; after a recompute each exam's working
    // score must be the case's.
    void ExpectWorkingScores(const std::vector<ScoreCase>& cases)
    {
        QStringList scores;
        for (const ScoreCase& c : cases) {
            Exam(QString::fromLatin1(c.entered), c.category, c.maxPoints);
            scores.append(QString::fromLatin1(c.entered));
        }
        Student("Ann", scores);
        Recompute();
        for (size_t i = 0; i < cases.size(); ++i)
            EXPECT_EQ(S(1).workingScores[int(i)], cases[i].working)
                << i << ": " << cases[i].entered << " of " << cases[i].maxPoints;
    }
};

// The worked examples: 8/10 homework (40 %) and 90/100 test (60 %).
TEST_F(GradesTest, WorkedExamplesOfOneTerm)
{
    const struct
    {
        const char* test;
        const char* extra; // score of a 0-point "Extra Credit" exam
        const char* grade;
        const char* earned;
        const char* possible;
    } cases[] = {
        {"90", "", "86", "98", "110"},   {"Exempt", "", "80", "8", "10"}, // homework carries the whole weight
        {"eXeMpT", "", "80", "8", "10"}, {"90", "5", "94", "103", "110"}, // (98 + 5) / 110, weights ignored
        {"A", "", "89", "103", "110"},                                    // "A" on 100 points counts 95
    };
    Exam("HW", "Homework", "10");
    Exam("Test", "Tests", "100");
    Exam("Bonus", "Homework", "0", {}, "Extra Credit");
    for (const auto& c : cases) {
        doc.students.clear();
        Student("Ann", {"8", c.test, c.extra});
        Recompute();
        SCOPED_TRACE(c.test);
        EXPECT_EQ(S(1).termGrades[1], c.grade);
        EXPECT_EQ(S(1).termGrades[0], c.grade);
        EXPECT_EQ(S(1).pointsEarned[1], c.earned);
        EXPECT_EQ(S(1).pointsPossible[1], c.possible);
    }
    EXPECT_EQ(doc.termPointsPossible[1], "110");
    EXPECT_EQ(doc.termPointsPossible[0], "110");
}

TEST_F(GradesTest, WeightsFollowMaxPointsAndEmptyCategoriesGiveTheirsAway)
{
    Exam("HW1", "Homework", "10");
    Exam("HW2", "Homework", "20");
    const int test = Exam("Test", "Tests", "100");
    Student("Ann", {"10", "20", "100"});
    Recompute();
    EXPECT_NEAR(doc.examWeights[0], 40.0 / 3, 1e-9);
    EXPECT_NEAR(doc.examWeights[1], 80.0 / 3, 1e-9);
    EXPECT_NEAR(doc.examWeights[2], 60, 1e-9);
    EXPECT_EQ(doc.examCategoryPositions, (std::vector<int>{0, 0, 1}));

    doc.DeleteExam(test);
    Recompute();
    EXPECT_NEAR(doc.examWeights[0], 100.0 / 3, 1e-9);
    EXPECT_NEAR(doc.examWeights[1], 200.0 / 3, 1e-9);

    // A category matching none, and a category without weight left to take.
    SetCategories({{"Homework", "0"}, {"Tests", "0"}});
    Exam("Stray", "Nowhere", "10");
    Recompute();
    EXPECT_EQ(doc.examCategoryPositions[2], 2);
    for (double w : doc.examWeights)
        EXPECT_EQ(w, 0);
    EXPECT_EQ(S(1).termGrades[1], "0"); // points possible, but no weight anywhere
}

TEST_F(GradesTest, StudentWeightsMoveASkippedCategoryToTheOthers)
{
    SetCategories({{"Homework", "20"}, {"Quizzes", "30"}, {"Tests", "50"}});
    Exam("HW", "Homework", "10");
    Exam("Quiz", "Quizzes", "10");
    Exam("Test", "Tests", "100");
    Student("Ann", {"5", "Exempt", "80"});
    Recompute();
    // Quizzes' 30 go to Homework and Tests as 20 : 50.
    EXPECT_NEAR(S(1).examWeights[0], 20 + 30 * 20.0 / 70, 1e-9);
    EXPECT_EQ(S(1).examWeights[1], 0);
    EXPECT_NEAR(S(1).examWeights[2], 50 + 30 * 50.0 / 70, 1e-9);
    // (50 x 28.57 + 80 x 71.43) / 100 = 71.43
    EXPECT_EQ(S(1).termGrades[1], "71");
    ExamWeights(doc, 1);
    EXPECT_NEAR(S(1).examWeights[2], 50 + 30 * 50.0 / 70, 1e-9);
}

TEST_F(GradesTest, WorkingScoresThroughTheScale)
{
    GradeType half;
    half.description = QStringLiteral("half");
    half.pointsForAvg = 80;
    half.specialScore = kSpecialMultiplier;
    half.multiplier = QStringLiteral("0.5");
    Scales().AddGrade(Scales().FindScale(QStringLiteral("Default GradeScale"), -1), half);
    SetCategories({{"Homework", "100"}, {"Other", "0", 0, QStringLiteral("No Such Scale")}});
    ExpectWorkingScores({
        {"50", "A", "47.5"},
        {"50", "a", "47.5"},
        {"100", "b", "85"},
        {"50", "Exempt", "~SKIPSCORE"},
        {"50", "", "~SKIPSCORE"},
        {"50", "0.0", "0.0"},
        {"50", "42  ", "42"},
        {"50", "Half", "40"}, // multiplier x points, not scaled
        {"0", "A", "0"},
        {"50", "well done", "well done"},
        {"50", "", "", "Other"},
        {"50", "A", "A", "Other"}, // no usable scale: the text as typed
    });
    EXPECT_EQ(S(1).scores[6], "42"); // trailing blanks leave the entered score
    // The exam field shows the scale that governs the exam.
    EXPECT_EQ(doc.ExamFieldValue(1, kExamGradeMethod), "Default GradeScale");
    // Descriptions are normalised to upper case by the computation.
    EXPECT_EQ(Scales().Scale(1).grades.back().description, "HALF");
}

TEST_F(GradesTest, InterpolatedScaleTurnsNumbersBetweenDescriptionsIntoPoints)
{
    EnsureGradePointScale(Ctx());
    SetCategories({{"Homework", "100", 0, QStringLiteral("GPA GradeScale")}});
    ExpectWorkingScores({
        {"100", "3.5", "95"},
        {"50", "3.5", "95"}, // interpolation is not scaled by Max Points
        {"50", "4.0", "50"},
        {"100", "2.25", "82.5"},
        {"100", "0.005", "30"},
        {"100", "5", "5"}, // above every description: no upper grade, stays as typed
        {"100", "3.0", "90"},
    });
}

TEST_F(GradesTest, CurveLooksUpTheScoreAndConvertsItsGrade)
{
    // A curve on a 50-point test: 80 % and up is an "A" (95 points), 60 % a
    // "C"; below 60 % no grade, which skips the score.
    const int curve = Scales().AddScale(QStringLiteral("~Curve:Test"));
    Scales().Scale(curve).owner = doc.classId;
    auto grade = [](const char* d, double min, double points) {
        GradeType g;
        g.description = QString::fromLatin1(d);
        g.minScore = min;
        g.pointsForAvg = points;
        return g;
    };
    Scales().AddGrade(curve, grade("A", 80, 95));
    Scales().AddGrade(curve, grade("C", 60, 75));
    const int test = Exam("Test", "Tests", "50");
    doc.SetExamFieldValue(test, kExamGradeMethod, QStringLiteral("~Curve:Test"));
    const struct
    {
        const char* entered;
        const char* working;
    } cases[] = {{"41", "47.5"}, {"30", "37.5"}, {"c", "37.5"}, {"20", "~SKIPSCORE"}};
    for (const auto& c : cases)
        Student(QString::fromLatin1(c.entered), {QString::fromLatin1(c.entered)});
    Recompute();
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(S(int(i) + 1).workingScores[0], cases[i].working) << cases[i].entered;
    EXPECT_EQ(S(1).scores[0], "41"); // the entered score stays

    // An empty score is looked up as 0 % and counts what that grade gives.
    Scales().AddGrade(curve, grade("F", 0, 0));
    doc.students.clear();
    Student("Empty", {""});
    Recompute();
    EXPECT_EQ(S(1).workingScores[0], "0");
    EXPECT_EQ(S(1).pointsPossible[1], "50");

    // A curve of another class is not found: the score stays as typed.
    Scales().Scale(curve).owner = doc.classId + 1;
    doc.SetExamFieldValue(test, kExamGradeMethod, QStringLiteral("~Curve:Test"));
    doc.students.clear();
    Student("Other", {"41"});
    Recompute();
    EXPECT_EQ(S(1).workingScores[0], "41");
}

TEST_F(GradesTest, DropsTakeTheGradeWhoseRemovalRaisesTheAverageMost)
{
    const struct
    {
        int drops;
        std::vector<const char*> maxPoints;
        std::vector<const char*> scores;
        std::vector<int> dropped; // 0-based exams
    } cases[] = {
        {1, {"10", "10", "10"}, {"5", "9", "10"}, {0}},
        {1, {"10"}, {"1"}, {}},                             // a single exam is never dropped
        {5, {"10", "10", "10"}, {"5", "9", "10"}, {0, 1}},  // at most all but one
        {1, {"2", "100", "10"}, {"1", "60", "10"}, {1}},    // unequal Max Points: 60/100 goes, not 1/2
        {1, {"10", "10"}, {"7", "7"}, {0}},                 // ties: the first
        {1, {"10", "0", "10"}, {"2", "0", "8"}, {0}},       // Max Points 0 is no candidate
        {1, {"10", "10", "10"}, {"Exempt", "4", "9"}, {1}}, // exempt stays skipped, 4/10 goes
        {2,
         {"10", "10", "10", "10"},
         {"3", "", "8", "6"},
         {0, 3}}, // an empty score is a candidate that gains nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scores.size());
        doc.exams.clear();
        doc.students.clear();
        SetCategories({{"Homework", "100", c.drops}});
        QStringList scores;
        for (size_t i = 0; i < c.maxPoints.size(); ++i) {
            Exam(QStringLiteral("E%1").arg(i), "Homework", c.maxPoints[i]);
            scores.append(QString::fromLatin1(c.scores[i]));
        }
        Student("Ann", scores);
        Recompute();
        for (size_t i = 0; i < c.maxPoints.size(); ++i) {
            const bool dropped = std::find(c.dropped.begin(), c.dropped.end(), int(i)) != c.dropped.end();
            const bool entered = QString::fromLatin1(c.scores[i]).isEmpty() ||
                                 QString::fromLatin1(c.scores[i]) == QLatin1String("Exempt");
            EXPECT_EQ(S(1).workingScores[int(i)] == kSkipScore, dropped || entered) << i;
        }
    }
}

TEST_F(GradesTest, DropsSpanEveryTerm)
{
    doc.terms = {{"09-01-2026", "Fall", "12-31-2026"}, {"01-01-2027", "Spring", "05-31-2027"}};
    SetCategories({{"Homework", "100", 1}});
    Exam("Fall HW", "Homework", "10", "09-01-2026");
    Exam("Spring HW", "Homework", "10", "01-01-2027");
    Student("Ann", {"2", "9"});
    Recompute();
    EXPECT_EQ(S(1).workingScores[0], kSkipScore);
    // The fall term has its exam, all skipped: it counts 0 in the average.
    EXPECT_EQ(S(1).termGrades[1], "0.0");
    EXPECT_EQ(S(1).termGrades[2], "90");
    EXPECT_EQ(S(1).termGrades[0], "45");
}

TEST(CategoryAverage, CountsOnlyScoresThatCount)
{
    classtype doc;
    doc.examFieldNames = RequiredExamFields();
    for (const char* points : {"10", "20", "0"}) {
        ExamType e;
        e.values = QStringList(doc.ExamFieldCount(), QString());
        doc.exams.push_back(e);
        doc.SetExamFieldValue(doc.ExamCount(), kExamMaxPoints, QString::fromLatin1(points));
    }
    studenttype s;
    s.workingScores = {"5", kSkipScore, "3"};
    EXPECT_DOUBLE_EQ(CategoryAverage(doc, s, {1, 2, 3}), 0.8);
    EXPECT_EQ(CategoryAverage(doc, s, {2}), 0); // nothing counts
    EXPECT_EQ(CategoryAverage(doc, s, {3}), 0); // Max Points sum 0
    EXPECT_EQ(CategoryAverage(doc, s, {9}), 0); // no such exam
}

TEST_F(GradesTest, TermsByStartDateAndTheFinalGrade)
{
    doc.terms = {{"09-01-2026", "Fall", "10-31-2026"},
                 {"11-01-2026", "Winter", "12-31-2026"},
                 {"01-01-2027", "Spring", "03-31-2027"}};
    SetCategories({{"Homework", "100"}});
    Exam("F1", "Homework", "100", "09-01-2026");
    Exam("W1", "Homework", "50", "11-01-2026");
    Exam("W2", "Homework", "50", "11-01-2026");
    Exam("Lost", "Homework", "50", "07-04-2026"); // in no term
    Student("Ann", {"80", "45", "46", "50"});
    Student("Bob", {"", "", "", ""});
    Recompute();
    // 80 and 91, the spring term has no exam: (80 + 91) / 2 = 85.5 -> 86.
    EXPECT_EQ(S(1).termGrades, (QStringList{"86", "80", "91", "0.0"}));
    EXPECT_EQ(S(1).pointsEarned, (QStringList{"171", "80", "91", "0"}));
    EXPECT_EQ(S(1).pointsPossible, (QStringList{"200", "100", "100", "0"}));
    EXPECT_EQ(doc.termPointsPossible, (QStringList{"200", "100", "100", "0"}));
    EXPECT_EQ(S(2).termGrades, (QStringList{"0.0", "0.0", "0.0", "0.0"}));
    EXPECT_EQ(S(2).pointsPossible[0], "0");
    EXPECT_EQ(doc.categoryMaximum, (std::vector<double>{100, 100, 0}));
    EXPECT_EQ(S(1).categoryEarned, (std::vector<double>{80, 91, 0}));
    EXPECT_EQ(S(1).categoryPercent, (std::vector<double>{80, 91, 0}));
}

TEST_F(GradesTest, CategoryCellsPerTermAndCategory)
{
    doc.terms = {{"09-01-2026", "Fall", "12-31-2026"}, {"01-01-2027", "Spring", "05-31-2027"}};
    Exam("HW", "Homework", "10", "09-01-2026");
    Exam("T1", "Tests", "40", "09-01-2026");
    Exam("T2", "Tests", "60", "01-01-2027");
    Student("Ann", {"7", "30", "Exempt"});
    Recompute();
    // Cells: (Fall, Homework), (Fall, Tests), (Spring, Homework), (Spring, Tests).
    EXPECT_EQ(doc.categoryMaximum, (std::vector<double>{10, 40, 0, 60}));
    EXPECT_EQ(S(1).categoryEarned, (std::vector<double>{7, 30, 0, 0}));
    EXPECT_EQ(S(1).categoryPossible, (std::vector<double>{10, 40, 0, 0}));
    EXPECT_EQ(S(1).categoryPercent, (std::vector<double>{70, 75, 0, 0}));
    // Fall: 70 x 40 % + 75 x 60 % = 73; spring all exempt counts 0 in the average.
    EXPECT_EQ(S(1).termGrades, (QStringList{"37", "73", "0.0"}));
}

TEST_F(GradesTest, NothingToDivideByGivesZeros)
{
    // No students, no exams.
    Recompute();
    EXPECT_EQ(doc.termPointsPossible, (QStringList{"0", "0"}));
    // No terms at all: one term holds everything.
    doc.terms.clear();
    SetCategories({});
    Exam("Quiz", "", "0");
    Exam("Test", "", "20");
    Student("Ann", {"5", "10"});
    Recompute();
    EXPECT_EQ(S(1).termGrades, (QStringList{"0", "0"})); // no categories: no weights
    EXPECT_EQ(S(1).pointsEarned, (QStringList{"15", "15"}));
    EXPECT_EQ(S(1).pointsPossible, (QStringList{"20", "20"}));
    EXPECT_TRUE(S(1).categoryPercent.empty());
    for (const QString& text : S(1).termRanks + S(1).termPercentiles + S(1).examRanks)
        EXPECT_FALSE(text.contains(QLatin1String("nan")) || text.contains(QLatin1String("inf")))
            << text.toStdString();
}

TEST_F(GradesTest, OneStudentRecomputeLeavesTheOthersAndTheRanks)
{
    Exam("HW", "Homework", "10");
    Exam("Test", "Tests", "100");
    Student("Ann", {"8", "90"});
    Student("Bob", {"10", "70"});
    Recompute();
    EXPECT_EQ(S(1).termGrades[0], "86");
    EXPECT_EQ(S(2).termGrades[0], "82");
    EXPECT_EQ(S(1).termRanks[0], "1");

    doc.students[0].SetScore(2, QStringLiteral("50"));
    doc.students[1].SetScore(2, QStringLiteral("100")); // not yet recomputed
    RecomputeStudents(doc, Ctx(), 1);
    EXPECT_EQ(S(1).termGrades[0], "62");
    EXPECT_EQ(S(1).pointsEarned[0], "58");
    EXPECT_EQ(S(2).termGrades[0], "82");
    EXPECT_EQ(S(1).termRanks[0], "1"); // ranks wait for the next full run

    RecomputeStudents(doc, Ctx());
    EXPECT_EQ(S(2).termGrades[0], "100");
    EXPECT_EQ(S(2).termRanks[0], "1");
    EXPECT_EQ(S(1).termRanks[0], "2");
}

// For one term without drops, every final grade equals the weighted mean of
// the category percentages over the categories the student has counted
// scores in, computed here directly from the entered numbers.
TEST_F(GradesTest, FinalGradesAgreeWithADirectComputation)
{
    quint32 seed = 7;
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % quint32(n));
    };
    for (int round = 0; round < 20; ++round) {
        doc.exams.clear();
        doc.students.clear();
        const int categories = 1 + next(4);
        std::vector<Category> list;
        for (int k = 0; k < categories; ++k)
            list.push_back({QStringLiteral("C%1").arg(k), QString::number(10 + next(40))});
        SetCategories(list);
        const int exams = 1 + next(8);
        std::vector<int> category(static_cast<size_t>(exams));
        std::vector<double> maxPoints(static_cast<size_t>(exams));
        for (int e = 0; e < exams; ++e) {
            category[size_t(e)] = next(categories);
            maxPoints[size_t(e)] = 5 * (1 + next(20));
            Exam(QStringLiteral("E%1").arg(e), list[size_t(category[size_t(e)])].name,
                 QString::number(maxPoints[size_t(e)]));
        }
        for (int n = 0; n < 10; ++n) {
            QStringList scores;
            for (int e = 0; e < exams; ++e)
                scores.append(next(6) == 0 ? QString()
                                           : QString::number(next(int(maxPoints[size_t(e)]) + 1)));
            Student(QStringLiteral("S%1").arg(n), scores);
        }
        Recompute();
        for (int n = 0; n < 10; ++n) {
            std::vector<double> earned(static_cast<size_t>(categories));
            std::vector<double> possible(static_cast<size_t>(categories));
            for (int e = 0; e < exams; ++e) {
                const QString score = S(n + 1).scores[e];
                if (score.isEmpty())
                    continue;
                earned[size_t(category[size_t(e)])] += score.toDouble();
                possible[size_t(category[size_t(e)])] += maxPoints[size_t(e)];
            }
            double sum = 0, weights = 0;
            for (int k = 0; k < categories; ++k)
                if (possible[size_t(k)] > 0) {
                    sum += earned[size_t(k)] / possible[size_t(k)] * 100 * list[size_t(k)].weight.toDouble();
                    weights += list[size_t(k)].weight.toDouble();
                }
            const QString got = S(n + 1).termGrades[0];
            if (weights == 0) {
                EXPECT_EQ(got, "0.0");
                continue;
            }
            const double direct = sum / weights;
            const double fraction = direct - std::floor(direct);
            if (std::abs(fraction - 0.5) < 1e-9)
                continue; // a half computed two ways may land either side
            EXPECT_EQ(got, QString::number(std::floor(direct + 0.5))) << round << " " << n;
        }
    }
}

} // namespace
