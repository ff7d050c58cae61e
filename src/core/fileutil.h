#pragma once

#include <QString>

class Prompter;

// Copies source over target; the target is replaced in one step and is never
// left half-written or missing. On failure the user is told "Error trying to
// create [target]" and "Copy Failed From [source]", and the result is false.
bool CopyFileReplacing(const QString& source, const QString& target, Prompter* prompter);
// Size in bytes, 0 when missing or unreadable.
qint64 FileSizeOrZero(const QString& path);
bool FileExists(const QString& path);
bool DeleteFileIfExists(const QString& path);

// Stored paths may hold "\" or "/"; both separate folders.
QString NormalizeSeparators(const QString& path);
// The last component of a path written with either separator.
QString BareFileName(const QString& path);
// True when the name has no folder part.
bool IsBareName(const QString& name);
// A bare file name from outside (archive, server, another teacher) reduced
// to its last component; empty when nothing safe is left ("", ".", "..").
QString SafeBareName(const QString& name);
// folder + name with exactly one "/" between them.
QString JoinPath(const QString& folder, const QString& name);
