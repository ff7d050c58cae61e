// The question editor's way from the form to the test: building the
// question, the checks a teacher may answer with "go back to editing", and
// storing (also before Next and Previous).

#include "core/appcontext.h"
#include "core/prompter.h"
#include "core/textutil.h"
#include "exams/mathquestion.h"
#include "exams/testdocument.h"
#include "exams/testoperations.h"
#include "exams/testpoints.h"
#include "richtext/richtext.h"
#include "ui/questioneditor/choicerows.h"
#include "ui/questioneditor/formlists.h"
#include "ui/questioneditor/mathoptionspanel.h"
#include "ui/questioneditor/pointsspin.h"
#include "ui/questioneditor/questioneditordialog.h"
#include "ui/questioneditor/storedtext.h"
#include "ui/questioneditor/variabletablemodel.h"
#include "ui/richtext/richtexteditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextEdit>

namespace {

// The two leading spaces set this apart from the warning it is appended to. The
// more-than-one-answer warning uses mid(1) to drop one of those spaces.
const QString kGoBack = QStringLiteral("  Do you want to continue? (No=Go back to editing)");

// Turns a zero-based entry index into column-style letters. For example, 0 gives "A" and 25 gives
// "Z". For 27: 27 % 26 = 1 gives "B", then n = 27 / 26 - 1 = 0 gives "A", so the result is "AB". A
// negative index gives an empty string.
QString Letters(int entry)
{
    QString letters;
    for (int n = entry; n >= 0; n = n / 26 - 1)
        letters.prepend(QChar(u'A' + n % 26));
    return letters;
}

} // namespace

// Reads the whole form into a new question and leaves the test alone. This lets Store build it
// once for the checks, and again for storing after Validate may have changed the form.
questiontype TQuestionEditor::BuildQuestion()
{
    const int kind = ChosenKind();
    questiontype q;
    q.UOEEE = m_uoeee;
    q.QT = kind;
    q.NORA = m_noRandom->isChecked();
    q.FILLINA = m_fillIn->text();
    q.QS = m_text->Rtf();
    // The count is clamped to 0..kMaxChoices because the loop below indexes TA, ANS and ANM from 1
    // up to it.
    q.QC = std::clamp(ChosenInt(m_count, m_choices->Count()), 0, kMaxChoices);
    // QSP stays 0 unless the points option is shown with its first entry chosen (see below).
    q.QSP = 0;
    q.QP = ToFloatLoose(m_points->Text());
    q.QAM = m_answerInfo->text();
    // Name and size are taken only when both combos have a selection. Otherwise both fall back to
    // the defaults, so a chosen name is never paired with the default size.
    const bool fontChosen = m_fontName->currentIndex() >= 0 && m_fontSize->currentIndex() >= 0;
    q.TAFN = fontChosen ? m_fontName->currentText() : kDefaultFontName;
    q.TAFS = fontChosen ? ChosenInt(m_fontSize, kDefaultFontSize) : kDefaultFontSize;

    // Must run before Mark, First and Second are read, so that text still held in the row widgets
    // reaches the question.
    m_choices->WriteBack();
    // Question entries are 1-based and rows are 0-based, so entry c reads row c - 1.
    for (int c = 1; c <= q.QC; ++c) {
        // The rows give matching and crossword entries their own number;
        // entries never scrolled into view get it too.
        q.TA[c] = kind == kMatching || kind == kCrossword ? c : m_choices->Mark(c - 1);
        q.ANS[c] = m_choices->First(c - 1);
        q.ANM[c] = m_choices->Second(c - 1);
        // Word-find answers lose their line breaks. True/false answers are emptied, so only their
        // mark counts.
        if (kind == kWordFind)
            q.ANS[c].remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        if (kind == kTrueFalse)
            q.ANS[c].clear();
    }
    // isVisibleTo(this) asks whether the option would show inside this dialog, so it also holds
    // before the dialog itself is shown.
    if (m_pointsOption->isVisibleTo(this) && m_pointsOption->currentIndex() == 0)
        q.QSP = 1;

    q.EOL = m_oneLine->isChecked();
    q.EPL = m_printLines->isChecked();
    q.EOL2 = m_byExpression->isChecked();
    // Suggested and maximum values are 0 whenever their check box is off.
    q.ESW = m_suggestedOn->isChecked() ? ChosenInt(m_suggested, 0) : 0;
    q.EMW = m_maximumOn->isChecked() ? ChosenInt(m_maximum, 0) : 0;
    q.ENR = ChosenInt(m_rows, 6);
    q.PVIEW2 = m_displayPoints->isChecked();
    // No selection (-1) becomes 0.
    q.PVIEW3 = std::max(0, m_align->currentIndex());
    q.MWAC = ChosenInt(m_letters, 25);
    q.CR_COLOR = kind == kCrossword ? m_color : 0;

    // RemoveBlankChoices may lower QC, so the permutation test compares the count after removal.
    // For example, a matching question opened with 5 entries and saved with one blank gives 4 ≠ 5,
    // so the order is not restored and RANDQ is cleared.
    RemoveBlankChoices(q);
    if (m_permutation && kind == m_openedKind && q.QC == m_openedCount)
        ApplyMatchingPermutation(q, *m_permutation);
    else
        q.RANDQ = false;

    // The versions copy the answers only now, so that they hold the choices
    // as stored (blank ones gone, the matching order put back).
    m_math->Store(q, kind == kEssay && q.EOL2);
    // With MRO1 at 1, versions 1..MRO3 each receive a copy of version 0's answers; with MRO3 = 3,
    // versions 1, 2 and 3 are filled. Otherwise the version count is set to 0.
    if (q.MRO1 == 1) {
        SetVersionCount(q, q.MRO3);
        for (int v = 1; v <= q.MRO3; ++v)
            CopyVersionAnswers(q, 0, v);
    } else {
        SetVersionCount(q, 0);
    }
    return q;
}

