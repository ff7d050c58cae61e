/*
 * Turns the reader's body events, which arrive in document order, into a QTextDocument. Text
 * collects in a run until its character properties change or a break, cell, row, picture or the
 * end flushes it; FlushRun first brings the table state in line with the paragraph's inTable.
 * \cell and \row only set pending moves, and these are applied when more content or a paragraph
 * break needs a cell. A trailing \row therefore never adds an empty row. Once the cell limit is
 * reached the table closes, and m_tableOff makes the rest of it flow as tab-separated text and
 * paragraphs until a paragraph outside the table. Finish must come last; the font, colour and
 * field tables are held by reference and must outlive the builder.
 */
#include "richtext/rtfdocumentbuilder.h"

#include "richtext/richtextimages.h"
#include "richtext/rtfdestinations.h"

#include <QBuffer>
#include <QImageReader>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <algorithm>

namespace {

// Limits that keep hostile input from costing more than its length.
constexpr int kMaxTableColumns = 63;
constexpr int kMaxTableCells = 20000;
constexpr qint64 kMaxImagePixels = 64LL * 1000 * 1000; // decoded, per document
constexpr int kMaxPicturePx = 4000;

} // namespace

QString RtfShownText(const QString& text)
{
    QString clean;
    clean.reserve(text.size());
    // The check works on UTF-16 units. None of the listed values is a surrogate, so characters
    // outside the BMP pass through unchanged.
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if ((u < 0x20 && u != '\t') || (u >= 0x7F && u <= 0x9F) || u == 0x2029 || u == 0xFFFC ||
            u == 0xFDD0 || u == 0xFDD1 || u == 0xFEFF || u == 0xFFFE || u == 0xFFFF)
            continue;
        clean.append(ch);
    }
    return clean;
}

RtfDocumentBuilder::RtfDocumentBuilder(QTextDocument& document, const RtfFontTable& fonts,
                                       const RtfColorTable& colors, const RtfFields& fields)
    : m_doc(document), m_cursor(&document), m_fonts(fonts), m_colors(colors), m_fields(fields)
{
}

void RtfDocumentBuilder::AppendText(const QString& text, const RtfCharProps& props, const RtfParaProps& para)
{
    const QString clean = RtfShownText(text);
    // Text that cleans to nothing neither flushes the run nor changes its properties.
    if (clean.isEmpty())
        return;
    // Properties are compared member by member with the defaulted ==, so any differing member
    // starts a new run.
    if (!m_run.isEmpty() && !(m_runProps == props))
        FlushRun(para);
    if (m_run.isEmpty())
        m_runProps = props;
    m_run += clean;
}

QTextCharFormat RtfDocumentBuilder::CharFormat(const RtfCharProps& props)
{
    // Only the most recent format is cached, which serves runs split only by breaks.
    if (m_haveCachedFormat && m_cachedProps == props)
        return m_cachedFormat;
    QTextCharFormat format;
    const QString family = m_fonts.Family(props.font);
    if (!family.isEmpty())
        format.setFontFamilies(QStringList{family});
    // \fs24 gives 12 pt; \fs1 is raised to 2 half-points, which gives 1 pt.
    format.setFontPointSize(std::clamp(props.halfPoints, 2, 3276) / 2.0);
    if (props.bold)
        format.setFontWeight(QFont::Bold);
    if (props.italic)
        format.setFontItalic(true);
    if (props.strike)
        format.setFontStrikeOut(true);
    if (props.caps)
        format.setFontCapitalization(props.caps == 1 ? QFont::AllUppercase : QFont::SmallCaps);
    // Values 1, 2 and any above 5 fall to the default branch, so they are drawn as a single
    // underline.
    switch (props.underline) {
    case 0:
        break;
    case 3:
        format.setUnderlineStyle(QTextCharFormat::DotLine);
        break;
    case 4:
        format.setUnderlineStyle(QTextCharFormat::DashUnderline);
        break;
    case 5:
        format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        break;
    default:
        format.setUnderlineStyle(QTextCharFormat::SingleUnderline);
        break;
    }
    // At gives an invalid colour for index 0, so the automatic colour leaves the foreground unset.
    const QColor foreground = m_colors.At(props.fg);
    if (foreground.isValid())
        format.setForeground(foreground);
    const QColor background = m_colors.At(props.bg);
    if (background.isValid())
        format.setBackground(background);
    if (props.vertical == 1)
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (props.vertical == 2)
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    // A link of -1 gives an empty target, so no anchor is set.
    const QString link = m_fields.Link(props.link);
    if (!link.isEmpty()) {
        format.setAnchor(true);
        format.setAnchorHref(link);
    }
    m_cachedProps = props;
    m_cachedFormat = format;
    m_haveCachedFormat = true;
    return format;
}

