/*
 * Implements the modal question editor: a question page and the random-options panel in tabs,
 * loaded with one question of the document and stored back into it. OpenNew or OpenExisting
 * records the position (m_sectionNumber, m_questionNumber, m_isNew), resets every field and then
 * fills them. While m_loading is set the combo-box handlers do nothing, so filling boxes does not
 * run ApplyKind or change the count halfway through. ApplyKind decides which groups and choice
 * columns show and passes the kind and count to ChoiceRows, which holds the choice texts. An event
 * filter remembers the last text field that took focus.
 */
#include "ui/questioneditor/questioneditordialog.h"

#include "core/appcontext.h"
#include "core/prompter.h"
#include "core/textutil.h"
#include "exams/testdocument.h"
#include "exams/testoperations.h"
#include "exams/testpoints.h"
#include "richtext/richtext.h"
#include "richtext/spellchecker.h"
#include "ui/questioneditor/choicerows.h"
#include "ui/questioneditor/formlists.h"
#include "ui/questioneditor/mathoptionspanel.h"
#include "ui/questioneditor/pointsspin.h"
#include "ui/richtext/richtexteditor.h"
#include "ui/richtext/spellcheckdialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// The combo index is used directly as the question kind (setCurrentIndex(kMultipleChoice),
// ChosenKind), so this order must stay in step with the kind numbers.
const QStringList kKinds = {QStringLiteral("Multiple Choice"), QStringLiteral("True/False"),
                            QStringLiteral("Matching"),        QStringLiteral("Essay"),
                            QStringLiteral("Crossword"),       QStringLiteral("Word Find"),
                            QStringLiteral("Fill-In Blank")};
// The points option is read by index: 0 is automatic (QSP 1) and 1 is customized.
const QString kAutoPoints = QStringLiteral("Auto Calculate Using Section Points");
const QString kCustomPoints = QStringLiteral("Customize");

QColor FromColorRef(int color)
{
    // The int packs red in the low byte, then green, then blue, so 0x0000FF gives red 255;
    // ToColorRef packs the same way and drops alpha.
    return QColor(color & 0xff, (color >> 8) & 0xff, (color >> 16) & 0xff);
}

