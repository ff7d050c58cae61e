#pragma once

#include <QString>

class QTextDocument;
struct HtmlPictureStore;

// The text exchange of the rich-text fields (question texts, section
// directions, notes, lesson fields). Texts are stored as strings: one-line
// RTF when they begin with "{\rtf1", plain text otherwise. Everything runs in
// memory.
namespace RichText {

inline const QString kDefaultFamily = QStringLiteral("Times New Roman");
constexpr int kDefaultPointSize = 10;

bool IsRtf(const QString& text);
// Loads a stored text: RTF, or plain text shown in Times New Roman 10.
void Load(QTextDocument& document, const QString& text);
// Loads an RTF file's bytes as they are, NUL bytes and all; unformatted
// text is shown in the same font as Load's.
void LoadRtfFile(QTextDocument& document, const QByteArray& rtf);
// The stored RTF form; the empty string when the document shows nothing
// (its plain text, without trailing blanks, carriage returns and line
// feeds, is empty).
QString SaveAsRtf(const QTextDocument& document);
// Plain text: paragraphs and line breaks as CR LF, table cells separated by
// a tab, pictures left out.
QString SaveAsPlainText(const QTextDocument& document);
// The HTML form that postings use (see HtmlExporter).
QString SaveAsHtml(const QTextDocument& document, HtmlPictureStore& pictures);
// A fetched or pasted HTML page as a document.
void LoadHtml(QTextDocument& document, const QString& html);
// True when the text shows nothing (the empty-text rule of SaveAsRtf).
bool LooksEmpty(const QTextDocument& document);

// Shortcuts from a stored text.
QString ToPlainText(const QString& text);
QString ToHtml(const QString& text, HtmlPictureStore& pictures);

} // namespace RichText
