/*
 * Splits RTF bytes into tokens, one for each call to Next, starting at a given position. Text and
 * \bin tokens are views into the input, so the input must outlive them. Next picks the token kind
 * from the first byte. ReadWord reads a control word, its optional signed parameter and the single
 * delimiting space; for \bin it also reads the raw data.
 */
#include "richtext/rtftokenizer.h"

#include <algorithm>
#include <string_view>

namespace {

// Longer words are no words the reader knows.
constexpr qsizetype kMaxWordLookup = 32;

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsSpecial(char c)
{
    return c == '{' || c == '}' || c == '\\' || c == '\r' || c == '\n';
}

} // namespace

int RtfHexValue(char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

RtfToken RtfTokenizer::Next()
{
    RtfToken token;
    const qsizetype size = m_data.size();
    const char* data = m_data.constData();
    // Line ends between tokens carry nothing.
    while (m_pos < size && (data[m_pos] == '\r' || data[m_pos] == '\n'))
        ++m_pos;
    // Nothing left, so the token stays End.
    if (m_pos >= size)
        return token;
    const char c = data[m_pos];
    if (c == '{' || c == '}') {
        ++m_pos;
        token.type = c == '{' ? RtfToken::Type::GroupStart : RtfToken::Type::GroupEnd;
        return token;
    }
    if (c != '\\') {
        const qsizetype start = m_pos;
        // A text run ends at a brace, backslash or line end.
        while (m_pos < size && !IsSpecial(data[m_pos]))
            ++m_pos;
        token.type = RtfToken::Type::Text;
        token.bytes = QByteArrayView(data + start, m_pos - start);
        return token;
    }
    ++m_pos;
    // A trailing backslash ends the input.
    if (m_pos >= size)
        return token;
    const char next = data[m_pos];
    if (IsLetter(next)) {
        ReadWord(token);
        return token;
    }
    ++m_pos;
    if (next == '\'') {
        token.type = RtfToken::Type::Hex;
        // Without two hex digits the token keeps hex -1, and only the quote is consumed; the bytes
        // after it are read as text.
        if (m_pos + 1 < size && RtfHexValue(data[m_pos]) >= 0 && RtfHexValue(data[m_pos + 1]) >= 0) {
            token.hex = RtfHexValue(data[m_pos]) * 16 + RtfHexValue(data[m_pos + 1]);
            m_pos += 2;
        }
        return token;
    }
    // Any other byte, a line end included, is a control symbol.
    token.type = RtfToken::Type::Symbol;
    token.symbol = next;
    return token;
}

void RtfTokenizer::ReadWord(RtfToken& token)
{
    const qsizetype size = m_data.size();
    const char* data = m_data.constData();
    const qsizetype wordStart = m_pos;
    while (m_pos < size && IsLetter(data[m_pos]))
        ++m_pos;
    // Only the first 32 letters are looked up, but the whole word is consumed.
    token.keyword = &RtfKeywordOf(
        std::string_view(data + wordStart, size_t(std::min(m_pos - wordStart, kMaxWordLookup))));
    bool negative = false;
    qint64 value = 0;
    // A minus sign counts only when a digit follows it.
    if (m_pos + 1 < size && data[m_pos] == '-' && IsDigit(data[m_pos + 1])) {
        negative = true;
        ++m_pos;
    }
    while (m_pos < size && IsDigit(data[m_pos])) {
        token.hasParam = true;
        // Digits past 1e11 are consumed but no longer added, so value cannot overflow; the clamp
        // below then keeps the parameter within ±2147483647.
        if (value < 100000000000LL)
            value = value * 10 + (data[m_pos] - '0');
        ++m_pos;
    }
    // One space ends a control word and is not text.
    if (m_pos < size && data[m_pos] == ' ')
        ++m_pos;
    token.param = int(std::clamp<qint64>(negative ? -value : value, -2147483647LL, 2147483647LL));
    token.type = RtfToken::Type::Word;
    if (token.keyword->kind == RtfWordKind::Binary) {
        // The data of \binN is N raw bytes, braces and backslashes included.
        const qsizetype count =
            std::min<qsizetype>(token.hasParam ? std::max(token.param, 0) : 0, size - m_pos);
        token.type = RtfToken::Type::Binary;
        token.bytes = QByteArrayView(data + m_pos, count);
        m_pos += count;
    }
}
