/*
 * Converts rich-text fields between their stored string form and a QTextDocument, and from a
 * document to RTF, plain text or HTML. Loading sets the default font first and clears the modified
 * flag last, while the save functions only read the document. RTF and HTML work is passed to
 * RtfReader, RtfWriter and HtmlExporter; plain text is built here by walking the frame tree.
 */
#include "richtext/richtext.h"

#include "richtext/htmlexporter.h"
#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace RichText {

namespace {

// Appends one line per paragraph and one per table row. A row's cells are joined by tabs and the
// blocks inside a cell by spaces, with frames inside cells flattened into the same cell text.
void PlainFrame(const QTextFrame* frame, QStringList& lines)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (const QTextFrame* child = it.currentFrame()) {
            const auto* table = qobject_cast<const QTextTable*>(child);
            if (!table) {
                PlainFrame(child, lines);
                continue;
            }
            for (int row = 0; row < table->rows(); ++row) {
                QStringList cells;
                for (int col = 0; col < table->columns(); ++col) {
                    const QTextTableCell cell = table->cellAt(row, col);
                    // Spanned positions return their spanning cell, so each cell is taken once, at
                    // its top-left position.
                    if (!cell.isValid() || cell.row() != row || cell.column() != col)
                        continue;
                    QStringList inner;
                    for (auto c = cell.begin(); !c.atEnd(); ++c) {
                        if (c.currentFrame())
                            PlainFrame(c.currentFrame(), inner);
                        else
                            inner.append(c.currentBlock().text());
                    }
                    cells.append(inner.join(u' '));
                }
                lines.append(cells.join(u'\t'));
            }
        } else {
            lines.append(it.currentBlock().text());
        }
    }
}

} // namespace

bool IsRtf(const QString& text)
{
    return text.startsWith(QLatin1String("{\\rtf1"));
}

namespace {

void SetDefaultFont(QTextDocument& document)
{
    QFont font(kDefaultFamily);
    font.setPointSize(kDefaultPointSize);
    document.setDefaultFont(font);
}

} // namespace

void Load(QTextDocument& document, const QString& text)
{
    // The font comes first so that read text without a font of its own picks it up; the modified
    // flag is cleared last because filling the document sets it.
    SetDefaultFont(document);
    if (IsRtf(text)) {
        RtfReader::Read(text, document);
    } else {
        document.setPlainText(text);
    }
    document.setModified(false);
}

QString SaveAsRtf(const QTextDocument& document)
{
    if (LooksEmpty(document))
        return QString();
    return RtfWriter::Write(document);
}

bool LooksEmpty(const QTextDocument& document)
{
    QString plain = SaveAsPlainText(document);
    plain.remove(u'\r');
    plain.remove(u'\n');
    // Only trailing spaces are dropped, so a tab, or a space followed by text, keeps the document
    // non-empty.
    while (!plain.isEmpty() && plain.back() == u' ')
        plain.chop(1);
    if (!plain.isEmpty())
        return false;
    // A picture alone is something to show.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.text().contains(QChar::ObjectReplacementCharacter))
            return false;
    }
    return true;
}

QString SaveAsPlainText(const QTextDocument& document)
{
    QStringList lines;
    PlainFrame(document.rootFrame(), lines);
    QString text = lines.join(QStringLiteral("\r\n"));
    // Line separators inside a paragraph become CR LF too, and no-break spaces become plain
    // spaces.
    text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    text.replace(QChar::Nbsp, u' ');
    text.remove(QChar::ObjectReplacementCharacter);
    return text;
}

QString SaveAsHtml(const QTextDocument& document, HtmlPictureStore& pictures)
{
    return HtmlExporter::Export(document, pictures);
}

void LoadRtfFile(QTextDocument& document, const QByteArray& rtf)
{
    SetDefaultFont(document);
    RtfReader::Read(rtf, document);
    document.setModified(false);
}

void LoadHtml(QTextDocument& document, const QString& html)
{
    SetDefaultFont(document);
    document.setHtml(html);
    document.setModified(false);
}

QString ToPlainText(const QString& text)
{
    // Stored text that is not RTF is already plain, so it is returned without building a document.
    if (!IsRtf(text))
        return text;
    QTextDocument document;
    Load(document, text);
    return SaveAsPlainText(document);
}

QString ToHtml(const QString& text, HtmlPictureStore& pictures)
{
    QTextDocument document;
    Load(document, text);
    return SaveAsHtml(document, pictures);
}

} // namespace RichText