int ToColorRef(const QColor& color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

QLabel* WrappedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

// Only builds the form; OpenNew or OpenExisting must run before exec to load a question.
TQuestionEditor::TQuestionEditor(AppContext& context, TestDocument& document, QWidget* parent)
    : QDialog(parent), m_context(context), m_document(document)
{
    setWindowTitle(QStringLiteral("Question Editor"));
    BuildForm();
}

void TQuestionEditor::BuildForm()
{
    auto* layout = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    m_pages->addTab(BuildQuestionPage(), QStringLiteral("Question"));
    // Made after the question page because the connections and event filters below need widgets
    // from both.
    m_math = new MathOptionsPanel(this);
    m_pages->addTab(m_math, QStringLiteral("Random Options"));
    layout->addWidget(m_pages, 1);

    auto* buttons = new QHBoxLayout;
    m_previous = new QPushButton(QStringLiteral("<< Previous"), this);
    m_next = new QPushButton(QStringLiteral("Next >>"), this);
    auto* spelling = new QPushButton(QStringLiteral("Spelling"), this);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->addWidget(m_previous);
    buttons->addWidget(m_next);
    buttons->addWidget(spelling);
    buttons->addStretch(1);
    buttons->addWidget(box);
    layout->addLayout(buttons);

    connect(m_previous, &QPushButton::clicked, this, [this] { ShowPrevious(); });
    connect(m_next, &QPushButton::clicked, this, [this] { ShowNext(); });
    connect(spelling, &QPushButton::clicked, this, [this] { CheckSpelling(); });
    connect(box, &QDialogButtonBox::accepted, this, [this] { Accept(); });
    // Cancel is an answer of its own; only the other ways out ask.
    connect(box, &QDialogButtonBox::rejected, this, [this] { done(QDialog::Rejected); });
    // m_insertBox comes from BuildQuestionPage, which has already run.
    connect(m_math, &MathOptionsPanel::mathToggled, this, [this](bool on) {
        m_insertBox->setVisible(on);
        RefreshTokenList();
    });

    m_lastField = nullptr;
    // Every choice field gets the filter, including hidden ones, because ChoiceRows reuses the
    // same widgets for every kind.
    for (QWidget* field : m_choices->TextFields())
        field->installEventFilter(this);
    for (QWidget* field :
         {static_cast<QWidget*>(m_text->Edit()), static_cast<QWidget*>(m_answerInfo),
          static_cast<QWidget*>(m_fillIn), static_cast<QWidget*>(m_math->AnswerExpression())})
        field->installEventFilter(this);
    // The token box is filtered only for mouse presses, so its list is refreshed before it opens;
    // its focus is ignored.
    m_tokens->installEventFilter(this);
    resize(900, 760);
}

QWidget* TQuestionEditor::BuildQuestionPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);

    auto* top = new QGridLayout;
    m_kind = new QComboBox(page);
    m_kind->addItems(kKinds);
    m_section = new QComboBox(page);
    // Keeps the section box at least 18 characters wide, so long section names do not resize the
    // form.
    m_section->setMinimumContentsLength(18);
    m_section->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_count = new QComboBox(page);
    m_countLabel = new QLabel(QStringLiteral("Number of Choices:"), page);
    top->addWidget(new QLabel(QStringLiteral("Question Type:"), page), 0, 0);
    top->addWidget(m_kind, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Section:"), page), 0, 2);
    top->addWidget(m_section, 0, 3);
    top->addWidget(m_countLabel, 0, 4);
    top->addWidget(m_count, 0, 5);

    m_points = new PointsSpin(page);
    m_points->setMinimumWidth(70);
    m_pointsOption = new QComboBox(page);
    m_pointsOption->addItems({kAutoPoints, kCustomPoints});
    m_preview = new QLabel(page);
    m_displayPoints = new QCheckBox(QStringLiteral("Display Points for this question"), page);
    m_align = new QComboBox(page);
    m_align->addItems({QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")});
    auto* pointsRow = new QHBoxLayout;
    pointsRow->addWidget(m_points);
    pointsRow->addWidget(m_pointsOption);
    pointsRow->addWidget(m_preview);
    pointsRow->addStretch(1);
    pointsRow->addWidget(m_displayPoints);
    pointsRow->addWidget(new QLabel(QStringLiteral("Align Text:"), page));
    pointsRow->addWidget(m_align);
    top->addWidget(new QLabel(QStringLiteral("Points:"), page), 1, 0);
    top->addLayout(pointsRow, 1, 1, 1, 5);
    top->setColumnStretch(3, 1);
    layout->addLayout(top);

    layout->addWidget(new QLabel(QStringLiteral("Question:"), page));
    // The question text is checked with the context's spell checker.
    m_text = new RichTextEditor(&SpellChecker::ForContext(m_context), page);
    m_text->setMinimumHeight(150);
    layout->addWidget(m_text, 2);

    auto* infoRow = new QHBoxLayout;
    m_answerInfo = new QLineEdit(page);
    m_answerInfo->setPlaceholderText(QStringLiteral("why the answer is correct (optional)"));
    m_fontName = new QComboBox(page);
    m_fontName->addItems(QFontDatabase::families());
    m_fontName->setMaximumWidth(200);
    m_fontSize = new QComboBox(page);
    // Sizes carry their number as item data, so a stored size the list lacks is added by
    // SelectValue.
    for (int size : {8, 10, 12, 14, 16})
        m_fontSize->addItem(QString::number(size), size);
    infoRow->addWidget(new QLabel(QStringLiteral("Answer Information:"), page));
    infoRow->addWidget(m_answerInfo, 1);
    infoRow->addWidget(new QLabel(QStringLiteral("Answer Font:"), page));
    infoRow->addWidget(m_fontName);
    infoRow->addWidget(m_fontSize);
    layout->addLayout(infoRow);

    m_choicesBox = new QGroupBox(QStringLiteral("Choices"), page);
    auto* choicesLayout = new QVBoxLayout(m_choicesBox);
    m_choices = new ChoiceRows(m_choicesBox);
    choicesLayout->addWidget(m_choices);
    auto* choiceOptions = new QHBoxLayout;
    m_noRandom = new QCheckBox(QStringLiteral("Do Not Randomize (Keep Order)"), m_choicesBox);
    m_colorButton =
        new QPushButton(QStringLiteral("Select Color of un-used Cells for Hard-Copy Printing"), m_choicesBox);
    m_colorSwatch = new QLabel(m_choicesBox);
    m_colorSwatch->setFixedSize(24, 18);
    m_colorSwatch->setFrameShape(QFrame::Box);
    choiceOptions->addWidget(m_noRandom);
    choiceOptions->addWidget(m_colorButton);
    choiceOptions->addWidget(m_colorSwatch);
    choiceOptions->addStretch(1);
    choicesLayout->addLayout(choiceOptions);
    layout->addWidget(m_choicesBox);

    m_essayBox = new QGroupBox(QStringLiteral("Essay Options"), page);
    auto* essay = new QGridLayout(m_essayBox);
    m_oneLine = new QCheckBox(QStringLiteral("One-Line Response Only"), m_essayBox);
    m_printLines = new QCheckBox(QStringLiteral("Print Lines on Hard Copy"), m_essayBox);
    m_byExpression =
        new QCheckBox(QStringLiteral("Correct Using the Answer Expression (Random Options)"), m_essayBox);
    m_suggestedOn = new QCheckBox(QStringLiteral("Suggested Number of Words:"), m_essayBox);
    m_suggested = new QComboBox(m_essayBox);
    FillWordCounts(m_suggested);
    m_maximumOn = new QCheckBox(QStringLiteral("Maximum Number of Words:"), m_essayBox);
    m_maximum = new QComboBox(m_essayBox);
    FillWordCounts(m_maximum);
    m_rows = new QComboBox(m_essayBox);
    // 0 to 29 essay rows.
    FillNumbers(m_rows, 0, 29);
    essay->addWidget(m_oneLine, 0, 0);
    essay->addWidget(m_printLines, 1, 0);
    essay->addWidget(m_byExpression, 2, 0, 1, 2);
    essay->addWidget(m_suggestedOn, 0, 2);
    essay->addWidget(m_suggested, 0, 3);
    essay->addWidget(m_maximumOn, 1, 2);
    essay->addWidget(m_maximum, 1, 3);
    essay->addWidget(new QLabel(QStringLiteral("Number of Rows:"), m_essayBox), 2, 2);
    essay->addWidget(m_rows, 2, 3);
    essay->setColumnStretch(1, 1);
    layout->addWidget(m_essayBox);

    m_wordFindBox = new QGroupBox(QStringLiteral("Word Find Options"), page);
    auto* wordFind = new QHBoxLayout(m_wordFindBox);
    m_letters = new QComboBox(m_wordFindBox);
    // A word find grid of 10 to 25 letters on each side.
    FillNumbers(m_letters, 10, 25);
    wordFind->addWidget(new QLabel(QStringLiteral("Letters Across and Down:"), m_wordFindBox));
    wordFind->addWidget(m_letters);
    wordFind->addStretch(1);
    layout->addWidget(m_wordFindBox);

    m_fillInBox = new QGroupBox(QStringLiteral(" Fill-In Blank "), page);
    auto* fillIn = new QHBoxLayout(m_fillInBox);
    m_fillIn = new QLineEdit(m_fillInBox);
    fillIn->addWidget(new QLabel(QStringLiteral("Answer the student should respond with:"), m_fillInBox));
    fillIn->addWidget(m_fillIn, 1);
    layout->addWidget(m_fillInBox);

    m_insertBox = new QGroupBox(QStringLiteral("Insert Into the Field You Clicked Last"), page);
    auto* insert = new QHBoxLayout(m_insertBox);
    m_insertList = new QListWidget(m_insertBox);
    m_insertList->addItems({QStringLiteral("A Random Number"), QStringLiteral("The Answer"),
                            QStringLiteral("A Random BAD Answer")});
    // The list runs left to right in one row, tall enough for one line of text.
    m_insertList->setFlow(QListView::LeftToRight);
    m_insertList->setSpacing(4);
    m_insertList->setFixedHeight(m_insertList->fontMetrics().height() + 16);
    // The insert list, the append button and the token box take no focus, so clicking them does
    // not take m_lastField away from the field the teacher was typing in.
    m_insertList->setFocusPolicy(Qt::NoFocus);
    auto* append = new QPushButton(QStringLiteral("Append Variable:"), m_insertBox);
    append->setFocusPolicy(Qt::NoFocus);
    m_tokens = new QComboBox(m_insertBox);
    m_tokens->setMinimumContentsLength(9);
    m_tokens->setFocusPolicy(Qt::NoFocus);
    insert->addWidget(m_insertList, 1);
    insert->addWidget(append);
    insert->addWidget(m_tokens);
    layout->addWidget(m_insertBox);
    layout->addStretch(0);

    // The combo index passed here is the kind itself.
    connect(m_kind, &QComboBox::currentIndexChanged, this, [this](int kind) {
        if (!m_loading)
            ApplyKind(kind);
    });
    connect(m_count, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            m_choices->SetCount(ChosenInt(m_count, m_choices->Count()));
    });
    connect(m_section, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            UpdatePointsOption();
    });
    connect(m_pointsOption, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            UpdatePointsOption();
    });
    // editingFinished comes both from typing and from PointsSpin's arrow steps.
    connect(m_points, &PointsSpin::editingFinished, this, [this] { UpdatePreview(); });
    connect(m_colorButton, &QPushButton::clicked, this, [this] {
        // The dialog opens on the current color; a cancelled dialog gives an invalid color and
        // nothing changes.
        const QColor chosen = QColorDialog::getColor(FromColorRef(m_color), this);
        if (chosen.isValid())
            SetCrosswordColor(ToColorRef(chosen));
    });
    connect(m_insertList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { InsertToken(m_insertList->row(item)); });
    connect(append, &QPushButton::clicked, this, [this] { AppendVariable(); });
    // Each word-count box is enabled only while its check box is on.
    connect(m_suggestedOn, &QCheckBox::toggled, m_suggested, &QWidget::setEnabled);
    connect(m_maximumOn, &QCheckBox::toggled, m_maximum, &QWidget::setEnabled);
    return page;
}

