#pragma once

#include <QByteArray>
#include <QString>

// Every write of a document goes through here: the bytes go to a temporary
// file beside the target, which is flushed to disk and renamed over the
// target. A crash or a full disk leaves the old file or the new one whole.
namespace SafeFile {

// ownerOnly: the file is made readable and writable by its owner alone.
bool WriteAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                     bool ownerOnly = false);
// Copies source over target by the same route; the target is never missing.
bool CopyAtomically(const QString& source, const QString& target, QString* error = nullptr);

} // namespace SafeFile
