#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

// Reads RTF as word processors write it into a QTextDocument: text with its
// character and paragraph formats, tables, list labels, field results and
// PNG/JPEG pictures (other picture kinds become a placeholder box).
// Destinations it does not know are skipped. Damaged or hostile input gives
// the text that can be read; nesting, counts and sizes taken from the input
// are bounded, and the work is linear in the input's length.
class RtfReader
{
public:
    // Replaces the document's content. False when the bytes hold no "{\rtf"
    // group at all (the document is then left empty).
    static bool Read(const QByteArray& rtf, QTextDocument& document);
    // The stored (one-line) form: characters beyond one byte, which RTF
    // never holds unescaped, are read as UTF-8.
    static bool Read(const QString& rtf, QTextDocument& document);
};