void TQuestionEditor::FillSections(int chosen)
{
    // Each entry carries its 1-based section number as data, so ChosenSection reads the number
    // rather than the index.
    const testtype& test = m_document.Test();
    m_section->clear();
    for (int s = 1; s <= SectionCount(test); ++s) {
        const QString name = SectionAt(test, s)->N.trimmed();
        // A blank name shows as "Section 2"; otherwise as "2. Name".
        m_section->addItem(name.isEmpty() ? QStringLiteral("Section %1").arg(s)
                                          : QStringLiteral("%1. %2").arg(s).arg(name),
                           s);
    }
    SelectValue(m_section, chosen);
}

void TQuestionEditor::ResetFields()
{
    // Both Open methods call this with m_loading set, so the index changes here do not run the
    // handlers.
    m_kind->setCurrentIndex(kMultipleChoice);
    m_choices->Reset();
    // 1 to 50 here; ApplyKind narrows the list for each kind.
    FillNumbers(m_count, 1, 50);
    SelectValue(m_count, 5);
    m_points->SetText(QStringLiteral("5"));
    m_pointsOption->setCurrentIndex(0);
    m_answerInfo->clear();
    SelectValue(m_fontName, kDefaultFontName);
    SelectValue(m_fontSize, kDefaultFontSize);
    m_oneLine->setChecked(false);
    m_printLines->setChecked(true);
    m_byExpression->setChecked(false);
    m_suggestedOn->setChecked(false);
    m_suggested->setCurrentIndex(0);
    m_maximumOn->setChecked(false);
    m_maximum->setCurrentIndex(0);
    SelectValue(m_rows, 6);
    m_displayPoints->setChecked(true);
    m_align->setCurrentIndex(0);
    m_noRandom->setChecked(false);
    m_math->Reset();
    SelectValue(m_letters, 25);
    m_fillIn->clear();
    m_uoeee = 0;
    m_permutation.reset();
    // -1 means no stored question was opened, as for a new one.
    m_openedKind = -1;
    m_openedCount = -1;
    // 0 leaves the swatch without a color.
    SetCrosswordColor(0);
}

