/*
 * Turns values, whole files and request texts into the form handler's wire forms, and back again.
 * FormRequest builds one request string field by field. Plain values go through EncodeValue, while
 * values that are already encoded go in as they stand. AddCredentials puts the account fields
 * right after FORMMODE. DirectModeBody and FileModeBody turn a finished text into the body for one
 * of the two ways of posting. PostingLines collects a posting text one masked, CR-terminated line
 * at a time.
 */
#include "net/encoding.h"

#include "core/settings.h"
#include "core/textcodec.h"
#include "core/textutil.h"

#include <QFile>

namespace Net {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

bool IsAlphaNumeric(unsigned char b)
{
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9');
}

void AppendHex(QString& out, unsigned char b)
{
    out += QLatin1Char('%');
    out += QLatin1Char(kHex[b >> 4]);
    out += QLatin1Char(kHex[b & 0x0F]);
}

// Only upper-case hex digits count. -1 tells the caller the character is no digit: 'a' gives -1
// and 'B' gives 11.
int HexDigitOrMinus(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Trims, then upper-cases, then masks, so "ab=c  " becomes "AB", byte 5, "C".
QString MaskedAccountText(const QString& text)
{
    return MaskFormChars(TrimTrailingSpaces(text).toUpper());
}

} // namespace

QString EncodeValue(const QString& value)
{
    const QByteArray bytes = TextCodec::Cp1252WithReferences(value);
    QString out;
    out.reserve(bytes.size() * 3);
    for (const char ch : bytes) {
        unsigned char b = static_cast<unsigned char>(ch);
        // The four characters are mapped to 2..5 before the alphanumeric test, so they always
        // leave as "%02".."%05". For example, "a=b" becomes "a%05b" and a blank becomes "%20".
        switch (b) {
        case '%':
            b = 2;
            break;
        case '+':
            b = 3;
            break;
        case '&':
            b = 4;
            break;
        case '=':
            b = 5;
            break;
        default:
            break;
        }
        if (IsAlphaNumeric(b))
            out += QLatin1Char(char(b));
        else
            AppendHex(out, b);
    }
    return out;
}

QString EncodeFileText(const QByteArray& bytes)
{
    static constexpr char kLowControl[] = "ABCDE"; // bytes 27..31
    QString out;
    out.reserve(bytes.size() * 2);
    for (const char ch : bytes) {
        const unsigned char b = static_cast<unsigned char>(ch);
        if (IsAlphaNumeric(b)) {
            out += QLatin1Char(char(b));
            continue;
        }
        // A value of 0 means no escape was chosen, and the byte falls through to "%XX". Bytes
        // 1..25 map to 'a'..'y' (byte 1 gives \a), byte 0 gives \0, byte 26 gives \6, the form
        // characters give \2..\5, and a backslash is doubled.
        char escaped = 0;
        if (b == 0)
            escaped = '0';
        else if (b <= 25)
            escaped = char(b + 96);
        else if (b == 26)
            escaped = '6';
        else if (b <= 31)
            escaped = kLowControl[b - 27];
        else if (b == '%')
            escaped = '2';
        else if (b == '+')
            escaped = '3';
        else if (b == '&')
            escaped = '4';
        else if (b == '=')
            escaped = '5';
        else if (b == '\\')
            escaped = '\\';
        if (escaped) {
            out += QLatin1Char('\\');
            out += QLatin1Char(escaped);
        } else {
            AppendHex(out, b);
        }
    }
    return out;
}

QString EncodeFileTextOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return EncodeFileText(file.readAll());
}

QByteArray DecodePercent(const QByteArray& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.append(text[i]);
            continue;
        }
        // A "%" with fewer than two characters after it stops decoding and drops the rest, so
        // "ab%4" gives "ab".
        if (i + 2 >= text.size())
            break;
        const int high = HexDigitOrMinus(text[i + 1]);
        const int low = HexDigitOrMinus(text[i + 2]);
        // A non-digit counts as 0 and the pair is still consumed, so "%G1" gives byte 1 and "%4x"
        // gives byte 64.
        out.append(char((high < 0 ? 0 : high) * 16 + (low < 0 ? 0 : low)));
        i += 2;
    }
    return out;
}

