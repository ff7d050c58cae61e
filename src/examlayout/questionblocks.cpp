/*
 * Lays out one question block per question kind. LayoutBuilder::Block places an optional import
 * checkbox, any grading comment, the answer blank, the right-aligned number with points labels
 * below it, and the question text in a column to their right, then adds the part for the
 * question's kind. Choices, Matching, WritingRows and AnswerBlank draw those parts through the
 * shared PageWriter, and puzzles go to DrawPuzzle. Everything after the question text starts at
 * the column x, so the strip on the left stays free for the blank, number and points. While the
 * block is still on the page it started on, it ends no higher than the last points label, so the
 * next question cannot overlap the labels.
 */
#include "examlayout/layoutbuilder.h"

#include "core/textutil.h"
#include "examlayout/gradingoverlay.h"
#include "examlayout/layoutstyle.h"
#include "exams/mathquestion.h"
#include "exams/testpoints.h"
#include "richtext/richtext.h"

#include <algorithm>

// The question blocks by kind.

using namespace layoutstyle;

namespace {

// An essay row on paper.
constexpr qreal kPaperRowInches = 0.346;
// Essay rows from a damaged file are held to this many.
constexpr int kMostRows = 100;

// True/false always has two choices; other kinds use QC held to 0..kMaxChoices, so a damaged count
// stays bounded.
int ChoiceCount(const questiontype& q)
{
    return q.QT == kTrueFalse ? 2 : std::clamp(q.QC, 0, kMaxChoices);
}

// 1 gives "A" and 2 gives "B"; i is 1-based like the choice arrays.
QString ChoiceLetter(int i)
{
    return QString(QChar(char16_t(u'A' + i - 1)));
}

} // namespace

