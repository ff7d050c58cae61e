/*
 * Edits the lesson forms on the dialog's own copy of the list. A combo box picks the form, and a
 * one-column table shows its captions plus one trailing empty row where a new caption is typed.
 * The m_filling flag is held while the code itself refills the combo or the table, so the
 * resulting index and cell signals are not taken as user edits. Form 0 can be neither edited nor
 * deleted. New forms start with a single "Description" caption. Cancel asks for confirmation
 * unless m_closing is set, and only the OK button sets it.
 */
#include "ui/lessons/formseditor.h"

#include "core/appcontext.h"
#include "core/prompter.h"
#include "core/textutil.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TLessonForms::TLessonForms(AppContext& context, const std::vector<FieldData>& forms, QWidget* parent)
    : QDialog(parent), m_context(context), m_forms(forms)
{
    setWindowTitle(QStringLiteral("Edit Lesson Forms"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Form:")));
    m_list = new QComboBox;
    top->addWidget(m_list, 1);
    layout->addLayout(top);
    m_captions = new QTableWidget(0, 1);
    m_captions->setHorizontalHeaderLabels({QStringLiteral("Enter Description Name")});
    m_captions->horizontalHeader()->setStretchLastSection(true);
    m_captions->verticalHeader()->setVisible(false);
    layout->addWidget(m_captions, 1);
    auto* commands = new QHBoxLayout;
    auto* create = new QPushButton(QStringLiteral("Create A New Form"));
    auto* remove = new QPushButton(QStringLiteral("Delete Current Form"));
    m_ok = new QPushButton(QStringLiteral("&OK"));
    m_cancel = new QPushButton(QStringLiteral("&Cancel"));
    for (QPushButton* button : {create, remove})
        commands->addWidget(button);
    commands->addStretch();
    commands->addWidget(m_ok);
    commands->addWidget(m_cancel);
    layout->addLayout(commands);

    // FillList clears and refills the combo, which emits this signal several times. The guard
    // skips those emissions, and FillList calls FillCaptions once at its end instead.
    connect(m_list, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            FillCaptions();
    });
    // Cell writes made by FillCaptions arrive here too; CaptionEdited ignores them while m_filling
    // is set.
    connect(m_captions, &QTableWidget::cellChanged, this, [this](int row, int) { CaptionEdited(row); });
    connect(create, &QPushButton::clicked, this, [this] { CreateForm(); });
    connect(remove, &QPushButton::clicked, this, [this] { DeleteForm(); });
    connect(m_ok, &QPushButton::clicked, this, [this] {
        m_closing = true;
        accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
    // Opens on the first teacher-made form when one exists, otherwise on the built-in form 0.
    FillList(m_forms.size() > 1 ? 1 : 0);
    resize(420, 420);
}

int TLessonForms::SelectedForm() const
{
    // currentIndex is -1 while the combo is empty; it is raised to 0 so the result can index
    // m_forms.
    return std::max(0, m_list->currentIndex());
}

void TLessonForms::SelectForm(int form)
{
    // Out-of-range requests land on the nearest form: with 3 forms, SelectForm(7) selects form 2.
    // A real index change refills the captions through the combo's signal.
    m_list->setCurrentIndex(std::clamp(form, 0, int(m_forms.size()) - 1));
}

void TLessonForms::FillList(int select)
{
    m_filling = true;
    m_list->clear();
    for (const FieldData& form : m_forms)
        m_list->addItem(form.name);
    m_list->setCurrentIndex(std::clamp(select, 0, int(m_forms.size()) - 1));
    m_filling = false;
    FillCaptions();
}

void TLessonForms::FillCaptions()
{
    m_filling = true;
    const QStringList& captions = m_forms[size_t(SelectedForm())].captions;
    // One row per caption plus an empty last row: 2 captions give 3 rows, with row 2 blank.
    m_captions->setRowCount(int(captions.size()) + 1);
    for (int row = 0; row <= captions.size(); ++row)
        m_captions->setItem(row, 0, new QTableWidgetItem(row < captions.size() ? captions[row] : QString()));
    m_filling = false;
}

void TLessonForms::CaptionEdited(int row)
{
    if (m_filling)
        return;
    const int form = SelectedForm();
    // Refilling throws away the text the user just typed into form 0's table.
    if (form == 0) {
        m_context.GetPrompter().Inform(
            QStringLiteral("You may not edit the default form.  Click the add button to create your own."));
        FillCaptions();
        return;
    }
    QStringList& captions = m_forms[size_t(form)].captions;
    const QString text = m_captions->item(row, 0)->text();
    // Editing an existing row overwrites that caption, even with empty text. Typing in the
    // trailing row appends only when the text is non-empty.
    if (row < captions.size())
        captions[row] = text;
    else if (!text.isEmpty())
        captions << text;
    // The last row stays empty for the next caption.
    if (m_captions->rowCount() == captions.size())
        QMetaObject::invokeMethod(
            this, [this] { FillCaptions(); }, Qt::QueuedConnection);
}

void TLessonForms::CreateForm()
{
    Prompter& prompter = m_context.GetPrompter();
    QString initial;
    // Asks until it gets an unused name or the user cancels or gives an empty name. After a clash,
    // the prompt is prefilled with the rejected name. Names are compared exactly, so case matters.
    for (;;) {
        const std::optional<QString> answer = prompter.AskText(
            QStringLiteral("New Form"), QStringLiteral("Please enter the name of the new form:"), initial);
        if (!answer)
            return;
        const QString name = TrimTrailingSpaces(*answer);
        if (name.isEmpty())
            return;
        const bool used = std::any_of(m_forms.begin(), m_forms.end(),
                                      [&name](const FieldData& form) { return form.name == name; });
        if (!used) {
            m_forms.push_back(FieldData{name, {QStringLiteral("Description")}});
            FillList(int(m_forms.size()) - 1);
            return;
        }
        prompter.Inform(QStringLiteral("The Name, ") + name +
                        QStringLiteral(", is already in use by another Form.  Please use a different name."));
        initial = name;
    }
}

void TLessonForms::DeleteForm()
{
    const int form = SelectedForm();
    Prompter& prompter = m_context.GetPrompter();
    if (form == 0) {
        prompter.Inform(QStringLiteral("You may not delete the default form."));
        return;
    }
    if (!prompter.AskYesNoDefaultNo(QStringLiteral("Are you sure you want to delete this form?")))
        return;
    // After erasing, the form at the same index is selected, or the new last one: deleting form 3
    // of 4 leaves 3 and selects min(3, 2) = 2.
    m_forms.erase(m_forms.begin() + form);
    FillList(std::min(form, int(m_forms.size()) - 1));
}

void TLessonForms::reject()
{
    // m_closing skips the question when OK already decided to close.
    if (!m_closing && !m_context.GetPrompter().AskYesNo(QStringLiteral("Are you sure you want to cancel?")))
        return;
    QDialog::reject();
}
