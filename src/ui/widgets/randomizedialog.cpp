/*
 * Builds the Randomize Questions dialog: a wrapped explanation, one check box and OK/Cancel,
 * connected to accept and reject so that exec reports which was pressed. The caller reads
 * IncludeMultipleChoice after exec; the box starts unchecked in each new dialog.
 * RandomizeBeforePrintingQuestion only supplies the wording of the question asked before printing.
 */
#include "ui/widgets/randomizedialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

RandomizeDialog::RandomizeDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RandomizeQuestions"));
    setWindowTitle(QStringLiteral("Randomize Questions"));
    auto* layout = new QVBoxLayout(this);
    auto* text =
        new QLabel(QStringLiteral("All of your matching questions will be randomized.  In addition, you "
                                  "may select whether you would like other questions to be randomized:"),
                   this);
    text->setWordWrap(true);
    layout->addWidget(text);
    m_multipleChoice = new QCheckBox(QStringLiteral("Randomize all multiple-choice questions"), this);
    // The object name lets findChild locate the box by name.
    m_multipleChoice->setObjectName(QStringLiteral("multipleChoice"));
    layout->addWidget(m_multipleChoice);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(420, 150);
}

bool RandomizeDialog::IncludeMultipleChoice() const
{
    return m_multipleChoice->isChecked();
}

QString RandomizeBeforePrintingQuestion()
{
    return QStringLiteral("You have matching questions whose answers have not been randomized.  "
                          "Would you like to randomize this exam before printing?");
}
