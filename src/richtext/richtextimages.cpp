/*
 * Names, creates and reads the picture resources of a QTextDocument. Names come from a counter
 * kept as a dynamic property on the document itself, so each document numbers its pictures on its
 * own. Reads accept whatever form the resource holds: an image, a pixmap or encoded bytes.
 */
#include "richtext/richtextimages.h"

#include <QBuffer>
#include <QPainter>
#include <QTextDocument>
#include <QUrl>
#include <QVariant>

namespace RichTextImages {

namespace {
const char* const kCounterProperty = "mwImageCounter";
const QString kPlaceholder = QStringLiteral("rtfimage:placeholder");
} // namespace

QString NewName(QTextDocument& document)
{
    // A document without the property gives 0, so its first name is "rtfimage:1".
    const int next = document.property(kCounterProperty).toInt() + 1;
    document.setProperty(kCounterProperty, next);
    return kScheme + u':' + QString::number(next);
}

QString PlaceholderName(QTextDocument& document)
{
    // The box is made once per document and reused under the same name afterwards: 32 by 32 light
    // grey with a one-pixel darker border.
    if (!document.resource(QTextDocument::ImageResource, QUrl(kPlaceholder)).isValid()) {
        QImage box(32, 32, QImage::Format_RGB32);
        box.fill(QColor(0xE0, 0xE0, 0xE0));
        const QRgb edge = qRgb(0x80, 0x80, 0x80);
        for (int i = 0; i < 32; ++i) {
            box.setPixel(i, 0, edge);
            box.setPixel(i, 31, edge);
            box.setPixel(0, i, edge);
            box.setPixel(31, i, edge);
        }
        document.addResource(QTextDocument::ImageResource, QUrl(kPlaceholder), box);
    }
    return kPlaceholder;
}

QImage Image(const QTextDocument& document, const QString& name)
{
    const QVariant data = document.resource(QTextDocument::ImageResource, QUrl(name));
    if (data.userType() == QMetaType::QImage)
        return data.value<QImage>();
    if (data.userType() == QMetaType::QPixmap || data.canConvert<QImage>())
        return data.value<QImage>();
    // Encoded bytes are decoded on every call, with the format guessed from the data.
    if (data.userType() == QMetaType::QByteArray)
        return QImage::fromData(data.toByteArray());
    return QImage();
}

QByteArray StoredBytes(const QTextDocument& document, const QString& name, QByteArray* kind)
{
    const QVariant data = document.resource(QTextDocument::ImageResource, QUrl(name));
    if (data.userType() == QMetaType::QByteArray) {
        const QByteArray bytes = data.toByteArray();
        // Only byte resources with a PNG or JPEG signature count as stored bytes; anything else
        // clears kind and returns empty, so kind must not be null.
        if (bytes.startsWith("\x89PNG")) {
            *kind = "png";
            return bytes;
        }
        if (bytes.startsWith("\xFF\xD8")) {
            *kind = "jpeg";
            return bytes;
        }
    }
    kind->clear();
    return QByteArray();
}

QString AddImage(QTextDocument& document, const QImage& image)
{
    const QString name = NewName(document);
    document.addResource(QTextDocument::ImageResource, QUrl(name), image);
    return name;
}

} // namespace RichTextImages
