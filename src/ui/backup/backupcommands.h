#pragma once

#include "core/status.h"

#include <QByteArray>
#include <QString>
#include <functional>

class AppContext;
class QWidget;

// The backups of the "Server/Backup" page: to disk and to the server, the
// server's list, and the restores from either.
namespace BackupCommands {

bool BackupToDisk(AppContext& context, const QString& typedName, QWidget* parent);
bool RestoreFromDisk(AppContext& context, QWidget* parent);
bool BackupToServer(AppContext& context, const QString& typedName, QWidget* parent);
bool ListServerBackups(AppContext& context, QWidget* parent);
// GETRFILE for the backup, then the restore dialog.
bool RetrieveServerBackup(AppContext& context, int number, QWidget* parent);

// GETRFILE for the backup `number` ("" for the automatic one) into the
// emptied transfer folder, written as the reply arrives. `transferred` is
// false when the exchange failed (already told); otherwise `received` says
// whether both files came and `head` holds the reply's message part.
struct ServerRetrieval
{
    bool transferred = false;
    Status received;
    QByteArray head;
};
ServerRetrieval ReceiveFromServer(AppContext& context, const QString& number, const QString& status,
                                  QWidget* parent);

// The folder a backup to disk goes to (tests replace the folder dialog).
using FolderChooser = std::function<QString(QWidget* parent, const QString& caption)>;
void SetFolderChooser(AppContext& context, FolderChooser chooser);

} // namespace BackupCommands

void RegisterBackup(AppContext& context, QWidget* owner);
