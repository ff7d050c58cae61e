/*
 * Turns a QImage into GIF bytes in memory with libgif; Write then stores those bytes in a file.
 * Encode lays the picture on white, reduces it to an 8-bit palette and builds a colour map from
 * that palette. It then streams the rows through a callback that appends to a byte array, and any
 * failing libgif step yields an empty array.
 */
#include "richtext/gifwriter.h"

#include "core/safefile.h"

#include <QPainter>
#include <gif_lib.h>
#include <vector>

namespace {

// Output callback for EGifOpen: UserData is the QByteArray given to EGifOpen, and returning length
// tells libgif that every byte was taken.
int WriteToArray(GifFileType* file, const GifByteType* data, int length)
{
    static_cast<QByteArray*>(file->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

} // namespace

QByteArray GifWriter::Encode(const QImage& image)
{
    // GIF stores width and height in 16 bits, hence the 65535 limit.
    if (image.isNull() || image.width() > 65535 || image.height() > 65535)
        return QByteArray();
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    {
        QPainter painter(&opaque);
        painter.drawImage(0, 0, image);
    }
    const QImage indexed = opaque.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    const QList<QRgb> table = indexed.colorTable();
    // Rounds the palette size up to a power of two from 2 to 256, as libgif colour maps need; a
    // 5-colour palette gives 8 entries, and the last 3 are filled with black.
    int colorCount = 2;
    while (colorCount < table.size() && colorCount < 256)
        colorCount *= 2;
    ColorMapObject* map = GifMakeMapObject(colorCount, nullptr);
    if (!map)
        return QByteArray();
    for (int i = 0; i < colorCount; ++i) {
        const QRgb rgb = i < table.size() ? table[i] : qRgb(0, 0, 0);
        map->Colors[i].Red = GifByteType(qRed(rgb));
        map->Colors[i].Green = GifByteType(qGreen(rgb));
        map->Colors[i].Blue = GifByteType(qBlue(rgb));
    }
    QByteArray out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, WriteToArray, &error);
    if (!gif) {
        GifFreeMapObject(map);
        return QByteArray();
    }
    bool ok = EGifPutScreenDesc(gif, indexed.width(), indexed.height(), 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, indexed.width(), indexed.height(), false, nullptr) == GIF_OK;
    std::vector<GifPixelType> line(size_t(indexed.width()));
    for (int y = 0; ok && y < indexed.height(); ++y) {
        const uchar* src = indexed.constScanLine(y);
        std::copy(src, src + indexed.width(), line.begin());
        ok = EGifPutLine(gif, line.data(), indexed.width()) == GIF_OK;
    }
    // The file is closed whether or not writing succeeded, and a failed close also makes the
    // result empty.
    if (EGifCloseFile(gif, &error) != GIF_OK)
        ok = false;
    GifFreeMapObject(map);
    return ok ? out : QByteArray();
}

bool GifWriter::Write(const QImage& image, const QString& path)
{
    const QByteArray bytes = Encode(image);
    return !bytes.isEmpty() && SafeFile::WriteAtomically(path, bytes);
}
