/*
 * Paints the program icon with QPainter into a transparent premultiplied ARGB image of any square
 * size, giving every coordinate, radius and pen width as a fraction of that size so that one
 * drawing serves all sizes. ApplicationIcon gathers eight such paintings, from 16 to 256 pixels,
 * into one QIcon, so a request at one of those sizes gets a drawing made for it rather than a
 * scaled one.
 */
#include "ui/widgets/appicon.h"

#include <QPainter>
#include <QPainterPath>

QImage PaintApplicationIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // The tile.
    QLinearGradient tile(0, 0, 0, s);
    tile.setColorAt(0, QColor(0x2f, 0x6f, 0xc4));
    tile.setColorAt(1, QColor(0x1d, 0x4e, 0x93));
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(0.04 * s, 0.04 * s, 0.92 * s, 0.92 * s), 0.18 * s, 0.18 * s);
    // The sheet.
    const QRectF sheet(0.24 * s, 0.16 * s, 0.52 * s, 0.68 * s);
    p.setBrush(QColor(0xfb, 0xfb, 0xf7));
    p.drawRoundedRect(sheet, 0.04 * s, 0.04 * s);
    // Lines of questions.
    if (size >= 24) {
        // The pen never goes below one pixel: at 24 the fraction gives 0.72, so 1.0 is used.
        p.setPen(QPen(QColor(0x9a, 0xa8, 0xbb), std::max(1.0, 0.03 * s), Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 4; ++i) {
            const qreal y = sheet.top() + sheet.height() * (0.2 + 0.17 * i);
            p.drawLine(QPointF(sheet.left() + 0.08 * s, y), QPointF(sheet.right() - 0.08 * s, y));
        }
    }
    // The mark.
    QPainterPath check;
    check.moveTo(0.36 * s, 0.56 * s);
    check.lineTo(0.47 * s, 0.68 * s);
    check.lineTo(0.72 * s, 0.36 * s);
    p.setPen(
        QPen(QColor(0xd6, 0x2f, 0x2f), std::max(1.5, 0.085 * s), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(check);
    return image;
}

QIcon ApplicationIcon()
{
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(PaintApplicationIcon(size)));
    return icon;
}