// The question is taken by value, so its selected and marked flags are set on this copy only. A
// new question is appended to the chosen section. An existing one is first made the only selected
// question and then replaced. Section shares are recomputed in both cases.
QuestionPosition TQuestionEditor::PutIntoTest(testtype& test, questiontype question) const
{
    const int s = ChosenSection();
    question.selected = true;
    question.marked = false;
    if (m_isNew) {
        ClearSelection(test, true, false);
        AppendQuestion(test, question, s);
    } else {
        // The edited question is the one ReplaceSelectedQuestion works on.
        ClearSelection(test, false, true);
        // Selects the question at the position the editor opened, which may differ from the
        // section now chosen.
        if (questiontype* stored = QuestionAt(test, m_sectionNumber, m_questionNumber))
            stored->selected = true;
        ReplaceSelectedQuestion(test, question, s);
    }
    UpdateAllSectionShares(test);
    // An edited question that stays in its section keeps its number. Otherwise the returned number
    // is the question count of section s: with 4 questions there afterwards, it is (s, 4).
    if (!m_isNew && s == m_sectionNumber)
        return QuestionPosition::Existing(s, m_questionNumber);
    return QuestionPosition::Existing(s, QuestionCount(test, s));
}

// Runs the checks in order. Any "No" or "Cancel" returns false so the caller keeps the dialog
// open; true means every check passed or was accepted.
bool TQuestionEditor::Validate(const questiontype& question)
{
    Prompter& prompter = m_context.GetPrompter();
    const int s = ChosenSection();
    // Only when the second points entry is chosen. The question is put into the test just inside
    // the TrialEdit's scope to measure the section's excess, and that scope ends before the
    // teacher is asked.
    if (m_pointsOption->isVisibleTo(this) && m_pointsOption->currentIndex() == 1) {
        SectionExcess excess;
        {
            TrialEdit trial(m_document);
            PutIntoTest(m_document.Test(), question);
            excess = SectionPointsExceeded(m_document.Test(), s);
        }
        if (excess.exceeded &&
            !prompter.AskYesNo(QStringLiteral("By assigning ") + FloatToText2(question.QP) +
                               QStringLiteral(" points to this question, you have assigned more than the "
                                              "maximum amount  of points to this section (Section is "
                                              "assigned a maximum of ") +
                               FloatToText2(excess.total) + QStringLiteral(" points).") + kGoBack))
            return false;
    }
    // Blank matches are named by letter. For example, blank entries 1 and 3 give "A, C".
    if (question.QT == kMatching) {
        QStringList blank;
        for (int c = 1; c <= question.QC; ++c)
            if (TrimTrailingSpaces(question.ANM[c]).isEmpty())
                blank << Letters(c - 1);
        if (!blank.isEmpty() &&
            !prompter.AskYesNo(QStringLiteral("Warning the following matches are blank: ") +
                               blank.join(QStringLiteral(", ")) + QLatin1Char('.') + kGoBack))
            return false;
    }
    // Counts entries marked 1. Zero marks and more than one mark each get their own warning, and
    // only one of the two can apply.
    if (question.QT == kMultipleChoice || question.QT == kTrueFalse) {
        int marked = 0;
        for (int c = 1; c <= question.QC; ++c)
            marked += question.TA[c] == 1 ? 1 : 0;
        if (marked == 0 &&
            !prompter.AskYesNo(QStringLiteral("Warning, you have not selected one of the check boxes to "
                                              "identify the item as an answer. .") +
                               kGoBack))
            return false;
        if (marked > 1 && !prompter.AskYesNo(QStringLiteral("Warning, you have selected more than one answer "
                                                            "(meaning more than one choice is correct).") +
                                             kGoBack.mid(1)))
            return false;
    }
    // Only checked while randomization is on. "Yes" ticks the no-random box on the form, not on
    // the question passed in; Store rebuilds the question afterwards, so the change still reaches
    // the stored copy. "No" carries on unchanged.
    if ((question.QT == kMultipleChoice || question.QT == kMatching) && !m_noRandom->isChecked()) {
        bool relies = false;
        for (int c = 1; c <= question.QC; ++c) {
            const QString text = question.ANS[c].toUpper();
            relies = relies || text.contains(QLatin1String("NONE OF THE ABOVE")) ||
                     text.contains(QLatin1String("ALL OF THE ABOVE"));
        }
        if (relies) {
            const Prompter::Answer answer = prompter.AskYesNoCancel(QStringLiteral(
                "Warning, you appear to have answers that rely on the order of the questions.  "
                "Do you want to turn randomization off for this question?"));
            if (answer == Prompter::Answer::Cancel)
                return false;
            if (answer == Prompter::Answer::Yes)
                m_noRandom->setChecked(true);
        }
    }
    return true;
}

