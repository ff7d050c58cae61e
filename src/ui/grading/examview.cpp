/*
 * Renders handed-in exams as HTML. It builds a class summary of one test with per-question answer
 * statistics, and a single exam with each response, wrong-answer marks, points, comments and
 * optional links of the form grade:section:question. Both views walk the test with
 * ForEachQuestion, which numbers questions from 1 across all sections and passes each one's item
 * number from ItemNumber. Question and response text goes through Html before insertion.
 * AnswerIsWrong compares upper-cased expected and given answers using per-type rules.
 */
#include "ui/grading/examview.h"

#include "core/dateutil.h"
#include "core/textutil.h"
#include "exams/testpoints.h"
#include "exams/testtype.h"
#include "gradebook/gradescales.h"
#include "gradebook/scaleset.h"
#include "grading/scoring.h"
#include "richtext/richtext.h"
#include "ui/grading/gradingsupport.h"

#include <QRegularExpression>

namespace {

// This marker is appended after any answer judged wrong.
const QString kCross = QStringLiteral("<span style=\"color:#d00000; font-weight:bold\">&#x2718;</span>");

QString Html(const QString& text)
{
    // CRLF is replaced first so the pair becomes a single <br>, with no carriage return left over.
    return text.toHtmlEscaped()
        .replace(QStringLiteral("\r\n"), QStringLiteral("<br>"))
        .replace(u'\n', QStringLiteral("<br>"));
}

QString QuestionText(const questiontype& question)
{
    return Html(RichText::ToPlainText(question.QS).trimmed());
}

QString Plural(int n)
{
    // For example, 1 gives "1 student", while 0 and 3 give "0 students" and "3 students".
    return QString::number(n) + (n == 1 ? QStringLiteral(" student") : QStringLiteral(" students"));
}

QString Percent(int n, int examCount)
{
    // Guards against division by zero. For example, 3 of 12 exams gives 25.
    const double percent = n == 0 || examCount == 0 ? 0.0 : n * 100.0 / examCount;
    return QStringLiteral(" ( ") + FloatToText2(percent) + QStringLiteral(" %)");
}

const RExamStats* StatsOf(const TestData& list, int item, int sub)
{
    // Returns the entry for the item and sub-answer, or null when none was recorded.
    for (const RExamStats& stats : list.stats)
        if (stats.item == item && stats.sub == sub)
            return &stats;
    return nullptr;
}

int Count(const RExamStats* stats, int v)
{
    // A null entry or a value past the counts gives 0.
    return stats && size_t(v) < stats->counts.size() ? stats->counts[size_t(v)] : 0;
}

QString ChoiceLetter(int v)
{
    // Maps 1 to A, 2 to B and so on.
    return QString(QChar(u'A' + v - 1));
}

// The answer statistics listed under a question of the summary.
QString StatsHtml(const TestData& list, const questiontype& question, int item, int examCount)
{
    QString html;
    // Multiple-choice and true/false questions use the sub-0 statistics indexed by answer value,
    // with true/false always listing two values. Other types get no statistics except matching.
    if (question.QT == kMultipleChoice || question.QT == kTrueFalse) {
        const RExamStats* stats = StatsOf(list, item, 0);
        const int values = question.QT == kTrueFalse ? 2 : question.QC;
        for (int v = 1; v <= values; ++v) {
            const int n = Count(stats, v);
            const QString answer = question.QT == kTrueFalse
                                       ? (v == 1 ? QStringLiteral("True.") : QStringLiteral("False."))
                                       : ChoiceLetter(v) + u'.';
            html += QStringLiteral("<div>") + Plural(n) + Percent(n, examCount) +
                    QStringLiteral(" answered ") + answer + QStringLiteral("</div>");
        }
    } else if (question.QT == kMatching) {
        // For matching, each left-hand item i has its own sub-i statistics. Only answers at least
        // one student chose are listed.
        for (int i = 1; i <= question.QC; ++i) {
            html += QStringLiteral("<div><b>") + ChoiceLetter(i) + QStringLiteral(". ") +
                    Html(question.ANS[i]) + QStringLiteral(":</b></div>");
            const RExamStats* stats = StatsOf(list, item, i);
            for (int v = 1; stats && size_t(v) < stats->counts.size(); ++v) {
                const int n = Count(stats, v);
                if (n == 0)
                    continue;
                html += QStringLiteral("<div>&nbsp;") + Plural(n) + Percent(n, examCount) +
                        QStringLiteral(" answered ") + QString::number(v) + QStringLiteral(". ") +
                        Html(question.ANM[v]) + QStringLiteral("</div>");
            }
        }
    }
    return html;
}

template <typename Each> void ForEachQuestion(const testtype& test, Each each)
{
    // `number` keeps running across sections, while s and q restart within their own loops.
    int number = 0;
    for (int s = 0; s < test.SectionCount(); ++s) {
        const sectiontype& section = *test.sections[size_t(s)];
        each.section(section);
        for (int q = 0; q < section.QuestionCount(); ++q)
            each.question(*section.questions[size_t(q)], s, q, ++number, ItemNumber(test, s, q));
    }
}

QString SectionHeading(const sectiontype& section)
{
    return QStringLiteral("<h3>") + Html(section.N) + QStringLiteral("</h3>");
}

// Pads both sides until the text is at least 7 characters long. For example, "B" becomes 3 spaces,
// B, 3 spaces, and "AB" grows to 8. The spaces become &nbsp; so the underline spans the full
// width.
QString Blank(const QString& response)
{
    QString shown = response;
    const int width = 7;
    while (shown.size() < width)
        shown = u' ' + shown + u' ';
    return QStringLiteral("<u>") + shown.toHtmlEscaped().replace(u' ', QStringLiteral("&nbsp;")) +
           QStringLiteral("</u>");
}

QString Expected(const questiontype& question, int sub)
{
    // An essay with EOL2 set takes its answer from ExpressionAnswer. All other cases use
    // ExpectedAnswer with `sub`.
    if (question.QT == kEssay && question.EOL2)
        return ExpressionAnswer(question);
    return ExpectedAnswer(question, sub);
}

QString AnswerHtml(const HandedInExam& exam, const questiontype& question, int item)
{
    QString html;
    switch (question.QT) {
    case kMultipleChoice:
    case kTrueFalse: {
        // Sub -1 asks for the whole-question response.
        html += QStringLiteral("<div>Answer: ") + Blank(GetResponse(exam, question, item, -1));
        if (AnswerIsWrong(exam, question, item, -1))
            html += QStringLiteral(" ") + kCross + QStringLiteral(" Real Answer: ") +
                    Html(Expected(question, -1));
        html += QStringLiteral("</div>");
        if (question.QT == kMultipleChoice)
            for (int c = 1; c <= question.QC; ++c)
                html += QStringLiteral("<div>&nbsp;&nbsp;") + ChoiceLetter(c) + QStringLiteral(". ") +
                        Html(RichText::ToPlainText(question.ANS[c]).trimmed()) + QStringLiteral("</div>");
        break;
    }
    case kMatching:
        for (int i = 1; i <= question.QC; ++i) {
            html += QStringLiteral("<div>") + Blank(GetResponse(exam, question, item, i)) +
                    QStringLiteral(" ") + ChoiceLetter(i) + QStringLiteral(". ") + Html(question.ANS[i]);
            if (AnswerIsWrong(exam, question, item, i))
                html += QStringLiteral(" ") + kCross + QStringLiteral(" Real Answer: ") +
                        Html(Expected(question, i));
            html += QStringLiteral("</div>");
        }
        // Lists the right-hand choices after the matched items so the numbers in the responses can
        // be read against them.
        for (int v = 1; v <= question.QC; ++v)
            html += QStringLiteral("<div>&nbsp;&nbsp;") + QString::number(v) + QStringLiteral(". ") +
                    Html(question.ANM[v]) + QStringLiteral("</div>");
        break;
    case kFillInBlank:
        // For fill-in-the-blank, the stored FILLINA answer is always shown above the response.
        html +=
            QStringLiteral("<div><b><u>Answer: ") + Html(question.FILLINA) + QStringLiteral("</u></b></div>");
        html +=
            QStringLiteral("<div><u>") + Html(GetResponse(exam, question, item, -1)) + QStringLiteral("</u>");
        if (AnswerIsWrong(exam, question, item, -1))
            html += QStringLiteral(" ") + kCross;
        html += QStringLiteral("</div>");
        break;
    case kEssay:
        // The word limit is shown only when EMW is positive.
        if (question.EMW > 0)
            html += QStringLiteral("<div><b>(") + QString::number(question.EMW) +
                    QStringLiteral(" words maximum)</b></div>");
        html +=
            QStringLiteral("<div><u>") + Html(GetResponse(exam, question, item, -1)) + QStringLiteral("</u>");
        if (question.EOL2 && AnswerIsWrong(exam, question, item, -1))
            html += QStringLiteral(" ") + kCross + QStringLiteral(" Real Answer: ") +
                    Html(Expected(question, -1));
        html += QStringLiteral("</div>");
        break;
    case kCrossword:
        // Crossword words are compared case-insensitively right here, because AnswerIsWrong never
        // reports crossword answers as wrong.
        for (int w = 1; w <= question.QC; ++w) {
            html += QStringLiteral("<div>") + QString::number(w) + QStringLiteral(". ") +
                    Html(question.ANM[w]) + QStringLiteral("</div><div>&nbsp;&nbsp;Response: ") +
                    Html(GetResponse(exam, question, item, w)) + QStringLiteral("</div>");
            const QString expected = Expected(question, w);
            if (expected.toUpper() != GetResponse(exam, question, item, w).toUpper())
                html += QStringLiteral("<div>&nbsp;&nbsp;Real Answer: ") + Html(expected) +
                        QStringLiteral("</div>");
        }
        break;
    default:
        break;
    }
    return html;
}

QString Cell(const QString& text, const QString& attributes = QString())
{
    return QStringLiteral("<td ") + attributes + u'>' + text + QStringLiteral("</td>");
}

} // namespace

