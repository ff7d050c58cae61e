#include "gradebook/examweights.h"

#include "gradebook/classtype.h"
#include "gradebook/examplan.h"

#include <vector>

void TermWeights(const ExamPlan& plan, int t, const char* skipped, double* weights)
{
    const int categories = plan.CategoryCount();
    std::vector<double> weight(static_cast<size_t>(categories));
    // Index `categories` collects the exams whose category matches none.
    std::vector<int> count(size_t(categories) + 1, 0);
    std::vector<double> maxSum(size_t(categories) + 1, 0.0);
    for (int k = 0; k < categories; ++k)
        weight[size_t(k)] = plan.CategoryWeight(k);
    const std::vector<int>& exams = plan.TermExams(t);
    for (int e : exams) {
        if (skipped && skipped[e])
            continue;
        const int k = plan.Category(e);
        ++count[size_t(k)];
        maxSum[size_t(k)] += plan.MaxPoints(e);
    }

    double empty = 0;
    double withExams = 0;
    for (int k = 0; k < categories; ++k)
        (count[size_t(k)] == 0 ? empty : withExams) += weight[size_t(k)];
    // When no category has exams (W = 0) nothing can take the weight over.
    if (empty > 0 && withExams * empty != 0)
        for (int k = 0; k < categories; ++k)
            if (count[size_t(k)] > 0)
                weight[size_t(k)] += weight[size_t(k)] / withExams * empty;

    for (int e : exams) {
        const int k = plan.Category(e);
        // No category, no counted exam in it, or a zero sum of its Max
        // Points: the exam carries no weight rather than a division by zero.
        if (k >= categories || count[size_t(k)] == 0 || maxSum[size_t(k)] == 0)
            weights[e] = 0;
        else
            weights[e] = plan.MaxPoints(e) * weight[size_t(k)] / maxSum[size_t(k)];
    }
}

void ExamWeights(classtype& doc, int student)
{
    const ExamPlan plan(doc);
    const int exams = plan.ExamCount();
    if (student == 0) {
        doc.examWeights.assign(size_t(exams), 0.0);
        doc.examCategoryPositions.resize(size_t(exams));
        for (int e = 0; e < exams; ++e)
            doc.examCategoryPositions[size_t(e)] = plan.Category(e);
        for (int t = 1; t <= plan.TermCount(); ++t)
            TermWeights(plan, t, nullptr, doc.examWeights.data());
        return;
    }
    studenttype* s = doc.StudentAt(student);
    if (!s)
        return;
    std::vector<char> skipped(size_t(exams), 0);
    for (int e = 0; e < exams && e < s->workingScores.size(); ++e)
        skipped[size_t(e)] = s->workingScores[e] == kSkipScore;
    s->examWeights.assign(size_t(exams), 0.0);
    for (int t = 1; t <= plan.TermCount(); ++t)
        TermWeights(plan, t, skipped.data(), s->examWeights.data());
}
