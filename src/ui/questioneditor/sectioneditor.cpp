/*
 * Edits one section. Open fills the form from section s, or from defaults for a new one, and
 * remembers which. Store writes the form back by replacing that section or appending. After an
 * append, m_section points at the new section, so a second Store replaces it instead of appending
 * again.
 */
#include "ui/questioneditor/sectioneditor.h"

#include "core/appcontext.h"
#include "core/prompter.h"
#include "core/textutil.h"
#include "exams/testdocument.h"
#include "exams/testoperations.h"
#include "exams/testpoints.h"
#include "richtext/spellchecker.h"
#include "ui/questioneditor/pointsspin.h"
#include "ui/questioneditor/storedtext.h"
#include "ui/richtext/richtexteditor.h"
#include "ui/richtext/spellcheckdialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TSectionEditor::TSectionEditor(AppContext& context, TestDocument& document, QWidget* parent)
    : QDialog(parent), m_context(context), m_document(document)
{
    setWindowTitle(QStringLiteral("Section Editor"));
    auto* layout = new QVBoxLayout(this);
    auto* nameRow = new QHBoxLayout;
    m_name = new QLineEdit(this);
    nameRow->addWidget(new QLabel(QStringLiteral("Section Name:"), this));
    nameRow->addWidget(m_name, 1);
    layout->addLayout(nameRow);
    layout->addWidget(new QLabel(QStringLiteral("Directions:"), this));
    m_directions = new RichTextEditor(&SpellChecker::ForContext(context), this);
    layout->addWidget(m_directions, 1);

    auto* pointsRow = new QHBoxLayout;
    m_fixed = new QCheckBox(QStringLiteral("Apply the following points to this section:"), this);
    m_points = new PointsSpin(this);
    m_points->setMinimumWidth(80);
    pointsRow->addWidget(m_fixed);
    pointsRow->addWidget(m_points);
    pointsRow->addStretch(1);
    layout->addLayout(pointsRow);
    m_dataBank = new QCheckBox(QStringLiteral("Add to Data Bank"), this);
    layout->addWidget(m_dataBank);

    auto* buttons = new QHBoxLayout;
    auto* spelling = new QPushButton(QStringLiteral("Spelling"), this);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->addWidget(spelling);
    buttons->addStretch(1);
    buttons->addWidget(box);
    layout->addLayout(buttons);

    // The points field is usable only while the fixed-points box is checked.
    connect(m_fixed, &QCheckBox::toggled, m_points, &QWidget::setEnabled);
    connect(spelling, &QPushButton::clicked, this, [this] { CheckSpelling(); });
    connect(box, &QDialogButtonBox::accepted, this, [this] { Accept(); });
    // The Cancel button calls done directly and skips the question that the overridden reject
    // asks. Escape goes through reject and is asked.
    connect(box, &QDialogButtonBox::rejected, this, [this] { done(QDialog::Rejected); });
    resize(640, 440);
}

void TSectionEditor::Open(int s)
{
    // A missing section is treated like s ≤ 0. The defaults are an empty name and directions,
    // fixed points on at "100.0", and data bank off.
    const sectiontype* section = s > 0 ? SectionAt(m_document.Test(), s) : nullptr;
    m_section = section ? s : 0;
    m_name->setText(section ? section->N : QString());
    m_directions->SetText(section ? section->D : QString());
    m_fixed->setChecked(section ? section->UP : true);
    m_points->SetText(section ? FloatToText2(section->P) : QStringLiteral("100.0"));
    m_points->setEnabled(m_fixed->isChecked());
    m_dataBank->setChecked(section && section->DB);
}

bool TSectionEditor::Store()
{
    QString directions;
    // A failed conversion stops before the test is touched.
    if (const Status converted = StoredRichText(*m_directions, directions); !converted) {
        m_context.GetPrompter().Inform(converted.Error());
        return false;
    }
    testtype& test = m_document.Test();
    // Starts from a copy of the existing section, so fields this form does not show keep their
    // values.
    sectiontype section = m_section > 0 ? GetSectionCopy(test, m_section) : sectiontype();
    section.N = m_name->text();
    section.D = directions;
    section.UP = m_fixed->isChecked();
    section.DB = m_dataBank->isChecked();
    // Points are 0 whenever the fixed-points box is off.
    section.P = section.UP ? ToFloatLoose(m_points->Text()) : 0;
    if (m_section > 0) {
        ReplaceSection(test, section, m_section);
    } else {
        AppendSection(test, section);
        // The appended section is the last one, so its number is the section count.
        m_section = SectionCount(test);
    }
    UpdateAllSectionShares(test);
    m_document.DiscardUndo();
    return true;
}

void TSectionEditor::Accept()
{
    if (Store())
        done(QDialog::Accepted);
}

void TSectionEditor::CheckSpelling()
{
    // "Spell Check Complete" is shown only when CheckFields returns true.
    if (SpellCheckDialog::CheckFields(this, SpellChecker::ForContext(m_context),
                                      {m_name, m_directions->Edit()}))
        m_context.GetPrompter().Inform(QStringLiteral("Spell Check Complete"));
}

void TSectionEditor::reject()
{
    // "No" leaves the dialog open.
    if (m_context.GetPrompter().AskYesNo(QStringLiteral("Are you sure you want to cancel?")))
        done(QDialog::Rejected);
}
