#include "core/documentfiles.h"

#include "core/appcontext.h"
#include "core/fileutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool IsAbsoluteStoredPath(const QString& path)
{
    const QString p = NormalizeSeparators(path);
    if (p.startsWith(QLatin1Char('/')))
        return true;
    return p.size() >= 2 && p.at(1) == QLatin1Char(':') && p.at(0).isLetter();
}

bool IsInsideDataFolder(const AppContext& context, const QString& path)
{
    const QString p = NormalizeSeparators(path);
    if (!p.startsWith(QLatin1Char('/')))
        return false;
    QString folder = QDir::cleanPath(context.DataFolder());
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return QDir::cleanPath(p).startsWith(folder);
}

RemoveResult RemoveDocumentFile(const QString& path)
{
    RemoveResult result;
    if (!QFileInfo::exists(path)) {
        result.outcome = RemoveResult::Missing;
        return result;
    }
    QFile file(path);
    if (file.moveToTrash()) {
        result.outcome = RemoveResult::Trashed;
        return result;
    }
    // No trash on this desktop (or none on this file system): the file goes
    // for good, and the caller says so.
    if (file.remove()) {
        result.outcome = RemoveResult::Deleted;
        return result;
    }
    result.error = file.errorString();
    return result;
}
