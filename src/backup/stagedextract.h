#pragma once

#include "backup/backuparchive.h"

#include <QString>
#include <functional>
#include <vector>

// Entries extracted into the transfer folder, several at once. Each entry of
// an encrypted archive costs a key derivation that takes far longer than its
// bytes, so the entries are shared out among readers of their own, one a
// processor. The files are not flushed: the caller flushes the batch once.
namespace Backup {

struct StagedEntry
{
    int index = -1;   // in the archive
    QString path;     // where its bytes go
    qint32 stamp = 0; // the modification time it gets (packed), 0 for none
};

// Extracts one entry into `entry.path`; an entry that did not finish leaves
// no file.
ArchiveReader::Extracted ExtractStaged(ArchiveReader& reader, const StagedEntry& entry, qint64 maxBytes,
                                       const std::function<bool(qint64 bytes)>& onBytes);

// Extracts every entry of `entries` with the password, and gives each one's
// outcome in the same order. onBytes runs on the calling thread only, told
// the bytes written by every reader since it last heard; false cancels the
// entries not yet finished.
std::vector<ArchiveReader::Extracted> ExtractStagedBatch(const QString& archivePath, const QString& password,
                                                         const std::vector<StagedEntry>& entries,
                                                         qint64 maxBytes,
                                                         const std::function<bool(qint64 bytes)>& onBytes);

} // namespace Backup
