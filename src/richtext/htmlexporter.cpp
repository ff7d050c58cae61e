/*
 * Walks a QTextDocument and builds the posting's HTML as a list of lines, joined with CR LF. There
 * is one line per paragraph, plus one for each table start, table row and table end. Exporter
 * walks frames recursively and turns each block into a paragraph or aligned div, and each fragment
 * into nested tags around escaped text. Each picture character becomes an IMG tag after the
 * picture is written as a GIF through the picture store, whose counter carries on from one export
 * to the next until reset.
 */
#include "richtext/htmlexporter.h"

#include "richtext/gifwriter.h"
#include "richtext/htmlpicturestore.h"
#include "richtext/richtextimages.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextTable>
#include <cmath>

namespace {

// HTML font sizes 1..7 for point sizes, as browsers show them.
int HtmlFontSize(qreal points)
{
    // Upper bounds, in points, of sizes 1 to 6; 30 points and up is size 7. For 10 points the loop
    // passes 8.5, moves to size 2 and returns at 11.
    static const qreal limits[] = {8.5, 11, 13, 16, 21, 30};
    int size = 1;
    for (qreal limit : limits) {
        if (points < limit)
            return size;
        ++size;
    }
    return 7;
}

// Collects the output lines in m_lines while walking the document; HtmlExporter::Export makes a
// fresh one for each document.
class Exporter
{
public:
    Exporter(const QTextDocument& document, HtmlPictureStore& pictures)
        : m_doc(document), m_pictures(pictures)
    {
    }
    QString Run()
    {
        WriteFrame(m_doc.rootFrame());
        return m_lines.join(QStringLiteral("\r\n"));
    }

private:
    void WriteFrame(const QTextFrame* frame);
    void WriteTable(const QTextTable* table);
    QString Block(const QTextBlock& block);
    QString Fragment(const QTextFragment& fragment);
    QString Image(const QTextImageFormat& format);
    QString Text(const QString& text);

    const QTextDocument& m_doc;
    HtmlPictureStore& m_pictures;
    QStringList m_lines;
};

void Exporter::WriteFrame(const QTextFrame* frame)
{
    // Tables are frames too, so qobject_cast tells them apart before other child frames are walked
    // recursively.
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (const QTextFrame* child = it.currentFrame()) {
            if (const auto* table = qobject_cast<const QTextTable*>(child))
                WriteTable(table);
            else
                WriteFrame(child);
        } else {
            m_lines.append(Block(it.currentBlock()));
        }
    }
}

void Exporter::WriteTable(const QTextTable* table)
{
    m_lines.append(QStringLiteral("<table border=1 cellspacing=0 cellpadding=2>"));
    for (int row = 0; row < table->rows(); ++row) {
        QString line = QStringLiteral("<tr>");
        for (int col = 0; col < table->columns(); ++col) {
            const QTextTableCell cell = table->cellAt(row, col);
            // cellAt returns the spanning cell for every position it covers, so a cell is written
            // only at its own top-left position; a cell over two columns appears once with
            // colspan=2.
            if (!cell.isValid() || cell.row() != row || cell.column() != col)
                continue;
            line += QStringLiteral("<td");
            if (cell.columnSpan() > 1)
                line += QStringLiteral(" colspan=%1").arg(cell.columnSpan());
            if (cell.rowSpan() > 1)
                line += QStringLiteral(" rowspan=%1").arg(cell.rowSpan());
            line += u'>';
            QStringList parts;
            // Only blocks are written, not frames or tables nested in a cell. Each block loses its
            // <p> wrapper, and the blocks are joined with <br> so the row stays on one line.
            for (auto it = cell.begin(); !it.atEnd(); ++it) {
                if (!it.currentFrame())
                    parts.append(Block(it.currentBlock())
                                     .replace(QLatin1String("<p>"), QString())
                                     .replace(QLatin1String("</p>"), QString()));
            }
            line += parts.join(QStringLiteral("<br>")) + QStringLiteral("</td>");
        }
        m_lines.append(line + QStringLiteral("</tr>"));
    }
    m_lines.append(QStringLiteral("</table>"));
}

QString Exporter::Block(const QTextBlock& block)
{
    QString body;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        body += Fragment(it.fragment());
    // Centre is tested before right, and left or justified blocks become plain paragraphs.
    const Qt::Alignment align = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    if (align & Qt::AlignHCenter)
        return QStringLiteral("<div align=\"center\">") + body + QStringLiteral("</div>");
    if (align & Qt::AlignRight)
        return QStringLiteral("<div align=\"right\">") + body + QStringLiteral("</div>");
    return QStringLiteral("<p>") + body + QStringLiteral("</p>");
}

