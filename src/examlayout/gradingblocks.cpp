/*
 * Adds grading marks to the test layout that LayoutBuilder draws through m_writer when
 * m_options.grading is set. In the exam view, the header shows the exam's label, grade and hand-in
 * line, and each question can show the student's answers, wrong ones crossed in red, plus the real
 * answer, graded comments and notes. In the summary view, the header lists one row per exam in
 * three aligned columns. GradedBlock and InputValue return nothing outside the exam view, so the
 * test is drawn plain there. GradedBlank and GradedWriting place responses and call CrossOut,
 * which draws two red diagonals over a rectangle.
 */
#include "examlayout/gradingoverlay.h"
#include "examlayout/layoutbuilder.h"
#include "examlayout/layoutstyle.h"

#include "core/textutil.h"
#include "exams/puzzlelayout.h"
#include "exams/questiontype.h"
#include "exams/testtype.h"

#include <algorithm>

// What a handed-in exam, or the class summary, adds to the test's layout.

using namespace layoutstyle;

namespace {

const QColor kHandedIn(0, 128, 0);
// The summary's exam rows start this far in.
constexpr qreal kRowIndent = 100;

QFont GradingFont(int size)
{
    return FontOf(QStringLiteral("Times New Roman"), size);
}

} // namespace

bool LayoutBuilder::ExamView() const
{
    // True only when an overlay is set and it is in the exam view; with no overlay, or in the
    // summary view, this is false.
    return m_options.grading && m_options.grading->view == GradingOverlay::View::Exam;
}

// m_graded is given only for versions up to 1; any later version draws without grading.
const GradedQuestion* LayoutBuilder::GradedBlock(int version) const
{
    // Random versions are split before an exam is graded; a test that still
    // has them shows the exam on the first.
    return ExamView() && version <= 1 ? m_graded : nullptr;
}

QString LayoutBuilder::InputValue(int request) const
{
    if (!ExamView())
        return {};
    // A request with no stored input gives an empty string.
    return m_options.grading->inputs.value(request);
}

void LayoutBuilder::GradingHeader()
{
    // Dereferenced without a check, so this is called only while a grading overlay is set.
    const GradingOverlay& overlay = *m_options.grading;
    const QFont font = GradingFont(12);
    if (overlay.view == GradingOverlay::View::Exam) {
        TextStyle grade{GradingFont(18)};
        grade.colour = kGradingRed;
        m_writer.BreakBefore(m_writer.LineHeight(grade.font), m_writer.LineHeight(grade.font));
        m_writer.Place(0, overlay.label, TextStyle{Bold(GradingFont(14))}, ElementRole::GradingHeader);
        m_writer.RightAligned(overlay.gradeLine, grade, ElementRole::GradingHeader);
        m_writer.EmptyLine(font);
        m_writer.EmptyLine(font);
        TextStyle handedIn{font};
        handedIn.colour = kHandedIn;
        m_writer.Wrapped(0, overlay.handedIn, handedIn, ElementRole::GradingHeader);
        m_writer.EmptyLine(font);
        return;
    }
    m_writer.RightAligned(overlay.statisticsTitle, TextStyle{Bold(font)}, ElementRole::GradingHeader);
    m_writer.EmptyLine(font);
    // Three columns: the labels, the grades, the scores.
    const qreal gap = m_writer.TextWidth(font, QStringLiteral("ZZ"));
    // The widest label and widest grade over all rows fix where the next column starts.
    qreal labels = 0;
    qreal grades = 0;
    for (const GradingOverlay::ExamRow& row : overlay.rows) {
        labels = std::max(labels, m_writer.TextWidth(font, row.label));
        grades = std::max(grades, m_writer.TextWidth(font, row.grade));
    }
    const qreal frame = m_writer.FrameWidth();
    // For a 600-wide frame, labels start at min(100, 150) = 100; with 120-wide labels and a 20
    // gap, grades start at min(240, 450) = 240; with 60-wide grades, scores start at min(300, 540)
    // = 300. Each cap keeps a column inside the frame when the texts are wide.
    const qreal labelX = std::min(kRowIndent, frame / 4);
    const qreal gradeX = std::min(labelX + labels + gap, frame * 3 / 4);
    const qreal scoreX = std::min(gradeX + grades, frame - gap * 3);
    const qreal lineHeight = m_writer.LineHeight(font);
    for (const GradingOverlay::ExamRow& row : overlay.rows) {
        m_writer.BreakBefore(lineHeight, lineHeight);
        m_writer.Place(labelX, row.label, TextStyle{font}, ElementRole::GradingHeader);
        m_writer.Place(gradeX, row.grade, TextStyle{font}, ElementRole::GradingHeader);
        // No gap is added after the grade column, so two leading blanks separate the score from
        // the grade.
        m_writer.Place(scoreX, QStringLiteral("  ") + row.score, TextStyle{font}, ElementRole::GradingHeader);
        m_writer.Advance(lineHeight);
    }
    m_writer.EmptyLine(font);
    m_writer.EmptyLine(font);
}

void LayoutBuilder::GradedComment(const GradedQuestion& graded, const QFont& font)
{
    m_writer.Line(0, QStringLiteral("#") + QString::number(m_number) + QStringLiteral(" Graded Comments:"),
                  TextStyle{Bold(font)}, ElementRole::GradedComment);
    QFont comment = Bold(font);
    comment.setItalic(true);
    m_writer.Wrapped(0, graded.comment, TextStyle{comment}, ElementRole::GradedComment);
}

