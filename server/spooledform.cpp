/*
 * Buffers a request body in memory up to a limit and spills it to a temporary file after that. It
 * then scans a spilled form body field by field and decodes large values back out in pieces.
 * SpooledBody::Append decides for each chunk where the bytes go; once a file exists, every later
 * byte goes there. ScanSpooledForm makes one pass over the file: it rejoins small fields into a
 * body for FormRequest::Parse and records only the offset and length of large ones.
 * DecodeLargeFileText seeks to such a field and chains two PieceDecoders, so an escape split
 * across reads is decoded whole.
 */
#include "spooledform.h"

#include <QDir>

namespace Server {

namespace {

// Scanning and decoding both read 1 MiB at a time, which bounds memory whatever the body size.
constexpr qint64 kReadBytes = 1 << 20;

bool IsHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Where the last complete escape of the value encoding ends ("%XX").
qsizetype FormValueBoundary(const QByteArray& text)
{
    // Example: for "ab%4" the scan stops at the '%', which has only one byte after it, and returns
    // 2, so "%4" waits for the next piece. A '%' not followed by two hex digits is passed over as
    // a plain byte.
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] != '%') {
            ++i;
        } else if (i + 2 >= text.size()) {
            break;
        } else {
            i += IsHex(text[i + 1]) && IsHex(text[i + 2]) ? 3 : 1;
        }
    }
    return i;
}

// The same for the file form: a backslash and one character, "%" (or the
// byte standing for it) and two.
qsizetype FileTextBoundary(const QByteArray& text)
{
    // Steps over whole escapes and stops at the start of one that runs past the end, e.g. "x\"
    // returns 1.
    qsizetype i = 0;
    while (i < text.size()) {
        const char c = text[i];
        const qsizetype length = c == '\\' ? 2 : (c == '%' || c == 2) ? 3 : 1;
        if (i + length > text.size())
            break;
        i += length;
    }
    return i;
}

// Decodes a stream piece by piece, holding back an escape cut in two.
class PieceDecoder
{
public:
    using Decode = QByteArray (*)(const QByteArray&);
    using Boundary = qsizetype (*)(const QByteArray&);
    PieceDecoder(Decode decode, Boundary boundary) : m_decode(decode), m_boundary(boundary) {}
    // The held-back tail of the previous piece goes in front. On the last piece nothing is held
    // back, so an escape left incomplete at the very end reaches m_decode as it is.
    QByteArray Feed(const QByteArray& piece, bool last)
    {
        QByteArray text = m_carry + piece;
        m_carry.clear();
        if (!last) {
            const qsizetype end = m_boundary(text);
            m_carry = text.mid(end);
            text.truncate(end);
        }
        return m_decode(text);
    }

private:
    Decode m_decode;
    Boundary m_boundary;
    QByteArray m_carry;
};

} // namespace

// Memory is reserved only when the announced size is positive and within the limit, so a missing
// or zero Content-Length reserves nothing.
SpooledBody::SpooledBody(qint64 memoryBytes, qint64 announced) : m_memoryBytes(memoryBytes)
{
    if (announced > 0 && announced <= memoryBytes)
        m_memory.reserve(qsizetype(announced));
    // A body announced larger goes to the file from its first byte.
    m_spoolAtOnce = announced > memoryBytes;
}

bool SpooledBody::Append(const char* data, size_t length)
{
    // The head fills from the first chunks only, cut to kHeadBytes even when one chunk is larger.
    if (m_head.size() < kHeadBytes)
        m_head.append(data, std::min<qsizetype>(qsizetype(length), kHeadBytes - m_head.size()));
    m_size += qint64(length);
    // m_size already includes this chunk, so a chunk that crosses the limit goes wholly to the
    // file. With a limit of 100, chunks of 60 and 50 leave 60 in memory; then the file gets those
    // 60 followed by the 50.
    if (!m_file && !m_spoolAtOnce && m_size <= m_memoryBytes) {
        m_memory.append(data, qsizetype(length));
        return true;
    }
    if (!m_file) {
        m_file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/mw-body-XXXXXX"));
        // The bytes held so far are written first, so the file holds the body from its start;
        // memory is then released and Memory() stays empty from here on.
        if (!m_file->open() || m_file->write(m_memory) != m_memory.size())
            return false;
        m_memory = QByteArray();
    }
    return m_file->write(data, qint64(length)) == qint64(length);
}

SpooledForm ScanSpooledForm(QFile& file, qint64 maxSmallBytes)
{
    SpooledForm form;
    form.file = &file;
    QByteArray small; // the small fields, as a body FormRequest reads
    QByteArray key;
    QByteArray value;
    bool inValue = false;
    qint64 valueStart = 0;
    int fields = 0;
    // Ends a field at file offset end. Only a pair that reached '=', has a non-empty key and falls
    // within FormRequest::kMaxFields counts. A value longer than maxSmallBytes is recorded by
    // position; a shorter one is rejoined, still encoded, to the small body.
    auto finish = [&](qint64 end) {
        if (inValue && !key.isEmpty() && ++fields <= FormRequest::kMaxFields) {
            const qint64 length = end - valueStart;
            if (length > maxSmallBytes)
                form.large.insert(key.trimmed(), {valueStart, length});
            else
                small += (small.isEmpty() ? "" : "&") + key + '=' + value;
        }
        key.clear();
        value.clear();
        inValue = false;
    };
    file.seek(0);
    qint64 at = 0;
    while (!file.atEnd()) {
        const QByteArray piece = file.read(kReadBytes);
        if (piece.isEmpty())
            break;
        // at is the file offset of c across pieces, so field offsets stay right when a field spans
        // two reads.
        for (qsizetype i = 0; i < piece.size(); ++i, ++at) {
            const char c = piece[i];
            if (c == '&') {
                finish(at);
            } else if (!inValue && c == '=') {
                inValue = true;
                valueStart = at + 1;
            } else if (inValue) {
                // Only the first maxSmallBytes bytes of a value are collected; a longer value goes
                // to large, so its cut text is never used.
                if (at - valueStart < maxSmallBytes)
                    value.append(c);
            } else if (key.size() < 256) {
                // Keys stop growing at 256 bytes.
                key.append(c);
            }
        }
    }
    // The last field has no '&' after it, so it ends at the end of the file.
    finish(at);
    form.small = FormRequest::Parse(small);
    return form;
}

bool DecodeLargeFileText(QFile& file, const LargeField& field,
                         const std::function<bool(const QByteArray&)>& sink)
{
    if (!file.seek(field.offset))
        return false;
    PieceDecoder formValue(&DecodeFormValue, &FormValueBoundary);
    PieceDecoder fileText(&DecodeFileText, &FileTextBoundary);
    qint64 left = field.length;
    while (left > 0) {
        const QByteArray piece = file.read(std::min(left, kReadBytes));
        // A short read before the field's length is used up counts as failure.
        if (piece.isEmpty())
            return false;
        left -= piece.size();
        const bool last = left == 0;
        // Form-value decoding runs first and its output feeds the file-text decoder. Each holds
        // back its own split escape, and both flush on the last piece.
        const QByteArray bytes = fileText.Feed(formValue.Feed(piece, last), last);
        if (!bytes.isEmpty() && !sink(bytes))
            return false;
    }
    return true;
}

} // namespace Server
