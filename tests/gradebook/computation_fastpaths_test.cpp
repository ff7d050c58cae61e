// The quick paths of the grade computation give the very results of their
// plain forms: ranks counted over hundredths equal ranks by a plain sort, a typed number on a
// scale with nothing to match is its own working score, and drops made from
// kept category sums are the drops of adding the category up for every try.
// Each is checked against a brute-force version on seeded random classes.

#include "computation_fixture.h"

#include "core/textutil.h"
#include "gradebook/examplan.h"
#include "gradebook/ranks.h"
#include "gradebook/scaleset.h"
#include "gradebook/workingscores.h"

#include <cmath>
#include <cstring>
#include <random>

namespace {

// 1 + the number of strictly greater values, for every value.
std::vector<int> RanksBySort(const std::vector<double>& values)
{
    std::vector<double> sorted(values);
    std::sort(sorted.begin(), sorted.end(), std::greater<double>());
    std::vector<int> ranks;
    for (double v : values)
        ranks.push_back(1 + int(std::lower_bound(sorted.begin(), sorted.end(), v, std::greater<double>()) -
                                sorted.begin()));
    return ranks;
}

TEST(RankFastPath, CountedRanksEqualRanksByASort)
{
    // Each shape makes values of one kind: counted in steps of 1, 0.5, 0.1
    // or 0.01 (quarters and twentieths fall between those steps), or (thirds, sums like 0.1 + 0.2, ranges far
    // wider than the class, values beyond the counted bounds) left to the sort.
    enum Kind { Whole, Halves, Tenths, Hundredths, Quarters, Twentieths, Thirds, Sums, Wide, Huge, Mixed };
    const struct
    {
        Kind kind;
        int count;
        int spread; // values drawn from this many steps, so small spreads tie often
    } shapes[] = {
        {Whole, 1, 10},       {Whole, 5, 3},      {Whole, 300, 50},     {Whole, 2000, 100000},
        {Halves, 40, 20},     {Tenths, 200, 500}, {Hundredths, 50, 30}, {Hundredths, 2000, 10000},
        {Thirds, 100, 30},    {Sums, 100, 20},    {Wide, 100, 1000000}, {Huge, 50, 1000},
        {Mixed, 500, 2000},   {Whole, 3000, 2},   {Hundredths, 10, 1},  {Quarters, 60, 40},
        {Twentieths, 60, 40},
    };
    std::mt19937 random(11);
    for (const auto& shape : shapes) {
        for (int round = 0; round < 5; ++round) {
            std::vector<double> values;
            for (int i = 0; i < shape.count; ++i) {
                const int step = int(random() % unsigned(shape.spread)) - shape.spread / 4; // some negative
                const Kind kind = shape.kind == Mixed ? Kind(random() % 10) : shape.kind;
                switch (kind) {
                case Whole:
                    values.push_back(step);
                    break;
                case Halves:
                    values.push_back(step / 2.0);
                    break;
                case Tenths:
                    values.push_back(step / 10.0);
                    break;
                case Hundredths:
                    values.push_back(step / 100.0);
                    break;
                case Quarters:
                    values.push_back(step / 4.0);
                    break;
                case Twentieths:
                    values.push_back(step / 20.0);
                    break;
                case Thirds:
                    values.push_back(step / 3.0);
                    break;
                case Sums:
                    values.push_back(step / 10.0 + 0.2);
                    break;
                case Wide:
                    values.push_back(step * 1000.0 + (random() % 2 ? 0.25 : 0));
                    break;
                default:
                    values.push_back((random() % 2 ? 1e9 : -1e9) + step);
                    break;
                }
                if (values.back() == 0 && random() % 2)
                    values.back() = -0.0;
            }
            const RankTable table(shape.count, 0);
            ASSERT_EQ(table.Ranks(values), RanksBySort(values))
                << "kind " << shape.kind << " count " << shape.count;
        }
    }
    EXPECT_TRUE(RankTable(0, 0).Ranks({}).empty());
}

// One random class: its shape, and the kinds of scores and Max Points it gets.
struct ClassShape
{
    const char* name;
    int students;
    int exams;
    int categories;
    int drops;
    bool decimals;   // scores and Max Points like 8.33 and 1/3: kept sums are not exact
    bool negatives;  // negative scores and scores above Max Points
    bool marks;      // letters, "Exempt", empty scores and trailing blanks
    bool zeroMax;    // some exams of Max Points 0
    bool huge;       // sums beyond what a double keeps exact in sixty-fourths
    int scoreSpread; // whole scores drawn from 0..spread: small spreads tie often
};

const ClassShape kShapes[] = {
    {"small whole", 6, 5, 1, 1, false, false, false, false, false, 10},
    {"ties", 30, 8, 2, 2, false, false, false, false, false, 2},
    {"halves and marks", 25, 12, 2, 3, false, false, true, true, false, 20},
    {"decimals", 25, 10, 2, 2, true, false, false, false, false, 20},
    {"negative and extra credit", 25, 10, 2, 2, false, true, false, false, false, 20},
    {"everything", 40, 16, 3, 4, true, true, true, true, false, 30},
    {"exempt heavy", 20, 6, 1, 5, false, false, true, true, false, 5},
    {"huge", 10, 6, 1, 2, false, false, false, false, true, 10},
    {"large", 150, 30, 3, 3, true, true, true, true, false, 100},
};

class ComputationFastPathTest : public ComputationTest
{
protected:
    // Fills `doc` with a class of the given shape; the drops are set later.
    void MakeClass(const ClassShape& shape, unsigned seed)
    {
        std::mt19937 random(seed);
        std::vector<Category> categories;
        for (int k = 0; k < shape.categories; ++k)
            categories.push_back(
                {QStringLiteral("Cat%1").arg(k), QString::number(100 / shape.categories), 0});
        SetCategories(categories);
        auto pick = [&random](std::initializer_list<const char*> list) {
            return QString::fromLatin1(list.begin()[random() % list.size()]);
        };
        for (int e = 0; e < shape.exams; ++e) {
            QString maxPoints = QString::number(5 + random() % 20);
            if (random() % 4 == 0)
                maxPoints = pick({"10", "7.5", "2.25", "100"});
            if (shape.decimals && random() % 3 == 0)
                maxPoints = pick({"8.33", "0.333333333333333", "12.1", "3.7"});
            if (shape.zeroMax && random() % 5 == 0)
                maxPoints = QStringLiteral("0");
            if (shape.huge)
                maxPoints = QStringLiteral("100000000000");
            Exam(QStringLiteral("E%1").arg(e), QStringLiteral("Cat%1").arg(random() % shape.categories),
                 maxPoints, {}, random() % 6 == 0 ? kStyleExtraCredit : QStringLiteral("Normal"));
        }
        for (int n = 0; n < shape.students; ++n) {
            QStringList scores;
            for (int e = 0; e < shape.exams; ++e) {
                QString score = QString::number(random() % unsigned(shape.scoreSpread + 1));
                const unsigned kind = random() % 10;
                if (kind == 0 && !shape.decimals)
                    score += QStringLiteral(".5");
                if (shape.decimals && kind <= 2)
                    score = pick({"8.33", "0.333333333333333", "6.67", "0.1", "9.99", "1.2"});
                if (shape.negatives && kind == 3)
                    score = pick({"-1", "-2.5", "-0", "-8.33"});
                if (shape.negatives && kind == 4)
                    score = pick({"30", "45.5", "100"});
                if (shape.marks && kind >= 7)
                    score = pick({"A", "b", "Exempt", "", "7  ", "F", "EXEMPT", "well done"});
                if (shape.huge)
                    score = QString::number(qint64(50000000000) + qint64(random() % 3) * 25000000000);
                scores.append(score);
            }
            Student(QStringLiteral("S%1").arg(n), scores);
        }
    }

