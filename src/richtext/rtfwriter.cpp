/*
 * Writes a QTextDocument out as an RTF string. Run first walks the root frame, writing the body to
 * m_out while FontIndex and ColorIndex fill the font and colour tables. It then builds the header
 * from those tables and puts it in front. Tables at the top level become RTF rows and cells, while
 * nested frames and tables become plain paragraphs. Every non-ASCII character is escaped, so the
 * bytes convert to the string as Latin-1.
 */
#include "richtext/rtfwriter.h"

#include "richtext/richtextimages.h"

#include "core/textcodec.h"

#include <QBuffer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>
#include <cmath>

namespace {

// The table widths word processors expect, spread evenly over a 6.25 inch line.
constexpr int kTableWidthTwips = 9000;

// 15 twips per pixel, which is 96 pixels to the 1440-twip inch: 10 px gives 150 twips.
int Twips(qreal px)
{
    return int(std::lround(px * 15.0));
}

class Writer
{
public:
    explicit Writer(const QTextDocument& document) : m_doc(document)
    {
        m_defaultFamily = document.defaultFont().family();
        m_defaultPoints =
            document.defaultFont().pointSizeF() > 0 ? document.defaultFont().pointSizeF() : 12.0;
        // Registering the default family first makes it font 0, which \deff0 in the header names.
        FontIndex(m_defaultFamily);
    }
    QString Run();

private:
    int FontIndex(const QString& family);
    int ColorIndex(const QColor& color);
    void WriteFrame(const QTextFrame* frame, bool inCell);
    void WriteTable(const QTextTable* table);
    void WriteBlock(const QTextBlock& block, bool inCell);
    void WriteParagraphProps(const QTextBlockFormat& format, bool inCell);
    void WriteFragment(const QTextFragment& fragment);
    void WriteCharProps(const QTextCharFormat& format);
    void WriteImage(const QTextImageFormat& format);
    void WriteText(const QString& text);

    const QTextDocument& m_doc;
    QString m_defaultFamily;
    qreal m_defaultPoints;
    QStringList m_fonts;
    QList<QColor> m_colors;
    QByteArray m_out;
    bool m_firstParagraph = true;
};

int Writer::FontIndex(const QString& family)
{
    const QString name = family.isEmpty() ? m_defaultFamily : family;
    // Repeated families reuse their index; an empty family means the default.
    qsizetype index = m_fonts.indexOf(name);
    if (index < 0) {
        m_fonts.append(name);
        index = m_fonts.size() - 1;
    }
    return int(index);
}

// Indexes start at 1 because the colour table opens with an empty entry. Colours are compared by
// rgb(), so colours that differ only in alpha share one entry.
int Writer::ColorIndex(const QColor& color)
{
    const QColor rgb = color.toRgb();
    for (qsizetype i = 0; i < m_colors.size(); ++i) {
        if (m_colors[i].rgb() == rgb.rgb())
            return int(i) + 1;
    }
    m_colors.append(rgb);
    return int(m_colors.size());
}

QString Writer::Run()
{
    // The body is written first, so the font and colour tables are complete when the header is
    // built.
    WriteFrame(m_doc.rootFrame(), false);
    QByteArray head = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
    for (qsizetype i = 0; i < m_fonts.size(); ++i) {
        head += "{\\f" + QByteArray::number(i) + "\\fnil ";
        // Each font name is escaped by WriteText into m_out, copied into the header and then cut
        // from m_out.
        const qsizetype mark = m_out.size();
        WriteText(m_fonts[i]);
        head += m_out.mid(mark) + ";}";
        m_out.truncate(mark);
    }
    head += '}';
    if (!m_colors.isEmpty()) {
        head += "{\\colortbl;";
        for (const QColor& c : m_colors)
            head += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) +
                    "\\blue" + QByteArray::number(c.blue()) + ';';
        head += '}';
    }
    return QString::fromLatin1(head + m_out + '}');
}

