/*
 * Builds the GradingOverlay that the test layout draws over a test. The summary overlay covers
 * every exam handed in for one test, with answer statistics under each question. The exam overlay
 * shows one exam's responses, wrong-answer flags, real answers, points and comments. Both fill
 * overlay.questions through ForEachQuestion, which walks sections and questions in test order and
 * passes each question's ItemNumber, so the overlay's indices mirror the test's. Statistics come
 * from list.stats entries matched by item and sub, and per-exam answers come from the scoring
 * functions.
 */
#include "ui/grading/gradingoverlays.h"

#include "core/dateutil.h"
#include "core/textutil.h"
#include "examlayout/gradingoverlay.h"
#include "exams/puzzlelayout.h"
#include "exams/testpoints.h"
#include "exams/testtype.h"
#include "gradebook/gradescales.h"
#include "gradebook/scaleset.h"
#include "grading/scoring.h"
#include "ui/grading/gradingsupport.h"

#include <algorithm>

namespace {

// For example, 1 gives "1 student" and 0 gives "0 students".
QString Students(int n)
{
    return QString::number(n) + (n == 1 ? QStringLiteral(" student") : QStringLiteral(" students"));
}

// For example, 3 of 12 exams gives 25 before formatting. A zero count or zero exams gives 0
// instead of dividing.
QString Percent(int n, int examCount)
{
    const double percent = n == 0 || examCount == 0 ? 0.0 : n * 100.0 / examCount;
    return QStringLiteral(" ( ") + FloatToText2(percent) + QStringLiteral(" %)");
}

// This is a linear search that returns the first entry matching both item and sub, or nullptr,
// which Count then treats as all zeros.
const RExamStats* StatsOf(const TestData& list, int item, int sub)
{
    for (const RExamStats& stats : list.stats)
        if (stats.item == item && stats.sub == sub)
            return &stats;
    return nullptr;
}

// Values outside counts, including negative ones (which turn into large size_t values), count as
// 0.
int Count(const RExamStats* stats, int v)
{
    return stats && size_t(v) < stats->counts.size() ? stats->counts[size_t(v)] : 0;
}

// 1 gives A and 3 gives C. Callers pass values from 1 upwards.
QString ChoiceLetter(int v)
{
    return QString(QChar(char16_t(u'A' + v - 1)));
}

// Clamping QC to 0 through kMaxChoices keeps the loops below within the fixed answer arrays.
int Choices(const questiontype& question)
{
    return std::clamp(question.QC, 0, kMaxChoices);
}

// The answer statistics listed under a question of the summary.
std::vector<GradingNote> StatsNotes(const TestData& list, const questiontype& question, int item,
                                    int examCount)
{
    std::vector<GradingNote> notes;
    // Multiple choice and true/false use the sub 0 statistics entry. For true/false, value 1 is
    // True and value 2 is False.
    if (question.QT == kMultipleChoice || question.QT == kTrueFalse) {
        const RExamStats* stats = StatsOf(list, item, 0);
        const int values = question.QT == kTrueFalse ? 2 : Choices(question);
        for (int v = 1; v <= values; ++v) {
            const int n = Count(stats, v);
            const QString answer = question.QT == kTrueFalse
                                       ? (v == 1 ? QStringLiteral("True.") : QStringLiteral("False."))
                                       : ChoiceLetter(v) + u'.';
            notes.push_back({Students(n) + Percent(n, examCount) + QStringLiteral(" answered ") + answer});
        }
    } else if (question.QT == kMatching) {
        for (int i = 1; i <= Choices(question); ++i) {
            notes.push_back({ChoiceLetter(i) + QStringLiteral(". ") + question.ANS[i] + u':', true});
            const RExamStats* stats = StatsOf(list, item, i);
            // The loop stops at the end of counts or at kMaxChoices, whichever comes first, so ANM
            // is never read past kMaxChoices.
            for (int v = 1; stats && size_t(v) < stats->counts.size() && v <= kMaxChoices; ++v) {
                const int n = Count(stats, v);
                if (n > 0)
                    notes.push_back({QStringLiteral(" ") + Students(n) + Percent(n, examCount) +
                                     QStringLiteral(" answered ") + QString::number(v) +
                                     QStringLiteral(". ") + question.ANM[v]});
            }
        }
    }
    return notes;
}

// This bundles one part's response, whether it counts as wrong, and the real answer. Sub -1 means
// the whole question.
GradedAnswer Answer(const HandedInExam& exam, const questiontype& question, int item, int sub)
{
    return {GetResponse(exam, question, item, sub), AnswerIsWrong(exam, question, item, sub),
            RealAnswer(question, sub)};
}

GradedQuestion ExamQuestion(const HandedInExam& exam, const questiontype& question, int item)
{
    GradedQuestion graded;
    // Points and comment are filled only when the exam has a response. A response beyond the
    // points array shows 0.
    const int r = FindResponse(exam, item);
    graded.answered = r >= 0;
    if (graded.answered) {
        graded.points = size_t(r) < exam.points.size() ? exam.points[size_t(r)] : 0;
        graded.comment = exam.comments.value(r);
    }
    switch (question.QT) {
    case kMatching:
        for (int i = 1; i <= Choices(question); ++i)
            graded.parts.push_back(Answer(exam, question, item, i));
        break;
    // There is one part per sorted placement, numbered from 1. The raw typed text, uppercased,
    // replaces the response so the grid shows exactly what was entered.
    case kCrossword: {
        // The grid shows what was typed; a clue left out shows empty cells.
        const int clues = int(SortPlacements(question).size());
        for (int w = 1; w <= clues; ++w) {
            GradedAnswer answer = Answer(exam, question, item, w);
            answer.response = GetRawResponse(exam, item, w).toUpper();
            graded.parts.push_back(std::move(answer));
        }
        break;
    }
    // All other kinds get a single answer for the whole question instead of parts.
    default:
        graded.answer = Answer(exam, question, item, -1);
        break;
    }
    return graded;
}

// One entry per question of the test, filled by `make`.
template <typename Make> void ForEachQuestion(const testtype& test, GradingOverlay& overlay, Make make)
{
    // The outer vector is sized first so that every section index exists before its questions are
    // appended.
    overlay.questions.resize(size_t(test.SectionCount()));
    for (int s = 0; s < test.SectionCount(); ++s) {
        const sectiontype& section = *test.sections[size_t(s)];
        auto& questions = overlay.questions[size_t(s)];
        questions.reserve(size_t(section.QuestionCount()));
        for (int q = 0; q < section.QuestionCount(); ++q)
            questions.push_back(make(*section.questions[size_t(q)], ItemNumber(test, s, q)));
    }
}

} // namespace

