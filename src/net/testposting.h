#pragma once

#include <QString>
#include <QStringList>
#include <functional>

struct questiontype;
struct testtype;

// The posting text of a test: the line-oriented rendering that the server's
// pages read line by line to let students take the test in a browser. Every
// text a student sees is HTML; each question is flattened into a fixed
// sequence of lines; the pictures of question texts travel as fields of
// their own and are referred to as "$$FNAMEPATH$$" + k + extension.
namespace Net {

// The rich-text component's part: the HTML of an RTF text, with every
// picture written as a file; the paths of the files it wrote this time are
// appended to `written`.
using RtfToHtml = std::function<QString(const QString& rtf, QStringList& written)>;

struct PostingRendering
{
    QString text;         // posting lines, each ending with a lone CR
    QStringList pictures; // the picture list, in "$$FNAMEPATH$$" order
};

class TestPostingWriter
{
public:
    // `rtfToHtml` starts its picture numbering again for each BuildTestPosting
    // when `resetPictures` is given.
    TestPostingWriter(RtfToHtml rtfToHtml, std::function<void()> resetPictures = {});

    // Renders the test (whose section shares are brought up to date on a
    // copy: the test itself is not changed).
    PostingRendering BuildTestPosting(const testtype& test);

    // The text as HTML for version v of the question (none: no token
    // expansion). Plain texts are HTML-escaped, line breaks become "<BR>".
    // Pictures written go to `written`.
    QString ToPostingHtml(const QString& text, const questiontype* question, int version,
                          QStringList& written) const;

private:
    RtfToHtml m_rtfToHtml;
    std::function<void()> m_resetPictures;
};

// Replaces each "<IMG SRC=\"path\" ...>" tag whose path is one of `allowed`
// by "<IMG SRC=\"$$FNAMEPATH$$" + k + extension + "\" ...>", appending the
// path to `pictures` (k is its new length). Tags naming any other file, and
// tags without a closing quote or ">", stay as they are and are not listed.
// Gives the number of links rewritten.
int RewritePictureLinks(QString& html, QStringList& pictures, const QStringList& allowed);

// "<font face=\"NAME,arial\" size=N>" + text + "</font>", N from the size.
QString AnswerFontTag(const QString& text, const QString& fontName, int fontSize);
int AnswerFontSizeCode(int fontSize);

// Text for an HTML page: "&", "<", ">" and the double quote as entities.
QString EscapeHtml(const QString& text);

} // namespace Net
