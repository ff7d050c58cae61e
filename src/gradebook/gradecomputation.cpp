#include "gradebook/gradecomputation.h"

#include "core/appcontext.h"
#include "core/textutil.h"
#include "gradebook/attendance.h"
#include "gradebook/classtype.h"
#include "gradebook/examplan.h"
#include "gradebook/examweights.h"
#include "gradebook/gradescales.h"
#include "gradebook/ranks.h"
#include "gradebook/studentresults.h"
#include "gradebook/workingscores.h"

#include <cmath>

namespace {

// Working scores and results of the chosen students (0 = all), one student
// at a time. With `valuesByExam`, every student's working scores are also
// kept as numbers, exam by exam, for the exam ranks.
void ComputeStudents(classtype& doc, AppContext& context, const ExamPlan& plan, int student,
                     std::vector<double>* valuesByExam = nullptr)
{
    const WorkingScores scorer(doc, GradeScales(context), plan);
    const StudentResults results(doc, plan);
    std::vector<double> values(static_cast<size_t>(plan.ExamCount()));
    std::vector<char> skipped(static_cast<size_t>(plan.ExamCount()));
    for (int n = 1; n <= doc.StudentCount(); ++n) {
        if (student != 0 && student != n)
            continue;
        studenttype& s = doc.students[size_t(n - 1)];
        scorer.Prepare(s, values.data(), skipped.data());
        results.Compute(s, values.data(), skipped.data());
        if (valuesByExam)
            for (int e = 0; e < plan.ExamCount(); ++e)
                (*valuesByExam)[size_t(e) * size_t(doc.StudentCount()) + size_t(n - 1)] =
                    skipped[size_t(e)] ? 0.0 : values[size_t(e)];
    }
}

// Clears the guard on every way out of the attendance step.
class GuardFlag
{
public:
    explicit GuardFlag(bool& flag) : m_flag(flag) { m_flag = true; }
    ~GuardFlag() { m_flag = false; }
    GuardFlag(const GuardFlag&) = delete;
    GuardFlag& operator=(const GuardFlag&) = delete;

private:
    bool& m_flag;
};

} // namespace

double RoundHalfUp(double x)
{
    if (!std::isfinite(x))
        return 0;
    const double t = std::trunc(x);
    return x - t >= 0.5 ? t + 1 : t;
}

void RecomputeClass(classtype& doc, AppContext& context)
{
    const ExamPlan plan(doc);
    // The class weights and totals depend on the exams alone, and a student's
    // results on the class weights and that student's own working scores, so
    // the working scores and results of each student are made in one visit;
    // the ranks, which need every student, follow. The outcome is the same as
    // preparing every student's working scores before anything else.
    ExamWeights(doc);
    ClassTotals(doc, plan);
    std::vector<double> valuesByExam(size_t(doc.StudentCount()) * size_t(plan.ExamCount()));
    ComputeStudents(doc, context, plan, 0, &valuesByExam);
    RankExams(doc, valuesByExam);
    AttendanceCounts(doc, 0);
    RankTerms(doc);
    RankCategories(doc);
    AttendanceExams(doc, context);
}

void RecomputeStudents(classtype& doc, AppContext& context, int student)
{
    if (student != 0 && !doc.StudentAt(student))
        return;
    const ExamPlan plan(doc);
    // Weights from before exams were added or removed would not line up.
    if (int(doc.examWeights.size()) != plan.ExamCount())
        ExamWeights(doc);
    ComputeStudents(doc, context, plan, student);
    if (student != 0)
        return;
    RankTerms(doc);
    RankCategories(doc);
    AttendanceExams(doc, context);
}

void AttendanceExams(classtype& doc, AppContext& context)
{
    if (!doc.attendanceGrade || doc.attendanceRecomputing || doc.TermCount() < 1)
        return;
    const int maxField = doc.ExamFieldIndex(kExamMaxPoints);
    const int styleField = doc.ExamFieldIndex(kExamTestStyle);
    std::vector<int> attendanceExams;
    for (int e = 1; e <= doc.ExamCount(); ++e)
        if (doc.ExamFieldValue(e, kExamTestStyle) == kStyleAttendance)
            attendanceExams.push_back(e);
    if (attendanceExams.empty() || maxField < 1 || styleField < 1)
        return;

    const GuardFlag guard(doc.attendanceRecomputing);
    AttendanceCounts(doc, 0);
    bool changed = false;
    for (int e : attendanceExams) {
        const QString termKey = doc.ExamFieldValue(e, kExamTerm);
        int term = 1;
        for (int t = doc.TermCount(); t >= 1; --t)
            if (doc.terms[size_t(t - 1)].start == termKey) {
                term = t;
                break;
            }
        // Days times points a day in 64 bits: a large "Attend Max Pts A Day"
        // over a long term cannot wrap around.
        const qint64 days = size_t(term - 1) < doc.classDaysPerTerm.size() ? doc.classDaysPerTerm[size_t(term - 1)] : 0;
        const qint64 maxPoints = days * qint64(doc.attendanceMaxPoints);
        const QString stored = doc.ExamFieldValue(e, kExamMaxPoints);
        const QString wanted = QString::number(maxPoints);
        if (stored != wanted && qint64(ToIntLoose(stored)) != maxPoints) {
            doc.SetExamFieldValue(e, kExamMaxPoints, wanted);
            changed = true;
        }
        for (studenttype& s : doc.students) {
            const double points = size_t(term) < s.attendancePoints.size() ? s.attendancePoints[size_t(term)] : 0.0;
            const QString score = FloatToText2(points);
            if (s.Score(e) != score) {
                s.SetScore(e, score);
                changed = true;
            }
        }
    }
    // New attendance scores must reach the grades too, not only a new Max
    // Points; the guard keeps this to one more run.
    if (changed)
        RecomputeClass(doc, context);
}
