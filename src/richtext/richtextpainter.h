#pragma once

#include <QPointF>
#include <QString>

class QPainter;
class QTextDocument;

// One-off drawing of a rich text wrapped within a width on any paint
// device; each call lays the text out afresh (RichTextLayout keeps one
// layout for measuring and drawing).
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
};
