/*
 * Put appends one right-trimmed, escaped key=value line to the accumulated text, first writing a
 * section header line whenever the trimmed section differs from the last one written.
 */
#include "gradebook/textformwriter.h"

#include "core/inidocument.h"
#include "core/textutil.h"

#include <cmath>

void TextFormWriter::Put(const QString& section, const QString& key, const QString& value)
{
    const QString trimmedSection = TrimTrailingSpaces(section);
    // m_started forces a header before the very first key, even when the section name is empty and
    // so equals the initial m_section.
    if (!m_started || trimmedSection != m_section) {
        m_text += EscapeLineBreaks(QLatin1Char('[') + trimmedSection + QLatin1Char(']'));
        m_text += QLatin1Char('\r');
        m_section = trimmedSection;
        m_started = true;
    }
    m_text += EscapeLineBreaks(TrimTrailingSpaces(key) + QLatin1Char('=') + TrimTrailingSpaces(value));
    m_text += QLatin1Char('\r');
}

