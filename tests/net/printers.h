/*
 * Gives GoogleTest readable failure output for QByteArray and QString. Bytes below 32 or from 127
 * up print as \xHH, so a QString's non-ASCII characters show as escapes of their UTF-8 bytes.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <ostream>

// Failures show texts as text, control bytes as escapes.
inline void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    *os << '"';
    for (const char c : bytes) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (b < 32 || b >= 127)
            *os << "\\x"
                << "0123456789ABCDEF"[b >> 4] << "0123456789ABCDEF"[b & 15];
        else
            *os << c;
    }
    *os << '"';
}
inline void PrintTo(const QString& text, std::ostream* os)
{
    PrintTo(text.toUtf8(), os);
}
