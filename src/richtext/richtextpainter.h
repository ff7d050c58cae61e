#pragma once

#include <QPointF>
#include <QString>

class QPainter;
class QPaintDevice;
class QTextDocument;

// Draws a rich text wrapped within a width on any paint device. The text is
// laid out at 96 pixels per inch and scaled to the device, so a line breaks
// at the same word on the screen, in the preview and on the printer.
class RichTextPainter
{
public:
    // Draws the document (or only measures it when painter is null) with its
    // top-left corner at topLeft, wrapped within width device pixels, on a
    // device of dpi pixels per inch. Returns the height in device pixels.
    static qreal Draw(QPainter* painter, const QTextDocument& document, QPointF topLeft, qreal width,
                      qreal dpi);
    // The same for a stored text (RTF or plain).
    static qreal Draw(QPainter* painter, const QString& text, QPointF topLeft, qreal width, qreal dpi);
    static qreal Measure(const QString& text, qreal width, qreal dpi)
    {
        return Draw(nullptr, text, QPointF(), width, dpi);
    }
    // The device's horizontal resolution.
    static qreal DeviceDpi(const QPaintDevice& device);
};
