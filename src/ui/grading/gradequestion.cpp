/*
 * Shows one question of one handed-in exam for grading, and on OK writes the teacher's comment
 * back into the exam, along with the points and done mark for essays. The constructor looks up the
 * exam's response for the item once. A negative index means there is no response: the boxes then
 * show None and Store writes nothing. Ok checks the points against the question's maximum, calls
 * Store, and may then ask whether the essay is done. reject asks for confirmation unless Ok or the
 * Cancel button has already set m_leaving.
 */
#include "ui/grading/gradequestion.h"

#include "core/appcontext.h"
#include "core/prompter.h"
#include "core/textutil.h"
#include "exams/questiontype.h"
#include "grading/scoring.h"
#include "richtext/richtext.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>
#include <limits>

namespace {

// Store keeps only this many characters of the comment, counted before LF becomes CR LF. A 49
// 010-character comment keeps its first 49 000.
constexpr int kMaxComment = 49000;

// Text made only of spaces, such as "   ", shows as None. Any other text is returned as it came,
// trailing spaces included.
QString NoneWhenEmpty(const QString& text)
{
    return TrimTrailingSpaces(text).isEmpty() ? QStringLiteral("None") : text;
}

// Tab moves focus to the next widget instead of inserting a tab, so the teacher can tab through
// the boxes.
QPlainTextEdit* TextBox(bool readOnly)
{
    auto* box = new QPlainTextEdit;
    box->setReadOnly(readOnly);
    box->setTabChangesFocus(true);
    return box;
}

} // namespace

// m_response is the exam's response index for the item, negative when there is none. m_essay
// decides whether the points, the Total Points Earned label and the done box appear and are
// stored.
TGradeExamQuestion::TGradeExamQuestion(AppContext& context, HandedInExam& exam, const questiontype& question,
                                       int item, QWidget* parent)
    : QDialog(parent), m_context(context), m_exam(exam), m_question(question),
      m_response(FindResponse(exam, item)), m_essay(question.QT == kEssay), m_text(new QTextEdit),
      m_outOf(new QLabel(QStringLiteral("out of ") + FloatToText2(question.QP) + QStringLiteral(" points"))),
      m_points(new QDoubleSpinBox), m_done(new QCheckBox(QStringLiteral("Done Grading This Essay"))),
      m_comment(TextBox(false)), m_information(TextBox(true)), m_answer(TextBox(true)),
      m_ok(new QPushButton(QStringLiteral("OK"))), m_cancel(new QPushButton(QStringLiteral("Cancel")))
{
    setWindowTitle(QStringLiteral("Grade Exam Question"));
    // The upper bound allows points above the question's maximum; Ok asks the teacher to confirm
    // those instead of refusing them.
    m_points->setRange(0, std::numeric_limits<int>::max());
    m_points->setDecimals(2);
    m_points->setSingleStep(1);

    auto* pointsRow = new QHBoxLayout;
    auto* earned = new QLabel(QStringLiteral("Total Points Earned:"));
    pointsRow->addWidget(earned);
    pointsRow->addWidget(m_points);
    pointsRow->addWidget(m_outOf);
    pointsRow->addStretch();
    // For non-essay questions the points controls are hidden, but the "out of" label stays
    // visible.
    earned->setVisible(m_essay);
    m_points->setVisible(m_essay);
    m_done->setVisible(m_essay);

    m_text->setReadOnly(true);
    m_text->setTabChangesFocus(true);
    m_text->setMaximumHeight(120);
    RichText::Load(*m_text->document(), question.QS);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(new QLabel(QStringLiteral("Student's Answer:")));
    layout->addWidget(m_answer);
    layout->addWidget(new QLabel(QStringLiteral("Comments on this Question for this Student Only:")));
    layout->addWidget(m_comment);
    layout->addWidget(
        new QLabel(QStringLiteral("Further Information on this Question Available to All Students:")));
    layout->addWidget(m_information);
    layout->addLayout(pointsRow);
    layout->addWidget(m_done);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    m_ok->setDefault(true);

    // Without a response the points box is left empty and the comment box blank, and Store returns
    // early, so edits here are never saved.
    if (m_response < 0) {
        m_answer->setPlainText(QStringLiteral("None"));
        m_information->setPlainText(QStringLiteral("None"));
        m_points->clear();
    } else {
        const size_t r = size_t(m_response);
        // Comments are stored with CR LF; they are turned into LF for the editor, the reverse of
        // what Store does.
        m_comment->setPlainText(
            QString(m_exam.comments.value(m_response)).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        m_information->setPlainText(NoneWhenEmpty(question.QAM));
        // For matching questions the answer box lists question.TA entries 1 to QC, one number per
        // line, instead of a single response string.
        if (question.QT == kMatching) {
            QStringList numbers;
            for (int i = 1; i <= question.QC; ++i)
                numbers << QString::number(question.TA[i]);
            m_answer->setPlainText(numbers.join(u'\n'));
        } else {
            m_answer->setPlainText(NoneWhenEmpty(GetResponse(exam, question, item, -1)));
        }
        // A points or graded array shorter than the response index reads as 0 or not done.
        m_points->setValue(r < m_exam.points.size() ? m_exam.points[r] : 0);
        m_done->setChecked(r < m_exam.graded.size() && m_exam.graded[r]);
    }
    connect(m_ok, &QPushButton::clicked, this, &TGradeExamQuestion::Ok);
    // m_leaving is set first so that the overridden reject skips its confirmation.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_leaving = true;
        QDialog::reject();
    });
    resize(520, 640);
}

