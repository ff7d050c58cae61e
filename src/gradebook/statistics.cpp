/*
 * Turns a class's stored and derived student values into the texts shown as class and per-student
 * statistics. ClassStatistic gathers one number per qualifying student, from an exam's working
 * scores, a term's points earned or a category's points, and hands the list to StatisticOfValues,
 * which computes the mean, median, high, low or sample deviation. The per-student functions read
 * the derived lists each student already holds; the exam variant can rebuild that student's
 * working scores first. Grade descriptions come from the scale set through the class's final grade
 * method, or from GradeTextForExamScore for exams.
 */
#include "gradebook/statistics.h"

#include "core/textutil.h"
#include "gradebook/classtype.h"
#include "gradebook/gradescales.h"
#include "gradebook/scaleset.h"
#include "gradebook/workingscores.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// "N/A" marks a missing student or an empty list of values, unlike the empty text returned for an
// unknown statistic name or a position beyond the stored values.
const QString kNotAvailable = QStringLiteral("N/A");

// Positions here are 0-based; a position outside the list reads as an empty text, so derived lists
// that are shorter than expected show blanks.
QString At(const QStringList& list, int i)
{
    return i >= 0 && i < list.size() ? list[i] : QString();
}

// A student without a stored group at this position shows an empty text, not "0".
QString GroupAt(const std::vector<int>& groups, int i)
{
    return i >= 0 && size_t(i) < groups.size() ? QString::number(groups[size_t(i)]) : QString();
}

// Any negative group accepts every student, even one with no group numbers. Otherwise the stored
// group must match: with groups {2, 1}, position 1 and group 1 give true, while position 2 gives
// false.
bool InGroup(const std::vector<int>& groups, int i, int group)
{
    return group < 0 || (i >= 0 && size_t(i) < groups.size() && groups[size_t(i)] == group);
}

} // namespace

QString StatisticOfValues(const QString& name, std::vector<double> values)
{
    // Nothing to describe (no students, or everyone skipped): no number at all.
    if (values.empty())
        return kNotAvailable;
    const double n = double(values.size());
    // The mean is computed up front because the deviation needs it; values is non-empty here, so n
    // is at least 1.
    const double mean = std::accumulate(values.begin(), values.end(), 0.0) / n;
    if (name == kStatMean)
        return FloatToText2(mean);
    if (name == kStatMedian) {
        // Sorting only touches this function's own copy. With {70, 80, 90, 100}, middle is 2 and
        // the median is (80 + 90) / 2 = 85; with {70, 80, 90}, middle is 1 and the median is 80.
        std::sort(values.begin(), values.end());
        const size_t middle = values.size() / 2;
        return FloatToText2(values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2);
    }
    if (name == kStatHigh)
        return FloatToText2(*std::max_element(values.begin(), values.end()));
    if (name == kStatLow)
        return FloatToText2(*std::min_element(values.begin(), values.end()));
    if (name == kStatDeviation) {
        // A single value has no spread; n - 1 would be a division by zero.
        if (values.size() < 2)
            return QStringLiteral("0");
        double squares = 0;
        for (double x : values)
            squares += (x - mean) * (x - mean);
        // Sample deviation with the n - 1 divisor: for {80, 90} the mean is 85, squares is 50, and
        // the result is sqrt(50) ≈ 7.07.
        return FloatToText2(std::sqrt(squares / (n - 1)));
    }
    return QString();
}

QString ClassStatistic(const classtype& doc, const QString& name, int exam, int category, int group, int term)
{
    std::vector<double> values;
    // Exams are 1-based and working scores 0-based. Skipped scores are left out of the list rather
    // than counted as 0, unlike in GradeCount.
    if (exam > 0) {
        for (const studenttype& s : doc.students) {
            const QString working = At(s.workingScores, exam - 1);
            if (exam <= s.workingScores.size() && working != kSkipScore && InGroup(s.examGroups, exam - 1, group))
                values.push_back(ScoreValue(working));
        }
        return StatisticOfValues(name, std::move(values));
    }
    const int categories = doc.CategoryCount();
    // At least one term, so the year loop still visits term 1 for a class that reports no terms.
    const int terms = std::max(1, doc.TermCount());
    for (const studenttype& s : doc.students) {
        if (!InGroup(s.termGroups, term, group))
            continue;
        // A category outside 1..categories falls back to the term's points earned, where index 0
        // is the whole year.
        if (category < 1 || category > categories) {
            if (term >= 0 && term < s.pointsEarned.size())
                values.push_back(ScoreValue(s.pointsEarned[term]));
            continue;
        }
        // The cells are per term; the year is the sum of the terms' cells.
        double earned = 0;
        bool any = false;
        // Term 0 runs over every term and any other term over itself alone. With 3 categories,
        // category 2 and 2 terms, the year reads 0-based cells 1 and 4.
        for (int t = term == 0 ? 1 : term; t <= (term == 0 ? terms : term); ++t) {
            const size_t cell = size_t((t - 1) * categories + category - 1);
            if (cell < s.categoryEarned.size()) {
                earned += s.categoryEarned[cell];
                any = true;
            }
        }
        // A student with none of these cells computed adds no value at all, rather than a 0.
        if (any)
            values.push_back(earned);
    }
    return StatisticOfValues(name, std::move(values));
}

