#include "io/segmentcopy.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFragment>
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

bool InsideFrame(const QTextDocument& source, const QTextBlock& block, int position)
{
    QTextCursor cursor(block);
    cursor.setPosition(position);
    return cursor.currentFrame() != source.rootFrame();
}

// The long way, for ranges that begin or end inside a table: deleting part
// of a table follows rules of its own (cells are emptied, not removed).
std::unique_ptr<QTextDocument> CutWholeCopy(const QTextDocument& source, int from, int to)
{
    std::unique_ptr<QTextDocument> scratch(source.clone());
    QTextCursor cursor(scratch.get());
    cursor.setPosition(to);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.setPosition(0);
    cursor.setPosition(from, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    return scratch;
}

} // namespace

std::unique_ptr<QTextDocument> CopySegment(const QTextDocument& source, int from, int to)
{
    const int last = source.characterCount() - 1;
    from = std::clamp(from, 0, last);
    to = std::clamp(to, from, last);
    const QTextBlock firstBlock = source.findBlock(from);
    const QTextBlock lastBlock = source.findBlock(to);
    if (InsideFrame(source, firstBlock, from) || InsideFrame(source, lastBlock, to))
        return CutWholeCopy(source, from, to);

    auto segment = std::make_unique<QTextDocument>();
    // The writer takes the font of unformatted text from the document.
    segment->setDefaultFont(source.defaultFont());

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
