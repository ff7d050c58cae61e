// The RTF writer and the stored-text exchange: one line beginning "{\rtf1"
// in Windows-1252 with \uN escapes, every format the reader reads, pictures
// embedded, write-read-write gives the same text, and an empty-looking
// document saves as the empty text.

#include "common/richtextprobes.h"
#include "richtext/richtext.h"
#include "richtext/richtextimages.h"
#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"

#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <gtest/gtest.h>

namespace {

// A document with every format the writer knows.
void BuildRichDocument(QTextDocument& document)
{
    QTextCursor cursor(&document);
    QTextCharFormat plain;
    plain.setFontFamilies({QStringLiteral("Arial")});
    plain.setFontPointSize(12);
    // The braces and the backslash are RTF control characters, so the writer has to escape them
    // for the reader to give them back as text.
    cursor.insertText(QStringLiteral("Plain {braces} \\ back"), plain);
    // Copying plain keeps Arial 12, so this run differs from its neighbour only in weight.
    QTextCharFormat bold = plain;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral(" bold"), bold);
    // This format starts empty instead of from plain, so each property later checked on "fancy" is
    // set here explicitly.
    QTextCharFormat fancy;
    fancy.setFontFamilies({QStringLiteral("Courier New")});
    fancy.setFontPointSize(16);
    fancy.setFontItalic(true);
    fancy.setFontUnderline(true);
    fancy.setFontStrikeOut(true);
    fancy.setForeground(QColor(200, 10, 20));
    fancy.setBackground(QColor(250, 250, 0));
    cursor.insertText(QStringLiteral(" fancy"), fancy);
    QTextCharFormat super = plain;
    super.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    cursor.insertText(QStringLiteral("2"), super);
    // The read-back test compares this href exactly, so its query string with ? and = has to come
    // back unchanged.
    QTextCharFormat link = plain;
    link.setAnchor(true);
    link.setAnchorHref(QStringLiteral("http://example.org/a?b=1"));
    cursor.insertText(QStringLiteral(" link"), link);
    // Alignment, left margin, negative first-line indent and space above are each checked after
    // reading back, so each gets a distinct non-default value.
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    centred.setLeftMargin(48);
    centred.setTextIndent(-24);
    centred.setTopMargin(8);
    cursor.insertBlock(centred);
    // One run mixes é and €, which are in Windows-1252, with Cyrillic outside that code page, an
    // emoji outside the Basic Multilingual Plane, a tab, and a line separator that stays inside
    // the block.
    cursor.insertText(
        QStringLiteral("caf\u00E9 \u20AC \u041F\u0440\u0438\u0432\u0435\u0442 \U0001F600\ttab") +
            QChar(QChar::LineSeparator) + QStringLiteral("line"),
        plain);
    QTextBlockFormat breakBefore;
    breakBefore.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    cursor.insertBlock(breakBefore);
    cursor.insertText(QStringLiteral("new page"), plain);
    // An empty default block sits between the page-break paragraph and the table that follows.
    cursor.insertBlock(QTextBlockFormat());
    QTextTable* table = cursor.insertTable(2, 2);
    // Only the diagonal cells get text and the other two stay empty; after reading back, only the
    // 2 by 2 shape of the table is checked.
    table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("r0c0"), plain);
    table->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("r1c1"), bold);
    // lastCursorPosition lies inside the last cell, so moving to the next block puts the closing
    // text and picture after the table.
    cursor = table->lastCursorPosition();
    cursor.movePosition(QTextCursor::NextBlock);
    QImage image(6, 3, QImage::Format_RGB32);
    image.fill(QColor(0, 128, 0));
    QTextImageFormat picture;
    // AddImage is given the document and returns the name that the image format refers to; the 6x3
    // pixels are shown at 60x30.
    picture.setName(RichTextImages::AddImage(document, image));
    picture.setWidth(60);
    picture.setHeight(30);
    cursor.insertText(QStringLiteral("after "), plain);
    cursor.insertImage(picture);
}

} // namespace

TEST(RtfWriter, WritesOneAsciiLineInWindows1252)
{
    QTextDocument document;
    BuildRichDocument(document);
    const QString rtf = RtfWriter::Write(document);
    EXPECT_TRUE(rtf.startsWith(QLatin1String("{\\rtf1\\ansi\\ansicpg1252")));
    EXPECT_FALSE(rtf.contains(u'\n'));
    EXPECT_FALSE(rtf.contains(u'\r'));
    for (QChar ch : rtf)
        ASSERT_LT(ch.unicode(), 0x80);
    EXPECT_TRUE(rtf.contains(QLatin1String("caf\\'e9 \\'80 ")));
    EXPECT_TRUE(rtf.contains(QLatin1String("\\u1055?")));
    // The emoji U+1F600 is written as its UTF-16 pair D83D DE00 in signed 16-bit form: 55357 -
    // 65536 = -10179 and 56832 - 65536 = -8704.
    EXPECT_TRUE(rtf.contains(QLatin1String("\\u-10179?\\u-8704?")));
    // The picture is embedded as PNG data inside the RTF.
    EXPECT_TRUE(rtf.contains(QLatin1String("\\pngblip")));
    EXPECT_TRUE(rtf.endsWith(u'}'));
}