    void SetDrops(int drops)
    {
        for (auto& category : doc.categories)
            category.drops = drops;
    }

    std::vector<QStringList> WorkingScoresOfAll() const
    {
        std::vector<QStringList> all;
        for (const studenttype& s : doc.students)
            all.push_back(s.workingScores);
        return all;
    }

    // The drops as they are described, the plain way: for each drop every
    // remaining candidate is left out in turn and the others added up anew
    // in class order; the strictly best average (the first on ties, -1 to
    // start) loses its exam.
    QStringList DropByTryingEach(QStringList working) const
    {
        const ExamPlan plan(doc);
        for (int k = 0; k < doc.CategoryCount(); ++k) {
            const int drops = doc.categories[size_t(k)].drops;
            std::vector<int> candidates;
            for (int e = 1; e <= doc.ExamCount(); ++e)
                if (doc.ExamFieldValue(e, kExamCategory) == doc.categories[size_t(k)].name &&
                    ToFloatLoose(doc.ExamFieldValue(e, kExamMaxPoints)) != 0)
                    candidates.push_back(e);
            if (drops <= 0 || candidates.size() < 2)
                continue;
            const int count = std::min(drops, int(candidates.size()) - 1);
            for (int round = 0; round < count; ++round) {
                double best = -1;
                int bestAt = -1;
                for (size_t i = 0; i < candidates.size(); ++i) {
                    double earned = 0;
                    double possible = 0;
                    bool any = false;
                    for (size_t j = 0; j < candidates.size(); ++j) {
                        const int e = candidates[j];
                        if (j == i || working[e - 1] == kSkipScore)
                            continue;
                        earned += ToFloatLoose(working[e - 1]);
                        possible += ToFloatLoose(doc.ExamFieldValue(e, kExamMaxPoints));
                        any = true;
                    }
                    const double average = any && possible > 0 ? earned / possible : 0.0;
                    if (average > best) {
                        best = average;
                        bestAt = int(i);
                    }
                }
                if (bestAt < 0)
                    break;
                working[candidates[size_t(bestAt)] - 1] = kSkipScore;
                candidates.erase(candidates.begin() + bestAt);
            }
        }
        return working;
    }
};

TEST_F(ComputationFastPathTest, DropsFromKeptSumsEqualDropsByAddingUp)
{
    for (const ClassShape& shape : kShapes) {
        for (unsigned seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(std::string(shape.name) + " seed " + std::to_string(seed));
            doc.students.clear();
            doc.exams.clear();
            MakeClass(shape, seed);
            Recompute();
            const std::vector<QStringList> undropped = WorkingScoresOfAll();
            SetDrops(shape.drops);
            Recompute();
            for (int n = 1; n <= doc.StudentCount(); ++n)
                ASSERT_EQ(S(n).workingScores, DropByTryingEach(undropped[size_t(n - 1)]))
                    << "student " << n << ", entered " << S(n).scores.join(QLatin1Char('|')).toStdString();
            // A one-student run drops the same as the whole class.
            const std::vector<QStringList> whole = WorkingScoresOfAll();
            for (int n = 1; n <= doc.StudentCount(); n += 7) {
                doc.students[size_t(n - 1)].workingScores.clear();
                RecomputeStudents(doc, Ctx(), n);
                ASSERT_EQ(S(n).workingScores, whole[size_t(n - 1)]) << "student " << n;
            }
        }
    }
}

TEST_F(ComputationFastPathTest, TypedNumbersOnAPlainScaleMatchTheFullConversion)
{
    // Interpolation on a scale with no number descriptions finds nothing to
    // interpolate between, so every score goes through the full conversion
    // and must come out as the quick pass-through of the plain scale gives it.
    const ClassShape& shape = kShapes[5];
    for (unsigned seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        doc.students.clear();
        doc.exams.clear();
        MakeClass(shape, seed);
        SetDrops(shape.drops);
        const int scale = Scales().FindScale(QStringLiteral("Default GradeScale"), -1);
        ASSERT_GE(scale, 1);
        Scales().Scale(scale).interpolate = false;
        Recompute();
        std::vector<QStringList> plain = WorkingScoresOfAll();
        std::vector<QStringList> plainGrades;
        for (const studenttype& s : doc.students)
            plainGrades.push_back(s.termGrades);
        Scales().Scale(scale).interpolate = true;
        Recompute();
        for (int n = 1; n <= doc.StudentCount(); ++n) {
            EXPECT_EQ(S(n).workingScores, plain[size_t(n - 1)]) << "student " << n;
            EXPECT_EQ(S(n).termGrades, plainGrades[size_t(n - 1)]) << "student " << n;
        }
        // And a typed number on the plain scale is its own working score.
        Scales().Scale(scale).interpolate = false;
        Recompute();
        for (int n = 1; n <= doc.StudentCount(); ++n)
            for (int e = 1; e <= doc.ExamCount(); ++e) {
                const QString& typed = S(n).scores[e - 1];
                const QString& working = S(n).workingScores[e - 1];
                bool number = !typed.isEmpty();
                for (QChar c : typed)
                    number = number && (c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-'));
                if (number && working != kSkipScore)
                    EXPECT_EQ(working, typed) << "student " << n << " exam " << e;
            }
    }
}

TEST_F(ComputationFastPathTest, ExamRanksEqualRanksByASortOfTheWorkingScores)
{
    for (const ClassShape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        doc.students.clear();
        doc.exams.clear();
        MakeClass(shape, 3);
        SetDrops(shape.drops);
        Recompute();
        for (int e = 1; e <= doc.ExamCount(); ++e) {
            std::vector<double> values;
            for (const studenttype& s : doc.students)
                values.push_back(s.workingScores[e - 1] == kSkipScore ? 0.0
                                                                      : ToFloatLoose(s.workingScores[e - 1]));
            const std::vector<int> expected = RanksBySort(values);
            for (int n = 1; n <= doc.StudentCount(); ++n)
                ASSERT_EQ(S(n).examRanks[e - 1], QString::number(expected[size_t(n - 1)]))
                    << "exam " << e << " student " << n;
        }
    }
}

} // namespace
