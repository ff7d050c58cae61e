/*
 * Scores handed-in exams against a test. Each question gets an item number from ItemNumber, and
 * its responses are found by item and optional part number through ResponseIndex. Responses are
 * read as text, compared with the answers the question expects, and turned into points per
 * question. ScoreExam stores those points and sums them into the score. BuildAnswerStats counts,
 * for each part of the multiple-choice, true/false and matching questions, how many exams gave
 * each answer number.
 */
#include "grading/scoring.h"

#include "core/textutil.h"
#include "exams/mathquestion.h"
#include "exams/puzzlelayout.h"
#include "exams/testtype.h"

#include <algorithm>

namespace {
constexpr int kMaxCountedAnswer = 50;

// Returns the index of the first response for the item, and of the matching part when sub is 0 or
// more. It returns -1 when there is none. Only positions present in both the responses and the
// item list (and the part list, when a part is asked for) are searched.
int ResponseIndex(const HandedInExam& exam, int item, int sub)
{
    // Scored once per question of every exam: the bounds are settled before
    // the scan rather than on each step.
    const size_t n = std::min(size_t(exam.ResponseCount()), exam.items.size());
    const int* items = exam.items.data();
    if (sub < 0) {
        const int* found = std::find(items, items + n, item);
        return found == items + n ? -1 : int(found - items);
    }
    const size_t withSubs = std::min(n, exam.subs.size());
    const int* subs = exam.subs.data();
    // Nothing before the item's first response can match.
    for (size_t i = size_t(std::find(items, items + withSubs, item) - items); i < withSubs; ++i)
        if (items[i] == item && subs[i] == sub)
            return int(i);
    return -1;
}

template <typename Each> void ForEachQuestion(const testtype& test, Each each)
{
    for (int s = 0; s < test.SectionCount(); ++s) {
        const sectiontype& section = *test.sections[size_t(s)];
        for (int q = 0; q < section.QuestionCount(); ++q)
            each(*section.questions[size_t(q)], ItemNumber(test, s, q));
    }
}
} // namespace

QString ExpressionAnswer(const questiontype& question)
{
    // A copy is used because ComputeAnswer writes into QRANS_, and at least one slot must exist
    // for front() to read.
    questiontype copy = question;
    if (copy.QRANS_.empty())
        copy.QRANS_.resize(1);
    ComputeAnswer(copy, 1);
    return copy.QRANS_.front();
}

// Each earlier section uses one number of its own plus one per question. With a first section of 3
// questions, its questions are items 1 to 3, and the second section's first question is item 4 + 1
// = 5.
int ItemNumber(const testtype& test, int section, int question)
{
    int item = 0;
    for (int s = 0; s < section && s < test.SectionCount(); ++s)
        item += 1 + test.sections[size_t(s)]->QuestionCount();
    return item + 1 + question;
}

int FindResponse(const HandedInExam& exam, int item)
{
    return ResponseIndex(exam, item, -1);
}

QString GetRawResponse(const HandedInExam& exam, int item, int sub)
{
    const int r = ResponseIndex(exam, item, sub);
    return r < 0 ? QString() : TrimTrailingSpaces(exam.responses[r]);
}

QString GetResponse(const HandedInExam& exam, const questiontype& question, int item, int sub)
{
    // Missing responses read as "?". True/false codes "1" and "2" become "True" and "False". A
    // multiple-choice number n becomes the character 64 + n, so 1 gives 'A' and 3 gives 'C'. The
    // clamp keeps the result a 16-bit character.
    const int r = ResponseIndex(exam, item, sub);
    if (r < 0)
        return QStringLiteral("?");
    QString text = exam.responses[r];
    if (question.QT == kTrueFalse) {
        text = TrimTrailingSpaces(text);
        if (text == QStringLiteral("1"))
            return QStringLiteral("True");
        if (text == QStringLiteral("2"))
            return QStringLiteral("False");
        return text;
    }
    if (question.QT == kMultipleChoice)
        return QString(QChar(char16_t(64 + std::clamp(ToIntLoose(text), 0, 0xFFFF - 64))));
    return text;
}

// Fill-in gives its answer in upper case. For a crossword, sub is the 1-based position in the
// sorted placements, and the answer is the text of the word placed there. The choice-based types
// return the first choice (limited to sub when sub is 0 or more) whose TA mark is above 0.
// True/false gives "TRUE" for choice 1 and "FALSE" otherwise, matching gives the mark number, and
// multiple choice gives a letter, so TA[3] = 1 gives "C".
QString ExpectedAnswer(const questiontype& question, int sub)
{
    switch (question.QT) {
    case kFillInBlank:
        return question.FILLINA.toUpper();
    case kCrossword: {
        const std::vector<WordPlacement> sorted = SortPlacements(question);
        if (sub < 1 || sub > int(sorted.size()))
            return QString();
        const int word = sorted[size_t(sub - 1)].wordNumber;
        return word >= 1 && word <= kMaxChoices ? question.ANM[word] : QString();
    }
    case kMultipleChoice:
    case kTrueFalse:
    case kMatching:
        break;
    default:
        return QString();
    }
    const int last = std::clamp(question.QC, 0, kMaxChoices);
    for (int c = 1; c <= last; ++c) {
        if (sub >= 0 && c != sub)
            continue;
        const int mark = question.TA[c];
        if (mark <= 0)
            continue;
        if (question.QT == kTrueFalse)
            return c == 1 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        if (question.QT == kMatching)
            return QString::number(mark);
        return QString(QChar(u'A' + (c - 1)));
    }
    return QString();
}

