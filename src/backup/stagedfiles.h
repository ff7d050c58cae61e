#pragma once

#include "core/status.h"

#include <QSet>
#include <QString>
#include <QStringList>

// Files written into a staging folder and then put in place as one batch.
// Flushing every document on its own costs a disk flush each (seconds for
// thousands of files), so the batch is flushed once: the staged bytes reach
// the disk before any of them is renamed over its target, each rename
// replaces a document whole, and the folders that received files are
// flushed at the end. A crash at any point leaves each document old or new.
namespace Backup {

class StagedFiles
{
public:
    // Makes the bytes of the staged files durable: one flush of the file
    // system that holds them where the system offers it, else each file.
    static Status Flush(const QString& stagingFolder, const QStringList& files);

    // Renames `staged` over `target`; a copy by the atomic route when the
    // two are on different disks.
    Status Place(const QString& staged, const QString& target);

    // Flushes the folders that received files since the last call.
    Status SyncFolders();

private:
    QSet<QString> m_folders;
};

} // namespace Backup
