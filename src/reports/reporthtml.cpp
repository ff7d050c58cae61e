/*
 * Builds the HTML fragments for report output: text escaping, line breaks, font size mapping, font
 * runs, page start and end, and boxes. Each fragment ends its lines with CRLF. BoxStart leaves a
 * table cell open, which BoxEnd closes.
 */
#include "reports/reporthtml.h"

#include "core/textutil.h"
#include "reports/reportobject.h"
#include "richtext/htmlexporter.h"

#include <algorithm>

namespace ReportHtml {

namespace {
const QString kLineEnd = QStringLiteral("\r\n");
}

// Only &, <, > and " cause escaping, so text holding just an apostrophe is returned unchanged.
QString HtmlText(const QString& text)
{
    // The escaping the rich-text exporter uses: attributes are always
    // written in double quotes. Most values (scores, names) hold nothing to
    // escape and are shared as they are.
    const bool plain = std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == QLatin1Char('&') || c == QLatin1Char('<') || c == QLatin1Char('>') ||
               c == QLatin1Char('"');
    });
    return plain ? text : HtmlExporter::Escape(text);
}

QString HtmlLines(const QString& text)
{
    // CRLF and lone LF are first turned into CR, so each break becomes exactly one <BR>;
    // "a\r\nb\nc" gives "a<BR>b<BR>c". Escaping runs before the tags are inserted, so they are not
    // escaped.
    QString normal = text;
    normal.replace(QLatin1String("\r\n"), QLatin1String("\r"));
    normal.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    return HtmlText(normal).replace(QLatin1Char('\r'), QLatin1String("<BR>"));
}

// Maps points to HTML sizes 1 to 7: 8 gives 1, 11 gives 3 and 30 gives 7.
int HtmlFontSize(int points)
{
    const int limits[] = {8, 10, 12, 14, 18, 24};
    for (int i = 0; i < 6; ++i)
        if (points <= limits[i])
            return i + 1;
    return 7;
}

// Rounds up to the next listed size, capped at 36: 11 gives 12, and 40 gives 36.
int RoundedGridFontSize(int points)
{
    for (int size : {8, 10, 12, 14, 18, 24, 36})
        if (points <= size)
            return size;
    return 36;
}

QString FontRun(const ReportFont& font, const QString& escapedText)
{
    // The low byte comes first in the hex colour, so 0x0000FF gives "FF0000" and 0x123456 gives
    // "563412".
    const int c = font.colour;
    const QString colour = QStringLiteral("%1%2%3")
                               .arg(c & 0xFF, 2, 16, QLatin1Char('0'))
                               .arg((c >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
                               .arg((c >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
                               .toUpper();
    QString out;
    if (font.bold)
        out += QLatin1String("<b>");
    if (font.italic)
        out += QLatin1String("<i>");
    out += QStringLiteral("<font face=\"%1\" size=\"%2\" color=\"#%3\">")
               .arg(HtmlText(font.face))
               .arg(HtmlFontSize(font.size))
               .arg(colour);
    // The text is inserted as it is, so the caller must escape it first.
    out += escapedText;
    out += QLatin1String("</font>");
    if (font.bold)
        out += QLatin1String("</b>");
    if (font.italic)
        out += QLatin1String("</i>");
    return out;
}

QString PageStart(const QString& title)
{
    // Written as UTF-8, so every character a teacher typed arrives.
    return QStringLiteral("<html>") + kLineEnd + QStringLiteral("<head>") + kLineEnd +
           QStringLiteral("<meta http-equiv=\"Content-Language\" content=\"en-us\">") + kLineEnd +
           QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">") +
           kLineEnd + QStringLiteral("<title>") + HtmlText(title) + QStringLiteral("</title>") + kLineEnd +
           QStringLiteral("</head>") + kLineEnd + QStringLiteral("<body>") + kLineEnd;
}

QString PageEnd()
{
    return QStringLiteral("</body>") + kLineEnd + QStringLiteral("</html>") + kLineEnd;
}

QString BoxStart(const QString& caption, bool pageBox)
{
    // A page box has a fixed width of 600, while other boxes size to their content.
    QString out = pageBox ? QStringLiteral("<table border=\"1\" width=\"600\">")
                          : QStringLiteral("<table border=\"1\">");
    out += kLineEnd;
    const QString trimmed = TrimTrailingSpaces(caption);
    // A caption row is added only when the caption is not empty after trimming trailing spaces.
    if (!trimmed.isEmpty())
        out += QStringLiteral("<tr><td><center><b>") + HtmlText(trimmed) +
               QStringLiteral("</b></center></td></tr>") + kLineEnd;
    out += QStringLiteral("<tr><td>") + kLineEnd;
    return out;
}

QString BoxEnd()
{
    return QStringLiteral("</td></tr>") + kLineEnd + QStringLiteral("</table>") + kLineEnd;
}

} // namespace ReportHtml
