/*
 * Decodes the form bodies the program posts and the encoded file text carried inside them. Parse
 * splits a body into fields and runs each value through DecodeFormValue, which undoes '+' and
 * '%XX' and then the control-byte masks. FormRequest::Text reads those bytes as Windows-1252.
 * DecodeFileText is a separate decoder for file contents: it handles backslash escapes through
 * EscapedByte and accepts only upper-case hex. AccountText normalises account names and passwords.
 */
#include "formrequest.h"

#include "core/textcodec.h"

namespace Server {

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

int UpperHexValue(char c)
{
    // File text is encoded with upper-case hex only, so a lower-case digit makes the escape
    // invalid.
    return (c >= 'a' && c <= 'f') ? -1 : HexValue(c);
}

char FromControlMask(char b)
{
    switch (b) {
    case 2:
        return '%';
    case 3:
        return '+';
    case 4:
        return '&';
    case 5:
        return '=';
    default:
        return b;
    }
}

// The byte a backslash escape stands for; -1 for an unknown escape.
int EscapedByte(char c)
{
    if (c == '0')
        return 0;
    // Letters a to y stand for bytes 1 to 25 ('a' is 97, hence minus 96), '6' for 26, and 'A' to
    // 'E' for 27 to 31.
    if (c >= 'a' && c <= 'y')
        return c - 96;
    if (c == '6')
        return 26;
    if (c >= 'A' && c <= 'E')
        return 27 + (c - 'A');
    if (c == '2')
        return '%';
    if (c == '3')
        return '+';
    if (c == '4')
        return '&';
    if (c == '5')
        return '=';
    if (c == '\\')
        return '\\';
    return -1;
}

} // namespace

QByteArray DecodeFormValue(const QByteArray& raw)
{
    // Decoding never lengthens the text, so the output is sized to the input and trimmed to the
    // bytes written.
    QByteArray out(raw.size(), Qt::Uninitialized);
    char* dst = out.data();
    const char* src = raw.constData();
    const qsizetype size = raw.size();
    for (qsizetype i = 0; i < size; ++i) {
        char c = src[i];
        // The mask is also applied after hex decoding, so '%02' yields '%'; 'a%2Bb+c' yields 'a+b
        // c'. A '%' without two hex digits after it stays a literal '%'.
        if (c == '+') {
            c = ' ';
        } else if (c == '%' && i + 2 < size && HexValue(src[i + 1]) >= 0 && HexValue(src[i + 2]) >= 0) {
            c = char(HexValue(src[i + 1]) * 16 + HexValue(src[i + 2]));
            i += 2;
        }
        *dst++ = FromControlMask(c);
    }
    out.resize(dst - out.constData());
    return out;
}

FormRequest FormRequest::Parse(const QByteArray& body)
{
    FormRequest request;
    QByteArray text = body;
    // File mode closes the text with CR LF.
    while (text.endsWith('\n') || text.endsWith('\r'))
        text.chop(1);
    qsizetype start = 0;
    // start may equal the size, so an empty field after a final '&' is still visited; the field
    // cap bounds oversized bodies.
    while (start <= text.size() && request.m_fields.size() < kMaxFields) {
        qsizetype end = text.indexOf('&', start);
        if (end < 0)
            end = text.size();
        const qsizetype eq = text.indexOf('=', start);
        // Segments without '=' are skipped, and an '=' found past the next '&' belongs to a later
        // field.
        if (eq >= 0 && eq < end) {
            const QByteArray key = text.mid(start, eq - start).trimmed();
            // Empty keys are ignored, and when a key repeats the first value wins.
            if (!key.isEmpty() && !request.m_fields.contains(key))
                request.m_fields.insert(key, DecodeFormValue(text.mid(eq + 1, end - eq - 1)));
        }
        start = end + 1;
    }
    return request;
}

QString FormRequest::Text(const QByteArray& key) const
{
    const QByteArray bytes = Bytes(key);
    return TextCodec::DecodeCp1252(bytes.constData(), bytes.size());
}

QByteArray DecodeFileText(const QByteArray& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\') {
            // A backslash at the very end stops decoding; an unknown escape is dropped together
            // with the character after it.
            if (i + 1 >= text.size())
                break;
            const int b = EscapedByte(text[i + 1]);
            if (b >= 0)
                out.append(char(b));
            ++i;
        } else if (c == '%' || c == 2) {
            // A truncated escape ends decoding; an invalid one still skips all three bytes, so
            // '%4a' produces nothing.
            if (i + 2 >= text.size())
                break;
            const int high = UpperHexValue(text[i + 1]);
            const int low = UpperHexValue(text[i + 2]);
            if (high >= 0 && low >= 0)
                out.append(char(high * 16 + low));
            i += 2;
        } else if (c == '\r' || c == '\n') {
            // the closing line end of a file-mode body, or a wrapped text
        } else {
            out.append(c);
        }
    }
    return out;
}

QString AccountText(const QString& text)
{
    qsizetype end = text.size();
    // Only trailing blanks are removed and leading ones are kept, so ' ab ' becomes ' AB'.
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end).toUpper();
}

} // namespace Server
