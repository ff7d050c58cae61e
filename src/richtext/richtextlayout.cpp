/*
 * Keeps a private document laid out at 96 pixels per inch and maps it to the target device by a
 * single scale factor. The constructors load or clone the text, then LayOut sets the metrics
 * device, margin and wrapping width. Height, Draw and LineStarts all read that one layout.
 */
#include "richtext/richtextlayout.h"

#include "richtext/richtext.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

constexpr qreal kLayoutDpi = 96.0;

qreal ScaleOf(qreal dpi)
{
    // At 300 dpi the scale is 300 / 96 = 3.125.
    return (dpi > 0 ? dpi : kLayoutDpi) / kLayoutDpi;
}

} // namespace

// The document is cloned so that the margin, width and paint device set here never change the
// caller's document.
RichTextLayout::RichTextLayout(const QTextDocument& document, qreal width, qreal dpi)
    : m_document(document.clone()), m_scale(ScaleOf(dpi))
{
    LayOut(width);
}

RichTextLayout::RichTextLayout(const QString& text, qreal width, qreal dpi)
    : m_document(std::make_unique<QTextDocument>()), m_scale(ScaleOf(dpi))
{
    RichText::Load(*m_document, text);
    LayOut(width);
}

RichTextLayout::~RichTextLayout() = default;

QPaintDevice* RichTextLayout::MetricsDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        // 96 / 0.0254 is about 3779.5 dots per metre; adding 0.5 before truncating gives 3780.
        image.setDotsPerMeterX(int(kLayoutDpi / 0.0254 + 0.5));
        image.setDotsPerMeterY(int(kLayoutDpi / 0.0254 + 0.5));
        return image;
    }();
    return &device;
}

void RichTextLayout::LayOut(qreal width)
{
    m_document->documentLayout()->setPaintDevice(MetricsDevice());
    m_document->setDocumentMargin(0);
    // Device pixels become layout pixels: 600 pixels at 300 dpi wrap at 192, and the width never
    // drops below 1.
    m_document->setTextWidth(std::max<qreal>(width / m_scale, 1));
}

qreal RichTextLayout::Height() const
{
    return m_document->size().height() * m_scale;
}

void RichTextLayout::Draw(QPainter& painter, QPointF topLeft) const
{
    painter.save();
    painter.translate(topLeft);
    painter.scale(m_scale, m_scale);
    QAbstractTextDocumentLayout::PaintContext context;
    // Text without its own colour takes the painter's pen colour through the palette.
    context.palette.setColor(QPalette::Text, painter.pen().color());
    m_document->documentLayout()->draw(&painter, context);
    painter.restore();
}

QList<int> RichTextLayout::LineStarts() const
{
    m_document->size(); // completes the layout of every block
    QList<int> starts;
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int i = 0; layout && i < layout->lineCount(); ++i)
            starts.append(block.position() + layout->lineAt(i).textStart());
    }
    return starts;
}
