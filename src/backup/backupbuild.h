#pragma once

#include "backup/backuparchive.h"
#include "core/status.h"

#include <QString>
#include <optional>
#include <vector>

class AppContext;
class Prompter;

namespace Backup {

// Deletes every file in the transfer folder (made when missing).
Status EmptyTransferFolder(const AppContext& context);
QString TransferPath(const AppContext& context, const QString& name);

// "Do you want to password encrypt this backup file?" and the two entries;
// nothing when no password is to be used.
std::optional<QString> AskBackupPassword(Prompter& prompter);

// The typed name without trailing blanks, or "Backup " + today's date.
QString BackupNameOrDefault(const AppContext& context, const QString& typed);

struct BuiltBackup
{
    Status status;
    QString archivePath;      // transfer folder + "BACKUP.MKW"
    QString manifestCopyPath; // transfer folder + "BACKUPS.MKW"
    // The documents archived, each under its manifest name.
    std::vector<ArchiveMember> members;
    // The archive's password (empty: none), for reading the archive back.
    QString password;
};
// The manifest, the archive (asking for a password) and the manifest copy.
BuiltBackup BuildBackupArchive(AppContext& context, const QString& backupName,
                               const ProgressFn& progress = {});

// Where a backup to the folder goes: "BACKUP.MKW", else the first free
// "BACKUP" + i + ".MKW"; an error text when even the last is taken.
struct DiskTarget
{
    QString path;
    QString error;
};
DiskTarget DiskBackupTarget(const QString& folder);

} // namespace Backup
