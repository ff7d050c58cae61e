/*
 * Reduces arbitrary HTML to a small allowed form for display, and also to plain text. SanitizeHtml
 * walks the text once and lets ReadTag parse each tag. Tags on the kept list are rewritten with
 * listed attributes only, tags on the dropped list vanish with their content, other tags vanish
 * but keep their content, and text outside tags is escaped. Attribute values and picture sources
 * are entity-decoded before they are checked, then escaped again on output. PlainText reuses
 * ReadTag to strip tags.
 */
#include "html.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace Server::Web {

namespace {

// These tags are rewritten into the output; names are compared lowercase, as ReadTag produces
// them.
const QSet<QString>& KeptTags()
{
    static const QSet<QString> tags = {
        QStringLiteral("b"),         QStringLiteral("i"),      QStringLiteral("u"),
        QStringLiteral("em"),        QStringLiteral("strong"), QStringLiteral("font"),
        QStringLiteral("br"),        QStringLiteral("p"),      QStringLiteral("div"),
        QStringLiteral("span"),      QStringLiteral("sub"),    QStringLiteral("sup"),
        QStringLiteral("table"),     QStringLiteral("tr"),     QStringLiteral("td"),
        QStringLiteral("th"),        QStringLiteral("tbody"),  QStringLiteral("thead"),
        QStringLiteral("ul"),        QStringLiteral("ol"),     QStringLiteral("li"),
        QStringLiteral("img"),       QStringLiteral("center"), QStringLiteral("hr"),
        QStringLiteral("h1"),        QStringLiteral("h2"),     QStringLiteral("h3"),
        QStringLiteral("h4"),        QStringLiteral("pre"),    QStringLiteral("s"),
        QStringLiteral("strike"),    QStringLiteral("small"),  QStringLiteral("big"),
        QStringLiteral("blockquote")};
    return tags;
}

// Tags whose content goes with them.
const QSet<QString>& DroppedWithContent()
{
    // A closing tag of one of these, met on its own, is simply left out.
    static const QSet<QString> tags = {
        QStringLiteral("script"),   QStringLiteral("style"),    QStringLiteral("iframe"),
        QStringLiteral("object"),   QStringLiteral("embed"),    QStringLiteral("applet"),
        QStringLiteral("noscript"), QStringLiteral("template"), QStringLiteral("textarea"),
        QStringLiteral("select"),   QStringLiteral("svg"),      QStringLiteral("math"),
        QStringLiteral("title"),    QStringLiteral("xmp")};
    return tags;
}

const QSet<QString>& KeptAttributes()
{
    // alt is listed but never copied; SanitizeHtml writes its own empty alt for pictures.
    static const QSet<QString> names = {
        QStringLiteral("face"),   QStringLiteral("size"),    QStringLiteral("color"),
        QStringLiteral("align"),  QStringLiteral("valign"),  QStringLiteral("width"),
        QStringLiteral("height"), QStringLiteral("colspan"), QStringLiteral("rowspan"),
        QStringLiteral("border"), QStringLiteral("alt")};
    return names;
}

bool IsNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char(':');
}

struct Tag
{
    QString name;
    bool closing = false;
    QList<QPair<QString, QString>> attributes;
    qsizetype end = 0; // index after ">"
};

