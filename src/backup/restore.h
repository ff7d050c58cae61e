#pragma once

#include "backup/backuparchive.h"
#include "backup/restoreselection.h"
#include "core/status.h"

#include <QString>
#include <QStringList>

class AppContext;

namespace Backup {

// Bounds that keep an archive from filling the disk.
struct RestoreLimits
{
    qint64 maxEntryBytes = qint64(2) << 30; // one document
    qint64 reserveBytes = qint64(64) << 20; // left free on the data folder's disk
};

struct RestoreReport
{
    Status status; // failure: "Restore Failed..." and why
    bool cancelled = false;
    int files = 0;
    int scales = 0;
    QStringList replaced;   // local files the restore overwrote
    QStringList keptCopies; // copies made of local files newer than the backup's
    QStringList refused;    // archive entries and manifest names that were not restored, with why
    QStringList failed;     // documents that could not be copied into place

    // "Restore complete.  ..." and what was replaced, kept and refused.
    QString Message() const;
};

// Takes the manifest "BSETUP.BSE" out of the transfer folder's archive,
// asking for the password when the archive has one (kept in `password`).
Status ExtractManifest(AppContext& context, QString& password);

// Restores the checked items of the selection (every item in automatic
// mode) from the transfer folder's archive. Entries are taken only by the
// manifest names the selection lists; anything else is refused. A local
// file newer than the backup's copy is kept beside it (name + ".BAK")
// before it is replaced; in automatic mode the teacher is asked first.
RestoreReport RestoreFromArchive(AppContext& context, RestoreSelection& selection, RestoreMode mode,
                                 const ProgressFn& progress = {}, const RestoreLimits& limits = {});

} // namespace Backup
