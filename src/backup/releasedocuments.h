#pragma once

#include "backup/backupbuild.h"
#include "core/status.h"

#include <QString>
#include <QStringList>
#include <optional>

class AppContext;

// Once the server has confirmed a backup, the documents it holds need not
// stay on this computer.
namespace Backup {

struct ReleaseReport
{
    int deleted = 0;
    // Documents left where they are, each with why.
    QStringList kept;
    // The catalogue could not be written.
    Status status;

    // What the teacher is told about the documents that stayed; empty when
    // every document went.
    QString Message() const;
};

// Deletes each catalogued document whose entry in the built archive has the
// file's present size and CRC-32, and takes it out of the catalogue. Every
// other document (changed since the archive was built, empty or missing,
// unreadable) stays, catalogued, and is listed in the report. Cancelling
// through `progress` keeps every document not yet removed.
ReleaseReport ReleaseBackedUpDocuments(AppContext& context, const BuiltBackup& built,
                                       const ProgressFn& progress = {});

// The CRC-32 of a file's bytes; nothing when it cannot be read.
std::optional<quint32> FileCrc(const QString& path);

} // namespace Backup
