#pragma once

#include "net/backupexchange.h"

#include <QDialog>

class AppContext;
class QListWidget;
class QPushButton;

// The backups kept on the server; "Retrieve File" (or a double click)
// fetches the chosen one into the restore dialog.
class TServerBackupsForm : public QDialog
{
    Q_OBJECT
public:
    TServerBackupsForm(AppContext& context, QList<Net::ServerBackup> backups, QWidget* parent = nullptr);

    QListWidget* List() const { return m_list; }
    QPushButton* RetrieveButton() const { return m_retrieve; }
    void Retrieve();

private:
    AppContext& m_context;
    QList<Net::ServerBackup> m_backups;
    QListWidget* m_list;
    QPushButton* m_retrieve;
};