QStringList LayoutBuilder::GradedPointsLabels(const GradedQuestion& graded, const QString& usual) const
{
    // An unanswered question shows no figure inside the brackets, and PluralS is given 0.
    const QString given = graded.answered ? FloatToText2(graded.points) : QString();
    return {QStringLiteral("(") + given + QStringLiteral(" pt") +
                PluralS(graded.answered ? graded.points : 0) + QLatin1Char(')'),
            QStringLiteral("of ") + usual};
}

void LayoutBuilder::GradedAnswerBlank(const GradedQuestion& graded, const QFont& font)
{
    GradedBlank(0, graded.answer, font);
}

QRectF LayoutBuilder::GradedBlank(qreal x, const GradedAnswer& answer, const QFont& font)
{
    // The answer stands in the middle of a blank of the usual width, so it
    // never reaches the texts beside it; an answer too long for it (only a
    // damaged list gives one) is cut short.
    const qreal blank = m_writer.TextWidth(font, kBlank);
    // Text wider than the blank is cut with an ellipsis to the blank's width.
    const QString shown = m_writer.Metrics(font).elidedText(answer.response, Qt::ElideRight, blank);
    const qreal width = m_writer.TextWidth(font, shown);
    // Centred in the blank: with a 100-wide blank and a 40-wide answer, the text starts 30 in.
    const QRectF rect =
        m_writer.Place(x + (blank - width) / 2, shown, TextStyle{font}, ElementRole::GradedResponse);
    // The underline spans the whole blank, two units below the text's baseline, whatever the
    // answer's width.
    m_writer.Rule(x, x + blank, m_writer.Y() + m_writer.Metrics(font).ascent() + 2, Qt::black,
                  ElementRole::GradedResponse);
    if (answer.wrong) {
        // The cross is 80% of the text height tall. It is at least as wide as the text plus 4, or
        // as tall as it is, but never wider than the blank.
        const qreal side = rect.height() * 0.8;
        const qreal cross = std::min(std::max(width + 4, side), blank);
        CrossOut(QRectF(rect.center().x() - cross / 2, rect.center().y() - side / 2, cross, side));
    }
    return rect;
}

void LayoutBuilder::GradedWriting(const GradedAnswer& answer, const QFont& font, qreal column, bool crossable)
{
    const qreal lineHeight = m_writer.LineHeight(font);
    m_writer.BreakBefore(lineHeight, lineHeight);
    // An empty or whitespace-only response draws an empty blank, crossed only when the answer is
    // both crossable and wrong.
    if (answer.response.trimmed().isEmpty()) {
        GradedAnswer blank = answer;
        blank.wrong = crossable && answer.wrong;
        GradedBlank(column, blank, font);
        m_writer.Advance(lineHeight);
        return;
    }
    TextStyle style{font};
    style.underline = true;
    const int page = m_writer.Page();
    const qreal top = m_writer.Y();
    // A response is plain text, whatever it starts with.
    QString text = answer.response;
    if (text.startsWith(QLatin1Char('{')))
        text.prepend(QLatin1Char(' '));
    const qreal right = m_writer.Wrapped(column, text, style, ElementRole::GradedResponse);
    // The cross is drawn only if the text ended on the page where it started, since top was
    // measured on that page.
    if (crossable && answer.wrong && m_writer.Page() == page) {
        const qreal left = m_writer.Geometry().left + m_writer.FrameLeft();
        CrossOut(QRectF(left + column, top, right - column, m_writer.Y() - top));
    }
}

void LayoutBuilder::CrossOut(const QRectF& rect)
{
    m_writer.Stroke(rect.topLeft(), rect.bottomRight(), kGradingRed, 2, ElementRole::GradingCross);
    m_writer.Stroke(rect.bottomLeft(), rect.topRight(), kGradingRed, 2, ElementRole::GradingCross);
}

void LayoutBuilder::RealAnswer(qreal column, const QString& text, const QFont& font)
{
    TextStyle style{Bold(font)};
    style.colour = kGradingRed;
    m_writer.Wrapped(column, QStringLiteral("Real Answer: ") + text, style, ElementRole::RealAnswer);
}

void LayoutBuilder::GradedCrossword(const questiontype& question, const GradedQuestion& graded)
{
    // The grid is drawn from the student's words: each placed word is
    // replaced by the response to its clue, cut or padded to its length.
    questiontype shown = question;
    // Placements and graded.parts are paired by position, and the loop stops at the shorter list.
    const std::vector<WordPlacement> placements = SortPlacements(question);
    for (size_t w = 0; w < placements.size() && w < graded.parts.size(); ++w) {
        const WordPlacement& p = placements[w];
        // Word numbers outside 1 to min(QC, kMaxChoices) are skipped, so ANM is indexed only
        // within that range.
        if (p.wordNumber < 1 || p.wordNumber > std::min(question.QC, kMaxChoices))
            continue;
        const qsizetype length = question.ANM[p.wordNumber].size();
        // For a five-letter word, the response "cat" becomes "CAT  " and "elephant" becomes
        // "ELEPH".
        shown.ANM[p.wordNumber] =
            graded.parts[w].response.toUpper().leftJustified(length, QLatin1Char(' '), true);
    }
    PuzzleDrawOptions options = m_puzzle;
    // options is a copy of m_puzzle, so these graded clues do not carry over into later drawings.
    options.gradedClues = &graded.parts;
    DrawPuzzle(m_writer, shown, options);
}

void LayoutBuilder::GradingNotes(const GradedQuestion& graded, const QFont& font, qreal column)
{
    // Each note is wrapped at the answer column, bold or plain according to its own flag.
    for (const GradingNote& note : graded.notes)
        m_writer.Wrapped(column, note.text, TextStyle{note.bold ? Bold(font) : font},
                         ElementRole::GradingNote);
}
