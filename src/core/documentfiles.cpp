#include "core/documentfiles.h"

#include "core/appcontext.h"
#include "core/fileutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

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

namespace {

// True when `path` lies in a trash's "files" folder ("Trash/files",
// ".Trash/<uid>/files" or ".Trash-<uid>/files").
bool InTrash(const QString& path)
{
    const QDir files = QFileInfo(path).absoluteDir();
    if (files.dirName() != QLatin1String("files"))
        return false;
    QDir up = files;
    up.cdUp();
    if (up.dirName() == QLatin1String("Trash") || up.dirName().startsWith(QLatin1String(".Trash-")))
        return true;
    up.cdUp();
    return up.dirName() == QLatin1String(".Trash");
}

// Where Qt cannot set up the trash it puts the file into "files" and "info"
// folders of the working directory and still reports success. Such a file is
// put back and deleted instead, and the caller says so.
} // namespace

RemoveResult RemoveDocumentFile(const QString& path)
{
    if (!QFileInfo::exists(path))
        return {RemoveResult::Missing, {}};
    // Without the data home Qt cannot set up the trash and puts "files" and
    // "info" folders into the working directory instead.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    QFile file(path);
    if (file.moveToTrash()) {
        if (InTrash(file.fileName()))
            return {RemoveResult::Trashed, {}};
        // It went somewhere that is no trash: put it back and delete it.
        const QString stray = file.fileName();
        QDir top = QFileInfo(stray).absoluteDir();
        top.cdUp();
        QFile::remove(top.filePath(QStringLiteral("info/") + QFileInfo(stray).fileName() +
                                   QStringLiteral(".trashinfo")));
        if (!QFile::rename(stray, path))
            return {RemoveResult::Failed, QStringLiteral("it was moved to ") + stray};
        top.rmdir(QStringLiteral("files"));
        top.rmdir(QStringLiteral("info"));
        file.setFileName(path);
    }
    if (file.remove())
        return {RemoveResult::Deleted, {}};
    return {RemoveResult::Failed, file.errorString()};
}