QString GradeLink(int section, int question)
{
    // For example, section 2, question 5 gives "grade:2:5", which ReadGradeLink turns back into 2
    // and 5.
    return QStringLiteral("grade:%1:%2").arg(section).arg(question);
}

bool ReadGradeLink(const QString& link, int& section, int& question)
{
    // Only a whole-string match of unsigned digits is accepted. On failure, section and question
    // are left untouched.
    static const QRegularExpression pattern(QStringLiteral("^grade:(\\d+):(\\d+)$"));
    const QRegularExpressionMatch match = pattern.match(link);
    if (!match.hasMatch())
        return false;
    section = match.captured(1).toInt();
    question = match.captured(2).toInt();
    return true;
}

QString PointsLabel(const HandedInExam& exam, int item)
{
    // A question with no response shows "()". A response with no recorded points counts as 0.
    const int r = FindResponse(exam, item);
    if (r < 0)
        return QStringLiteral("()");
    const double points = size_t(r) < exam.points.size() ? exam.points[size_t(r)] : 0;
    return u'(' + FloatToText2(points) + (points == 1 ? QStringLiteral(" pt)") : QStringLiteral(" pts)"));
}

bool AnswerIsWrong(const HandedInExam& exam, const questiontype& question, int item, int sub)
{
    // Multiple choice, true/false and fill-in are compared on the whole answer. An essay is judged
    // only when EOL2 is set. Matching compares each sub-answer separately. All other types are
    // never wrong.
    switch (question.QT) {
    case kMultipleChoice:
    case kTrueFalse:
    case kFillInBlank:
        break;
    case kEssay:
        if (!question.EOL2)
            return false;
        break;
    case kMatching:
        return Expected(question, sub).toUpper() != GetResponse(exam, question, item, sub).toUpper();
    default:
        return false;
    }
    QString expected = Expected(question, -1).toUpper();
    QString response = GetResponse(exam, question, item, -1).toUpper();
    // For fill-in, the expected text comes from FILLINA rather than Expected, and trailing spaces
    // are trimmed from both sides before comparing.
    if (question.QT == kFillInBlank) {
        expected = TrimTrailingSpaces(question.FILLINA.toUpper());
        response = TrimTrailingSpaces(response);
    }
    return expected != response;
}