std::shared_ptr<const GradingOverlay> SummaryOverlay(AppContext& context, TestData& list,
                                                     const QString& testName, const testtype& test)
{
    auto overlay = std::make_shared<GradingOverlay>();
    overlay->view = GradingOverlay::View::Summary;
    overlay->statisticsTitle = QStringLiteral("Class Statistics for ") + testName;
    const double points = TestPoints(test);
    const ScaleSet& scales = GradeScales(context);
    const std::vector<int> exams = ExamsOfTest(list, testName);
    overlay->rows.reserve(exams.size());
    int position = 0;
    // Positions count from 1 in ExamsOfTest order, the same numbering PrintExams uses for labels.
    for (const int e : exams) {
        HandedInExam& exam = list.exams[size_t(e)];
        // This writes into the shared list, which is why the list is taken by non-const reference.
        exam.maximum = points;
        overlay->rows.push_back({ExamLabel(exam, ++position), scales.LookupGrade(0, points, exam.score),
                                 FloatToText2(exam.score)});
    }
    const int examCount = int(exams.size());
    // Summary questions carry only statistics notes and no per-exam answers.
    ForEachQuestion(test, *overlay, [&](const questiontype& question, int item) {
        GradedQuestion graded;
        graded.notes = StatsNotes(list, question, item, examCount);
        return graded;
    });
    return overlay;
}

std::shared_ptr<const GradingOverlay> ExamOverlay(AppContext& context, const HandedInExam& exam,
                                                  const QString& label, const testtype& test)
{
    auto overlay = std::make_shared<GradingOverlay>();
    overlay->view = GradingOverlay::View::Exam;
    overlay->label = label;
    const double points = TestPoints(test);
    // The grade line shows the grade, then score/points, where points is the test total.
    overlay->gradeLine = GradeScales(context).LookupGrade(0, points, exam.score) + QStringLiteral("   ") +
                         FloatToText2(exam.score) + u'/' + FloatToText2(points);
    overlay->handedIn = QStringLiteral("Handed in at ") + StoredTimeToDisplay(exam.time) +
                        QStringLiteral(" on ") + StoredDateToLong(exam.date) + u'.';
    // The exam's inputs are copied into the overlay as they are.
    overlay->inputs = exam.inputs;
    ForEachQuestion(test, *overlay, [&](const questiontype& question, int item) {
        return ExamQuestion(exam, question, item);
    });
    return overlay;
}
