#pragma once

#include "core/status.h"
#include "drivers/drivertype.h"

#include <QString>
#include <utility>
#include <vector>

// The text file an import reads, as lines without their line ends (CR LF,
// LF or CR), and the fields read from them. Reading never passes a line
// end: a field ends at the end of its line at the latest, an empty last
// field of a line is empty, and the fields of a record whose line ended
// early are empty.
class DriverInput
{
public:
    // Bounds on what is read: a longer line stops the import.
    static constexpr qsizetype kMaxLine = 1 << 20;
    static constexpr qint64 kMaxFile = qint64(256) << 20;

    // Reads and decodes the whole file: UTF-8 with a byte-order mark or
    // valid UTF-8, otherwise Windows-1252. Refuses a file that is not text.
    Status Open(const QString& path);
    // The same from bytes (no file involved).
    Status Load(const QByteArray& bytes);

    struct Field
    {
        QString value;
        bool ranOut = false; // an empty line was read: this stretch of input is over
    };
    Field Read(const FieldR& item);
    // The record ends (next student or test, end of a loop pass): a line
    // that ended before its record did no longer holds back the next one.
    void EndRecord() { m_short = false; }
    // Drops the line being read or, when it is read to its end, the next one.
    void SkipLine();

    // No line is left and the current one is read to its end.
    bool AtEnd() const;
    // 1-based number of the current line (0 before the first).
    int LineNumber() const { return m_line + 1; }
    int LineCount() const { return int(m_lines.size()); }
    // Grows with every character or line taken: equal values mean nothing
    // was read in between.
    qint64 Consumed() const { return qint64(m_line) * (kMaxLine + 2) + m_pos + (m_used ? kMaxLine + 1 : 0); }

private:
    Status Split(const QString& text);
    // Moves to the next line when the current one is used; false at the end.
    bool NextLineIfUsed();
    QStringView Line() const;

    QString m_text;
    std::vector<std::pair<qsizetype, qsizetype>> m_lines; // start, length
    int m_line = 0;
    qsizetype m_pos = 0;
    bool m_used = false;
    // The line ended where a field expected its separator: the rest of the
    // record is missing, and its fields are empty rather than taken from
    // the next line.
    bool m_short = false;
};