void RtfDocumentBuilder::FlushRun(const RtfParaProps& para)
{
    if (m_run.isEmpty())
        return;
    // The table is synced first so that the text lands in the current cell, or after the table
    // when the paragraph is not in one.
    SyncTable(para.inTable);
    m_cursor.insertText(m_run, CharFormat(m_runProps));
    m_run.clear();
    // Marks that the current block now has content, so OpenTable and Finish leave it in place.
    m_lastWasPar = false;
}

QTextBlockFormat RtfDocumentBuilder::BlockFormat(const RtfParaProps& para)
{
    // Starting from the block's own format keeps properties this does not set, such as the
    // page-break policy.
    QTextBlockFormat format = m_cursor.blockFormat();
    static const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    format.setAlignment(aligns[para.align & 3]);
    // Converts twips at 15 per pixel after clamping to ±31680, so 720 gives 48 px. Margins are
    // floored at 0, but the first-line indent may stay negative.
    const auto px = [](int twips) { return std::clamp(twips, -31680, 31680) / 15.0; };
    format.setLeftMargin(std::max(0.0, px(para.li)));
    format.setRightMargin(std::max(0.0, px(para.ri)));
    format.setTextIndent(px(para.fi));
    format.setTopMargin(std::max(0.0, px(para.sb)));
    format.setBottomMargin(std::max(0.0, px(para.sa)));
    return format;
}

void RtfDocumentBuilder::ParagraphBreak(const RtfParaProps& para)
{
    FlushRun(para);
    SyncTable(para.inTable);
    if (m_table)
        ApplyPendingMoves();
    // insertBlock gives the new block the cursor's current block format. The page-break policy is
    // then reset on it, so a \page does not repeat on every following paragraph.
    m_cursor.setBlockFormat(BlockFormat(para));
    m_cursor.insertBlock();
    // The new block has not had its final format yet; EndBody or Finish applies it.
    m_lastFormatSet = false;
    if (m_cursor.blockFormat().pageBreakPolicy() != QTextFormat::PageBreak_Auto) {
        QTextBlockFormat format = m_cursor.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
        m_cursor.setBlockFormat(format);
    }
    m_lastWasPar = true;
}

void RtfDocumentBuilder::PageBreak(const RtfParaProps& para)
{
    ParagraphBreak(para);
    QTextBlockFormat format = m_cursor.blockFormat();
    // The break goes on the new block, so the paragraph after \page starts a new page.
    format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    m_cursor.setBlockFormat(format);
}

void RtfDocumentBuilder::SyncTable(bool inTable)
{
    // While m_tableOff is set, a table paragraph does not open a new table; only a paragraph
    // outside any table clears the flag.
    if (inTable && !m_table && !m_tableOff)
        OpenTable();
    else if (!inTable && (m_table || m_tableOff)) {
        if (m_table)
            CloseTable();
        m_tableOff = false;
    }
    if (m_table)
        ApplyPendingMoves();
}

