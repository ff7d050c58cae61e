#pragma once

#include <QString>

// Builds the text form that server messages carry: one "key=value" line per
// key in write order, a "[section]" line whenever the section changes,
// trailing blanks removed, line breaks escaped, every line ended by a
// carriage return alone.
class TextFormWriter
{
public:
    void Put(const QString& section, const QString& key, const QString& value);
    const QString& Text() const { return m_text; }

private:
    QString m_text;
    QString m_section;
    bool m_started = false;
};

// Numbers written the way the settings file holds its decimals: the shortest
// text of at most 15 significant digits, "." as the decimal point.
QString FloatToTextGeneral(double value);

// A value stored verbatim cannot carry a line break into a file: each CR or
// LF becomes a blank.
QString WithoutLineBreaks(const QString& text);