QString FinalGradeDescription(const classtype& doc, const ScaleSet& scales, double grade)
{
    // Term and final grades are percentages, so they are looked up against a maximum of 100.
    return scales.LookupGrade(scales.FindScale(doc.finalGradeMethod, doc.classId), 100, grade);
}

QString StudentTermStatistic(const classtype& doc, const ScaleSet& scales, const QString& name, int student,
                             int term)
{
    const studenttype* s = doc.StudentAt(student);
    if (!s)
        return kNotAvailable;
    if (name == kStatRawScore)
        return At(s->pointsEarned, term);
    if (name == kStatPercentCorrect) {
        if (term < 0 || term >= s->termGrades.size())
            return QString();
        // A term without points possible has no percentage to show.
        return ScoreValue(At(doc.termPointsPossible, term)) != 0 ? FloatToText2(ScoreValue(s->termGrades[term]))
                                                                   : QStringLiteral("0");
    }
    if (name == kStatGrades) {
        if (term < 0 || term >= s->termGrades.size())
            return QString();
        return FinalGradeDescription(doc, scales, ScoreValue(s->termGrades[term]));
    }
    if (name == kStatRank)
        return At(s->termRanks, term);
    if (name == kStatPercentile)
        return At(s->termPercentiles, term);
    if (name == kStatGroup)
        return GroupAt(s->termGroups, term);
    return QString();
}

// Preparation runs before the student's values are read, so the statistics see freshly rebuilt
// working scores; pass false only when the caller has just prepared this same student.
QString StudentExamStatistic(classtype& doc, AppContext& context, const QString& name, int student, int exam,
                             bool prepare)
{
    if (!doc.StudentAt(student))
        return kNotAvailable;
    if (exam < 1 || exam > doc.ExamCount())
        return QString();
    if (prepare)
        PrepareWorkingScores(doc, context, student);
    const studenttype& s = *doc.StudentAt(student);
    const QString working = At(s.workingScores, exam - 1);
    const bool skipped = working == kSkipScore;
    const double value = skipped ? 0.0 : ScoreValue(working);
    if (name == kStatRawScore)
        return skipped ? s.Score(exam) : working;
    if (name == kStatPercentCorrect)
        return PercentTextForExamScore(doc, exam, value);
    if (name == kStatGrades)
        return skipped ? kNotAvailable : GradeTextForExamScore(GradeScales(context), doc, exam, value);
    if (name == kStatRank)
        return At(s.examRanks, exam - 1);
    if (name == kStatPercentile)
        return At(s.examPercentiles, exam - 1);
    if (name == kStatGroup)
        return GroupAt(s.examGroups, exam - 1);
    return QString();
}

QString StudentCategoryStatistic(const classtype& doc, const ScaleSet& scales, const QString& name, int student,
                                 int cell)
{
    const studenttype* s = doc.StudentAt(student);
    if (!s)
        return kNotAvailable;
    const int i = cell - 1;
    if (i < 0 || size_t(i) >= s->categoryPercent.size())
        return QString();
    if (name == kStatRawScore)
        return FloatToTextWhole(s->categoryEarned[size_t(i)]);
    if (name == kStatPercentCorrect)
        return FloatToText2(s->categoryPercent[size_t(i)]);
    if (name == kStatGrades)
        return FinalGradeDescription(doc, scales, s->categoryPercent[size_t(i)]);
    if (name == kStatRank)
        return At(s->categoryRanks, i);
    if (name == kStatPercentile)
        return At(s->categoryPercentiles, i);
    return QString();
}

int GradeCount(const classtype& doc, const ScaleSet& scales, int scale, int grade, int exam)
{
    // Out-of-range scale or grade numbers give 0 before Scale and Grade are used, since those do
    // not check their ranges.
    if (scale < 1 || scale > scales.ScaleCount() || grade < 1 || grade > scales.Scale(scale).GradeCount())
        return 0;
    const QString wanted = scales.Scale(scale).Grade(grade).description;
    const double maxPoints = ToFloatLoose(doc.ExamFieldValue(exam, kExamMaxPoints));
    int count = 0;
    for (const studenttype& s : doc.students) {
        QString found;
        if (exam == 0) {
            // Exam 0 counts on the year grade (termGrades[0]) on a 100-point maximum. Students are
            // matched by description text, so grades of one scale that share a description are
            // counted together.
            found = scales.LookupGrade(scale, 100, ScoreValue(At(s.termGrades, 0)));
        } else {
            const QString working = At(s.workingScores, exam - 1);
            found = scales.LookupGrade(scale, maxPoints, working == kSkipScore ? 0.0 : ScoreValue(working));
        }
        if (found == wanted)
            ++count;
    }
    return count;
}