// Reads the tag at text[at] == '<'; false when it is not a tag.
bool ReadTag(const QString& text, qsizetype at, Tag& tag)
{
    // Any of these makes it not a tag, and the caller then escapes the '<': a '<' followed by
    // anything but a letter or a '/' and a letter, an unclosed quoted value, or no '>' before the
    // end.
    qsizetype i = at + 1;
    if (i < text.size() && text[i] == QLatin1Char('/')) {
        tag.closing = true;
        ++i;
    }
    if (i >= text.size() || !text[i].isLetter())
        return false;
    const qsizetype nameStart = i;
    while (i < text.size() && IsNameChar(text[i]))
        ++i;
    tag.name = text.mid(nameStart, i - nameStart).toLower();
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == QLatin1Char('>')) {
            tag.end = i + 1;
            return true;
        }
        // A '/' between attributes, as in "<br/>", is skipped.
        if (c.isSpace() || c == QLatin1Char('/')) {
            ++i;
            continue;
        }
        const qsizetype attrStart = i;
        while (i < text.size() && !text[i].isSpace() && text[i] != QLatin1Char('=') &&
               text[i] != QLatin1Char('>') && text[i] != QLatin1Char('/'))
            ++i;
        const QString name = text.mid(attrStart, i - attrStart).toLower();
        while (i < text.size() && text[i].isSpace())
            ++i;
        QString value;
        if (i < text.size() && text[i] == QLatin1Char('=')) {
            ++i;
            while (i < text.size() && text[i].isSpace())
                ++i;
            if (i < text.size() && (text[i] == QLatin1Char('"') || text[i] == QLatin1Char('\''))) {
                const QChar quote = text[i];
                const qsizetype close = text.indexOf(quote, i + 1);
                if (close < 0)
                    return false;
                value = text.mid(i + 1, close - i - 1);
                i = close + 1;
            } else {
                // An unquoted value runs to the next blank or '>', so it may contain '/' and '='.
                const qsizetype valueStart = i;
                while (i < text.size() && !text[i].isSpace() && text[i] != QLatin1Char('>'))
                    ++i;
                value = text.mid(valueStart, i - valueStart);
            }
        }
        // A bare name like "nowrap" is kept with an empty value.
        if (!name.isEmpty())
            tag.attributes.append({name, value});
    }
    return false;
}

QString DecodeEntities(const QString& text)
{
    static const QRegularExpression entity(
        QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[a-zA-Z]{2,8});"));
    QString out;
    qsizetype last = 0;
    auto it = entity.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        const QString body = m.captured(1);
        QString decoded;
        // Numeric references keep only the low 16 bits, e.g. "&#65;" gives "A". Named ones other
        // than the five listed stay as written, and "&nbsp;" becomes an ordinary blank.
        if (body.startsWith(QLatin1String("#x")) || body.startsWith(QLatin1String("#X")))
            decoded = QChar(char16_t(body.mid(2).toUInt(nullptr, 16) & 0xFFFF));
        else if (body.startsWith(QLatin1Char('#')))
            decoded = QChar(char16_t(body.mid(1).toUInt() & 0xFFFF));
        else if (body == QLatin1String("amp"))
            decoded = QStringLiteral("&");
        else if (body == QLatin1String("lt"))
            decoded = QStringLiteral("<");
        else if (body == QLatin1String("gt"))
            decoded = QStringLiteral(">");
        else if (body == QLatin1String("quot"))
            decoded = QStringLiteral("\"");
        else if (body == QLatin1String("nbsp"))
            decoded = QStringLiteral(" ");
        else
            decoded = m.captured(0);
        out += decoded;
        last = m.capturedEnd();
    }
    return out + text.mid(last);
}

// Attribute values are plain: no address, no expression.
bool SafeValue(const QString& value)
{
    // Checked after entity decoding, so "java&#115;cript:" is caught as "script:".
    const QString lower = value.toLower();
    return !lower.contains(QLatin1String("script:")) && !lower.contains(QLatin1String("expression")) &&
           !lower.contains(QLatin1String("url("));
}

} // namespace

QString Escape(const QString& text)
{
    // toHtmlEscaped covers &, <, > and double quotes; the single quote is added so the text fits
    // inside either quote style.
    QString out = text.toHtmlEscaped();
    out.replace(QLatin1Char('\''), QLatin1String("&#39;"));
    return out;
}

