/*
 * Builds the "Random Options" page: the check box that turns random numbers on, the answer
 * expression, the combo boxes for format, version count and columns, and the random-variable table
 * backed by VariableTableModel. Reset and Load fill the widgets from defaults or from a question,
 * and Store writes them back into one. Toggling the check box re-enables the dependent widgets and
 * emits mathToggled, which the question editor uses to show its insert panel.
 */
#include "ui/questioneditor/mathoptionspanel.h"

#include "exams/mathquestion.h"
#include "exams/questiontype.h"
#include "exams/testoperations.h"
#include "ui/questioneditor/formlists.h"
#include "ui/questioneditor/variabletablemodel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

MathOptionsPanel::MathOptionsPanel(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    m_use = new QCheckBox(QStringLiteral("Use Random Numbers In This Question?"), this);
    layout->addWidget(m_use);

    auto* options = new QWidget(this);
    auto* form = new QFormLayout(options);
    form->setContentsMargins(0, 0, 0, 0);
    m_expression = new QLineEdit(options);
    m_expression->setPlaceholderText(QStringLiteral("for example (<RNUM1> + <RNUM2>) * 2"));
    form->addRow(QStringLiteral("Answer Expression:"), m_expression);
    m_format = new QComboBox(options);
    // Each format is its own item data, so SelectValue and currentData work with the format's
    // name.
    for (const QString& format : MathFormats())
        m_format->addItem(format, format);
    form->addRow(QStringLiteral("Format of the Answer:"), m_format);
    m_versions = new QComboBox(options);
    FillNumbers(m_versions, 1, kMaxVersions);
    auto* versionsLabel = new QLabel(
        QStringLiteral(
            "How many random questions do you want to create for each test based on this question?"),
        options);
    versionsLabel->setWordWrap(true);
    form->addRow(versionsLabel, m_versions);
    m_columns = new QComboBox(options);
    FillColumns(m_columns);
    form->addRow(QStringLiteral("Number of Columns:"), m_columns);
    layout->addWidget(options);

    auto* gridLabel = new QLabel(QStringLiteral("Random Variables:"), this);
    layout->addWidget(gridLabel);
    m_model = new VariableTableModel(this);
    m_grid = new QTableView(this);
    m_grid->setModel(m_model);
    // The format column is edited through FormatDelegate; the other columns use the table's
    // default editors.
    m_grid->setItemDelegateForColumn(VariableTableModel::Format, new FormatDelegate(m_grid));
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_grid->horizontalHeader()->setStretchLastSection(false);
    // Every column fits its content except the expression column, which takes the spare width.
    m_grid->horizontalHeader()->setSectionResizeMode(VariableTableModel::Expression, QHeaderView::Stretch);
    m_grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    layout->addWidget(m_grid, 1);

    connect(m_use, &QCheckBox::toggled, this, [this](bool on) {
        UpdateEnabled();
        emit mathToggled(on);
    });
    // Runs last, when every widget exists, so UpdateEnabled can reach them all.
    Reset();
}

void MathOptionsPanel::Reset()
{
    m_use->setChecked(false);
    m_expression->clear();
    SelectValue(m_format, QStringLiteral("None"));
    SelectValue(m_versions, 1);
    SelectValue(m_columns, -1);
    m_model->Clear();
    UpdateEnabled();
}

void MathOptionsPanel::Load(const questiontype& question)
{
    m_use->setChecked(question.MRO1 == 1);
    m_expression->setText(question.MRO2);
    // An empty stored format shows as "None"; a format that MathFormats does not list is added as
    // an extra entry.
    SelectValue(m_format, question.MRO2a.isEmpty() ? QStringLiteral("None") : question.MRO2a);
    // A version count below 1 shows as 1.
    SelectValue(m_versions, question.MRO3 < 1 ? 1 : question.MRO3);
    // A stored 0 columns shows as 1, while -1 matches the "Automate" entry.
    SelectValue(m_columns, question.PVIEW1 == 0 ? 1 : question.PVIEW1);
    m_model->Load(question);
    UpdateEnabled();
}

void MathOptionsPanel::Store(questiontype& question, bool keepExpression) const
{
    // The expression is read before the check, so with random numbers off it survives when
    // keepExpression is set.
    question.MRO2 = m_expression->text();
    // Off stores fixed values: MRO1 0, no format, one version, one column and no variables,
    // whatever the disabled widgets still show.
    if (!MathOn()) {
        if (!keepExpression)
            question.MRO2.clear();
        question.MRO1 = 0;
        question.MRO2a.clear();
        question.MRO3 = 1;
        question.PVIEW1 = 1;
        question.SetVariableCount(0);
        return;
    }
    question.MRO1 = 1;
    // The fallbacks apply only when a box has no current entry: "Automate" for columns and one
    // version.
    question.PVIEW1 = ChosenInt(m_columns, -1);
    question.MRO2a = m_format->currentData().toString();
    question.MRO3 = ChosenInt(m_versions, 1);
    m_model->Store(question);
}

bool MathOptionsPanel::MathOn() const
{
    return m_use->isChecked();
}

void MathOptionsPanel::UpdateEnabled()
{
    // The answer expression also corrects essays, with or without random
    // numbers, so it stays open.
    for (QWidget* w : {static_cast<QWidget*>(m_format), static_cast<QWidget*>(m_versions),
                       static_cast<QWidget*>(m_columns), static_cast<QWidget*>(m_grid)})
        w->setEnabled(MathOn());
}
