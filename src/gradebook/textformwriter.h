#pragma once

#include "core/textutil.h"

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
