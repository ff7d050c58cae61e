#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Building the reply bodies the program reads: status words and document
// lines inside data zones (TAB ... TAB), messages (BEL ... BEL) and commands
// (ACK name BEL argument BEL). Texts go out as Windows-1252; a character the
// code page lacks goes as "&#N;".
namespace Server {

class Reply
{
public:
    // A data zone holding the one line.
    Reply& Status(const char* word);
    // A data zone of lines, each closed by CR LF.
    Reply& Zone(const QList<QByteArray>& lines);
    Reply& ZoneOfTexts(const QStringList& lines);
    // A message window: an empty link line, then the text's lines.
    Reply& Message(const QString& text);
    Reply& Command(const char* name, const QString& argument = QString());
    // Bytes placed as they are (the fields of a backup reply).
    Reply& Raw(const QByteArray& bytes);

    const QByteArray& Body() const { return m_body; }

private:
    QByteArray m_body;
};

QByteArray ToCp1252(const QString& text);

// Bytes that may sit on a line inside a data zone: the reply's own marker
// bytes (TAB, BEL, ACK) and line ends would cut or shift the zone, so they
// become blanks.
QByteArray ZoneSafe(const QByteArray& bytes);
QByteArray ZoneSafe(const QString& text);

// Every byte other than a letter or digit as "%XX" with upper-case hex.
QByteArray PercentEncode(const QByteArray& bytes);

// A document's bytes as data-zone lines: split at CR LF, CR or LF.
QList<QByteArray> DocumentLines(const QByteArray& bytes);

} // namespace Server
