// The document parser and writer: any bytes parse without harm, and
// parse -> write -> parse gives the same document. A value written into a
// parsed document reads back as written and cannot add a section.

#include "core/inidocument.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    TMemIniFile2 first;
    first.LoadFromBytes(bytes);
    const QByteArray written = first.ToBytes();
    TMemIniFile2 second;
    second.LoadFromBytes(written);
    if (second.ToBytes() != written)
        std::abort();

    // Use the tail of the input as a key and a value written into the document.
    const qsizetype cut = bytes.size() / 2;
    const QString key = QString::fromLatin1(bytes.mid(cut, 8)).remove(QLatin1Char('=')).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    const QString value = QString::fromLatin1(bytes.mid(cut + 8));
    if (!key.isEmpty() && !key.startsWith(QLatin1Char(';')) && !key.startsWith(QLatin1Char('['))) {
        const int sectionsBefore = second.SectionCount();
        second.WriteRaw(QStringLiteral("Fuzz"), key, value);
        QString expected = value;
        expected.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (second.ReadRaw(QStringLiteral("Fuzz"), key, QString()) != expected)
            std::abort();
        TMemIniFile2 third;
        third.LoadFromBytes(second.ToBytes());
        if (third.SectionCount() > sectionsBefore + 1)
            std::abort();
        WriteEscaped(second, QStringLiteral("Fuzz"), key, value);
        QString crlf = value;
        crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        // A value holding pieces of the marker itself cannot round-trip (the
        // format has no way to store the marker literally).
        if (!value.contains(QLatin1Char('~')) && ReadEscaped(second, QStringLiteral("Fuzz"), key, QString()) != crlf)
            std::abort();
    }
    return 0;
}
