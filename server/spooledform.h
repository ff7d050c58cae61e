#pragma once

#include "formrequest.h"

#include <QByteArray>
#include <QHash>
#include <QTemporaryFile>
#include <functional>
#include <memory>

// Request bodies too large to hold in memory (a teacher's backup may be
// hundreds of megabytes): kept in memory while small and written to a
// temporary file beyond that, then read back field by field. Small values
// form an ordinary FormRequest; large ones stay in the file and are decoded
// in pieces.
namespace Server {

class SpooledBody
{
public:
    // The first bytes, kept for looking at the mode and the account before
    // the rest has arrived.
    static constexpr qsizetype kHeadBytes = 64 * 1024;

    // Up to memoryBytes stay in memory; `announced` (the Content-Length)
    // reserves room for them at once.
    explicit SpooledBody(qint64 memoryBytes, qint64 announced = 0);
    // False when the temporary file could not be written.
    bool Append(const char* data, size_t length);
    qint64 Size() const { return m_size; }
    const QByteArray& Head() const { return m_head; }
    // The whole body while it is held in memory; the file otherwise.
    bool InFile() const { return m_file != nullptr; }
    const QByteArray& Memory() const { return m_memory; }
    QFile* File() { return m_file.get(); }

private:
    qint64 m_memoryBytes;
    bool m_spoolAtOnce = false;
    qint64 m_size = 0;
    QByteArray m_head;
    QByteArray m_memory;
    std::unique_ptr<QTemporaryFile> m_file;
};

// A value left in the body's file: where it starts and how long it is.
struct LargeField
{
    qint64 offset = 0;
    qint64 length = 0;
};

struct SpooledForm
{
    FormRequest small;
    QHash<QByteArray, LargeField> large;
    QFile* file = nullptr;
};

// Splits the file's form; values longer than maxSmallBytes stay in it.
SpooledForm ScanSpooledForm(QFile& file, qint64 maxSmallBytes);

// Decodes a value of the file form (FormRequest's value decoding, then
// DecodeFileText) read in pieces from the file, handing the bytes to sink
// (false stops). False when the file could not be read or sink stopped.
bool DecodeLargeFileText(QFile& file, const LargeField& field,
                         const std::function<bool(const QByteArray&)>& sink);

} // namespace Server