QByteArray DirectModeBody(const QString& requestText)
{
    const QByteArray text = requestText.toLatin1();
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // "+" becomes a blank. A "%" is decoded only when two valid digits follow and is otherwise
        // copied as is, so "%05" becomes byte 5 while "%zz" stays three characters.
        if (c == '+') {
            out.append(' ');
        } else if (c == '%' && i + 2 < text.size() && HexDigitOrMinus(text[i + 1]) >= 0 &&
                   HexDigitOrMinus(text[i + 2]) >= 0) {
            out.append(char(HexDigitOrMinus(text[i + 1]) * 16 + HexDigitOrMinus(text[i + 2])));
            i += 2;
        } else {
            out.append(c);
        }
    }
    return out;
}

QByteArray FileModeBody(const QString& requestText)
{
    // Unlike DirectModeBody, this keeps the escapes in place and only adds the line end.
    return requestText.toLatin1() + "\r\n";
}

QList<FormField> CredentialFields(const globalsetuptype& settings)
{
    return {{QStringLiteral("VER"), QStringLiteral("1.66")},
            {QStringLiteral("WWWNAME"), MaskedAccountText(settings.accountName)},
            {QStringLiteral("WWWPASSWORD"), MaskedAccountText(settings.accountPassword)}};
}

// Every request starts with the mode, so each added field follows an existing key and takes a
// leading "&".
FormRequest::FormRequest(const QString& mode) : m_text(QStringLiteral("FORMMODE=") + mode) {}

FormRequest& FormRequest::Add(const QString& key, const QString& value)
{
    return AddEncoded(key, EncodeValue(value));
}

FormRequest& FormRequest::AddEncoded(const QString& key, const QString& encodedValue)
{
    m_text += QLatin1Char('&') + key + QLatin1Char('=') + encodedValue;
    return *this;
}

FormRequest& FormRequest::AddCredentials(const globalsetuptype& settings)
{
    const QList<FormField> fields = CredentialFields(settings);
    // The version number is sent as it stands; the account fields encoded.
    AddEncoded(fields[0].first, fields[0].second);
    for (qsizetype i = 1; i < fields.size(); ++i)
        Add(fields[i].first, fields[i].second);
    return *this;
}

QString GenericRequestText(const QString& mode, const globalsetuptype& settings, const QString& payload)
{
    // Yields FORMMODE=mode&VER=...&WWWNAME=...&WWWPASSWORD=...&ToSend=payload, with the payload
    // encoded.
    return FormRequest(mode).AddCredentials(settings).Add(QStringLiteral("ToSend"), payload).Text();
}

QString MaskFormChars(const QString& text)
{
    QString out = text;
    // Masking as bytes 5 and 4 keeps the form's separators out of posted text. EncodeValue later
    // sends these bytes as "%05" and "%04".
    out.replace(QLatin1Char('='), QChar(5));
    out.replace(QLatin1Char('&'), QChar(4));
    return out;
}

QString PostingLine(const QString& text)
{
    return MaskFormChars(text) + QLatin1Char('\r');
}

QString BreaksToBR(const QString& text)
{
    QString out = text;
    // Only CR LF pairs are converted; a lone CR or LF stays as it is.
    out.replace(QLatin1String("\r\n"), QLatin1String("<BR>"));
    return out;
}

QString FlagText(bool flag)
{
    return flag ? QStringLiteral("T") : QStringLiteral("F");
}

bool IsRichText(const QString& text)
{
    return text.startsWith(QLatin1String("{\\rtf1"));
}

QString CleanPostingHtml(const QString& html)
{
    QString out = html;
    out.remove(QLatin1String("<p>"));
    out.replace(QLatin1String("</p>"), QLatin1String("<BR>"));
    out.remove(QLatin1String("<P>"));
    out.replace(QLatin1String("</P>"), QLatin1String("<BR>"));
    out.remove(QLatin1String("<html>"));
    out.remove(QLatin1String("</html>"));
    out.remove(QLatin1String("\r\n"));
    return out;
}

void PostingLines::Plain(const QString& text)
{
    // Breaks become blanks before masking, so a two-line value still makes one posting line.
    m_text += PostingLine(ReplaceLineBreaksWithBlanks(text));
}

void PostingLines::Html(const QString& html)
{
    QString line = html;
    // CR LF is replaced first so that a pair becomes one "<BR>" rather than two; lone CRs and LFs
    // are converted afterwards.
    line.replace(QLatin1String("\r\n"), QLatin1String("<BR>"));
    line.replace(QLatin1Char('\r'), QLatin1String("<BR>"));
    line.replace(QLatin1Char('\n'), QLatin1String("<BR>"));
    m_text += PostingLine(line);
}

void PostingLines::Points(double value)
{
    Plain(FloatToText2(value));
}

} // namespace Net
