/*
 * Lets the teacher review files that other teachers have shared on the server, store the checked
 * ones locally, and delete files from the server. Run fetches and parses the list through the
 * OnlineSession, then opens the dialog over those files. The dialog keeps them in m_files, whose
 * order matches the list's rows one for one. Fill rebuilds the rows from m_files, and ShowSelected
 * shows the sender and message of the highlighted row. Each action collects the checked rows and
 * posts its request; on success it drops those entries from m_files and refills the list, so rows
 * and entries stay aligned.
 */
#include "ui/online/sharefilesform.h"

#include "core/appcontext.h"
#include "core/prompter.h"
#include "net/onlinerequests.h"
#include "ui/online/onlinesession.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

// Builds the file list, the sender label, the read-only message and a row of four buttons; the
// object names let callers and tests find each widget. Close accepts the dialog. Fill runs last so
// the first file's details show as soon as the dialog opens.
TShareFilesForm::TShareFilesForm(AppContext& context, QList<Net::SharedFile> files, QWidget* parent)
    : QDialog(parent), m_context(context), m_files(std::move(files))
{
    setObjectName(QStringLiteral("shareFilesForm"));
    setWindowTitle(QStringLiteral("Retrieve Sent Files!!"));
    auto* layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("files"));
    layout->addWidget(m_list);
    m_sender = new QLabel(this);
    m_sender->setObjectName(QStringLiteral("sender"));
    layout->addWidget(m_sender);
    m_message = new QPlainTextEdit(this);
    m_message->setObjectName(QStringLiteral("message"));
    m_message->setReadOnly(true);
    layout->addWidget(m_message);
    auto* buttons = new QHBoxLayout;
    auto* retrieve = new QPushButton(QStringLiteral("Retrieve Selected Files; Add to Markwright!"), this);
    retrieve->setObjectName(QStringLiteral("retrieve"));
    auto* remove = new QPushButton(QStringLiteral("Delete Selected Files"), this);
    remove->setObjectName(QStringLiteral("delete"));
    auto* removeAll = new QPushButton(QStringLiteral("Delete All"), this);
    removeAll->setObjectName(QStringLiteral("deleteAll"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    for (QPushButton* button : {retrieve, remove, removeAll, close})
        buttons->addWidget(button);
    layout->addLayout(buttons);
    connect(retrieve, &QPushButton::clicked, this, &TShareFilesForm::RetrieveSelected);
    connect(remove, &QPushButton::clicked, this, &TShareFilesForm::DeleteSelected);
    connect(removeAll, &QPushButton::clicked, this, &TShareFilesForm::DeleteAll);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // The highlighted row is separate from the check boxes: it only chooses whose sender and
    // message are shown, while the actions work on checked rows.
    connect(m_list, &QListWidget::currentRowChanged, this, &TShareFilesForm::ShowSelected);
    resize(520, 420);
    Fill();
}

void TShareFilesForm::Run(AppContext& context, QWidget* parent, bool askFirst)
{
    // When askFirst is set and the teacher answers no, nothing is sent to the server.
    if (askFirst && !context.GetPrompter().AskYesNo(QStringLiteral(
                        "You have files available from other teachers.  Would you like to view them now?")))
        return;
    OnlineSession& session = OnlineSession::Of(context);
    const Net::PostResult result =
        session.Post(Net::SharedListRequest(context.Settings()), Net::PostMode::Direct,
                     QStringLiteral("Retrieving List Of Files"), parent);
    // A failed post returns without showing anything more here.
    if (!result.Ok())
        return;
    session.ProcessExtras(result.body, parent);
    QList<Net::SharedFile> files = Net::ParseSharedFileList(result.body);
    if (files.isEmpty()) {
        context.GetPrompter().Inform(QStringLiteral("Sorry, there are currently no files on the server."));
        return;
    }
    // The dialog lives on the stack, so it exists only while RunDialog runs it.
    TShareFilesForm dialog(context, std::move(files), parent);
    session.RunDialog(dialog);
}

void TShareFilesForm::Fill()
{
    // Clearing and rebuilding every item resets all check boxes to unchecked, so checks never
    // survive a removal.
    m_list->clear();
    for (const Net::SharedFile& file : m_files) {
        auto* item = new QListWidgetItem(file.description, m_list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // When the list is empty there is no row to select, so the explicit ShowSelected call below is
    // what blanks the sender and message.
    if (!m_files.isEmpty())
        m_list->setCurrentRow(0);
    ShowSelected();
}

void TShareFilesForm::ShowSelected()
{
    const int row = m_list->currentRow();
    // currentRow is -1 when no row is current; the bound check also covers a row past the end of
    // m_files.
    const bool valid = row >= 0 && row < m_files.size();
    m_sender->setText(valid ? m_files[row].sender : QString());
    // The line-ending replacement works on a copy, so the stored message keeps its CRLF pairs.
    m_message->setPlainText(
        valid ? QString(m_files[row].message).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
              : QString());
}

// Rows come out in ascending order; RemoveRows depends on them being list indices that match
// m_files.
QList<int> TShareFilesForm::CheckedRows() const
{
    QList<int> rows;
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->checkState() == Qt::Checked)
            rows << row;
    return rows;
}

void TShareFilesForm::RemoveRows(QList<int> rows)
{
    // Removing from the highest index down keeps the lower indices valid. For example, with rows
    // {1, 3}, entry 3 goes first and then entry 1; in ascending order, removing 1 would shift the
    // old entry 3 to index 2.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    for (int row : rows)
        m_files.removeAt(row);
    Fill();
}

void TShareFilesForm::RetrieveSelected()
{
    Prompter& ask = m_context.GetPrompter();
    const QList<int> rows = CheckedRows();
    if (rows.isEmpty()) {
        ask.Inform(QStringLiteral("You did not select any files.  You need to check the file to retrieve by "
                                  "clicking the rectangular box on the left of the description."));
        return;
    }
    OnlineSession& session = OnlineSession::Of(m_context);
    // The counts are per file type, indexed by type - 1, and AddedSummary turns them into the
    // closing message.
    std::array<int, 4> counts{};
    QList<int> retrieved;
    QList<int> numbers;
    for (int row : rows) {
        const Net::SharedFile& file = m_files[row];
        const Net::PostResult result =
            session.Post(Net::GetSharedFileRequest(m_context.Settings(), file.number), Net::PostMode::File,
                         QStringLiteral("Retrieving File"), this);
        // Stopping here still lets the files already stored below be deleted from the server and
        // reported.
        if (!result.Ok())
            break; // the connection is gone; the failure was told
        session.ProcessExtras(result.body, this);
        // When a file can't be stored it stays on the server and in the list; the loop goes on
        // with the next checked file.
        if (!Net::StoreSharedFile(m_context, file, result.body)) {
            ask.Inform(QStringLiteral("Could not retrieve ") + file.description);
            continue;
        }
        ++counts[size_t(file.type - 1)];
        retrieved << row;
        numbers << file.number;
    }
    // If nothing was stored, no delete request is sent and the list is left unchanged.
    if (numbers.isEmpty())
        return;
    // Only the numbers of stored files are deleted on the server. The retrieved rows are removed
    // from the list after this, whatever the exchange returned.
    session.Exchange(Net::DeleteSharedFilesRequest(m_context.Settings(), numbers), Net::PostMode::Direct,
                     QStringLiteral("Sending to Server"), this);
    ask.Inform(Net::AddedSummary(counts));
    RemoveRows(retrieved);
}

void TShareFilesForm::DeleteSelected()
{
    const QList<int> rows = CheckedRows();
    if (rows.isEmpty())
        return;
    QList<int> numbers;
    for (int row : rows)
        numbers << m_files[row].number;
    OnlineSession::Of(m_context).Exchange(Net::DeleteSharedFilesRequest(m_context.Settings(), numbers),
                                          Net::PostMode::Direct, QStringLiteral("Sending to Server"), this);
    // Rows leave the list only when the delete post did not fail, so the list keeps matching the
    // server.
    if (!OnlineSession::Of(m_context).LastPostFailed())
        RemoveRows(rows);
}

void TShareFilesForm::DeleteAll()
{
    OnlineSession::Of(m_context).Exchange(Net::DeleteAllSharedFilesRequest(m_context.Settings()),
                                          Net::PostMode::Direct, QStringLiteral("Sending to Server"), this);
    // As with DeleteSelected, the local list is emptied only when the server accepted the request.
    if (!OnlineSession::Of(m_context).LastPostFailed()) {
        m_files.clear();
        Fill();
    }
}
