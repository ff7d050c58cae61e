/*
 * Derives each student's term grades, final grade, points earned and possible, and category-term
 * percentages from per-exam numbers, and also the class-wide points possible. StudentResults keeps
 * the class and its ExamPlan and fixes the final-grade divisor once, when it is built. Compute is
 * then called per student with that student's 0-based numeric scores and skip flags; it resets
 * every list it fills, so it can be rerun. ClassTotals fills the class totals from the plan alone.
 */
#include "gradebook/studentresults.h"

#include "core/textutil.h"
#include "gradebook/classtype.h"
#include "gradebook/examplan.h"
#include "gradebook/examweights.h"
#include "gradebook/gradecomputation.h"

#include <cmath>

namespace {

const QString kNothingCounted = QStringLiteral("0.0");

// FloatToText2 for the whole numbers most grades and points are: the same
// digits without its rounding work on text.
QString ResultText(double value)
{
    // The range test keeps the qint64 cast defined: 87.0 prints as "87", while 87.5 goes through
    // FloatToText2.
    if (value > -1e15 && value < 1e15 && value == double(qint64(value)))
        return QString::number(qint64(value));
    return FloatToText2(value);
}

} // namespace

StudentResults::StudentResults(const classtype& doc, const ExamPlan& plan) : m_doc(doc), m_plan(plan)
{
    // The final grade averages the terms; with several terms, those without
    // any exam in the class do not count, and at least one always does.
    int terms = plan.TermCount();
    if (plan.TermCount() > 1)
        for (int t = 1; t <= plan.TermCount(); ++t)
            if (plan.TermExams(t).empty())
                --terms;
    // With 3 terms where term 2 has no exams, the divisor is 2; a single term always gives 1.
    m_finalDivisor = std::max(1, terms);
}

void StudentResults::Compute(studenttype& s, const double* values, const char* skipped) const
{
    const int terms = m_plan.TermCount();
    const int categories = m_plan.CategoryCount();
    const int cells = m_plan.CellCount();
    const std::vector<double>& classWeights = m_doc.examWeights;
    // Each run starts from the class weights, padded with 0 for exams past their end. TermWeights
    // then rewrites the weights of a term that has skips, in the student's copy only.
    s.examWeights = classWeights;
    if (int(s.examWeights.size()) < m_plan.ExamCount())
        s.examWeights.resize(size_t(m_plan.ExamCount()), 0.0);
    // Index 0 is the year and 1..T the terms; the defaults are what a term with nothing counted
    // shows.
    s.termGrades = QStringList(terms + 1, kNothingCounted);
    s.pointsEarned = QStringList(terms + 1, QStringLiteral("0"));
    s.pointsPossible = QStringList(terms + 1, QStringLiteral("0"));
    s.categoryEarned.assign(size_t(cells), 0.0);
    s.categoryPossible.assign(size_t(cells), 0.0);
    s.categoryPercent.assign(size_t(cells), 0.0);

    double gradeSum = 0;
    double yearEarned = 0;
    double yearPossible = 0;
    for (int t = 1; t <= terms; ++t) {
        const std::vector<int>& exams = m_plan.TermExams(t);
        double classWeightSum = 0;
        bool anySkipped = false;
        for (int e : exams) {
            // The divisor comes from the class weights, even when the student's weights for this
            // term have been rewritten.
            classWeightSum += size_t(e) < classWeights.size() ? classWeights[size_t(e)] : 0.0;
            anySkipped = anySkipped || skipped[e];
        }
        if (anySkipped)
            TermWeights(m_plan, t, skipped, s.examWeights.data());

        double weighted = 0;
        double extraCredit = 0;
        double earned = 0;
        double possible = 0;
        for (int e : exams) {
            const double maxPoints = m_plan.MaxPoints(e);
            const double score = values[e];
            // Zero-point extra credit is checked before the skip flag, so its value is added
            // whatever that flag says.
            if (m_plan.IsExtraCredit(e) && maxPoints == 0) {
                extraCredit += score;
                continue;
            }
            if (skipped[e])
                continue;
            // Max Points 0 gives no percentage and no weight, never a division by zero.
            if (maxPoints > 0 && classWeightSum != 0)
                weighted += score * 100.0 / maxPoints * s.examWeights[size_t(e)] / classWeightSum;
            possible += maxPoints;
            earned += score;
            const int k = m_plan.Category(e);
            // Exams whose category index is at or past the category count belong to no category
            // cell.
            if (k < categories) {
                const int cell = m_plan.Cell(t, k);
                s.categoryEarned[size_t(cell)] += score;
                s.categoryPossible[size_t(cell)] += maxPoints;
            }
        }
        for (int k = 0; k < categories; ++k) {
            const int cell = m_plan.Cell(t, k);
            // An empty cell reads 0 %, not a division by zero.
            const double cellPossible = s.categoryPossible[size_t(cell)];
            s.categoryPercent[size_t(cell)] =
                cellPossible > 0 ? s.categoryEarned[size_t(cell)] * 100.0 / cellPossible : 0.0;
        }
        // With extra credit, the weighted grade is replaced by a plain points ratio: 90 earned
        // plus 5 extra over 100 possible gives 95, and the weights are ignored.
        if (extraCredit > 0 && possible > 0) {
            earned += extraCredit;
            weighted = earned * 100.0 / possible;
        }
        const double grade = possible != 0 ? RoundHalfUp(weighted) : 0.0;
        s.termGrades[t] = possible != 0 ? ResultText(grade) : kNothingCounted;
        s.pointsEarned[t] = ResultText(earned);
        s.pointsPossible[t] = ResultText(possible);
        // An empty term adds 0 here, but the divisor only left out terms with no exams in the
        // plan, so a term where this student counted nothing still lowers the final grade.
        gradeSum += grade;
        yearEarned += earned;
        yearPossible += possible;
    }
    // A student with nothing counted all year reads "0.0" like an empty term.
    s.termGrades[0] =
        yearPossible != 0 ? ResultText(RoundHalfUp(gradeSum / m_finalDivisor)) : kNothingCounted;
    s.pointsEarned[0] = ResultText(yearEarned);
    s.pointsPossible[0] = ResultText(yearPossible);
}

void ClassTotals(classtype& doc, const ExamPlan& plan)
{
    const int terms = plan.TermCount();
    doc.termPointsPossible = QStringList(terms + 1, QStringLiteral("0"));
    doc.categoryMaximum.assign(size_t(plan.CellCount()), 0.0);
    double year = 0;
    for (int t = 1; t <= terms; ++t) {
        double possible = 0;
        for (int e : plan.TermExams(t)) {
            // Every exam's maximum counts, including extra credit, so the class total can exceed
            // what a student with skips has possible.
            possible += plan.MaxPoints(e);
            const int k = plan.Category(e);
            if (k < plan.CategoryCount())
                doc.categoryMaximum[size_t(plan.Cell(t, k))] += plan.MaxPoints(e);
        }
        doc.termPointsPossible[t] = FloatToText2(possible);
        year += possible;
    }
    doc.termPointsPossible[0] = FloatToText2(year);
}
