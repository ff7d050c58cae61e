#pragma once

#include "net/onlinereplies.h"

#include <QDialog>
#include <QList>

class AppContext;
class QLabel;
class QListWidget;
class QPlainTextEdit;

// "Retrieve Sent Files!!": the files other teachers sent, with a check box
// each; the checked ones become new documents of their kind.
class TShareFilesForm : public QDialog
{
    Q_OBJECT
public:
    TShareFilesForm(AppContext& context, QList<Net::SharedFile> files, QWidget* parent = nullptr);

    // Asks the server for the list (first asking whether to, unless the
    // teacher asked for it) and shows the dialog when there are files.
    static void Run(AppContext& context, QWidget* parent, bool askFirst);

    // "Retrieve Selected Files; Add to Markwright!"
    void RetrieveSelected();
    // "Delete Selected Files" and "Delete All".
    void DeleteSelected();
    void DeleteAll();

    QListWidget* List() const { return m_list; }
    QLabel* Sender() const { return m_sender; }
    QPlainTextEdit* Message() const { return m_message; }

private:
    QList<int> CheckedRows() const;
    void Fill();
    void ShowSelected();
    void RemoveRows(QList<int> rows);

    AppContext& m_context;
    QList<Net::SharedFile> m_files;
    QListWidget* m_list;
    QLabel* m_sender;
    QPlainTextEdit* m_message;
};
