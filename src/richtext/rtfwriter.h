#pragma once

#include <QString>

class QTextDocument;

// Writes a QTextDocument as RTF on one line, beginning "{\rtf1", in
// Windows-1252 (\ansicpg1252) with \uN escapes for every other character.
// It writes every format RtfReader reads: fonts, sizes, bold, italic,
// underline, strike-through, colours, super- and subscript, links, paragraph
// alignment, indents and spacing, page breaks, tables and pictures (PNG as
// \pngblip, JPEG kept as \jpegblip).
class RtfWriter
{
public:
    static QString Write(const QTextDocument& document);
};