void TQuestionEditor::OpenNew(int s, int kind)
{
    testtype& test = m_document.Test();
    // With no section given, the question goes to the selected item's section, or else to the last
    // section.
    if (s <= 0) {
        const SelectionLocation selection = FindSelection(test);
        s = selection.sectionNumber > 0 ? selection.sectionNumber : SectionCount(test);
    }
    m_isNew = true;
    m_sectionNumber = s;
    m_questionNumber = 0;
    m_lastField = nullptr;
    // Quiet while the fields are reset and the kind is set, so ApplyKind runs only once, below,
    // with everything in place.
    m_loading = true;
    ResetFields();
    FillSections(s);
    // A kind outside the list falls back to multiple choice.
    m_kind->setCurrentIndex(kind >= 0 && kind < kQuestionKindCount ? kind : kMultipleChoice);
    m_loading = false;
    m_text->SetText(QString());
    // A new question starts in the font the teacher last wrote questions in.
    QFont font(m_context.Settings().defaultFontName);
    font.setPointSize(m_context.Settings().defaultFontSize);
    m_text->Edit()->document()->setDefaultFont(font);
    m_text->Edit()->setCurrentFont(font);
    ApplyKind(ChosenKind());
    // ApplyKind has already set the count list, so the rows take its chosen count, or 5 when none
    // is chosen.
    m_choices->SetCount(ChosenInt(m_count, 5));
    // A new question starts with random numbers off (m_math was reset), so the insert panel is
    // hidden.
    m_insertBox->setVisible(false);
    UpdatePointsOption();
    UpdateNavigation();
    m_pages->setCurrentIndex(0);
}

