/*
 * Turns document bytes into text and back. Decoding reads UTF-8 after a byte-order mark, else
 * Latin-1 with bytes 0x80..0x9F patched from a table. Encoders go through Cp1252Byte and, when a
 * character has no byte, fall back to UTF-8 with a byte-order mark or to numeric references.
 */
#include "core/textcodec.h"

#include <array>

namespace {

// Characters of bytes 0x80..0x9F; the five undefined bytes stay themselves.
constexpr std::array<char16_t, 32> kHigh = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

// Bytes below 0x80 and from 0xA0 to 0xFF equal their code points; other characters are searched
// among the 32 table entries, whose index gives the byte, so decoding and encoding agree.
int TextCodec::Cp1252Byte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return 0x80 + i;
    return -1;
}

namespace TextCodec {

QString DecodeCp1252(const char* data, qsizetype size)
{
    // Latin-1 is the code page but for 0x80..0x9F; fix those up afterwards,
    // after a check without early exit that the compiler vectorises.
    QString out = QString::fromLatin1(data, size);
    unsigned char any = 0;
    for (qsizetype i = 0; i < size; ++i)
        any |= static_cast<unsigned char>(static_cast<unsigned char>(data[i]) - 0x80u) < 0x20u;
    if (!any)
        return out;
    // fromLatin1 gives one UTF-16 unit per byte, so unit i is byte i and can be patched in place.
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = dst[i];
        if (c >= 0x80 && c < 0xA0)
            dst[i] = kHigh[c - 0x80];
    }
    return out;
}

bool EncodeCp1252(const QString& text, QByteArray& out)
{
    // One byte per UTF-16 unit; the first character with no byte, such as any surrogate half,
    // returns before out is touched.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* dst = bytes.data();
    const char16_t* src = reinterpret_cast<const char16_t*>(text.constData());
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        const char16_t c = src[i];
        if (c < 0x80) {
            dst[i] = char(c);
            continue;
        }
        const int b = Cp1252Byte(c);
        if (b < 0)
            return false;
        dst[i] = char(b);
    }
    out = std::move(bytes);
    return true;
}

QByteArray Cp1252WithReferences(const QString& text)
{
    QByteArray bytes;
    if (EncodeCp1252(text, bytes))
        return bytes;
    bytes.clear();
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        const int b = Cp1252Byte(c);
        if (b >= 0) {
            bytes.append(char(b));
            continue;
        }
        char32_t code = c;
        // A valid surrogate pair becomes one reference with the full code point, so U+1F600 gives
        // &#128512;, while a lone surrogate is written with its own unit value.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, text.at(i + 1).unicode());
            ++i;
        }
        bytes.append("&#").append(QByteArray::number(uint(code))).append(';');
    }
    return bytes;
}

QString DecodeDocument(const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype size = bytes.size();
    // Only the bytes before the first NUL are decoded, and the byte-order mark is checked on
    // those.
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        size = nul;
    if (size >= 3 && static_cast<unsigned char>(data[0]) == 0xEF &&
        static_cast<unsigned char>(data[1]) == 0xBB && static_cast<unsigned char>(data[2]) == 0xBF)
        return QString::fromUtf8(data + 3, size - 3);
    return DecodeCp1252(data, size);
}

QByteArray EncodeDocument(const QString& text)
{
    QByteArray out;
    if (EncodeCp1252(text, out))
        return out;
    out = QByteArray("\xEF\xBB\xBF");
    out.append(text.toUtf8());
    return out;
}

} // namespace TextCodec
