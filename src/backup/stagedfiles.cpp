/*
 * Makes a batch of staged files durable and moves them into place. Flush is called once with the
 * staging folder and file list before any Place; Place records each target's folder, and
 * SyncFolders fsyncs and then forgets those folders.
 */
#include "backup/stagedfiles.h"

#include "core/safefile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace Backup {

namespace {

QString SystemError(const QString& path, int code)
{
    return path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(code));
}

// fsync of a file or a folder, by path.
Status SyncPath(const QString& path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return Status::Failure(SystemError(path, errno));
    const int synced = ::fsync(fd);
    // errno is saved right after fsync, before close can change it.
    const int code = errno;
    ::close(fd);
    return synced == 0 ? Status::Success() : Status::Failure(SystemError(path, code));
}

} // namespace

Status StagedFiles::Flush(const QString& stagingFolder, const QStringList& files)
{
#ifdef __linux__
    // On Linux one syncfs covers every staged file; if the folder can't be opened or syncfs is
    // unsupported (ENOSYS), each file is fsynced instead.
    const int fd = ::open(QFile::encodeName(stagingFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        // syncfs reports a failed write-back of any file on that file system.
        const int synced = ::syncfs(fd);
        const int code = errno;
        ::close(fd);
        if (synced == 0)
            return Status::Success();
        if (code != ENOSYS)
            return Status::Failure(SystemError(stagingFolder, code));
    }
#else
    Q_UNUSED(stagingFolder);
#endif
    // Stops at the first file that fails to sync.
    for (const QString& file : files)
        if (Status synced = SyncPath(file, O_RDONLY); !synced)
            return synced;
    return Status::Success();
}

Status StagedFiles::Place(const QString& staged, const QString& target)
{
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(staged).toStdString(), QFile::encodeName(target).toStdString(),
                            error);
    // A rename can't cross file systems, so the copy route is used and the staged file removed
    // afterwards; that folder is not recorded for syncing.
    if (error == std::errc::cross_device_link) {
        if (Status copied = SafeFile::CopyAtomically(staged, target); !copied)
            return copied;
        QFile::remove(staged);
        return Status::Success();
    }
    if (error)
        return Status::Failure(target + QStringLiteral(": ") + QString::fromLocal8Bit(error.message()));
    // Remembers the target's folder so SyncFolders can make the rename durable.
    m_folders.insert(QFileInfo(target).absolutePath());
    return Status::Success();
}

Status StagedFiles::SyncFolders()
{
    Status status = Status::Success();
    // Every folder is synced even after a failure; the first failure is the one returned.
    for (const QString& folder : std::as_const(m_folders))
        if (Status synced = SyncPath(folder, O_RDONLY | O_DIRECTORY); !synced && status)
            status = synced;
    m_folders.clear();
    return status;
}

} // namespace Backup
