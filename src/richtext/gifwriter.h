#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Encodes pictures as GIF (through libgif) for the HTML that the posting
// sends: browsers of every age show GIF. Colours are reduced to a 256-colour
// palette; transparent parts are laid on white.
class GifWriter
{
public:
    // Empty when the image is null or encoding fails.
    static QByteArray Encode(const QImage& image);
    // Writes the file atomically; false when encoding or writing fails.
    static bool Write(const QImage& image, const QString& path);
};