void LayoutBuilder::Block(const sectiontype& section, const questiontype& question, int version)
{
    const QFont font = QuestionFont(question);
    const qreal lineHeight = m_writer.LineHeight(font);
    ++m_number;
    // The text column starts past the widest number (m_digits "Z" widths plus a period), a blank
    // and two spaces, so the blank, number and text share the first line.
    const qreal column = m_writer.TextWidth(font, QString(m_digits, QLatin1Char('Z')) + QLatin1Char('.') +
                                                      kBlank + QStringLiteral("  "));
    if (m_options.importMode) {
        m_writer.BreakBefore(lineHeight, lineHeight);
        // The import checkbox is a square 4 pixels shorter than a line (at least 4), set 2 pixels
        // down, with its label beside it on a line of its own.
        const qreal side = std::max<qreal>(4, lineHeight - 4);
        m_writer.Box(QRectF(0, m_writer.Y() + 2, side, side), Qt::black, QColor(), ElementRole::ImportBox);
        m_writer.Place(side + 4, QStringLiteral("Import question"), TextStyle{font}, ElementRole::ImportBox);
        m_writer.Advance(lineHeight);
    }
    const GradedQuestion* graded = GradedBlock(version);
    if (graded && !graded->comment.isEmpty())
        GradedComment(*graded, font);
    // The page breaks here if not even one line fits; page and top are taken after that break, so
    // they mark where the block's first line really is.
    m_writer.BreakBefore(lineHeight, lineHeight);
    const int page = m_writer.Page();
    const qreal top = m_writer.Y();
    // Graded multiple-choice and true/false questions get a graded blank. Matching gets none here,
    // because each pair has its own, and an essay gets one only in the answer key.
    if (graded && (question.QT == kMultipleChoice || question.QT == kTrueFalse))
        GradedAnswerBlank(*graded, font);
    else if (question.QT != kMatching && (question.QT != kEssay || m_options.answerKey))
        AnswerBlank(question, version, font);
    const QString number = QString::number(m_number) + QLatin1Char('.');
    // The number ends one space width before the column, right-aligned against the text.
    m_writer.Place(column - m_writer.TextWidth(font, QStringLiteral(" ")) - m_writer.TextWidth(font, number),
                   number, TextStyle{font}, ElementRole::QuestionNumber);
    // leftBottom tracks the bottom of the left strip: the number's line, then one more line per
    // points label.
    qreal leftBottom = top + lineHeight;
    // The grading shows the points given beside the question's points.
    if (question.PVIEW2 || graded) {
        const double points = QuestionPoints(section, question);
        const QString usual = QStringLiteral("(") + FloatToText2(points) + QStringLiteral(" pt") +
                              PluralS(points) + QLatin1Char(')');
        // An ungraded question shows the single "(n pt)" label; a graded one shows whatever
        // GradedPointsLabels makes of it.
        for (const QString& label : graded ? GradedPointsLabels(*graded, usual) : QStringList{usual}) {
            m_writer.SetY(leftBottom);
            m_writer.Place(0, label, TextStyle{font}, ElementRole::QuestionPoints);
            leftBottom += lineHeight;
        }
        // Y goes back to the block's top so that the text starts on the number's line.
        m_writer.SetY(top);
    }
    const QString text = ExpandTokens(question.QS, question, version);
    // With no text, the block still takes one line.
    if (RichText::IsRtf(text) || !text.isEmpty())
        m_writer.Wrapped(column, text, TextStyle{font}, ElementRole::QuestionText);
    else
        m_writer.Advance(lineHeight);

    switch (question.QT) {
    case kMultipleChoice:
    case kTrueFalse:
        Choices(question, version, font, column);
        // For a graded choice question, the real answer is shown only when the answer was marked
        // wrong.
        if (graded && graded->answer.wrong)
            RealAnswer(column, graded->answer.realAnswer, font);
        break;
    case kMatching:
        Matching(question, version, font, column);
        // Each wrong matching part shows its real answer, prefixed with its letter; parts beyond
        // the graded list are skipped.
        if (graded)
            for (int i = 1; i <= ChoiceCount(question) && size_t(i) <= graded->parts.size(); ++i)
                if (graded->parts[size_t(i - 1)].wrong)
                    RealAnswer(column,
                               ChoiceLetter(i) + QStringLiteral(". ") +
                                   graded->parts[size_t(i - 1)].realAnswer,
                               font);
        break;
    case kEssay:
        if (graded) {
            // A graded essay shows the EMW word limit, while an ungraded one shows ESW.
            if (question.EMW > 0)
                m_writer.Line(column,
                              QStringLiteral("(") + IntToTextWithComma(question.EMW) +
                                  QStringLiteral(" words maximum)"),
                              TextStyle{Bold(font)}, ElementRole::EssayWords);
            GradedWriting(graded->answer, font, column, question.EOL2);
            if (question.EOL2 && graded->answer.wrong)
                RealAnswer(column, graded->answer.realAnswer, font);
            break;
        }
        if (question.ESW > 0)
            m_writer.Line(column,
                          QStringLiteral("(") + IntToTextWithComma(question.ESW) +
                              QStringLiteral(" words maximum)"),
                          TextStyle{Bold(font)}, ElementRole::EssayWords);
        // An ungraded essay gets one row when EOL is set, and otherwise ENR rows held to 0..100.
        WritingRows(question, question.EOL ? 1 : std::clamp(question.ENR, 0, kMostRows), font, column);
        break;
    case kFillInBlank:
        // The fill-in answer appears bold, underlined and marked in the key, on screen and when
        // graded; a printed test shows only its writing row.
        if (m_options.answerKey || Screen() || graded) {
            TextStyle style{Bold(font)};
            style.underline = true;
            style.markedAnswer = true;
            m_writer.Line(column,
                          QStringLiteral("Answer: ") + ExpandTokens(question.FILLINA, question, version),
                          style, ElementRole::FillInAnswer);
        }
        if (graded)
            GradedWriting(graded->answer, font, column, true);
        else
            WritingRows(question, 1, font, column);
        break;
    case kCrossword:
    case kWordFind:
        m_writer.EmptyLine(font);
        // The grid starts below the points labels beside the question.
        if (m_writer.Page() == page)
            m_writer.SetY(std::max(m_writer.Y(), leftBottom));
        // A graded crossword is drawn through GradedCrossword, while a graded word find is drawn
        // like an ungraded one.
        if (graded && question.QT == kCrossword)
            GradedCrossword(question, *graded);
        else
            DrawPuzzle(m_writer, question, m_puzzle);
        break;
    default:
        break;
    }

    // Grading notes follow only for version 1 or below.
    if (const GradedQuestion* notes = version <= 1 ? m_graded : nullptr)
        GradingNotes(*notes, font, column);
    if (m_options.answerKey && !Screen()) {
        QString info = question.QAM;
        // Trailing whitespace is stripped, so an info text of only spaces prints nothing rather
        // than two empty lines.
        while (!info.isEmpty() && info.back().isSpace())
            info.chop(1);
        if (!info.isEmpty()) {
            m_writer.EmptyLine(font);
            m_writer.Wrapped(column, ExpandTokens(info, question, version), TextStyle{Bold(font)},
                             ElementRole::AnswerInfo);
            m_writer.EmptyLine(font);
        }
    }
    if (m_writer.Page() == page)
        m_writer.SetY(std::max(m_writer.Y(), leftBottom));
}