void Writer::WriteFrame(const QTextFrame* frame, bool inCell)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (const QTextFrame* child = it.currentFrame()) {
            const auto* table = qobject_cast<const QTextTable*>(child);
            if (table && !inCell)
                WriteTable(table);
            else
                WriteFrame(child, inCell); // nested tables and frames keep their text as paragraphs
        } else {
            WriteBlock(it.currentBlock(), inCell);
        }
    }
}

void Writer::WriteTable(const QTextTable* table)
{
    // At least one column, so the widths below never divide by zero: 3 columns give \cellx3000,
    // 6000 and 9000.
    const int columns = std::max(table->columns(), 1);
    for (int row = 0; row < table->rows(); ++row) {
        m_out += "\\trowd\\trgaph108";
        for (int col = 1; col <= columns; ++col)
            m_out += "\\cellx" + QByteArray::number(kTableWidthTwips * col / columns);
        for (int col = 0; col < columns; ++col) {
            const QTextTableCell cell = table->cellAt(row, col);
            // A spanned cell is written only at its top-left position; the other positions it
            // covers get an empty cell.
            if (cell.isValid() && cell.row() == row && cell.column() == col) {
                bool first = true;
                for (auto it = cell.begin(); !it.atEnd(); ++it) {
                    // Paragraphs within a cell are separated by \par; \cell ends the last one.
                    if (!first)
                        m_out += "\\par";
                    first = false;
                    if (const QTextFrame* child = it.currentFrame())
                        WriteFrame(child, true);
                    else
                        WriteBlock(it.currentBlock(), true);
                }
            } else {
                m_out += "\\pard\\intbl\\plain";
            }
            m_out += "\\cell";
        }
        m_out += "\\row";
    }
    m_firstParagraph = false;
}

void Writer::WriteBlock(const QTextBlock& block, bool inCell)
{
    const QTextBlockFormat format = block.blockFormat();
    // Page breaks are written only between top-level paragraphs, never before the first one or
    // inside a cell.
    if (!inCell && !m_firstParagraph && format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) {
        // The page break ends the previous paragraph in place of its \par.
        if (m_out.endsWith("\\par"))
            m_out.chop(4);
        m_out += "\\page";
    }
    WriteParagraphProps(format, inCell);
    for (auto it = block.begin(); !it.atEnd(); ++it)
        WriteFragment(it.fragment());
    if (!inCell)
        m_out += "\\par";
    m_firstParagraph = false;
}

void Writer::WriteParagraphProps(const QTextBlockFormat& format, bool inCell)
{
    // Every paragraph starts with \pard and ends its properties with \plain, so nothing carries
    // over from the one before.
    m_out += "\\pard";
    if (inCell)
        m_out += "\\intbl";
    // Left and default alignment write nothing.
    const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
    if (align & Qt::AlignHCenter)
        m_out += "\\qc";
    else if (align & Qt::AlignRight)
        m_out += "\\qr";
    else if (align & Qt::AlignJustify)
        m_out += "\\qj";
    const auto prop = [this](const char* word, qreal px) {
        const int twips = Twips(px);
        // Zero values are left out.
        if (twips != 0)
            m_out += QByteArray("\\") + word + QByteArray::number(twips);
    };
    prop("li", format.leftMargin());
    prop("ri", format.rightMargin());
    prop("fi", format.textIndent());
    prop("sb", format.topMargin());
    prop("sa", format.bottomMargin());
    m_out += "\\plain";
}

void Writer::WriteFragment(const QTextFragment& fragment)
{
    const QTextCharFormat format = fragment.charFormat();
    if (format.isImageFormat()) {
        const QTextImageFormat image = format.toImageFormat();
        // Each character of an image fragment stands for one image.
        for (qsizetype i = 0; i < fragment.text().size(); ++i)
            WriteImage(image);
        return;
    }
    const bool link = format.isAnchor() && !format.anchorHref().isEmpty();
    if (link) {
        // A link is written as a HYPERLINK field whose result holds the text.
        m_out += "{\\field{\\*\\fldinst{HYPERLINK \"";
        WriteText(format.anchorHref());
        m_out += "\"}}{\\fldrslt";
    }
    // Each fragment has its own group, so its character formats end with it.
    m_out += '{';
    WriteCharProps(format);
    // The space ends the last control word, so text that starts with a letter or digit is not read
    // as part of it.
    m_out += ' ';
    WriteText(fragment.text());
    m_out += '}';
    if (link)
        m_out += "}}";
}

