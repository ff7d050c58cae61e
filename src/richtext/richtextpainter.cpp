/*
 * Draws or measures a rich text by building a temporary RichTextLayout on each call. It draws only
 * when a painter is given and returns the height either way.
 */
#include "richtext/richtextpainter.h"

#include "richtext/richtextlayout.h"

namespace {

qreal DrawLayout(QPainter* painter, const RichTextLayout& layout, QPointF topLeft)
{
    if (painter)
        layout.Draw(*painter, topLeft);
    return layout.Height();
}

} // namespace

qreal RichTextPainter::Draw(QPainter* painter, const QTextDocument& document, QPointF topLeft, qreal width,
                            qreal dpi)
{
    return DrawLayout(painter, RichTextLayout(document, width, dpi), topLeft);
}

qreal RichTextPainter::Draw(QPainter* painter, const QString& text, QPointF topLeft, qreal width, qreal dpi)
{
    return DrawLayout(painter, RichTextLayout(text, width, dpi), topLeft);
}