void TQuestionEditor::OpenExisting(int s, int q)
{
    m_isNew = false;
    m_sectionNumber = s;
    m_questionNumber = q;
    m_lastField = nullptr;
    // A copy, so nothing in the document changes until a store.
    questiontype question = GetQuestionCopy(m_document.Test(), s, q);
    m_loading = true;
    ResetFields();
    FillSections(s);
    m_loading = false;
    // A shuffled matching question is edited in the order it was written.
    m_permutation = UndoMatchingPermutation(question);
    m_openedKind = question.QT;
    m_openedCount = question.QC;
    LoadQuestion(question);
    UpdatePointsOption();
    UpdateNavigation();
}

void TQuestionEditor::LoadQuestion(const questiontype& question)
{
    // Set again here because the field fills below change indexes whose handlers must not run yet.
    m_loading = true;
    m_uoeee = question.UOEEE;
    // A stored kind outside the list loads as multiple choice.
    const int kind = question.QT >= 0 && question.QT < kQuestionKindCount ? question.QT : kMultipleChoice;
    m_kind->setCurrentIndex(kind);
    m_choices->Load(question);
    m_points->SetText(FloatToText2(question.QP));
    // QSP 1 loads as automatic; any other value as customized.
    m_pointsOption->setCurrentIndex(question.QSP == 1 ? 0 : 1);
    m_answerInfo->setText(question.QAM);
    SelectValue(m_fontName, question.TAFN);
    SelectValue(m_fontSize, question.TAFS);
    m_noRandom->setChecked(question.NORA);
    m_oneLine->setChecked(question.EOL);
    m_printLines->setChecked(question.EPL);
    m_byExpression->setChecked(question.EOL2);
    m_suggestedOn->setChecked(question.ESW > 0);
    if (question.ESW > 0)
        SelectValue(m_suggested, question.ESW, IntToTextWithComma(question.ESW));
    m_maximumOn->setChecked(question.EMW > 0);
    if (question.EMW > 0)
        SelectValue(m_maximum, question.EMW, IntToTextWithComma(question.EMW));
    SelectValue(m_rows, question.ENR);
    m_displayPoints->setChecked(question.PVIEW2);
    m_align->setCurrentIndex(question.PVIEW3 >= 0 && question.PVIEW3 <= 2 ? question.PVIEW3 : 0);
    m_fillIn->setText(question.FILLINA);
    SelectValue(m_letters, question.MWAC);
    m_math->Load(question);
    // Only crossword questions show their stored color; other kinds start with none.
    SetCrosswordColor(kind == kCrossword ? question.CR_COLOR : 0);
    // Handlers run again from here, so the ApplyKind below lays the form out for the loaded kind.
    m_loading = false;
    m_text->SetText(question.QS);
    ApplyKind(kind);
    // A count the list does not hold (a file's) shows as an extra entry.
    SelectValue(m_count, question.QC);
    // ApplyKind may have picked another count (at least 2 for matching), so the rows are set back
    // to the stored count.
    m_choices->SetCount(question.QC);
    m_insertBox->setVisible(m_math->MathOn());
    RefreshTokenList();
}