void LayoutBuilder::AnswerBlank(const questiontype& q, int version, const QFont& font)
{
    QString answer;
    // Only the answer key fills the blank with an answer.
    if (m_options.answerKey) {
        if (q.QT == kMultipleChoice || q.QT == kTrueFalse) {
            // When several choices are marked, the last one wins, since each overwrites the
            // answer.
            for (int i = 1; i <= ChoiceCount(q); ++i)
                if (q.TA[i] != 0)
                    answer = q.QT == kTrueFalse ? (i == 1 ? QStringLiteral("True") : QStringLiteral("False"))
                                                : ChoiceLetter(i);
        } else if (q.QT == kEssay && q.EOL2) {
            // An essay with EOL2 shows its MRO2 expression, evaluated and formatted with MRO2a.
            answer = ApplyFormat(EvaluateExpression(ExpandTokens(q.MRO2, q, version)), q.MRO2a);
        }
    }
    if (answer.isEmpty()) {
        // Without an answer, a blank is placed, except for essays, which get nothing.
        if (q.QT != kEssay)
            m_writer.Place(0, kBlank, TextStyle{font}, ElementRole::AnswerBlank);
        return;
    }
    TextStyle style{Bold(font)};
    style.underline = true;
    style.markedAnswer = true;
    const qreal least = m_writer.TextWidth(style.font, kBlank);
    // A short answer is padded with a space on each side until it is at least as wide as the
    // blank, for at most 64 rounds, so "B" becomes " B ", then "  B  ", and so on.
    for (int i = 0; i < 64 && m_writer.TextWidth(style.font, answer) < least; ++i)
        answer = QLatin1Char(' ') + answer + QLatin1Char(' ');
    m_writer.Place(0, answer, style, ElementRole::AnswerBlank);
}

void LayoutBuilder::Choices(const questiontype& q, int version, const QFont& font, qreal column)
{
    const qreal lineHeight = m_writer.LineHeight(font);
    // Choice texts start past "H." plus spaces, so the texts line up whatever the width of their
    // labels.
    const qreal textX = column + m_writer.TextWidth(font, QStringLiteral("H.       "));
    const bool showMarks = m_options.answerKey || Screen();
    for (int i = 1; i <= ChoiceCount(q); ++i) {
        QString label;
        if (q.QT == kTrueFalse)
            label = i == 1 ? QStringLiteral("True.  ") : QStringLiteral("False. ");
        else
            label = ChoiceLetter(i) + QStringLiteral(".     ");
        TextStyle style{font};
        // Only the label becomes bold and marked; the choice text keeps the plain font.
        if (showMarks && q.TA[i] != 0) {
            style.font = Bold(font);
            style.markedAnswer = true;
        }
        const QString text = q.QT == kTrueFalse ? QString() : ExpandTokens(q.ANS[i], q, version);
        // Each choice breaks the page on its own if its first line does not fit.
        m_writer.BreakBefore(lineHeight, lineHeight);
        m_writer.Place(column, label, style, ElementRole::ChoiceLabel);
        // True/false choices have no text, so each takes one line.
        if (text.isEmpty())
            m_writer.Advance(lineHeight);
        else
            m_writer.Wrapped(textX, text, TextStyle{font}, ElementRole::ChoiceText);
    }
}

