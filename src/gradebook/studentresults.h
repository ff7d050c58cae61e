#pragma once

class ExamPlan;
class classtype;
struct studenttype;

// One student's term grades, final grade, points and category results from
// the student's working scores and the class's exam weights.
class StudentResults
{
public:
    StudentResults(const classtype& doc, const ExamPlan& plan);

    // `values` and `skipped` hold the student's working scores per exam
    // (0-based) as numbers and as "~SKIPSCORE" flags.
    void Compute(studenttype& student, const double* values, const char* skipped) const;

private:
    const classtype& m_doc;
    const ExamPlan& m_plan;
    int m_finalDivisor = 1;
};

// The class's points possible per term (0 = the year) and category maxima,
// which depend on the exams only.
void ClassTotals(classtype& doc, const ExamPlan& plan);
