#include "gradebook/textformwriter.h"

#include "core/inidocument.h"
#include "core/textutil.h"

#include <cmath>

void TextFormWriter::Put(const QString& section, const QString& key, const QString& value)
{
    const QString trimmedSection = TrimTrailingSpaces(section);
    if (!m_started || trimmedSection != m_section) {
        m_text += EscapeLineBreaks(QLatin1Char('[') + trimmedSection + QLatin1Char(']'));
        m_text += QLatin1Char('\r');
        m_section = trimmedSection;
        m_started = true;
    }
    m_text += EscapeLineBreaks(TrimTrailingSpaces(key) + QLatin1Char('=') + TrimTrailingSpaces(value));
    m_text += QLatin1Char('\r');
}

QString FloatToTextGeneral(double value)
{
    if (!std::isfinite(value) || value == 0.0)
        return QStringLiteral("0");
    const QString text = QString::number(value, 'g', 15);
    // An exponent would not read back through the lenient number reader.
    if (text.contains(QLatin1Char('e')))
        return FloatToTextShortest(value);
    return text;
}

QString WithoutLineBreaks(const QString& text)
{
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')))
        return text;
    QString out = text;
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}