// The order matters: the text conversion comes first, then validation, then the default font, then
// a rebuild, the random checks, version generation and finally the insert. Any refusal returns
// false before the test changes.
bool TQuestionEditor::Store()
{
    Prompter& prompter = m_context.GetPrompter();
    QString text;
    if (const Status converted = StoredRichText(*m_text, text); !converted) {
        prompter.Inform(converted.Error());
        return false;
    }
    if (!Validate(BuildQuestion()))
        return false;

    // Uses the first block's font, or the editor's current font when the document is empty. Only 8
    // to 16 points become the new defaults: 12 is saved, while 20 (or -1 for a pixel-sized font)
    // is not.
    const QFont font = m_text->Edit()->document()->begin().charFormat().font();
    const QFont shown = m_text->Edit()->document()->isEmpty() ? m_text->Edit()->currentFont() : font;
    if (shown.pointSize() >= 8 && shown.pointSize() <= 16) {
        m_context.Settings().defaultFontName = shown.family();
        m_context.Settings().defaultFontSize = shown.pointSize();
    }

    // Rebuilt so that changes made during Validate, such as the no-random box, are included.
    questiontype question = BuildQuestion();
    // "Yes" turns random numbers off both in the question and on the form; "No" stops without
    // storing.
    if ((question.QT == kCrossword || question.QT == kWordFind) && question.MRO1 == 1) {
        if (!prompter.AskYesNo(QStringLiteral("Warning: Random Number Generation Not Allowed in CrossWord or "
                                              "Word Find.  Click YES to continue and delete your random "
                                              "settings.  Click NO to go back.")))
            return false;
        question.MRO1 = 0;
        m_math->UseRandomNumbers()->setChecked(false);
    }
    // The expression is trimmed. An empty one only brings a notice and does not stop the store.
    if (question.MRO1 == 1 || (question.QT == kEssay && question.EOL2)) {
        question.MRO2 = TrimTrailingSpaces(question.MRO2);
        if (question.MRO2.isEmpty())
            prompter.Inform(
                QStringLiteral("Warning: You did not fill in the answer express (Random Options Button)"));
    }
    GenerateVersions(m_context, question);

    // The returned position is remembered, so a later Store or Move works on the stored question.
    const QuestionPosition stored = PutIntoTest(m_document.Test(), question);
    m_document.DiscardUndo();
    m_storedOnce = true;
    m_sectionNumber = stored.section;
    m_questionNumber = stored.question;
    return true;
}

void TQuestionEditor::Accept()
{
    if (Store())
        done(QDialog::Accepted);
}