void RtfDocumentBuilder::OpenTable()
{
    QTextTableFormat format;
    format.setBorder(1);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setCellPadding(2);
    format.setCellSpacing(0);
    format.setBorderCollapse(true);
    // The width comes from the count of \cellx in the last row definition; later cells add columns
    // as needed.
    const int columns = std::clamp(m_rowCellDefs, 1, kMaxTableColumns);
    // A table placed in an empty paragraph would keep that paragraph in front
    // of it; the table takes the paragraph's place instead.
    if (m_lastWasPar && m_cursor.block().length() == 1 && m_cursor.block().previous().isValid() &&
        !QTextCursor(m_cursor.block().previous()).currentTable()) {
        m_cursor.deletePreviousChar();
        m_cursor.movePosition(QTextCursor::EndOfBlock);
    }
    m_table = m_cursor.insertTable(1, columns, format);
    m_row = 0;
    m_col = 0;
    m_cellPending = false;
    m_rowPending = false;
    // The cursor now points into cell (0,0); later text goes into the table until CloseTable moves
    // it past the table.
    m_cursor = m_table->cellAt(0, 0).firstCursorPosition();
}

void RtfDocumentBuilder::CloseTable()
{
    // Spare rows left from batch growth, below the current row, are removed.
    if (m_table->rows() > m_row + 1)
        m_table->removeRows(m_row + 1, m_table->rows() - m_row - 1);
    m_cursor = m_table->lastCursorPosition();
    m_cursor.movePosition(QTextCursor::NextBlock);
    m_table = nullptr;
    m_cellPending = m_rowPending = false;
}

// Moves to the cell that the last \cell or \row pointed at; false when the
// table has grown as far as it may (the rest then flows as paragraphs).
bool RtfDocumentBuilder::ApplyPendingMoves()
{
    if (m_rowPending) {
        m_rowPending = false;
        m_cellPending = false;
        const int columns = m_table->columns();
        // Moving to row m_row+1 needs m_row+2 rows. With 63 columns, 317 rows make 19971 cells and
        // fit, but 318 make 20034, so the table closes there.
        if (qint64(m_row + 2) * columns > kMaxTableCells) {
            CloseTable();
            m_tableOff = true;
            return false;
        }
        if (m_row + 1 >= m_table->rows()) {
            // Rows are added in growing batches (the spare ones go when the
            // table ends): adding them one by one costs the square of the count.
            const int room = int(kMaxTableCells / columns) - m_table->rows();
            // Each batch doubles the row count (1, 2, 4, ...), capped by the room left under
            // kMaxTableCells, with at least one row.
            m_table->appendRows(std::clamp(m_table->rows(), 1, std::max(room, 1)));
        }
        ++m_row;
        m_col = 0;
        m_cursor = m_table->cellAt(m_row, 0).firstCursorPosition();
    }
    if (m_cellPending) {
        m_cellPending = false;
        // A \cell beyond the last allowed column, or one whose new column would break the cell
        // limit, writes a tab in the current cell instead of moving.
        if (m_col + 1 >= kMaxTableColumns ||
            (m_col + 1 >= m_table->columns() &&
             qint64(m_table->rows()) * (m_table->columns() + 1) > kMaxTableCells)) {
            m_cursor.insertText(QStringLiteral("\t"));
            return true;
        }
        ++m_col;
        // A row with more cells than the table has widens the whole table by one column.
        if (m_col >= m_table->columns())
            m_table->appendColumns(1);
        m_cursor = m_table->cellAt(m_row, m_col).firstCursorPosition();
    }
    return true;
}

void RtfDocumentBuilder::CellEnd(const RtfParaProps& para)
{
    FlushRun(para);
    // This opens a table even when the paragraph properties lack \intbl. With the table off, cells
    // are separated by tabs.
    SyncTable(true);
    if (m_tableOff) {
        m_cursor.insertText(QStringLiteral("\t"));
        return;
    }
    // The format goes on the cell's last block before the pending move leaves it.
    m_cursor.setBlockFormat(BlockFormat(para));
    m_cellPending = true;
    m_lastWasPar = false;
}

void RtfDocumentBuilder::RowEnd(const RtfParaProps& para)
{
    FlushRun(para);
    if (m_tableOff) {
        ParagraphBreak(para);
        return;
    }
    if (m_table) {
        // The row's last \cell move is replaced by the move to the next row, so no extra column is
        // added.
        m_cellPending = false;
        m_rowPending = true;
    }
}

