#pragma once

#include <QByteArray>
#include <QString>

// Byte-to-text decoding for RTF's \'hh escapes and raw 8-bit text. RTF names
// its code pages by number (\ansicpg, \pc, \mac) and by font character set
// (\fcharset); this maps both to decoders.
namespace RtfCodePage {

// The Windows code page of an RTF font character set (\fcharsetN), 0 when
// the set does not name one (the document's own code page applies).
int ForCharset(int charset);
// Decodes bytes in a code page; 42 is the Symbol font. Unknown code pages
// read as Windows-1252, so no byte is ever lost.
QString Decode(const QByteArray& bytes, int codePage);

} // namespace RtfCodePage