void Writer::WriteCharProps(const QTextCharFormat& format)
{
    const QStringList families = format.fontFamilies().toStringList();
    m_out += "\\f" + QByteArray::number(FontIndex(families.isEmpty() ? QString() : families.first()));
    const qreal points = format.fontPointSize() > 0 ? format.fontPointSize() : m_defaultPoints;
    // Half points: 10.5 points gives \fs21.
    m_out += "\\fs" + QByteArray::number(std::lround(points * 2));
    if (format.fontWeight() >= QFont::DemiBold)
        m_out += "\\b";
    if (format.fontItalic())
        m_out += "\\i";
    if (format.fontStrikeOut())
        m_out += "\\strike";
    switch (format.underlineStyle()) {
    case QTextCharFormat::NoUnderline:
        if (format.fontUnderline())
            m_out += "\\ul";
        break;
    case QTextCharFormat::DotLine:
        m_out += "\\uld";
        break;
    case QTextCharFormat::DashUnderline:
        m_out += "\\uldash";
        break;
    case QTextCharFormat::WaveUnderline:
        m_out += "\\ulwave";
        break;
    case QTextCharFormat::SpellCheckUnderline:
        break; // the spelling marks are not part of the text
    default:
        m_out += "\\ul";
        break;
    }
    // Colours are written only when the format sets a brush.
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
        m_out += "\\cf" + QByteArray::number(ColorIndex(format.foreground().color()));
    if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush)
        m_out += "\\chcbpat" + QByteArray::number(ColorIndex(format.background().color()));
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        m_out += "\\super";
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        m_out += "\\sub";
}

void Writer::WriteImage(const QTextImageFormat& format)
{
    QByteArray kind;
    // Stored image bytes are written as they are; otherwise the image is saved as PNG.
    QByteArray bytes = RichTextImages::StoredBytes(m_doc, format.name(), &kind);
    QSize size;
    if (bytes.isEmpty()) {
        const QImage image = RichTextImages::Image(m_doc, format.name());
        if (image.isNull())
            return;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        kind = "png";
        size = image.size();
    }
    // With stored bytes, the pixel size comes from the decoded image.
    if (!size.isValid()) {
        const QImage image = RichTextImages::Image(m_doc, format.name());
        size = image.size();
    }
    const qreal width = format.width() > 0 ? format.width() : size.width();
    const qreal height = format.height() > 0 ? format.height() : size.height();
    // The kind names the blip word, for example "png" gives \pngblip; the bytes follow as hex.
    m_out += "{\\pict\\" + kind + "blip\\picw" + QByteArray::number(size.width()) + "\\pich" +
             QByteArray::number(size.height()) + "\\picwgoal" + QByteArray::number(Twips(width)) +
             "\\pichgoal" + QByteArray::number(Twips(height)) + ' ' + bytes.toHex() + '}';
}

void Writer::WriteText(const QString& text)
{
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            m_out += '\\';
            m_out += char(u);
        } else if (u == '\t') {
            m_out += "\\tab ";
        } else if (u == QChar::LineSeparator) {
            m_out += "\\line ";
        } else if (u == 0x00A0) {
            m_out += "\\~";
        } else if (u >= 0x20 && u < 0x7F) {
            m_out += char(u);
        } else if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == QChar::ObjectReplacementCharacter) {
            continue;
        } else {
            QByteArray one;
            if (TextCodec::EncodeCp1252(QString(ch), one) && one.size() == 1) {
                m_out += "\\'" + one.toHex();
            } else {
                m_out += "\\u" + QByteArray::number(qint16(u)) + '?';
            }
        }
    }
}

} // namespace

QString RtfWriter::Write(const QTextDocument& document)
{
    Writer writer(document);
    return writer.Run();
}