// QDialog calls reject for Escape and for closing the window, so those paths ask before
// discarding; Ok and Cancel set m_leaving to pass straight through.
void TGradeExamQuestion::reject()
{
    if (m_leaving || m_context.GetPrompter().AskYesNo(QStringLiteral("Are you sure you want to cancel?")))
        QDialog::reject();
}

void TGradeExamQuestion::Store()
{
    if (m_response < 0)
        return;
    // This runs before the writes below, which index comments, points and graded by the response
    // without a size check.
    m_exam.AlignResponses();
    const size_t r = size_t(m_response);
    // Line breaks are kept in the program's own CR LF form, as the list
    // file gives them back.
    QString comment = m_comment->toPlainText().left(kMaxComment);
    comment.replace(u'\n', QStringLiteral("\r\n"));
    m_exam.comments[m_response] = comment;
    if (m_essay)
        m_exam.points[r] = m_points->value();
    // For non-essays the graded flag is written back unchanged.
    m_exam.graded[r] = m_essay ? m_done->isChecked() : m_exam.graded[r];
}

void TGradeExamQuestion::Ok()
{
    Prompter& ask = m_context.GetPrompter();
    const double points = m_points->value();
    // Only essays are checked. An answer of No or Cancel returns with the dialog still open and
    // nothing stored.
    if (m_essay && points > m_question.QP &&
        ask.AskYesNoCancel(
            QStringLiteral("You have assigned ") + FloatToText2(points) +
            QStringLiteral(" points to this essay, which is more than the maximum points of ") +
            FloatToText2(m_question.QP) + QStringLiteral(" Are you sure you want to do this?")) !=
            Prompter::Answer::Yes)
        return;
    Store();
    // Store has already written the points and comment by this point. Cancel keeps the dialog open
    // with them stored, Yes marks the item graded, and No closes without marking it.
    if (m_essay && m_response >= 0 && !m_done->isChecked()) {
        const Prompter::Answer done =
            ask.AskYesNoCancel(QStringLiteral("You have assigned ") + FloatToText2(points) +
                               QStringLiteral(" points to this essay.  Are you now done grading this item?"));
        if (done == Prompter::Answer::Cancel)
            return;
        if (done == Prompter::Answer::Yes)
            m_exam.graded[size_t(m_response)] = true;
    }
    m_leaving = true;
    accept();
}
