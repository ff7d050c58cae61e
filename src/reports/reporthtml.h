#pragma once

#include <QString>

struct ReportFont;

// The pieces of a report's HTML page. Every text that comes from a class, a
// report or a tag value goes through HtmlText, so a student named "<script>"
// or an exam called "A & B" shows as typed; only these pieces are markup.
namespace ReportHtml {

// &, <, > and double quotes as entities.
QString HtmlText(const QString& text);
// The same, with each line break (CR LF, CR or LF) as "<BR>".
QString HtmlLines(const QString& text);
// "1" for fonts up to 8 points ... "7" above 24.
int HtmlFontSize(int points);
// The next of 8, 10, 12, 14, 18, 24, 36 at or above the size (36 above it).
int RoundedGridFontSize(int points);
// "<b><i><font face=... size=... color=#rrggbb>" + escaped text + the closing
// tags, in the order the report pages use.
QString FontRun(const ReportFont& font, const QString& escapedText);
QString PageStart(const QString& title);
QString PageEnd();
// A box: `<table border="1">` (the page box 600 wide) with its caption row.
QString BoxStart(const QString& caption, bool pageBox);
QString BoxEnd();

} // namespace ReportHtml