TEST(RtfWriter, ReadingBackGivesTheSameTextAndFormats)
{
    QTextDocument original;
    BuildRichDocument(original);
    const QString first = RtfWriter::Write(original);
    QTextDocument reread;
    ASSERT_TRUE(RtfReader::Read(first, reread));
    EXPECT_EQ(RichText::SaveAsPlainText(reread).toStdString(),
              RichText::SaveAsPlainText(original).toStdString());
    // A second write of the reread document must match the first byte for byte, so the written
    // form is stable after one pass.
    EXPECT_EQ(RtfWriter::Write(reread).toStdString(), first.toStdString());

    EXPECT_EQ(FormatAt(reread, QStringLiteral("bold")).fontWeight(), QFont::Bold);
    const QTextCharFormat fancy = FormatAt(reread, QStringLiteral("fancy"));
    EXPECT_EQ(fancy.fontFamilies().toStringList().value(0), QStringLiteral("Courier New"));
    EXPECT_EQ(fancy.fontPointSize(), 16.0);
    EXPECT_TRUE(fancy.fontItalic());
    EXPECT_TRUE(fancy.fontUnderline());
    EXPECT_TRUE(fancy.fontStrikeOut());
    EXPECT_EQ(fancy.foreground().color(), QColor(200, 10, 20));
    EXPECT_EQ(fancy.background().color(), QColor(250, 250, 0));
    EXPECT_EQ(FormatAt(reread, QStringLiteral("2")).verticalAlignment(), QTextCharFormat::AlignSuperScript);
    EXPECT_EQ(FormatAt(reread, QStringLiteral("link")).anchorHref(),
              QStringLiteral("http://example.org/a?b=1"));
    // findBlock at the match position gives the paragraph holding "caf", and its block format
    // carries the paragraph settings.
    const QTextBlockFormat centred =
        reread.findBlock(reread.find(QStringLiteral("caf")).position()).blockFormat();
    // The mask keeps only the horizontal bits, so only horizontal alignment is compared.
    EXPECT_EQ(centred.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_DOUBLE_EQ(centred.leftMargin(), 48.0);
    EXPECT_DOUBLE_EQ(centred.textIndent(), -24.0);
    EXPECT_DOUBLE_EQ(centred.topMargin(), 8.0);
    EXPECT_EQ(
        reread.findBlock(reread.find(QStringLiteral("new page")).position()).blockFormat().pageBreakPolicy(),
        QTextFormat::PageBreak_AlwaysBefore);
    // currentTable is null unless the match lies in a table cell, so it is asserted before rows
    // and columns are read.
    QTextTable* table = reread.find(QStringLiteral("r1c1")).currentTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 2);
}

TEST(RtfWriter, RealFilesSurviveWriteReadWrite)
{
    for (const char* name : {"lo-sample.rtf", "pandoc-sample.rtf", "lo-quiz.rtf"}) {
        SCOPED_TRACE(name);
        QFile file(QStringLiteral(MW_TEST_DATA_DIR "/richtext/") + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QTextDocument document;
        // The first read is not checked. The comparison is between the first write and a second
        // read-write cycle, so only the first RTF form has to survive.
        RtfReader::Read(file.readAll(), document);
        const QString once = RtfWriter::Write(document);
        QTextDocument again;
        RtfReader::Read(once, again);
        EXPECT_EQ(RichText::SaveAsPlainText(again).toStdString(),
                  RichText::SaveAsPlainText(document).toStdString());
        EXPECT_EQ(RtfWriter::Write(again).toStdString(), once.toStdString());
    }
}

TEST(RichTextExchange, StoredTextsLoadAsRtfOrPlain)
{
    // Each case pairs a stored text with the plain text expected both from loading a document and
    // from converting the string directly. "{\rtf1" is read as RTF, with \par becoming CRLF.
    // "{\rtf2" is not taken as RTF, so it loads as its literal characters.
    const struct
    {
        const char* stored;
        const char* plain;
    } cases[] = {
        {"Just text\r\nsecond line", "Just text\r\nsecond line"},
        {"{\\rtf1 rich\\par text}", "rich\r\ntext"},
        {"{\\rtf2 not ours}", "{\\rtf2 not ours}"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        QTextDocument document;
        RichText::Load(document, QString::fromUtf8(c.stored));
        EXPECT_EQ(RichText::SaveAsPlainText(document).toStdString(), std::string(c.plain));
        EXPECT_EQ(RichText::ToPlainText(QString::fromUtf8(c.stored)).toStdString(), std::string(c.plain));
    }
    // Text loaded as plain gets Times New Roman 10 as the document's default font.
    QTextDocument plain;
    RichText::Load(plain, QStringLiteral("x"));
    EXPECT_EQ(plain.defaultFont().family(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(plain.defaultFont().pointSize(), 10);
}

TEST(RichTextExchange, EmptyLookingDocumentsSaveAsTheEmptyText)
{
    // Texts holding only spaces, line breaks, empty paragraphs or an empty bold group all save as
    // the empty string, with no RTF wrapper.
    for (const char* stored :
         {"", "   ", "\r\n\r\n  ", "{\\rtf1 \\par \\par   }", "{\\rtf1 {\\b   }\\line }"}) {
        SCOPED_TRACE(stored);
        QTextDocument document;
        RichText::Load(document, QLatin1String(stored));
        EXPECT_TRUE(RichText::SaveAsRtf(document).isEmpty());
    }
    QTextDocument text;
    RichText::Load(text, QStringLiteral(" x "));
    // Surrounding spaces make no difference once there is a visible character.
    EXPECT_TRUE(RichText::SaveAsRtf(text).startsWith(QLatin1String("{\\rtf1")));
    // A picture alone is content.
    QTextDocument picture;
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::black);
    QTextImageFormat format;
    format.setName(RichTextImages::AddImage(picture, image));
    // This document has no text at all, only the image, yet its RTF keeps the PNG.
    QTextCursor(&picture).insertImage(format);
    EXPECT_TRUE(RichText::SaveAsRtf(picture).contains(QLatin1String("\\pngblip")));
}