QString Exporter::Fragment(const QTextFragment& fragment)
{
    const QTextCharFormat format = fragment.charFormat();
    // An image fragment holds one object replacement character per picture, so one IMG tag is
    // written per character, all from the same format.
    if (format.isImageFormat()) {
        QString out;
        for (qsizetype i = 0; i < fragment.text().size(); ++i)
            out += Image(format.toImageFormat());
        return out;
    }
    QString open, close;
    // Each wrap puts its opening tag after the earlier ones and its closing tag before them, so
    // tags nest properly: bold italic text comes out as <b><i>text</i></b>.
    const auto wrap = [&open, &close](const QString& tag, const QString& attrs = QString()) {
        open += u'<' + tag + attrs + u'>';
        close.prepend(QStringLiteral("</") + tag + u'>');
    };
    if (format.isAnchor() && !format.anchorHref().isEmpty())
        wrap(QStringLiteral("a"),
             QStringLiteral(" href=\"") + HtmlExporter::Escape(format.anchorHref()) + u'"');
    QString fontAttrs;
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty())
        fontAttrs += QStringLiteral(" face=\"") + HtmlExporter::Escape(families.first()) + u'"';
    if (format.fontPointSize() > 0)
        fontAttrs += QStringLiteral(" size=\"%1\"").arg(HtmlFontSize(format.fontPointSize()));
    // Colour is written only when the format sets a foreground brush itself, so text in the
    // default colour gets no color attribute.
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
        fontAttrs += QStringLiteral(" color=\"") + format.foreground().color().name() + u'"';
    if (!fontAttrs.isEmpty())
        wrap(QStringLiteral("font"), fontAttrs);
    if (format.fontWeight() >= QFont::DemiBold)
        wrap(QStringLiteral("b"));
    if (format.fontItalic())
        wrap(QStringLiteral("i"));
    // Spell-check squiggles are underlines in the format but not underlined text.
    if (format.fontUnderline() && format.underlineStyle() != QTextCharFormat::SpellCheckUnderline)
        wrap(QStringLiteral("u"));
    if (format.fontStrikeOut())
        wrap(QStringLiteral("strike"));
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        wrap(QStringLiteral("sup"));
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        wrap(QStringLiteral("sub"));
    return open + Text(fragment.text()) + close;
}

QString Exporter::Image(const QTextImageFormat& format)
{
    const QImage image = RichTextImages::Image(m_doc, format.name());
    if (image.isNull())
        return QString();
    // A size set on the format wins over the picture's own, and either one is rounded to whole
    // pixels.
    const int width = int(std::lround(format.width() > 0 ? format.width() : image.width()));
    const int height = int(std::lround(format.height() > 0 ? format.height() : image.height()));
    // Counting up before building the name makes the first picture of a fresh store "1.gif".
    ++m_pictures.counter;
    const QString path = m_pictures.folder + QString::number(m_pictures.counter) + QStringLiteral(".gif");
    GifWriter::Write(image, path);
    return QStringLiteral("<IMG SRC=\"%1\" WIDTH=%2 HEIGHT=%3>").arg(path).arg(width).arg(height);
}

QString Exporter::Text(const QString& text)
{
    QString out;
    out.reserve(text.size());
    QChar previous;
    for (QChar ch : text) {
        switch (ch.unicode()) {
        case u'\t':
            out += QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;");
            break;
        case QChar::LineSeparator:
            out += QStringLiteral("<br>");
            break;
        case u' ':
            // A space after a space becomes &nbsp; so browsers keep the run: three spaces give "
            // &nbsp;&nbsp;".
            out += previous == u' ' ? QStringLiteral("&nbsp;") : QStringLiteral(" ");
            break;
        case QChar::Nbsp:
            out += QStringLiteral("&nbsp;");
            break;
        // Pictures are written by Fragment, so their placeholder character adds nothing here.
        case QChar::ObjectReplacementCharacter:
            break;
        default:
            out += HtmlExporter::Escape(QString(ch));
            break;
        }
        previous = ch;
    }
    return out;
}

} // namespace

QString HtmlExporter::Export(const QTextDocument& document, HtmlPictureStore& pictures)
{
    Exporter exporter(document, pictures);
    return exporter.Run();
}

QString HtmlExporter::Escape(const QString& text)
{
    return text.toHtmlEscaped();
}