void RtfDocumentBuilder::Picture(RtfPicture picture, const RtfParaProps& para)
{
    const auto twipsToPx = [](int twips, int scale) {
        // Multiplies by the scale percent and divides by 15 twips per pixel: 1440 twips at scale
        // 50 gives 48 px.
        return qreal(std::clamp(twips, 0, 1000000)) * std::clamp(scale, 1, 1000) / 100.0 / 15.0;
    };
    qreal width = twipsToPx(picture.goalw, picture.scalex);
    qreal height = twipsToPx(picture.goalh, picture.scaley);
    QString name;
    if (picture.kind == 1 || picture.kind == 2) {
        // The picture is taken by value, so the buffer can wrap its data.
        QBuffer buffer(&picture.data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        const QSize size = reader.size();
        const qint64 pixels = qint64(std::max(size.width(), 0)) * std::max(size.height(), 0);
        // Images that cannot be read, or that would take the document past kMaxImagePixels, become
        // placeholders.
        if (reader.canRead() && size.isValid() && pixels > 0 && m_imagePixels + pixels <= kMaxImagePixels) {
            m_imagePixels += pixels;
            name = RichTextImages::NewName(m_doc);
            m_doc.addResource(QTextDocument::ImageResource, QUrl(name), picture.data);
            // Without a goal size, the image's own pixel size is used.
            if (width <= 0 || height <= 0) {
                width = size.width();
                height = size.height();
            }
        }
    }
    if (name.isEmpty()) {
        name = RichTextImages::PlaceholderName(m_doc);
        if (width <= 0 || height <= 0) {
            // \picw and \pich are in pixels for bitmaps and in 0.01 mm for metafiles.
            const bool metafile = picture.kind == 3;
            // For a metafile, a \picw of 2540 gives 96 px at scale 100.
            const auto fromPic = [metafile](int value) {
                return metafile ? std::clamp(value, 0, 10000000) * 96.0 / 2540.0
                                : qreal(std::clamp(value, 0, 100000));
            };
            width = fromPic(picture.picw) * std::clamp(picture.scalex, 1, 1000) / 100.0;
            height = fromPic(picture.pich) * std::clamp(picture.scaley, 1, 1000) / 100.0;
        }
        if (width <= 0 || height <= 0)
            width = height = 32;
    }
    // Each side is finally clamped to between 1 and kMaxPicturePx pixels.
    InsertImage(name, std::clamp<qreal>(width, 1, kMaxPicturePx), std::clamp<qreal>(height, 1, kMaxPicturePx),
                para);
}

void RtfDocumentBuilder::InsertImage(const QString& name, qreal width, qreal height, const RtfParaProps& para)
{
    FlushRun(para);
    SyncTable(para.inTable);
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(width);
    format.setHeight(height);
    m_cursor.insertImage(format);
    m_lastWasPar = false;
}

void RtfDocumentBuilder::EndBody(const RtfParaProps& para)
{
    // Applies the body's paragraph properties while they are still in force; Finish then leaves
    // the format alone unless a later break clears m_lastFormatSet.
    m_cursor.setBlockFormat(BlockFormat(para));
    m_lastFormatSet = true;
}

void RtfDocumentBuilder::Finish(const RtfParaProps& para, const QStringList& footnotes)
{
    FlushRun(para);
    if (m_table)
        CloseTable();
    if (!m_lastFormatSet)
        m_cursor.setBlockFormat(BlockFormat(para));
    // Word processors end the last paragraph with \par; the empty block that
    // follows is not part of the text.
    if (m_lastWasPar && m_cursor.block().length() == 1 && m_cursor.block().previous().isValid()) {
        QTextCursor previous(m_cursor.block().previous());
        if (!previous.currentTable() && previous.block().next() == m_cursor.block()) {
            // The previous paragraph's format is put back after the merge, so it keeps its own
            // format.
            const QTextBlockFormat kept = previous.blockFormat();
            m_cursor.deletePreviousChar();
            m_cursor.setBlockFormat(kept);
        }
    }
    if (!footnotes.isEmpty()) {
        m_cursor.movePosition(QTextCursor::End);
        for (const QString& note : footnotes) {
            // Each footnote gets its own block with default formats, so it does not take on the
            // last run's format.
            m_cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
            m_cursor.insertText(note);
        }
    }
}
