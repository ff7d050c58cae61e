/*
 * Lists the server's backups by name in the order given, with the first one preselected. Retrieve,
 * run from the button or by a double click, maps the current row to its backup number and fetches
 * it through RetrieveServerBackup; the dialog accepts only when that succeeds. Close rejects.
 */
#include "ui/backup/serverbackupsform.h"

#include "core/appcontext.h"
#include "core/prompter.h"
#include "ui/backup/backupcommands.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TServerBackupsForm::TServerBackupsForm(AppContext& context, QList<Net::ServerBackup> backups, QWidget* parent)
    : QDialog(parent), m_context(context), m_backups(std::move(backups))
{
    setWindowTitle(QStringLiteral("Backups On Server"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Files on the server:"), this));
    m_list = new QListWidget(this);
    for (const Net::ServerBackup& backup : m_backups)
        m_list->addItem(backup.name);
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    layout->addWidget(m_list, 1);
    auto* box = new QDialogButtonBox(this);
    m_retrieve = box->addButton(QStringLiteral("Retrieve File"), QDialogButtonBox::ActionRole);
    box->addButton(QDialogButtonBox::Close);
    layout->addWidget(box);
    connect(m_retrieve, &QPushButton::clicked, this, &TServerBackupsForm::Retrieve);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &TServerBackupsForm::Retrieve);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(360, 300);
}

void TServerBackupsForm::Retrieve()
{
    const int row = m_list->currentRow();
    // currentRow is -1 when nothing is selected, and the bound check also covers a row outside the
    // list.
    if (row < 0 || row >= m_backups.size()) {
        m_context.GetPrompter().Inform(QStringLiteral("Please select a file to transfer first."));
        return;
    }
    // On failure the dialog stays open, so another file can be tried.
    if (BackupCommands::RetrieveServerBackup(m_context, m_backups[row].number, this))
        accept();
}