void TQuestionEditor::ApplyKind(int kind)
{
    const bool hasChoices = kind != kEssay && kind != kFillInBlank;
    // Read before the list is refilled, so the teacher's count survives a change of kind.
    const int current = ChosenInt(m_count, m_choices->Count());
    m_loading = true;
    if (kind == kTrueFalse) {
        // True/False always has exactly two choices.
        FillNumbers(m_count, 2, 2);
    } else {
        // Multiple choice and matching need at least two choices; switching a one-word word find
        // to matching raises the count to max(1, 2) = 2.
        const int first = kind == kMultipleChoice || kind == kMatching ? 2 : 1;
        FillNumbers(m_count, first, 50);
        SelectValue(m_count, std::max(current, first));
    }
    m_loading = false;
    m_count->setEnabled(kind != kTrueFalse);
    // Essay and fill-in questions have no choices, so the count and its label are hidden.
    m_count->setVisible(hasChoices);
    m_countLabel->setVisible(hasChoices);
    m_choices->SetKind(kind);
    // Kinds without choices keep the rows' count, so texts entered under another kind are not cut
    // off.
    m_choices->SetCount(hasChoices ? ChosenInt(m_count, current) : m_choices->Count());
    m_choicesBox->setVisible(hasChoices);
    m_choicesBox->setTitle(kind == kWordFind ? QStringLiteral("Words") : QStringLiteral("Choices"));
    m_noRandom->setVisible(kind == kMultipleChoice || kind == kMatching);
    m_colorButton->setVisible(kind == kCrossword);
    m_colorSwatch->setVisible(kind == kCrossword);
    m_essayBox->setVisible(kind == kEssay);
    m_wordFindBox->setVisible(kind == kWordFind);
    m_fillInBox->setVisible(kind == kFillInBlank);
    UpdatePreview();
}

int TQuestionEditor::ChosenSection() const
{
    // Falls back to the position's section when the box has no current entry.
    return ChosenInt(m_section, m_sectionNumber);
}

int TQuestionEditor::ChosenKind() const
{
    // An empty combo box (index -1) counts as multiple choice.
    return m_kind->currentIndex() < 0 ? kMultipleChoice : m_kind->currentIndex();
}

void TQuestionEditor::UpdatePointsOption()
{
    const sectiontype* section = SectionAt(m_document.Test(), ChosenSection());
    // The automatic/custom choice is offered only in a section whose UP flag is set.
    const bool fixedTotal = section && section->UP;
    m_pointsOption->setVisible(fixedTotal);
    // The points field is disabled only when the section offers automatic points and that option
    // is chosen.
    const bool automatic = fixedTotal && m_pointsOption->currentIndex() == 0;
    m_points->setEnabled(!automatic);
    UpdatePreview();
}

