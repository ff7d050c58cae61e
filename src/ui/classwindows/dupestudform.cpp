/*
 * Builds the "Add Student?" question for an imported duplicate and returns the answer as a Choice.
 * Ask resets the dialog through Open, runs it modally and returns m_choice. Each button records
 * its own answer together with the state of the reuse box, then accepts. A window closed without a
 * button keeps the Choice set by Open, which is Skip without reuse.
 */
#include "ui/classwindows/dupestudform.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TDupeStudForm::TDupeStudForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TDupeStudForm"));
    setWindowTitle(QStringLiteral("Add Student?"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("The following student:"), this));
    m_name = new QLabel(this);
    // Plain text, so a name taken from an import is shown exactly as it is and never read as
    // markup.
    m_name->setTextFormat(Qt::PlainText);
    QFont bold = m_name->font();
    bold.setBold(true);
    m_name->setFont(bold);
    m_name->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_name);
    auto* text = new QLabel(
        QStringLiteral("is already in your gradebook, but the same name was found to be imported."), this);
    text->setWordWrap(true);
    layout->addWidget(text);
    m_skip = new QPushButton(QStringLiteral("Do not import this student"), this);
    m_overwrite = new QPushButton(QStringLiteral("Import student.  Overwrite the student record."), this);
    m_addNew = new QPushButton(QStringLiteral("Add As a New Student"), this);
    for (QPushButton* button : {m_skip, m_overwrite, m_addNew})
        layout->addWidget(button);
    m_reuse = new QCheckBox(QStringLiteral("Please use my same selection for any other duplicates."), this);
    layout->addWidget(m_reuse);
    // Skip is the default button, so pressing Enter imports nothing.
    m_skip->setDefault(true);
    connect(m_skip, &QPushButton::clicked, this, [this] { Answered(Skip); });
    connect(m_overwrite, &QPushButton::clicked, this, [this] { Answered(Overwrite); });
    connect(m_addNew, &QPushButton::clicked, this, [this] { Answered(AddNew); });
}

QPushButton* TDupeStudForm::Button(Answer answer) const
{
    switch (answer) {
    case Skip:
        return m_skip;
    case Overwrite:
        return m_overwrite;
    case AddNew:
        return m_addNew;
    }
    // Reached only for a value outside the enum, such as one cast from an int; it falls back to
    // the Skip button.
    return m_skip;
}

void TDupeStudForm::Open(const QString& name)
{
    m_name->setText(name);
    // Each question starts unchecked and with a default Choice, so reusing one dialog for several
    // duplicates never carries over the previous answer.
    m_reuse->setChecked(false);
    m_choice = Choice{};
}

TDupeStudForm::Choice TDupeStudForm::Ask(const QString& name)
{
    Open(name);
    exec();
    return m_choice;
}

void TDupeStudForm::Answered(Answer answer)
{
    // The reuse box is read at the moment of the click, not when the dialog opened.
    m_choice = Choice{answer, m_reuse->isChecked()};
    accept();
}
