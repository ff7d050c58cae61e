#pragma once

#include <QByteArray>
#include <QString>

// The byte form of every document file.
//
// Files are read as UTF-8 when they start with a UTF-8 byte-order mark and as
// Windows-1252 otherwise (the original single-byte form); a NUL byte ends the
// text. They are written in Windows-1252 when every character fits, and in
// UTF-8 with a byte-order mark otherwise, so no character is ever lost.
namespace TextCodec {

QString DecodeDocument(const QByteArray& bytes);
QByteArray EncodeDocument(const QString& text);

// Windows-1252 alone. Bytes that the code page leaves undefined map to the
// control character of the same number, so any byte string round-trips.
QString DecodeCp1252(const char* data, qsizetype size);
// The byte of one character, -1 when the code page has none.
int Cp1252Byte(char16_t c);
// Returns false (and leaves out unchanged) when a character has no byte.
bool EncodeCp1252(const QString& text, QByteArray& out);
// The bytes of the text in Windows-1252, characters the code page lacks
// written as "&#N;" (what the server shows as HTML).
QByteArray Cp1252WithReferences(const QString& text);

} // namespace TextCodec