QString SummaryHtml(AppContext& context, TestData& list, const QString& testName, const testtype& test)
{
    const double points = TestPoints(test);
    const ScaleSet& scales = GradeScales(context);
    const std::vector<int> exams = ExamsOfTest(list, testName);
    QString html = QStringLiteral("<div align=\"right\"><b>Class Statistics for ") + Html(testName) +
                   QStringLiteral("</b></div><br><table cellspacing=\"0\" cellpadding=\"2\">");
    int position = 0;
    // Builds one row per handed-in exam of this test, showing its label, the grade looked up from
    // scale set position 0 and its score.
    for (const int e : exams) {
        HandedInExam& exam = list.exams[size_t(e)];
        // As a side effect, each listed exam's maximum in `list` is set to the test's point total.
        exam.maximum = points;
        html += QStringLiteral("<tr>") + Cell(QString(), QStringLiteral("width=\"100\"")) +
                Cell(Html(ExamLabel(exam, ++position)), QStringLiteral("width=\"220\"")) +
                Cell(Html(scales.LookupGrade(0, points, exam.score)), QStringLiteral("width=\"60\"")) +
                Cell(QStringLiteral("&nbsp;&nbsp;") + FloatToText2(exam.score)) + QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table><br><br>");
    struct
    {
        const TestData& list;
        // The exam count is the number of listed exams, which serves as the denominator of every
        // percentage.
        int examCount;
        QString& html;
        void section(const sectiontype& s) { html += SectionHeading(s); }
        void question(const questiontype& q, int, int, int number, int item)
        {
            html += QStringLiteral("<p><b>") + QString::number(number) + QStringLiteral(".</b> ") +
                    QuestionText(q) + QStringLiteral("</p>") + StatsHtml(list, q, item, examCount);
        }
    } walk{list, int(exams.size()), html};
    ForEachQuestion(test, walk);
    return html;
}

QString ExamHtml(AppContext& context, const HandedInExam& exam, const QString& label, const testtype& test,
                 bool gradeLinks)
{
    const double points = TestPoints(test);
    const ScaleSet& scales = GradeScales(context);
    // The heading shows the label on the left, and on the right the looked-up grade and the score
    // out of the test's total.
    QString html =
        QStringLiteral("<table width=\"100%\"><tr><td><b style=\"font-size:14pt\">") + Html(label) +
        QStringLiteral("</b></td><td align=\"right\" style=\"color:#d00000; font-size:18pt\">") +
        Html(scales.LookupGrade(0, points, exam.score)) + QStringLiteral("&nbsp;&nbsp;&nbsp;") +
        FloatToText2(exam.score) + u'/' + FloatToText2(points) + QStringLiteral("</td></tr></table><br>");
    html += QStringLiteral("<div style=\"color:#008000\">Handed in at ") + StoredTimeToDisplay(exam.time) +
            QStringLiteral(" on ") + Html(StoredDateToLong(exam.date)) + QStringLiteral(".</div><br>");
    struct
    {
        const HandedInExam& exam;
        bool links;
        QString& html;
        void section(const sectiontype& s) { html += SectionHeading(s); }
        void question(const questiontype& q, int s, int k, int number, int item)
        {
            const int r = FindResponse(exam, item);
            // Comments are indexed by response position. A missing response or comment adds no
            // comment block.
            const QString comment = r >= 0 && r < exam.comments.size() ? exam.comments[r] : QString();
            if (!comment.isEmpty())
                html += QStringLiteral("<div><b>#") + QString::number(number) +
                        QStringLiteral(" Graded Comments:</b></div><div><b><i>") + Html(comment) +
                        QStringLiteral("</i></b></div>");
            html += QStringLiteral("<p><b>") + QString::number(number) + QStringLiteral(".</b> ") +
                    QuestionText(q) + QStringLiteral(" &nbsp;<i>") + PointsLabel(exam, item) +
                    QStringLiteral(" of ") + FloatToText2(q.QP) +
                    (q.QP == 1 ? QStringLiteral(" point") : QStringLiteral(" points")) +
                    QStringLiteral("</i>");
            // The link carries the section and question indices so ReadGradeLink can find the
            // question again.
            if (links)
                html +=
                    QStringLiteral(" &nbsp;<a href=\"") + GradeLink(s, k) + QStringLiteral("\">Grade</a>");
            html += QStringLiteral("</p>") + AnswerHtml(exam, q, item);
        }
    } walk{exam, gradeLinks, html};
    ForEachQuestion(test, walk);
    return html;
}
