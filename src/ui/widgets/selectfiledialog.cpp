/*
 * A reusable list picker. Choose fills the list and caption through Fill, runs the dialog modally,
 * then puts the default caption and the New File button back through Restore, so that the same
 * object can serve the next question. The answer is kept in m_result: OK or a double-click stores
 * the current row counted from 1, New File stores NewFile with index -1, and any other way out
 * leaves a default FileChoice.
 */
#include "ui/widgets/selectfiledialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char* const kCaption = "Select File";
}

TSelectReport::TSelectReport(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TSelectReport"));
    setWindowTitle(QString::fromLatin1(kCaption));
    auto* layout = new QVBoxLayout(this);
    m_prompt = new QLabel(QStringLiteral("Make your selection and then click ok, or click NEW."), this);
    m_prompt->setWordWrap(true);
    layout->addWidget(m_prompt);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("list"));
    m_list->setUniformItemSizes(true);
    layout->addWidget(m_list, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancel"));
    m_newFile = buttons->addButton(QStringLiteral("&New File. . ."), QDialogButtonBox::ActionRole);
    m_newFile->setObjectName(QStringLiteral("newFile"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &TSelectReport::AcceptSelection);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &TSelectReport::AcceptSelection);
    // New File accepts without looking at the list, so it works even when the list is empty.
    connect(m_newFile, &QPushButton::clicked, this, [this] {
        m_result = Prompter::FileChoice{Prompter::FileChoice::Kind::NewFile, -1};
        accept();
    });
    resize(420, 380);
}

void TSelectReport::Fill(const QString& caption, const QStringList& names, bool allowNew)
{
    // The previous answer is cleared first so it cannot carry over into this question.
    m_result = {};
    setWindowTitle(caption.isEmpty() ? QString::fromLatin1(kCaption) : caption);
    m_newFile->setVisible(allowNew);
    m_list->clear();
    m_list->addItems(names);
    if (!names.isEmpty())
        m_list->setCurrentRow(0);
}

void TSelectReport::Restore()
{
    setWindowTitle(QString::fromLatin1(kCaption));
    m_newFile->setVisible(true);
}

void TSelectReport::AcceptSelection()
{
    const int row = m_list->currentRow();
    if (row < 0)
        return; // nothing to confirm yet
    // Rows are reported from 1: picking the first name gives index 1.
    m_result = Prompter::FileChoice{Prompter::FileChoice::Kind::Chosen, row + 1};
    accept();
}

Prompter::FileChoice TSelectReport::Choose(const QString& caption, const QStringList& names, bool allowNew)
{
    Fill(caption, names, allowNew);
    const bool accepted = exec() == QDialog::Accepted;
    // After Cancel or Escape the stored result is ignored in favour of a default FileChoice.
    const Prompter::FileChoice result = accepted ? m_result : Prompter::FileChoice{};
    Restore();
    return result;
}