QString SanitizeHtml(const QString& html, const PictureAddress& pictures)
{
    QString out;
    out.reserve(html.size());
    qsizetype i = 0;
    while (i < html.size()) {
        const QChar c = html[i];
        if (c == QLatin1Char('<')) {
            // A comment is dropped through its "-->", or to the end when it is never closed.
            if (html.mid(i, 4) == QLatin1String("<!--")) {
                const qsizetype close = html.indexOf(QLatin1String("-->"), i + 4);
                i = close < 0 ? html.size() : close + 3;
                continue;
            }
            Tag tag;
            // A '<' that does not start a tag is escaped, and the scan goes on with the next
            // character.
            if (!ReadTag(html, i, tag)) {
                out += QLatin1String("&lt;");
                ++i;
                continue;
            }
            i = tag.end;
            if (DroppedWithContent().contains(tag.name)) {
                if (!tag.closing) {
                    // Up to the matching close tag, or the end.
                    static const QString closePrefix = QStringLiteral("</");
                    qsizetype close = i;
                    for (;;) {
                        // The prefix search ignores case, and ReadTag confirms the full name, so
                        // "</scripts>" inside a script is passed over by moving two characters on.
                        close = html.indexOf(closePrefix + tag.name, close, Qt::CaseInsensitive);
                        if (close < 0) {
                            i = html.size();
                            break;
                        }
                        Tag end;
                        if (ReadTag(html, close, end) && end.name == tag.name) {
                            i = end.end;
                            break;
                        }
                        close += 2;
                    }
                }
                continue;
            }
            // An unknown tag is dropped, but the text after it is still processed.
            if (!KeptTags().contains(tag.name))
                continue;
            if (tag.closing) {
                // Closing tags are written bare, and void elements get none.
                if (tag.name != QLatin1String("br") && tag.name != QLatin1String("img") &&
                    tag.name != QLatin1String("hr"))
                    out += QLatin1String("</") + tag.name + QLatin1Char('>');
                continue;
            }
            QString written = QLatin1Char('<') + tag.name;
            if (tag.name == QLatin1String("img")) {
                QString source;
                for (const auto& [name, value] : tag.attributes)
                    if (name == QLatin1String("src"))
                        source = value;
                // A picture is kept only when the pictures callback maps its decoded src to a
                // non-empty address; with no callback every img is dropped.
                const QString address = pictures ? pictures(DecodeEntities(source)) : QString();
                if (address.isEmpty())
                    continue;
                written += QLatin1String(" src=\"") + Escape(address) + QLatin1Char('"');
                // Any attribute at all, src included, brings an empty alt.
                if (!tag.attributes.isEmpty())
                    written += QLatin1String(" alt=\"\"");
            }
            for (const auto& [name, value] : tag.attributes) {
                if (!KeptAttributes().contains(name) || name == QLatin1String("alt"))
                    continue;
                // Values are decoded, checked, then re-escaped in double quotes, so the original
                // quoting never reaches the output.
                const QString plain = DecodeEntities(value);
                if (SafeValue(plain))
                    written +=
                        QLatin1Char(' ') + name + QLatin1String("=\"") + Escape(plain) + QLatin1Char('"');
            }
            out += written + QLatin1Char('>');
            continue;
        }
        // A '>' or '"' in text is escaped; a '<' never reaches this point.
        if (c == QLatin1Char('>')) {
            out += QLatin1String("&gt;");
        } else if (c == QLatin1Char('"')) {
            out += QLatin1String("&quot;");
        } else if (c == QLatin1Char('&')) {
            // An entity stays; a lone ampersand is escaped.
            static const QRegularExpression entity(
                QStringLiteral("^&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[a-zA-Z]{2,8});"));
            // The longest reference the pattern allows is ten characters, so a 16-character window
            // is enough; a bare '&' becomes "&amp;".
            const auto m = entity.match(QStringView(html).mid(i, 16));
            if (m.hasMatch()) {
                out += m.captured(0);
                i += m.capturedLength();
                continue;
            }
            out += QLatin1String("&amp;");
        } else {
            out += c;
        }
        ++i;
    }
    return out;
}

// Tags are removed and each br becomes a blank, while a '<' that is not a tag stays as written.
// Entities are decoded only after the tags are gone, so "&lt;b&gt;" comes out as the text "<b>".
QString PlainText(const QString& html)
{
    QString out;
    qsizetype i = 0;
    while (i < html.size()) {
        if (html[i] == QLatin1Char('<')) {
            Tag tag;
            if (ReadTag(html, i, tag)) {
                if (tag.name == QLatin1String("br"))
                    out += QLatin1Char(' ');
                i = tag.end;
                continue;
            }
        }
        out += html[i++];
    }
    return DecodeEntities(out).trimmed();
}

} // namespace Server::Web
