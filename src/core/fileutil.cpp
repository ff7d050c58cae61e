/*
 * Small file and path helpers for the core: a copy that replaces its target in one step and tells
 * the user when it fails, size and existence checks that turn a missing file into a plain answer,
 * and path-string functions that accept both "/" and "\" as separators.
 */
#include "core/fileutil.h"

#include "core/prompter.h"
#include "core/safefile.h"

#include <QFile>
#include <QFileInfo>

bool CopyFileReplacing(const QString& source, const QString& target, Prompter* prompter)
{
    // Paths past 4,999 characters are refused, as the system copy refused them.
    const bool tooLong = source.size() > 4999 || target.size() > 4999;
    // A missing source or a folder fails here, before any copy is tried.
    if (!tooLong && QFileInfo(source).isFile() && SafeFile::CopyAtomically(source, target))
        return true;
    // A null prompter makes the failure silent; the result is false either way.
    if (prompter) {
        prompter->Inform(QStringLiteral("Error trying to create [") + target + QLatin1Char(']'));
        prompter->Inform(QStringLiteral("Copy Failed From [") + source + QLatin1Char(']'));
    }
    return false;
}

qint64 FileSizeOrZero(const QString& path)
{
    QFileInfo info(path);
    if (!info.isFile())
        return 0;
    QFile file(path);
    // Opening the file first means a file that exists but cannot be read also reports 0.
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.size();
}

bool FileExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool DeleteFileIfExists(const QString& path)
{
    // A path that is already gone counts as deleted.
    if (!QFileInfo::exists(path))
        return true;
    return QFile::remove(path);
}

QString NormalizeSeparators(const QString& path)
{
    QString out = path;
    out.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return out;
}

QString BareFileName(const QString& path)
{
    // With neither separator both searches give -1, so mid(0) returns the whole path.
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1);
}

bool IsBareName(const QString& name)
{
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

QString SafeBareName(const QString& name)
{
    QString bare = BareFileName(name);
    // A drive letter ("C:NAME") is a folder part too.
    const qsizetype colon = bare.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0)
        bare = bare.mid(colon + 1);
    bare.remove(QChar(0));
    if (bare.isEmpty() || bare == QLatin1String(".") || bare == QLatin1String(".."))
        return QString();
    return bare;
}

QString JoinPath(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}
