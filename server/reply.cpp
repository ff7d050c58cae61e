/*
 * Reply bodies are built in the program's framing. Each Reply call appends one block to m_body in
 * call order, and Body returns the bytes. Text is first made Windows-1252 with character
 * references, then stripped of the framing bytes that would end or split its block. ZoneSafe,
 * PercentEncode and DocumentLines are the byte helpers the modes also use.
 */
#include "reply.h"

#include "core/textcodec.h"

namespace Server {

namespace {

constexpr char kAck = 6;
constexpr char kBel = 7;
constexpr char kTab = 9;

// Plain ASCII ranges, so the result never depends on locale.
bool IsAlphaNumeric(unsigned char b)
{
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9');
}

// Inside a message or command block only BEL ends the block and only the
// line-end bytes split lines; ACK would start a command name.
QByteArray BlockSafe(const QByteArray& bytes)
{
    QByteArray out = bytes;
    for (char& b : out)
        if (b == kAck || b == kBel || b == kTab)
            b = ' ';
    return out;
}

} // namespace

QByteArray ZoneSafe(const QByteArray& bytes)
{
    QByteArray out = bytes;
    // Unlike BlockSafe, CR and LF are also blanked, because each zone line is closed by CR LF.
    for (char& b : out)
        if (b == kAck || b == kBel || b == kTab || b == '\r' || b == '\n')
            b = ' ';
    return out;
}

QByteArray ZoneSafe(const QString& text)
{
    return ZoneSafe(TextCodec::Cp1252WithReferences(text));
}

QByteArray PercentEncode(const QByteArray& bytes)
{
    // Example: "a b/c" becomes "a%20b%2Fc".
    static constexpr char kHex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(bytes.size() * 3);
    for (const char ch : bytes) {
        const unsigned char b = static_cast<unsigned char>(ch);
        if (IsAlphaNumeric(b)) {
            out.append(char(b));
        } else {
            out.append('%');
            out.append(kHex[b >> 4]);
            out.append(kHex[b & 0x0F]);
        }
    }
    return out;
}

QList<QByteArray> DocumentLines(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    // "a\r\nb\rc\n" gives a, b and c. "a\n\nb" gives a, an empty line and b. A final line end adds
    // no empty line, and text after the last end still counts.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char b = bytes[i];
        if (b != '\r' && b != '\n')
            continue;
        lines.append(bytes.mid(start, i - start));
        if (b == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        lines.append(bytes.mid(start));
    return lines;
}

Reply& Reply::Status(const char* word)
{
    // The zone opened here stays open; the next block starts directly after the second TAB.
    m_body.append(kTab).append(word).append("\r\n").append(kTab);
    return *this;
}

Reply& Reply::Zone(const QList<QByteArray>& lines)
{
    m_body.append(kTab);
    for (const QByteArray& line : lines)
        m_body.append(ZoneSafe(line)).append("\r\n");
    m_body.append(kTab);
    return *this;
}

Reply& Reply::ZoneOfTexts(const QStringList& lines)
{
    QList<QByteArray> bytes;
    bytes.reserve(lines.size());
    for (const QString& line : lines)
        bytes.append(TextCodec::Cp1252WithReferences(line));
    return Zone(bytes);
}

Reply& Reply::Message(const QString& text)
{
    // The CR LF after the opening BEL leaves the empty link line before the text.
    m_body.append(kBel).append("\r\n");
    for (const QByteArray& line : DocumentLines(TextCodec::Cp1252WithReferences(text)))
        m_body.append(BlockSafe(line)).append("\r\n");
    m_body.append(kBel);
    return *this;
}

Reply& Reply::Command(const char* name, const QString& argument)
{
    // The argument must stay on one line inside its BEL pair, so line ends are blanked first, then
    // the marker bytes.
    QByteArray arg = TextCodec::Cp1252WithReferences(argument);
    for (char& b : arg)
        if (b == '\r' || b == '\n')
            b = ' ';
    m_body.append(kAck).append(name).append(kBel).append(BlockSafe(arg)).append(kBel);
    return *this;
}

Reply& Reply::Raw(const QByteArray& bytes)
{
    m_body.append(bytes);
    return *this;
}

} // namespace Server