void LayoutBuilder::Matching(const questiontype& q, int version, const QFont& font, qreal column)
{
    // Each pair's left item and the right-hand item of the same number share
    // a row, so a page can break between rows.
    const qreal lineHeight = m_writer.LineHeight(font);
    const bool showMarks = m_options.answerKey || Screen();
    const QFont bold = Bold(font);
    const qreal markX = column + m_writer.TextWidth(font, QStringLiteral("H. "));
    // When marks are shown, the blank moves right by the width of "100 " in bold, to leave room
    // for the answer number.
    const qreal blankX = showMarks ? markX + m_writer.TextWidth(bold, QStringLiteral("100 ")) : markX;
    const qreal textX = blankX + m_writer.TextWidth(font, kBlank + QLatin1Char(' '));
    // The right list starts two-thirds of the way across the frame plus half the column, but at
    // least kLeastColumnWidth past the left text; a 600-pixel frame and a column of 40 give 400 +
    // 20 = 420.
    const qreal rightX = std::max(textX + kLeastColumnWidth, m_writer.FrameWidth() * 2 / 3 + column / 2);
    // Left texts wrap 10 pixels short of the right list.
    const qreal leftWidth = std::max<qreal>(rightX - textX - 10, kLeastColumnWidth);
    for (int i = 1; i <= ChoiceCount(q); ++i) {
        auto row = [&] {
            const qreal top = m_writer.Y();
            m_writer.Place(column, ChoiceLetter(i) + QLatin1Char('.'), TextStyle{font},
                           ElementRole::ChoiceLabel);
            if (showMarks) {
                TextStyle style{bold};
                style.markedAnswer = true;
                m_writer.Place(markX, QString::number(q.TA[i]), style, ElementRole::ChoiceLabel);
            }
            // A graded row gets its part's graded blank; a row past the graded parts gets a plain
            // one.
            const GradedQuestion* graded = GradedBlock(version);
            if (graded && size_t(i) <= graded->parts.size())
                GradedBlank(blankX, graded->parts[size_t(i - 1)], font);
            else
                m_writer.Place(blankX, kBlank + QLatin1Char(' '), TextStyle{font}, ElementRole::MatchBlank);
            const QString left = ExpandTokens(q.ANS[i], q, version);
            if (left.isEmpty())
                m_writer.Advance(lineHeight);
            else
                m_writer.Wrapped(textX, leftWidth, left, TextStyle{font}, ElementRole::ChoiceText);
            // The left side's bottom is kept and Y goes back to the row's top for the right side;
            // the row then ends below the taller of the two.
            const qreal leftBottom = m_writer.Y();
            m_writer.SetY(top);
            // Numbers below 10 get a leading space, so one- and two-digit numbers line up.
            const QString number =
                (i < 10 ? QStringLiteral(" ") : QString()) + QString::number(i) + QStringLiteral(".    ");
            const QRectF numberRect =
                m_writer.Place(rightX, number, TextStyle{font}, ElementRole::MatchNumber);
            const QString right = ExpandTokens(q.ANM[i], q, version);
            if (right.isEmpty())
                m_writer.Advance(lineHeight);
            else
                m_writer.Wrapped(rightX + numberRect.width(), right, TextStyle{font}, ElementRole::MatchText);
            m_writer.SetY(std::max(leftBottom, m_writer.Y()));
        };
        // Each row is measured, broken before as a whole when it does not fit, and placed with
        // line breaks off, so a row never splits across pages.
        m_writer.BreakBefore(MeasureBlock(row), lineHeight);
        const bool breaks = m_writer.LineBreaks();
        m_writer.SetLineBreaks(false);
        row();
        m_writer.SetLineBreaks(breaks);
    }
}

void LayoutBuilder::WritingRows(const questiontype& q, int rows, const QFont& font, qreal column)
{
    const qreal lineHeight = m_writer.LineHeight(font);
    // On screen a row is one text line high and light blue; on paper it is kPaperRowInches
    // converted at kLayoutDpi, and black.
    const qreal rowHeight = Screen() ? lineHeight : kPaperRowInches * kLayoutDpi;
    const QColor colour = Screen() ? QColor(128, 160, 255) : QColor(Qt::black);
    for (int r = 0; r < rows; ++r) {
        // Each row breaks the page on its own.
        m_writer.BreakBefore(rowHeight, lineHeight);
        // Rules are drawn only when EPL is set, one pixel above the row's bottom, stretching to
        // the frame's right edge without counting towards the block's width; without EPL the rows
        // are blank space.
        if (q.EPL)
            m_writer.Rule(column, m_writer.FrameWidth(), m_writer.Y() + rowHeight - 1, colour,
                          ElementRole::WritingRow, true);
        m_writer.Advance(rowHeight);
    }
}