// A new question cannot move, and a failed store stops the move. The overall number is the
// question's number plus the counts of earlier sections. For example, with sections of 4 and 6
// questions, section 2 question 3 is overall 7, and Next looks for 8.
bool TQuestionEditor::Move(int delta)
{
    if (m_isNew || !Store())
        return false;
    testtype& test = m_document.Test();
    int overall = m_questionNumber;
    for (int s = 1; s < m_sectionNumber; ++s)
        overall += QuestionCount(test, s);
    const QuestionLocation next = FindQuestionByNumber(test, overall + delta);
    // With no question there, the current one is reopened from the test and false is returned.
    if (!next.question) {
        OpenExisting(m_sectionNumber, m_questionNumber);
        return false;
    }
    ClearSelection(test, false, false);
    next.question->selected = true;
    OpenExisting(next.sectionNumber, next.numberInSection);
    return true;
}

bool TQuestionEditor::ShowNext()
{
    return Move(1);
}

bool TQuestionEditor::ShowPrevious()
{
    return Move(-1);
}

// Collects the question's plain text, the answer info and each row's first text, plus the second
// text for matching and crossword. WriteBack runs first so unsaved row edits count.
QStringList TQuestionEditor::TextsWithTokens()
{
    m_choices->WriteBack();
    QStringList texts{m_text->PlainText(), m_answerInfo->text()};
    const int kind = ChosenKind();
    for (int i = 0; i < m_choices->Count(); ++i) {
        texts << m_choices->First(i);
        if (kind == kMatching || kind == kCrossword)
            texts << m_choices->Second(i);
    }
    return texts;
}

bool TQuestionEditor::IsChoiceField(const QWidget* field) const
{
    for (QWidget* choice : m_choices->TextFields())
        if (choice == field)
            return true;
    return false;
}

// Inserts at the cursor of a line edit, plain-text edit or rich-text edit. Any other widget gets
// no text, but still gets the focus back. A null field does nothing.
void TQuestionEditor::InsertIntoField(const QString& text)
{
    QWidget* field = m_lastField;
    if (auto* line = qobject_cast<QLineEdit*>(field))
        line->insert(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
        plain->insertPlainText(text);
    else if (auto* rich = qobject_cast<QTextEdit*>(field))
        rich->textCursor().insertText(text);
    if (field)
        field->setFocus();
}

// Entry 1 inserts <ANSWER>. Every other entry adds a new <RNUMn> variable. Entry 2 is always
// distinct; entry 0 asks only when the last field was a choice field; any other entry is not
// distinct.
void TQuestionEditor::InsertToken(int entry)
{
    Prompter& prompter = m_context.GetPrompter();
    if (!m_lastField) {
        prompter.Inform(QStringLiteral(
            "Please click the entry you want to add information to first, such as the question."));
        return;
    }
    if (entry == 1) {
        InsertIntoField(QStringLiteral("<ANSWER>"));
        RefreshTokenList();
        return;
    }
    // One more than any number in use, in the texts or in the table, so a
    // new variable never takes the number of one that is still defined.
    int highest = 0;
    // For example, texts using 1 and 4 with a table holding 5 give highest 5, so the new token is
    // <RNUM6>.
    for (int n : VariableTokenNumbers(TextsWithTokens()))
        highest = std::max(highest, n);
    for (const VariableTableModel::Variable& v : m_math->Variables()->Variables())
        highest = std::max(highest, v.number);
    const int n = highest + 1;
    bool distinct = entry == 2;
    if (entry == 0 && IsChoiceField(m_lastField))
        distinct = prompter.AskYesNo(
            QStringLiteral("Do you want to create a random bad answer since you are in an answer field?"));
    InsertIntoField(QStringLiteral("<RNUM%1>").arg(n));
    m_math->Variables()->Add(n, distinct);
    RefreshTokenList();
}

void TQuestionEditor::RefreshTokenList()
{
    // The previous choice is kept if its token still exists. Otherwise findText gives -1 and
    // nothing is selected.
    const QString chosen = m_tokens->currentText();
    m_tokens->clear();
    for (int n : VariableTokenNumbers(TextsWithTokens()))
        m_tokens->addItem(QStringLiteral("<RNUM%1>").arg(n));
    m_tokens->setCurrentIndex(m_tokens->findText(chosen));
}

// Needs both a selected token and a last-clicked field; each lack gets its own notice.
void TQuestionEditor::AppendVariable()
{
    Prompter& prompter = m_context.GetPrompter();
    if (m_tokens->currentIndex() < 0) {
        prompter.Inform(QStringLiteral("Please select which variable you would like added first."));
        return;
    }
    if (!m_lastField) {
        prompter.Inform(QStringLiteral(
            "Please click the entry you want to add information to first, such as the question."));
        return;
    }
    InsertIntoField(m_tokens->currentText());
}
