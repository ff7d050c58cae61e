/*
 * Turns text bytes from RTF into a QString for a given code page. ForCharset maps an RTF font
 * charset number to a code page, giving 0 for unknown ones. Decode handles code page 42 byte by
 * byte with the Symbol mapping and looks other code pages up as QStringDecoder names. Everything
 * else, and any code page the decoder cannot load, is decoded as cp1252.
 */
#include "richtext/rtfcodepage.h"

#include "core/textcodec.h"

#include <QStringDecoder>

namespace RtfCodePage {

int ForCharset(int charset)
{
    switch (charset) {
    case 2:
        return 42;
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    default:
        // For example, charset 128 gives 932, which Decode passes to QStringDecoder as
        // "Shift_JIS"; 0 has no decoder name and ends up as cp1252.
        return 0;
    }
}

namespace {

const char* DecoderName(int codePage)
{
    switch (codePage) {
    case 437:
        return "IBM437";
    case 850:
        return "IBM850";
    case 874:
        return "windows-874";
    case 932:
        return "Shift_JIS";
    case 936:
        return "GBK";
    case 949:
        return "windows-949";
    case 950:
        return "Big5";
    case 1250:
        return "windows-1250";
    case 1251:
        return "windows-1251";
    case 1253:
        return "windows-1253";
    case 1254:
        return "windows-1254";
    case 1255:
        return "windows-1255";
    case 1256:
        return "windows-1256";
    case 1257:
        return "windows-1257";
    case 1258:
        return "windows-1258";
    case 10000:
        return "macintosh";
    case 65001:
        return "UTF-8";
    default:
        return nullptr;
    }
}

// The Symbol font's bullets and Greek letters, as word processors show them.
QChar SymbolChar(unsigned char byte)
{
    // 0xB7 becomes a bullet and 0xA7 a small black square.
    if (byte == 0xB7)
        return QChar(0x2022);
    if (byte == 0xA7)
        return QChar(0x25AA);
    static const char16_t upper[] = u"ΑΒΧΔΕΦΓΗΙϑΚΛΜΝΟΠΘΡΣΤΥςΩΞΨΖ";
    static const char16_t lower[] = u"αβχδεφγηιϕκλμνοπθρστυϖωξψζ";
    // Letters pick their Greek entry by position in the alphabet, so 'D' - 'A' = 3 picks the
    // fourth upper entry; any other byte keeps its value as a Unicode code point.
    if (byte >= 'A' && byte <= 'Z')
        return QChar(upper[byte - 'A']);
    if (byte >= 'a' && byte <= 'z')
        return QChar(lower[byte - 'a']);
    return QChar(byte);
}

} // namespace

QString Decode(const QByteArray& bytes, int codePage)
{
    if (codePage == 42) {
        QString out;
        out.reserve(bytes.size());
        for (char c : bytes)
            out.append(SymbolChar(static_cast<unsigned char>(c)));
        return out;
    }
    if (const char* name = DecoderName(codePage)) {
        QStringDecoder decoder(name);
        // A name Qt cannot load leaves the decoder invalid, and the bytes fall through to cp1252.
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    return TextCodec::DecodeCp1252(bytes.constData(), bytes.size());
}

} // namespace RtfCodePage