QString RealAnswer(const questiontype& question, int sub)
{
    return question.QT == kEssay && question.EOL2 ? ExpressionAnswer(question)
                                                  : ExpectedAnswer(question, sub);
}

// Each comparison puts both sides in the same form: "True" in upper case meets "TRUE", and a
// letter meets a letter. Fill-in also drops trailing spaces. An essay counts as wrong only when
// EOL2 is set and the computed expression differs.
bool AnswerIsWrong(const HandedInExam& exam, const questiontype& question, int item, int sub)
{
    switch (question.QT) {
    case kFillInBlank:
        return TrimTrailingSpaces(question.FILLINA.toUpper()) !=
               TrimTrailingSpaces(GetResponse(exam, question, item, -1).toUpper());
    case kEssay:
        return question.EOL2 && ExpressionAnswer(question) != GetResponse(exam, question, item, -1).toUpper();
    case kMultipleChoice:
    case kTrueFalse:
        return ExpectedAnswer(question, -1) != GetResponse(exam, question, item, -1).toUpper();
    case kMatching:
        return ExpectedAnswer(question, sub) != GetResponse(exam, question, item, sub).toUpper();
    case kCrossword:
        return ExpectedAnswer(question, sub).toUpper() != GetResponse(exam, question, item, sub).toUpper();
    default:
        return false;
    }
}

double EarnedPoints(const HandedInExam& exam, const questiontype& question, int item)
{
    const double qp = question.QP;
    switch (question.QT) {
    case kEssay:
        if (!question.EOL2)
            return 0;
        [[fallthrough]];
    case kFillInBlank:
    case kMultipleChoice:
    case kTrueFalse:
        return AnswerIsWrong(exam, question, item, -1) ? 0 : qp;
    // Each part earns an equal share. With QP 10, QC 4 and 3 parts right, this gives 3 * 10 / 4 =
    // 7.5.
    case kMatching:
    case kCrossword: {
        const int qc = std::clamp(question.QC, 0, kMaxChoices);
        if (qc == 0)
            return 0;
        int right = 0;
        for (int i = 1; i <= qc; ++i)
            right += !AnswerIsWrong(exam, question, item, i);
        return right * qp / qc;
    }
    default:
        return 0;
    }
}

void ScoreExam(HandedInExam& exam, const testtype& test)
{
    // Aligning first makes the points list at least as long as the responses, so indexing it by a
    // response index stays in range.
    exam.AlignResponses();
    // Points are computed only once per exam. After autoGraded is set, later calls only re-add the
    // stored points, so points changed by hand are kept.
    if (!exam.autoGraded) {
        ForEachQuestion(test, [&](const questiontype& question, int item) {
            const int r = FindResponse(exam, item);
            if (r >= 0)
                exam.points[size_t(r)] = EarnedPoints(exam, question, item);
        });
        exam.autoGraded = true;
    }
    // The sum covers every stored points value, including any at responses that no question of the
    // test matched.
    double sum = 0;
    for (double p : exam.points)
        sum += p;
    exam.score = sum;
}

void ScoreTestExams(TestData& list, const QString& testName, const testtype& test)
{
    // Test names must match exactly here, case included, unlike posting, which ignores case.
    for (HandedInExam& exam : list.exams)
        if (exam.testName == testName)
            ScoreExam(exam, test);
}

void BuildAnswerStats(TestData& list, const QString& testName, const testtype& test)
{
    list.stats.clear();
    std::vector<std::pair<int, const questiontype*>> counted;
    ForEachQuestion(test, [&](const questiontype& question, int item) {
        if (question.QT == kMultipleChoice || question.QT == kTrueFalse || question.QT == kMatching)
            counted.emplace_back(item, &question);
    });
    for (const HandedInExam& exam : list.exams) {
        if (exam.testName != testName)
            continue;
        for (int r = 0; r < exam.ResponseCount(); ++r) {
            const int item = size_t(r) < exam.items.size() ? exam.items[size_t(r)] : 0;
            const int sub = size_t(r) < exam.subs.size() ? exam.subs[size_t(r)] : 0;
            const auto question = std::find_if(counted.begin(), counted.end(),
                                               [&](const auto& entry) { return entry.first == item; });
            if (question == counted.end())
                continue;
            auto entry = std::find_if(list.stats.begin(), list.stats.end(),
                                      [&](const RExamStats& s) { return s.item == item && s.sub == sub; });
            // An entry is created for each item and part on first sight, even when the answer
            // value turns out not to count.
            if (entry == list.stats.end()) {
                list.stats.push_back({item, sub, {}});
                entry = list.stats.end() - 1;
            }
            const int v = ToIntLoose(exam.responses[r]);
            // Only answers from 1 to the question's QC, and no higher than 50, are counted. The
            // counts grow to v + 1 so they can be indexed by answer number, which leaves counts[0]
            // unused. For example, "3" with QC 4 makes counts size 4 and adds 1 to counts[3].
            if (v >= 1 && v <= question->second->QC && v <= kMaxCountedAnswer) {
                if (entry->counts.size() < size_t(v) + 1)
                    entry->counts.resize(size_t(v) + 1, 0);
                ++entry->counts[size_t(v)];
            }
        }
    }
}
