/*
 * Writes and reads the backup ZIP through libzip. WriteArchive queues every member as a file
 * source and marks each entry for AES-256 when the password is not empty. The real writing happens
 * in zip_close, and during it the progress and cancel callbacks share a WriteState on the stack.
 * ArchiveReader opens the archive read-only once, keeps the result in OpenStatus, and answers
 * entry queries by index. SetPassword has to come before ExtractTo or ContentCrc reads an
 * encrypted entry. Extract wraps ExtractTo in a QSaveFile, and both stream the entry through one
 * 64 KiB buffer kept in the reader.
 */
#include "backup/backuparchive.h"

#include <QFile>
#include <QSaveFile>
#include <zip.h>
#include <zlib.h>

namespace Backup {

namespace {

// Turns a libzip error code, such as the one zip_open reports when it returns null, into text; the
// zip_error_t is initialised and finished here, so nothing stays allocated.
QString ZipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

QString ArchiveErrorText(zip_t* archive)
{
    return QString::fromUtf8(zip_strerror(archive));
}

struct WriteState
{
    const ProgressFn* progress;
    bool cancelled = false;
};

} // namespace

QByteArray PasswordBytes(const QString& password)
{
    return password.toUtf8();
}

Status WriteArchive(const QString& path, const std::vector<ArchiveMember>& members, const QString& password,
                    const ProgressFn& progress)
{
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        return Status::Failure(ZipErrorText(code));
    const QByteArray secret = PasswordBytes(password);
    for (const ArchiveMember& member : members) {
        zip_source_t* source =
            zip_source_file(archive, QFile::encodeName(member.sourcePath).constData(), 0, -1);
        if (!source) {
            const QString error = ArchiveErrorText(archive);
            zip_discard(archive);
            return Status::Failure(member.sourcePath + QStringLiteral(": ") + error);
        }
        const zip_int64_t index =
            zip_file_add(archive, member.entryName.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        // When zip_file_add fails, the source still belongs to the caller, which is why it is
        // freed here before the archive is discarded.
        if (index < 0) {
            zip_source_free(source);
            const QString error = ArchiveErrorText(archive);
            zip_discard(archive);
            return Status::Failure(error);
        }
        if (!secret.isEmpty() &&
            zip_file_set_encryption(archive, zip_uint64_t(index), ZIP_EM_AES_256, secret.constData()) != 0) {
            const QString error = ArchiveErrorText(archive);
            zip_discard(archive);
            return Status::Failure(error);
        }
    }
    // state has to outlive zip_close, because the callbacks registered below run during it and
    // keep its address.
    WriteState state{&progress};
    if (progress) {
        // With a precision of 0.01, the progress callback runs about once per percent of the work.
        // A false from the caller sets cancelled, and the cancel callback's 1 then makes zip_close
        // give up.
        zip_register_progress_callback_with_state(
            archive, 0.01,
            [](zip_t*, double fraction, void* data) {
                auto* s = static_cast<WriteState*>(data);
                if (!(*s->progress)(fraction))
                    s->cancelled = true;
            },
            nullptr, &state);
        zip_register_cancel_callback_with_state(
            archive, [](zip_t*, void* data) { return static_cast<WriteState*>(data)->cancelled ? 1 : 0; },
            nullptr, &state);
    }
    // A failed zip_close leaves the archive open, so it is still discarded. The message is
    // "Cancelled" when the caller stopped the write, else libzip's text, and removing the file at
    // path is attempted.
    if (zip_close(archive) != 0) {
        const QString error = state.cancelled ? QStringLiteral("Cancelled") : ArchiveErrorText(archive);
        zip_discard(archive);
        QFile::remove(path);
        return Status::Failure(error);
    }
    return Status::Success();
}

ArchiveReader::ArchiveReader(const QString& path)
{
    int code = 0;
    m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    // A failed open leaves m_zip null, which EntryCount, EntryAt, SetPassword and ContentCrc
    // check; OpenStatus then carries libzip's text.
    m_status = m_zip ? Status::Success() : Status::Failure(ZipErrorText(code));
}

ArchiveReader::~ArchiveReader()
{
    if (m_zip)
        zip_discard(m_zip);
}

int ArchiveReader::EntryCount() const
{
    if (!m_zip)
        return 0;
    const zip_int64_t count = zip_get_num_entries(m_zip, 0);
    // zip_get_num_entries gives -1 on an error, which the clamp turns into 0, and a count above
    // INT_MAX becomes INT_MAX.
    return int(std::clamp<zip_int64_t>(count, 0, std::numeric_limits<int>::max()));
}

ArchiveReader::Entry ArchiveReader::EntryAt(int index) const
{
    Entry entry;
    zip_stat_t stat;
    zip_stat_init(&stat);
    // An index out of range, or no open archive, gives the default Entry: an empty name, size 0,
    // not encrypted and no CRC.
    if (!m_zip || zip_stat_index(m_zip, zip_uint64_t(index), 0, &stat) != 0)
        return entry;
    if (stat.valid & ZIP_STAT_NAME)
        entry.name = QString::fromUtf8(stat.name);
    if (stat.valid & ZIP_STAT_SIZE)
        entry.size =
            qint64(std::min<zip_uint64_t>(stat.size, zip_uint64_t(std::numeric_limits<qint64>::max())));
    entry.encrypted = (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE;
    if (stat.valid & ZIP_STAT_CRC)
        entry.crc = stat.crc;
    return entry;
}

int ArchiveReader::Find(const QString& name) const
{
    const int count = EntryCount();
    // A linear scan that stats every entry; when two names differ only in case, the lower index
    // wins.
    for (int i = 0; i < count; ++i)
        if (EntryAt(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void ArchiveReader::SetPassword(const QString& password)
{
    // An empty password passes nullptr, which clears libzip's default password; the bytes are kept
    // in m_password.
    m_password = PasswordBytes(password);
    if (m_zip)
        zip_set_default_password(m_zip, m_password.isEmpty() ? nullptr : m_password.constData());
}

ArchiveReader::Extracted ArchiveReader::Extract(int index, const QString& target, qint64 maxBytes,
                                                const std::function<bool(qint64)>& onBytes)
{
    // QSaveFile writes to a temporary file and replaces target only on commit. On every other
    // outcome it is dropped uncommitted when out leaves scope, so target stays as it was.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return {Outcome::Failed, out.errorString()};
    Extracted result = ExtractTo(index, out, maxBytes, onBytes);
    if (result.outcome == Outcome::Done && !out.commit())
        return {Outcome::Failed, out.errorString()};
    return result;
}

ArchiveReader::Extracted ArchiveReader::ExtractTo(int index, QIODevice& out, qint64 maxBytes,
                                                  const std::function<bool(qint64)>& onBytes)
{
    const Entry entry = EntryAt(index);
    // This first check trusts the size the archive claims. The loop below also counts the bytes
    // actually read, because a stored size can be false.
    if (entry.size > maxBytes)
        return {Outcome::TooLarge, QString()};
    zip_file_t* file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
    if (!file) {
        const int code = zip_error_code_zip(zip_get_error(m_zip));
        zip_error_clear(m_zip);
        if (code == ZIP_ER_WRONGPASSWD || code == ZIP_ER_NOPASSWD)
            return {Outcome::WrongPassword, ZipErrorText(code)};
        return {Outcome::Failed, ZipErrorText(code)};
    }
    // Traditional encryption checks a password by one byte: a wrong one that
    // passes shows as a damaged entry.
    auto damaged = [&entry](int code) -> Extracted {
        if (entry.encrypted && (code == ZIP_ER_CRC || code == ZIP_ER_ZLIB))
            return {Outcome::WrongPassword, ZipErrorText(code)};
        return {Outcome::Failed, ZipErrorText(code)};
    };
    m_buffer.resize(1 << 16);
    qint64 total = 0;
    for (;;) {
        const zip_int64_t got = zip_fread(file, m_buffer.data(), m_buffer.size());
        if (got < 0) {
            const int code = zip_error_code_zip(zip_file_get_error(file));
            zip_fclose(file);
            return damaged(code);
        }
        if (got == 0)
            break;
        total += got;
        // The limit is checked before writing. With maxBytes 100000, the first 65536-byte chunk is
        // written; the second brings total to 131072 and returns TooLarge, leaving only 65536
        // bytes in out.
        if (total > maxBytes) {
            zip_fclose(file);
            return {Outcome::TooLarge, QString()};
        }
        if (out.write(m_buffer.data(), got) != got) {
            zip_fclose(file);
            return {Outcome::Failed, out.errorString()};
        }
        if (onBytes && !onBytes(got)) {
            zip_fclose(file);
            return {Outcome::Cancelled, QString()};
        }
    }
    // zip_fclose returns libzip's error code, so a checksum failure found only at the end goes
    // through the same damaged test.
    if (const int closed = zip_fclose(file); closed != 0)
        return damaged(closed);
    return {Outcome::Done, QString()};
}

std::optional<quint32> ArchiveReader::ContentCrc(int index)
{
    if (const std::optional<quint32> stored = EntryAt(index).crc)
        return stored;
    // Only this fallback reads data, which needs the password from SetPassword for an encrypted
    // entry; a failed open clears the archive's error, as ExtractTo does.
    zip_file_t* file = m_zip ? zip_fopen_index(m_zip, zip_uint64_t(index), 0) : nullptr;
    if (!file) {
        if (m_zip)
            zip_error_clear(m_zip);
        return std::nullopt;
    }
    uLong crc = crc32(0L, Z_NULL, 0);
    std::vector<char> buffer(1 << 16);
    zip_int64_t got = 0;
    while ((got = zip_fread(file, buffer.data(), buffer.size())) > 0)
        crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer.data()), uInt(got));
    // A zero from zip_fread means the end was reached. A negative value stops the loop early and
    // means an error.
    const bool complete = got == 0;
    // Closing checks what the reading could not (the AES authentication code).
    const bool intact = zip_fclose(file) == 0;
    if (!complete || !intact)
        return std::nullopt;
    return quint32(crc);
}

} // namespace Backup
