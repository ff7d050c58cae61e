#include "core/safefile.h"

#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

namespace {

// Qt reports a write that the disk refused as "Unknown error" once the
// buffered data is flushed at commit; the system's errno still holds the
// reason the teacher needs to read.
Status Failed(const QFileDevice& file, int systemError)
{
    QString text = file.errorString();
    if ((text.isEmpty() || text == QLatin1String("Unknown error")) && systemError != 0)
        text = QString::fromLocal8Bit(std::strerror(systemError));
    return Status::Failure(text);
}

// Writes everything and flushes it, so a full disk shows here with its errno
// rather than later inside commit().
Status WriteAll(QSaveFile& out, const QByteArray& bytes)
{
    errno = 0;
    if (out.write(bytes) != bytes.size() || !out.flush()) {
        const int systemError = errno;
        Status status = Failed(out, systemError);
        out.cancelWriting();
        return status;
    }
    return Status::Success();
}

Status Commit(QSaveFile& out)
{
    errno = 0;
    if (!out.commit())
        return Failed(out, errno);
    return Status::Success();
}

} // namespace

namespace SafeFile {

Status WriteAtomically(const QString& path, const QByteArray& bytes, bool ownerOnly)
{
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return Failed(file, errno);
    if (ownerOnly)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (Status status = WriteAll(file, bytes); !status)
        return status;
    return Commit(file);
}

Status CopyAtomically(const QString& source, const QString& target)
{
    QFile in(source);
    errno = 0;
    if (!in.open(QIODevice::ReadOnly))
        return Failed(in, errno);
    QSaveFile out(target);
    errno = 0;
    if (!out.open(QIODevice::WriteOnly))
        return Failed(out, errno);
    constexpr qint64 kChunk = 1 << 20;
    while (!in.atEnd()) {
        errno = 0;
        const QByteArray chunk = in.read(kChunk);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            Status status = Failed(in, errno);
            out.cancelWriting();
            return status;
        }
        if (Status status = WriteAll(out, chunk); !status)
            return status;
    }
    // Keep the source's permissions: a copy of an owner-only file stays so.
    out.setPermissions(in.permissions());
    return Commit(out);
}

} // namespace SafeFile
