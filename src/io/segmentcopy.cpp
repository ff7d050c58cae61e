#include "io/segmentcopy.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <QTextTable>
#include <QUrl>

namespace {

// Pictures live in the document's resources, which a fragment does not
// carry: the segment gets those of the pictures it shows.
void CopyPictures(const QTextDocument& source, QTextDocument& segment)
{
    for (QTextBlock block = segment.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QUrl name(format.toImageFormat().name());
            if (segment.resource(QTextDocument::ImageResource, name).isValid())
                continue;
            const QVariant picture = source.resource(QTextDocument::ImageResource, name);
            if (picture.isValid())
                segment.addResource(QTextDocument::ImageResource, name, picture);
        }
    }
}

// The outermost table inside `scope` that holds the position, if any.
QTextTable* TableAt(const QTextDocument& source, const QTextFrame* scope, int position)
{
    QTextCursor cursor(const_cast<QTextDocument*>(&source));
    cursor.setPosition(position);
    QTextTable* table = nullptr;
    for (QTextFrame* frame = cursor.currentFrame(); frame && frame != scope; frame = frame->parentFrame()) {
        if (auto* found = qobject_cast<QTextTable*>(frame))
            table = found;
    }
    return table;
}

// Copies a range that begins or ends inside a table. The table's cells in
// the range are copied one by one, each as paragraphs of its own: a
// question laid out in a table row keeps its text without the table around
// it. Tables wholly inside the range are copied as tables. Every piece is
// copied from its own range, so the work stays linear in the range.
class TableAwareCopy
{
public:
    TableAwareCopy(const QTextDocument& source, QTextDocument& segment) : m_source(source), m_target(&segment)
    {
    }

    void Range(const QTextFrame* scope, int from, int to)
    {
        if (QTextTable* table = TableAt(m_source, scope, from)) {
            const int tableEnd = table->lastPosition();
            Cells(*table, from, std::min(to, tableEnd));
            if (to <= tableEnd)
                return;
            // The table's end mark ends a paragraph.
            m_target.insertBlock();
            from = tableEnd + 1;
        }
        QTextTable* last = TableAt(m_source, scope, to);
        const int textEnd = last ? last->firstPosition() - 1 : to;
        if (from < textEnd) {
            QTextCursor range(const_cast<QTextDocument*>(&m_source));
            range.setPosition(from);
            range.setPosition(textEnd, QTextCursor::KeepAnchor);
            m_target.insertFragment(QTextDocumentFragment(range));
        }
        if (last) {
            // So does the table's start mark.
            m_target.insertBlock();
            Cells(*last, last->firstPosition(), to);
        }
    }

private:
    void Cells(const QTextTable& table, int from, int to)
    {
        const QTextTableCell first = table.cellAt(from);
        if (!first.isValid())
            return;
        bool any = false;
        for (int row = first.row(), column = first.column(); row < table.rows(); ++row, column = 0) {
            for (; column < table.columns(); ++column) {
                const QTextTableCell cell = table.cellAt(row, column);
                if (!cell.isValid() || cell.row() != row || cell.column() != column)
                    continue; // covered by a merged cell
                if (cell.firstPosition() > to)
                    return;
                if (any)
                    m_target.insertBlock();
                any = true;
                Range(&table, std::max(from, cell.firstPosition()), std::min(to, cell.lastPosition()));
            }
        }
    }

    const QTextDocument& m_source;
    QTextCursor m_target;
};

} // namespace

std::unique_ptr<QTextDocument> CopySegment(const QTextDocument& source, int from, int to)
{
    const int last = source.characterCount() - 1;
    from = std::clamp(from, 0, last);
    to = std::clamp(to, from, last);
    const QTextBlock firstBlock = source.findBlock(from);
    const QTextBlock lastBlock = source.findBlock(to);
    auto segment = std::make_unique<QTextDocument>();
    // The writer takes the font of unformatted text from the document.
    segment->setDefaultFont(source.defaultFont());
    if (TableAt(source, source.rootFrame(), from) || TableAt(source, source.rootFrame(), to)) {
        TableAwareCopy(source, *segment).Range(source.rootFrame(), from, to);
        CopyPictures(source, *segment);
        return segment;
    }

    // The paragraph formats are those that cutting a whole copy down would
    // leave. Deleting across a paragraph end keeps the paragraph before it
    // unless the deletion has emptied that paragraph, in which case the one
    // after it stays. So the first paragraph has the format of the one the
    // segment starts in, and the last that of the one it ends in, or of the
    // document's last paragraph when the segment ends right at a
    // paragraph's start.
    const bool endsAtParagraphStart = to == lastBlock.position() && lastBlock != source.lastBlock();
    const QTextBlockFormat lastFormat =
        endsAtParagraphStart ? source.lastBlock().blockFormat() : lastBlock.blockFormat();
    const QTextBlockFormat firstFormat = firstBlock == lastBlock ? lastFormat : firstBlock.blockFormat();

    QTextCursor target(segment.get());
    if (from < to) {
        QTextCursor range(firstBlock);
        range.setPosition(from);
        range.setPosition(to, QTextCursor::KeepAnchor);
        target.insertFragment(QTextDocumentFragment(range));
        CopyPictures(source, *segment);
    }
    target.movePosition(QTextCursor::End);
    target.setBlockFormat(lastFormat);
    target.movePosition(QTextCursor::Start);
    if (segment->blockCount() > 1)
        target.setBlockFormat(firstFormat);
    return segment;
}
