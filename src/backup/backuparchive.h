#pragma once

#include "core/status.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QIODevice;
struct zip;

// The backup archive as a ZIP file: written with AES-256 when it has a
// password, read with either that or the traditional ZIP encryption.
namespace Backup {

// Told the share of the work done (0 .. 1); false asks to stop.
using ProgressFn = std::function<bool(double fraction)>;

struct ArchiveMember
{
    QString entryName;  // the bare name inside the archive
    QString sourcePath; // the file it is read from
};

// Writes the archive (libzip writes a temporary file and renames it, so a
// failure leaves no half archive). An empty password stores the entries
// unencrypted.
Status WriteArchive(const QString& path, const std::vector<ArchiveMember>& members, const QString& password,
                    const ProgressFn& progress = {});

class ArchiveReader
{
public:
    explicit ArchiveReader(const QString& path);
    ~ArchiveReader();
    ArchiveReader(const ArchiveReader&) = delete;
    ArchiveReader& operator=(const ArchiveReader&) = delete;

    const Status& OpenStatus() const { return m_status; }

    struct Entry
    {
        QString name; // as stored, folders and all
        qint64 size = 0;
        bool encrypted = false;
        // The CRC-32 of the content when the archive stores one (small
        // AES entries keep it only inside their encrypted data).
        std::optional<quint32> crc;
    };
    int EntryCount() const;
    Entry EntryAt(int index) const;
    // The entry whose stored name equals `name` without regard to case; -1
    // when none.
    int Find(const QString& name) const;

    void SetPassword(const QString& password);

    // The CRC-32 of the entry's content: the stored one, else computed by
    // reading the entry with the password set. Nothing when it cannot be read.
    std::optional<quint32> ContentCrc(int index);

    enum class Outcome { Done, WrongPassword, TooLarge, Cancelled, Failed };
    struct Extracted
    {
        Outcome outcome = Outcome::Failed;
        QString error;
    };
    // Writes the entry's bytes to `target`, replacing it whole or not at
    // all. More than maxBytes (whatever the entry claims) stops it.
    // onBytes hears of every chunk; false cancels.
    Extracted Extract(int index, const QString& target, qint64 maxBytes,
                      const std::function<bool(qint64 bytes)>& onBytes = {});
    // The same into an open device, for a caller that makes the bytes
    // durable its own way (a batch flushed once). On any outcome but Done
    // the device holds a part of the entry.
    Extracted ExtractTo(int index, QIODevice& out, qint64 maxBytes,
                        const std::function<bool(qint64 bytes)>& onBytes = {});

private:
    zip* m_zip = nullptr;
    Status m_status;
    QByteArray m_password;
    std::vector<char> m_buffer;
};

// The bytes of a password as the archive uses them.
QByteArray PasswordBytes(const QString& password);

} // namespace Backup
