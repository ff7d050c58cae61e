#pragma once

#include <QString>

class QTextDocument;
struct HtmlPictureStore;

// The HTML form of a rich text, as the posting sends it: one line per
// paragraph ("<p>...</p>", or "<div align=...>...</div>" when centred or
// right-aligned), joined by CR LF, with <b>, <i>, <u>, <strike>, <sup>,
// <sub>, <a href> and <font face size color>. Each picture is written as the
// store's next GIF file and referred to as <IMG SRC="path" WIDTH=w HEIGHT=h>
// with its size in screen pixels.
class HtmlExporter
{
public:
    static QString Export(const QTextDocument& document, HtmlPictureStore& pictures);
    // HTML text escaped for an element's content or an attribute.
    static QString Escape(const QString& text);
};
