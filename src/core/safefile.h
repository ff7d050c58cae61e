#pragma once

#include "core/status.h"

#include <QByteArray>
#include <QString>

// Every write of a document goes through here: the bytes go to a temporary
// file beside the target, which is flushed to disk and renamed over the
// target. A crash or a full disk leaves the old file or the new one whole.
// A failure carries the system's own reason ("No space left on device").
namespace SafeFile {

// ownerOnly: the file is made readable and writable by its owner alone.
Status WriteAtomically(const QString& path, const QByteArray& bytes, bool ownerOnly = false);
// Copies source over target by the same route; the target is never missing.
Status CopyAtomically(const QString& source, const QString& target);

} // namespace SafeFile