QString TQuestionEditor::PointsPreview() const
{
    const int s = ChosenSection();
    const sectiontype* section = SectionAt(m_document.Test(), s);
    // An empty preview hides the label in UpdatePreview.
    if (!section || !section->UP || m_pointsOption->currentIndex() != 0)
        return QString();
    // A temporary question with automatic points and the typed value stands for the edited
    // question in the section's count.
    questiontype counted;
    counted.QSP = 1;
    counted.QP = m_points->Value();
    // An existing question also passes its stored form from the document; a new one passes none.
    const double share = PreviewSectionPoints(m_document.Test(), s, !m_isNew, true, &counted,
                                              m_isNew ? nullptr : StoredQuestion());
    // The share is shown as "(", its FloatToText2 text, then " pts)".
    return QStringLiteral("(") + FloatToText2(share) + QStringLiteral(" pts)");
}

void TQuestionEditor::UpdatePreview()
{
    const QString preview = PointsPreview();
    m_preview->setText(preview);
    m_preview->setVisible(!preview.isEmpty());
}

void TQuestionEditor::UpdateNavigation()
{
    if (m_isNew) {
        m_next->hide();
        m_previous->hide();
        return;
    }
    const int total = TotalQuestionCount(m_document.Test());
    // The question's 1-based place across the whole test: with sections of 3 and 4 questions,
    // question 1 of section 2 is 4 of 7, so both buttons show.
    int overall = 0;
    for (int s = 1; s < m_sectionNumber; ++s)
        overall += QuestionCount(m_document.Test(), s);
    overall += m_questionNumber;
    m_next->setVisible(overall < total);
    m_previous->setVisible(overall > 1);
}

questiontype* TQuestionEditor::StoredQuestion() const
{
    // No question is stored for a new one, or when the recorded place is no longer in its section.
    if (m_isNew || m_questionNumber < 1 ||
        m_questionNumber > QuestionCount(m_document.Test(), m_sectionNumber))
        return nullptr;
    return QuestionAt(m_document.Test(), m_sectionNumber, m_questionNumber);
}

QuestionPosition TQuestionEditor::Position() const
{
    QuestionPosition position;
    position.section = m_sectionNumber;
    position.question = m_isNew ? 0 : m_questionNumber;
    // For a new question this is the kind chosen in the form.
    position.newKind = ChosenKind();
    return position;
}

void TQuestionEditor::SetCrosswordColor(int color)
{
    m_color = color;
    // 0 clears the swatch; any other value fills it with the color.
    m_colorSwatch->setStyleSheet(
        color == 0 ? QString() : QStringLiteral("background-color: %1;").arg(FromColorRef(color).name()));
}

// Escape and closing the window end up here and ask first; only a yes closes the dialog.
void TQuestionEditor::reject()
{
    if (m_context.GetPrompter().AskYesNo(QStringLiteral("Are you sure you want to cancel?")))
        done(QDialog::Rejected);
}

bool TQuestionEditor::eventFilter(QObject* watched, QEvent* event)
{
    // A FocusIn on any filtered field except the token box makes that field the last one clicked.
    if (event->type() == QEvent::FocusIn && watched != m_tokens)
        m_lastField = qobject_cast<QWidget*>(watched);
    // A press on the token box refreshes its list before the popup opens.
    if (watched == m_tokens && event->type() == QEvent::MouseButtonPress)
        RefreshTokenList();
    // The event is never consumed here, so the widgets still handle it.
    return QDialog::eventFilter(watched, event);
}

void TQuestionEditor::CheckSpelling()
{
    // The question text is checked first, then the choice fields for kinds that have choices.
    QList<QWidget*> fields{m_text->Edit()};
    if (ChosenKind() != kEssay && ChosenKind() != kFillInBlank)
        fields += m_choices->SpellingFields();
    // Completion is reported only when CheckFields returns true.
    if (SpellCheckDialog::CheckFields(this, SpellChecker::ForContext(m_context), fields))
        m_context.GetPrompter().Inform(QStringLiteral("Spell Check Complete"));
}
