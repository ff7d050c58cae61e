#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <memory>

class QPaintDevice;
class QPainter;
class QTextDocument;

// A rich text laid out once within a width, ready to be measured and drawn
// any number of times: a page engine measures a text to place it and then
// draws the same layout. The text is laid out at 96 pixels per inch and
// scaled to the device, so a line breaks at the same word on the screen, in
// the preview and on the printer.
class RichTextLayout
{
public:
    // Lays out a copy of the document wrapped within `width` device pixels of
    // a device of `dpi` pixels per inch (96 when not positive).
    RichTextLayout(const QTextDocument& document, qreal width, qreal dpi);
    // The same for a stored text (RTF or plain).
    RichTextLayout(const QString& text, qreal width, qreal dpi);
    ~RichTextLayout();
    RichTextLayout(const RichTextLayout&) = delete;
    RichTextLayout& operator=(const RichTextLayout&) = delete;

    // The height in device pixels.
    qreal Height() const;
    // Draws with the top-left corner at topLeft, in the painter's pen colour.
    void Draw(QPainter& painter, QPointF topLeft) const;
    // The document position where each line begins, in reading order.
    QList<int> LineStarts() const;

    // The device of 96 pixels per inch whose font metrics every layout uses;
    // engines that measure their own plain text use it too.
    static QPaintDevice* MetricsDevice();

private:
    void LayOut(qreal width);

    std::unique_ptr<QTextDocument> m_document;
    qreal m_scale = 1;
};
