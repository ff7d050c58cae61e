#pragma once

#include "richtext/rtfkeywords.h"

#include <QByteArray>
#include <QByteArrayView>

// The value of one hex digit, -1 for any other byte.
int RtfHexValue(char c);

// One piece of RTF syntax.
struct RtfToken
{
    enum class Type { End, GroupStart, GroupEnd, Word, Symbol, Hex, Text, Binary };
    Type type = Type::End;
    const RtfKeyword* keyword = nullptr; // Word
    bool hasParam = false;               // Word
    int param = 0;                       // Word
    char symbol = 0;                     // Symbol: the character after the backslash
    int hex = -1;                        // Hex: the byte of \'hh, -1 when no two hex digits follow
    QByteArrayView bytes;                // Text: bytes up to the next special one; Binary: the \bin data
};

// Cuts RTF bytes into tokens: groups, control words with their parameter,
// control symbols, \'hh bytes, runs of text and \bin data. Line ends
// outside \bin data carry nothing and are dropped. Each byte is looked at
// once.
class RtfTokenizer
{
public:
    RtfTokenizer(const QByteArray& data, qsizetype start) : m_data(data), m_pos(start) {}
    RtfToken Next();

private:
    void ReadWord(RtfToken& token);

    const QByteArray& m_data;
    qsizetype m_pos;
};
