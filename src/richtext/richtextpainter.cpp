#include "richtext/richtextpainter.h"

#include "richtext/richtext.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <memory>

namespace {

constexpr qreal kLayoutDpi = 96.0;

// The device that fixes the layout's font metrics at 96 dpi.
QPaintDevice* LayoutDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(int(kLayoutDpi / 0.0254 + 0.5));
        image.setDotsPerMeterY(int(kLayoutDpi / 0.0254 + 0.5));
        return image;
    }();
    return &device;
}

} // namespace

qreal RichTextPainter::DeviceDpi(const QPaintDevice& device)
{
    return device.logicalDpiX() > 0 ? device.logicalDpiX() : kLayoutDpi;
}

qreal RichTextPainter::Draw(QPainter* painter, const QTextDocument& document, QPointF topLeft, qreal width,
                            qreal dpi)
{
    if (dpi <= 0)
        dpi = kLayoutDpi;
    const qreal scale = dpi / kLayoutDpi;
    std::unique_ptr<QTextDocument> copy(document.clone());
    copy->documentLayout()->setPaintDevice(LayoutDevice());
    copy->setDocumentMargin(0);
    copy->setTextWidth(std::max<qreal>(width / scale, 1));
    const qreal height = copy->size().height();
    if (painter) {
        painter->save();
        painter->translate(topLeft);
        painter->scale(scale, scale);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette.setColor(QPalette::Text, painter->pen().color());
        copy->documentLayout()->draw(painter, context);
        painter->restore();
    }
    return height * scale;
}

qreal RichTextPainter::Draw(QPainter* painter, const QString& text, QPointF topLeft, qreal width, qreal dpi)
{
    QTextDocument document;
    RichText::Load(document, text);
    return Draw(painter, document, topLeft, width, dpi);
}
