/*
 * Tells RTF and binary word-processor files apart by looking only at a file's first 4096 bytes.
 */
#include "io/documentsniff.h"

#include <QFile>

namespace DocumentSniff {

namespace {

constexpr qint64 kSniffBytes = 4096;

} // namespace

bool IsRtf(const QByteArray& head)
{
    return head.startsWith("{\\rtf") || head.startsWith("\xEF\xBB\xBF{\\rtf");
}

bool IsBinaryDocument(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(kSniffBytes);
    // RTF is ruled out first, so NUL bytes inside an RTF head never make a file count as binary.
    return !IsRtf(head) && head.contains('\0');
}

} // namespace DocumentSniff
