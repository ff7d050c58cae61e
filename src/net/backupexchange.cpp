/*
 * Builds the server's backup requests and reads its replies. A posted backup's body either comes
 * whole from PostBackupRequest or is streamed through BackupUpload. BackupUpload serves the
 * request text before the archive, then the archive encoded one piece at a time from its file,
 * then the text after it. A fetched backup's reply goes through BackupReceiver, which splits it on
 * TABs and percent-decodes the manifest and archive fields straight into their files as pieces
 * arrive. It holds only a bounded head, the status and one cut escape. ParseBackupList reads the
 * list reply.
 */
#include "net/backupexchange.h"

#include "core/settings.h"
#include "core/textutil.h"
#include "net/encoding.h"
#include "net/reply.h"
#include "net/transport.h"

#include <QFile>
#include <array>

namespace Net {

namespace {

// At most this much of field 0 is kept for Head.
constexpr qsizetype kHeadBytes = 64 * 1024;
constexpr qint64 kPieceBytes = 256 * 1024;

// The file form of each byte value, taken from EncodeFileText once, so
// that an archive of hundreds of megabytes is encoded by table.
const std::array<QByteArray, 256>& FileTextOfByte()
{
    // Built on the first call only, since a function-local static is initialised once.
    static const std::array<QByteArray, 256> table = [] {
        std::array<QByteArray, 256> t;
        for (int b = 0; b < 256; ++b)
            t[size_t(b)] = EncodeFileText(QByteArray(1, char(b))).toLatin1();
        return t;
    }();
    return table;
}

QByteArray EncodeFileTextPiece(const QByteArray& bytes)
{
    const std::array<QByteArray, 256>& table = FileTextOfByte();
    QByteArray out;
    out.reserve(bytes.size() * 3);
    for (const char c : bytes)
        out += table[uchar(c)];
    return out;
}

// The request body: the text before the archive, the archive encoded piece
// by piece from its file, and the text after it.
class BackupUpload : public QIODevice
{
public:
    BackupUpload(QByteArray before, const QString& archivePath, QByteArray after)
        : m_before(std::move(before)), m_archive(archivePath), m_after(std::move(after))
    {
    }
    // The device opens only when the archive file does.
    bool Open() { return m_archive.open(QIODevice::ReadOnly) && QIODevice::open(QIODevice::ReadOnly); }
    // The encoded length, from one pass over the archive.
    qint64 EncodedSize()
    {
        // Must follow Open, and counts the same bytes readData will produce, since body.size is
        // set before the body is read. The seek back to 0 lets the stream start from the archive's
        // first byte.
        qint64 size = m_before.size() + m_after.size();
        m_archive.seek(0);
        const std::array<QByteArray, 256>& table = FileTextOfByte();
        while (!m_archive.atEnd())
            for (const char c : m_archive.read(kPieceBytes))
                size += table[uchar(c)].size();
        m_archive.seek(0);
        return size;
    }
    bool isSequential() const override { return true; }
    bool atEnd() const override { return m_stage == Stage::Done && m_pending.isEmpty(); }
    qint64 bytesAvailable() const override
    {
        // Not an exact count. While stages remain it adds one piece's worth, so a positive figure
        // is reported before the next piece is encoded.
        return m_pending.size() - m_used + (m_stage == Stage::Done ? 0 : kPieceBytes) +
               QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        qint64 done = 0;
        while (done < maxSize) {
            // A refill may yield an empty text, such as an empty after-part. In that case n is 0
            // and the loop refills again.
            if (m_used == m_pending.size() && !Refill())
                break;
            const qint64 n = std::min(maxSize - done, qint64(m_pending.size() - m_used));
            memcpy(data + done, m_pending.constData() + m_used, size_t(n));
            m_used += n;
            done += n;
        }
        // Returns -1 only once all stages are passed and nothing was copied in this call.
        return done == 0 && m_stage == Stage::Done ? -1 : done;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    enum class Stage { Before, Archive, After, Done };
    // Stages run Before, Archive (one piece per call until the file ends), After, then Done. Each
    // call drops the previous pending text.
    bool Refill()
    {
        m_used = 0;
        m_pending.clear();
        switch (m_stage) {
        case Stage::Before:
            m_pending = m_before;
            m_stage = Stage::Archive;
            return true;
        case Stage::Archive:
            if (!m_archive.atEnd()) {
                m_pending = EncodeFileTextPiece(m_archive.read(kPieceBytes));
                return true;
            }
            m_pending = m_after;
            m_stage = Stage::After;
            return true;
        case Stage::After:
            m_stage = Stage::Done;
            return false;
        case Stage::Done:
            return false;
        }
        return false;
    }

    QByteArray m_before;
    QFile m_archive;
    QByteArray m_after;
    Stage m_stage = Stage::Before;
    QByteArray m_pending;
    qint64 m_used = 0;
};

} // namespace

QString PostBackupRequest(const globalsetuptype& settings, const QString& backupName,
                          const QByteArray& archive, const QByteArray& manifest, bool automatic)
{
    FormRequest request(QStringLiteral("PBACK"));
    request.AddCredentials(settings);
    request.AddEncoded(QStringLiteral("TDATA"), EncodeFileText(archive));
    request.AddEncoded(QStringLiteral("SDATA"), EncodeFileText(manifest));
    request.Add(QStringLiteral("FNAME"), backupName);
    if (automatic)
        request.AddEncoded(QStringLiteral("FNUM"), QStringLiteral("AUTO"));
    return request.Text();
}

Status StreamBackupBody(const globalsetuptype& settings, const QString& backupName,
                        const QString& archivePath, const QByteArray& manifest, bool automatic,
                        StreamedBody& body)
{
    // The request text with an empty archive, split where the archive goes.
    const QByteArray text =
        FileModeBody(PostBackupRequest(settings, backupName, QByteArray(), manifest, automatic));
    const QByteArray marker = "&TDATA=";
    // `at` points just past "&TDATA=", so left(at) ends with the marker and mid(at) holds whatever
    // followed the empty value.
    const qsizetype at = text.indexOf(marker) + marker.size();
    auto upload = std::make_shared<BackupUpload>(text.left(at), archivePath, text.mid(at));
    if (!upload->Open())
        return Status::Failure(QStringLiteral("Error trying to read the backup file ") + archivePath);
    // Computed now, by one extra read of the whole archive before sending starts.
    body.size = upload->EncodedSize();
    body.device = upload;
    return Status::Success();
}

QString BackupListRequest(const globalsetuptype& settings)
{
    return FormRequest(QStringLiteral("GETRLIST")).AddCredentials(settings).Text();
}

QString GetBackupRequest(const globalsetuptype& settings, const QString& number)
{
    return FormRequest(QStringLiteral("GETRFILE"))
        .AddCredentials(settings)
        .AddEncoded(QStringLiteral("FNUM"), number.isEmpty() ? QStringLiteral("AUTO") : number)
        .Text();
}

QList<ServerBackup> ParseBackupList(const QByteArray& body)
{
    QList<ServerBackup> backups;
    int line = -1; // before the first separator
    for (const QByteArray& raw : ReadReplyData(body).lines) {
        const QByteArray text = raw.trimmed();
        if (text == "-------------") {
            line = 0;
            continue;
        }
        if (line < 0)
            continue;
        // Counts lines after the latest separator. For example, "-------------", "12", "Lab", "x"
        // yields {12, "Lab"} and ignores "x"; lines before any separator are skipped.
        ++line;
        if (line == 1)
            backups.append({ToIntLoose(QString::fromLatin1(text)), QString()});
        else if (line == 2)
            backups.last().name = QString::fromUtf8(raw).trimmed();
    }
    return backups;
}

QByteArray BeforeFirstTab(const QByteArray& body)
{
    const qsizetype tab = body.indexOf('\t');
    return tab < 0 ? body : body.left(tab);
}

Status ReceiveBackupFiles(const QByteArray& body, const QString& manifestPath, const QString& archivePath)
{
    BackupReceiver receiver(manifestPath, archivePath);
    receiver.Feed(body);
    return receiver.Finish();
}

BackupReceiver::BackupReceiver(const QString& manifestPath, const QString& archivePath)
    : m_manifest(manifestPath), m_archive(archivePath)
{
    // Short-circuited: if the manifest cannot be opened, the archive file is neither opened nor
    // truncated, and m_failed stops every Feed.
    m_opened = m_manifest.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               m_archive.open(QIODevice::WriteOnly | QIODevice::Truncate);
    m_failed = !m_opened;
}

BackupReceiver::~BackupReceiver() = default;

bool BackupReceiver::Feed(const QByteArray& piece)
{
    // Fields run between TABs: 0 the message, 1 the manifest, 3 the archive,
    // 5 the status.
    qsizetype at = 0;
    while (at < piece.size() && !m_failed) {
        const qsizetype tab = piece.indexOf('\t', at);
        const qsizetype end = tab < 0 ? piece.size() : tab;
        // Refers to the piece's bytes without copying; it is used only within this call.
        const QByteArray part = QByteArray::fromRawData(piece.constData() + at, end - at);
        // Field 0 and field 5 accumulate across pieces up to their caps, where 7 bytes is the
        // length of "SUCCESS". Fields 2, 4 and those beyond 5 are dropped.
        if (m_field == 0 && m_head.size() < kHeadBytes)
            m_head += part.left(kHeadBytes - m_head.size());
        else if (m_field == 5 && m_status.size() < 7)
            m_status += part.left(7 - m_status.size());
        else if (m_field == 1 || m_field == 3)
            m_failed = !WriteField(part, tab >= 0);
        // A piece without a further TAB leaves m_field where it is, so the next piece continues
        // the same field.
        if (tab < 0)
            break;
        ++m_field;
        // A field's end drops any held escape; only fields 1 and 3 ever hold one.
        m_carry.clear();
        at = tab + 1;
    }
    return !m_failed;
}

bool BackupReceiver::WriteField(const QByteArray& bytes, bool last)
{
    // `last` is true when the field ends in this piece, and then nothing is held back. Otherwise,
    // text ending "ab%4" writes "ab" and keeps "%4" for the next piece.
    QByteArray text = m_carry + bytes;
    m_carry.clear();
    if (!last) {
        // A "%" needs its two characters; hold back an escape cut in two.
        qsizetype keep = 0;
        if (text.endsWith('%'))
            keep = 1;
        else if (text.size() >= 2 && text[text.size() - 2] == '%')
            keep = 2;
        m_carry = text.right(keep);
        text.chop(keep);
    }
    const QByteArray decoded = DecodePercent(text);
    QFile& file = m_field == 1 ? m_manifest : m_archive;
    // Succeeds only when the whole decoded chunk was written; a short write makes every later Feed
    // return false.
    return file.write(decoded) == decoded.size();
}

Status BackupReceiver::Finish()
{
    if (!m_opened)
        return Status::Failure(QStringLiteral("Error trying to save data."));
    // m_status holds the first 7 bytes of field 5, so any status beginning "SUCCESS" passes. Fewer
    // than 5 TABs means the status was never reached.
    if (m_field < 5 || m_status != "SUCCESS") {
        m_manifest.remove();
        m_archive.remove();
        return Status::Failure(QStringLiteral("Did not retrieve file."));
    }
    m_manifest.close();
    m_archive.close();
    // Checked after close, since closing flushes buffered writes.
    if (m_failed || m_manifest.error() != QFileDevice::NoError || m_archive.error() != QFileDevice::NoError)
        return Status::Failure(QStringLiteral("Error trying to save data."));
    return Status::Success();
}

} // namespace Net
