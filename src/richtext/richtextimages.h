#pragma once

#include <QImage>
#include <QString>

class QTextDocument;

// Pictures inside a rich-text document are document resources named
// "rtfimage:N". Their data is either the original PNG or JPEG bytes, or a
// QImage (pictures inserted by the user, or decoded once drawn).
namespace RichTextImages {

inline const QString kScheme = QStringLiteral("rtfimage");

// A fresh resource name for the document.
QString NewName(QTextDocument& document);
// The one grey box that stands for pictures that cannot be shown.
QString PlaceholderName(QTextDocument& document);
// The picture as an image (null when the resource is missing or unreadable).
QImage Image(const QTextDocument& document, const QString& name);
// The picture's bytes as stored, with their kind: "png", "jpeg", or empty
// when the resource is an image that must be encoded first.
QByteArray StoredBytes(const QTextDocument& document, const QString& name, QByteArray* kind);
// Adds an image as a new resource and returns its name.
QString AddImage(QTextDocument& document, const QImage& image);

} // namespace RichTextImages
