/*
 * Builds the print options dialog from grouped radio buttons and check boxes, seeds it from the
 * defaults, and reads it back through Options. UpdateRules keeps the choices consistent: some
 * choices need the chosen classes, and the shuffle options need a randomizing form. m_updating
 * marks the changes the code makes itself, so NamesToggled warns only when the teacher unchecks
 * names by hand. Options and Preview are meant to be read after the dialog is accepted.
 */
#include "ui/printing/printoptionsdialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using Forms = PrintOptions::Forms;

PrintOptionsDialog::PrintOptionsDialog(const PrintOptions& defaults, std::function<void(const QString&)> warn,
                                       QWidget* parent)
    : QDialog(parent), m_warn(std::move(warn))
{
    setWindowTitle(QStringLiteral("Print Options"));
    auto* layout = new QVBoxLayout(this);
    // A titled box of the dialog; its widgets are stacked.
    const auto group = [this, layout](const QString& title) {
        auto* box = new QGroupBox(title, this);
        layout->addWidget(box);
        return new QVBoxLayout(box);
    };

    auto* copiesLayout = group(QStringLiteral("Number of copies"));
    m_copies = new QRadioButton(QStringLiteral("Select a specific number of copies to print"), this);
    m_allStudents = new QRadioButton(QStringLiteral("Print to all students for selected classes"), this);
    copiesLayout->addWidget(m_copies);
    copiesLayout->addWidget(m_allStudents);

    auto* formsLayout = group(QStringLiteral("Alternate forms"));
    // The texts follow the order of the Forms values, since button i is read back as Forms(i).
    const char* formTexts[] = {
        "Print the same exam", "Print a different randomized exam for EACH class",
        "Randomize each individual test (every test may be different)",
        "Create the following number of random exams:", "Create random exams based on Seating Charts!"};
    // The button group makes the five form choices exclusive as one set.
    auto* formGroup = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i) {
        m_forms[i] = new QRadioButton(QString::fromLatin1(formTexts[i]), this);
        formGroup->addButton(m_forms[i]);
        if (Forms(i) == Forms::Number) {
            auto* row = new QHBoxLayout;
            m_formCount = new QSpinBox(this);
            // The count spin box allows 2 to 9 forms. The defaults are clamped to the same range,
            // so 12 shows as 9 and 0 shows as 2.
            m_formCount->setRange(2, 9);
            row->addWidget(m_forms[i]);
            row->addWidget(m_formCount);
            row->addStretch();
            formsLayout->addLayout(row);
        } else {
            formsLayout->addWidget(m_forms[i]);
        }
    }

    auto* randomLayout = group(QStringLiteral("Random test creation options"));
    m_sections = new QCheckBox(QStringLiteral("Vary the order of the sections"), this);
    m_questions = new QCheckBox(QStringLiteral("Vary the order of the questions in each section"), this);
    m_responses = new QCheckBox(QStringLiteral("For each question, scramble responses"), this);
    randomLayout->addWidget(m_sections);
    randomLayout->addWidget(m_questions);
    randomLayout->addWidget(m_responses);

    auto* keysLayout = group(QStringLiteral("Answer keys"));
    m_noKeys = new QRadioButton(QStringLiteral("Do not print any answer keys"), this);
    m_keys = new QRadioButton(QStringLiteral("Print answer keys"), this);
    keysLayout->addWidget(m_noKeys);
    keysLayout->addWidget(m_keys);

    auto* infoLayout = group(QStringLiteral("Student info"));
    m_names = new QCheckBox(QStringLiteral("Print Student Names"), this);
    infoLayout->addWidget(m_names);

    m_preview = new QCheckBox(QStringLiteral("Show a print preview first"), this);
    layout->addWidget(m_preview);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    (defaults.allStudents ? m_allStudents : m_copies)->setChecked(true);
    // defaults.forms is used directly as an index into the five buttons.
    m_forms[int(defaults.forms)]->setChecked(true);
    m_formCount->setValue(std::clamp(defaults.formCount, 2, 9));
    m_sections->setChecked(defaults.shuffleSections);
    m_questions->setChecked(defaults.shuffleQuestions);
    m_responses->setChecked(defaults.scrambleResponses);
    (defaults.answerKeys ? m_keys : m_noKeys)->setChecked(true);
    m_names->setChecked(defaults.studentNames);

    // The two copies buttons exclude each other, so any switch between them toggles m_copies, and
    // one connection catches both directions.
    connect(m_copies, &QRadioButton::toggled, this, [this] { UpdateRules(); });
    for (int i = 0; i < 5; ++i)
        connect(m_forms[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // Choosing seating charts also checks student names. m_updating is set while doing so,
            // so NamesToggled does not warn about that change.
            if (on && Forms(i) == Forms::SeatingCharts && !m_names->isChecked()) {
                m_updating = true;
                m_names->setChecked(true);
                m_updating = false;
            }
            UpdateRules();
        });
    connect(m_names, &QCheckBox::toggled, this, &PrintOptionsDialog::NamesToggled);
    UpdateRules();
}

void PrintOptionsDialog::UpdateRules()
{
    const bool classes = m_allStudents->isChecked();
    // In copies mode there are no classes, so a per-class or seating-chart choice falls back to
    // the same exam, and student names are cleared.
    if (!classes) {
        m_updating = true;
        if (m_forms[int(Forms::PerClass)]->isChecked() || m_forms[int(Forms::SeatingCharts)]->isChecked())
            m_forms[int(Forms::Same)]->setChecked(true);
        m_names->setChecked(false);
        m_updating = false;
    }
    m_forms[int(Forms::PerClass)]->setEnabled(classes);
    m_forms[int(Forms::SeatingCharts)]->setEnabled(classes);
    m_names->setEnabled(classes);
    // The count only matters for the numbered forms choice.
    m_formCount->setEnabled(m_forms[int(Forms::Number)]->isChecked());
    // Same and SeatingCharts disable the shuffle boxes. A disabled box keeps its check state, and
    // Options still reports it.
    const bool randomizing = m_forms[int(Forms::PerClass)]->isChecked() ||
                             m_forms[int(Forms::PerTest)]->isChecked() ||
                             m_forms[int(Forms::Number)]->isChecked();
    m_sections->setEnabled(randomizing);
    m_questions->setEnabled(randomizing);
    m_responses->setEnabled(randomizing);
}

void PrintOptionsDialog::NamesToggled(bool checked)
{
    // Warns only when the teacher unchecks names while seating charts are chosen, and only if a
    // warn callback was given.
    if (!m_updating && !checked && m_forms[int(Forms::SeatingCharts)]->isChecked() && m_warn)
        m_warn(
            QStringLiteral("Usually, you would want the student name to be printed on your exam when using "
                           "the Seating Chart."));
}

PrintOptions PrintOptionsDialog::Options() const
{
    PrintOptions options;
    options.allStudents = m_allStudents->isChecked();
    // The form buttons are exclusive, so at most one matches; if none is checked, the default from
    // PrintOptions stays.
    for (int i = 0; i < 5; ++i)
        if (m_forms[i]->isChecked())
            options.forms = Forms(i);
    options.formCount = m_formCount->value();
    options.shuffleSections = m_sections->isChecked();
    options.shuffleQuestions = m_questions->isChecked();
    options.scrambleResponses = m_responses->isChecked();
    options.answerKeys = m_keys->isChecked();
    options.studentNames = m_names->isChecked();
    return options;
}

bool PrintOptionsDialog::Preview() const
{
    return m_preview->isChecked();
}
