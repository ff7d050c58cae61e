// The RTF reader: it gives the text and formats of RTF that word processors
// wrote (the corpus folder and the LibreOffice/pandoc files made for
// this project), keeps list labels as text, shows field results, skips what
// is not body text, and survives damaged and hostile input.

#include "common/richtextprobes.h"
#include "richtext/richtext.h"
#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextTable>
#include <gtest/gtest.h>

namespace {

// Holds the word processor files that the corpus tests read.
const QString kCorpus = QStringLiteral(MW_TEST_DATA_DIR "/richtext/corpus");
const QString kOwnFixtures = QStringLiteral(MW_TEST_DATA_DIR "/richtext");

// Uses EXPECT instead of ASSERT, so a missing file gives empty bytes and the calling test carries
// on.
QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// The result of Read is not checked here; callers look only at the plain text.
QString PlainOf(const QByteArray& rtf)
{
    QTextDocument document;
    RtfReader::Read(rtf, document);
    return RichText::SaveAsPlainText(document);
}

struct FixtureCase
{
    const char* file;
    std::vector<const char*> inOrder; // UTF-8 texts that must appear in this order
    std::vector<const char*> absent;  // texts that must not appear
};

std::vector<FixtureCase> SharedCases()
{
    return {
        {"pandoc-unicode.rtf", {"\u201Chi\u201D\u2018hi\u2019\uF0B7\u03B1\u00E4"}, {"a\r\n", "?"}},
        {"pandoc-unicode_surrogates.rtf", {"\U0001D43B", "\uFFFDunpaired"}, {}},
        {"pandoc-footnote.rtf",
         {"Mead's landmark study has been amply annotated.", "It was her work in America",
          "this period was a turning point for Margaret Mead.",
          "See Sahlins, Bateson, and Geertz for a complete bibliography."},
         {}},
        {"pandoc-link.rtf", {"pandoc"}, {"HYPERLINK"}},
        {"pandoc-bookmark.rtf", {"Bookmark_1", "click me"}, {"HYPERLINK", "bkmk"}},
        {"pandoc-formatting.rtf",
         {"This is a test of formatting.", "This is hidden: .", "Small Caps", "bold", "italics",
          "bold and italics", "underlined", "strikeout", "xsuperscript", "xsubscript"},
         {"John MacFarlane", "Normal", "heading"}},
        {"pandoc-list_simple.rtf", {"one", "two", "sub", "new list"}, {}},
        {"pandoc-list_legacy.rtf", {"1.\tA", "Numbered", "List", "\u2022\tA", "Bulleted"}, {}},
        {"pandoc-list_complex.rtf",
         {"1.\tOne", "2.\tTwo", "a.\tThree", "i.\tFive", "A.\tSeven", "I.\tNine", "7.\t", "8.\t"},
         {"Normal Table", "heading 1"}},
        {"pandoc-table_simple.rtf", {"A \tB \tC \tD ", "E \tF \tG \tH "}, {}},
        {"pandoc-table_nested.rtf", {}, {}},
        {"lo-bin-skipping.rtf", {}, {"MUST NOT IMPORT"}},
        {"lo-fdo85889-pc.rtf", {"\u00B1\u2265\u2264"}, {}},
        {"lo-fdo45394.rtf", {"c\td"}, {"\u041F\u041A"}},
        {"lo-fdo49659.rtf", {}, {}},
        {"lo-fdo62805.rtf", {}, {"LibreOffice"}},
        {"lo-hyperlink.rtf", {"Helloworld!"}, {"HYPERLINK", "wikipedia"}},
        {"lo-fdo38244.rtf", {"aaa bbb ccc"}, {"Content", "Miklos"}},
        {"lo-listWithLgl.rtf", {}, {}},
        {"rtfpipe-nested_lists_indents.rtf", {"1.\t", "2.\t", "3.\t"}, {}},
        {"rtfpipe-headers_footers.rtf", {"Body Text", "Body Text page 2", "Body Text page 3"}, {}},
        {"rtfpipe-fields_simple_format_switch.rtf", {}, {"MERGEFORMAT", "\\*"}},
        {"rtfpipe-Test01.rtf",
         {"Hellou RTF World", "with some symbols: \"\u03B1\u03B2\u03C7\"",
          "bold, bold+italic, bold+underlined, normal", "different ways: [A] == [A] == [A] == [A]",
          "Unicode: [\u0393] - ANSI-fallback: [G]", "visible."},
         {"should not appear", "this neither", "TX_RTF32", "[Normal]"}},
        {"rtfpipe-RtfParserTest_fail_0.rtf", {}, {}},
        {"rtfpipe-ImageSize-wordpad-wmf.rtf", {}, {}},
        {"rtfjs-table.rtf", {}, {}},
        {"striprtf-pages_table_sample.rtf", {}, {"cssrgb"}},
    };
}

} // namespace

TEST(RtfReaderFixtures, EveryWordProcessorFileLoadsAndGivesItsText)
{
    // Every .rtf file in the corpus folder is read, not only the files named in the shared cases.
    const QStringList files = QDir(kCorpus).entryList({QStringLiteral("*.rtf")}, QDir::Files);
    // At least 25 files are required, so a missing or empty corpus fails loudly instead of passing
    // over nothing.
    ASSERT_GE(files.size(), 25) << "corpus missing at " << kCorpus.toStdString();
    for (const QString& name : files) {
        QTextDocument document;
        EXPECT_TRUE(RtfReader::Read(ReadBytes(kCorpus + u'/' + name), document)) << name.toStdString();
        const QString plain = RichText::SaveAsPlainText(document);
        // A file passes if it gives some text or at least one picture.
        EXPECT_FALSE(plain.trimmed().isEmpty() && Images(document).size() == 0) << name.toStdString();
        // Nothing of the RTF syntax may leak into the text.
        EXPECT_FALSE(plain.contains(QLatin1String("\\par"))) << name.toStdString();
        EXPECT_FALSE(plain.contains(QLatin1String("fonttbl"))) << name.toStdString();
        EXPECT_FALSE(plain.contains(QLatin1String("colortbl"))) << name.toStdString();
    }
}

TEST(RtfReaderFixtures, TextsAppearInOrderAndSkippedPartsStayOut)
{
    for (const FixtureCase& c : SharedCases()) {
        SCOPED_TRACE(c.file);
        const QString plain = PlainOf(ReadBytes(kCorpus + u'/' + QLatin1String(c.file)));
        qsizetype from = 0;
        for (const char* want : c.inOrder) {
            // After a match the search goes on one character past its start, so each following
            // text must begin later. A missing text leaves the position as it was.
            const qsizetype at = plain.indexOf(QString::fromUtf8(want), from);
            EXPECT_GE(at, 0) << "missing: " << want << "\nin: " << plain.toStdString();
            if (at >= 0)
                from = at + 1;
        }
        for (const char* unwanted : c.absent)
            EXPECT_FALSE(plain.contains(QString::fromUtf8(unwanted))) << "leaked: " << unwanted;
    }
}

TEST(RtfReaderFixtures, WordCharacterFormatsSurvive)
{
    QTextDocument document;
    RtfReader::Read(ReadBytes(kCorpus + QStringLiteral("/pandoc-formatting.rtf")), document);
    EXPECT_EQ(FormatAt(document, QStringLiteral("bold")).fontWeight(), QFont::Bold);
    EXPECT_TRUE(FormatAt(document, QStringLiteral("italics")).fontItalic());
    // "and italics" lies in the bold-and-italic run, so both its slant and its weight are checked.
    EXPECT_TRUE(FormatAt(document, QStringLiteral("and italics")).fontItalic());
    EXPECT_EQ(FormatAt(document, QStringLiteral("and italics")).fontWeight(), QFont::Bold);
    EXPECT_TRUE(FormatAt(document, QStringLiteral("underlined")).fontUnderline());
    EXPECT_TRUE(FormatAt(document, QStringLiteral("strikeout")).fontStrikeOut());
    EXPECT_EQ(FormatAt(document, QStringLiteral("superscript")).verticalAlignment(),
              QTextCharFormat::AlignSuperScript);
    EXPECT_EQ(FormatAt(document, QStringLiteral("subscript")).verticalAlignment(),
              QTextCharFormat::AlignSubScript);
    // In this file the word "formatting" is set in all caps, which must become the capitalisation
    // property, not changed text.
    EXPECT_EQ(FormatAt(document, QStringLiteral("formatting")).fontCapitalization(), QFont::AllUppercase);
    EXPECT_EQ(FormatAt(document, QStringLiteral("Small Caps")).fontCapitalization(), QFont::SmallCaps);
}

TEST(RtfReaderFixtures, HyperlinkFieldsLinkTheirResult)
{
    const struct
    {
        const char* file;
        const char* text;
        const char* href;
    } cases[] = {
        {"pandoc-link.rtf", "pandoc", "http://pandoc.org"},
        {"pandoc-bookmark.rtf", "click me", "#bookmark_1"},
        {"lo-hyperlink.rtf", "world", "http://en.wikipedia.org/wiki/World"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        QTextDocument document;
        RtfReader::Read(ReadBytes(kCorpus + u'/' + QLatin1String(c.file)), document);
        const QTextCharFormat format = FormatAt(document, QLatin1String(c.text));
        EXPECT_TRUE(format.isAnchor());
        EXPECT_EQ(format.anchorHref(), QLatin1String(c.href));
    }
}

TEST(RtfReaderFixtures, TablesBecomeTablesWithTheirCells)
{
    QTextDocument document;
    RtfReader::Read(ReadBytes(kCorpus + QStringLiteral("/pandoc-table_simple.rtf")), document);
    // The first "A" in this file is the first table cell.
    QTextCursor cursor = document.find(QStringLiteral("A"));
    ASSERT_FALSE(cursor.isNull());
    QTextTable* table = cursor.currentTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 4);
    const char* expected[2][4] = {{"A", "B", "C", "D"}, {"E", "F", "G", "H"}};
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 4; ++c) {
            QTextCursor cell = table->cellAt(r, c).firstCursorPosition();
            // Selecting from the cell's first to its last position takes its whole text. It is
            // trimmed because the cells carry trailing spaces, as the plain "A \tB" form shows.
            cell.setPosition(table->cellAt(r, c).lastPosition(), QTextCursor::KeepAnchor);
            EXPECT_EQ(cell.selectedText().trimmed(), QLatin1String(expected[r][c]));
        }
    }
}

TEST(RtfReaderFixtures, WordPadMetafilePicturesBecomePlaceholderBoxes)
{
    QTextDocument document;
    RtfReader::Read(ReadBytes(kCorpus + QStringLiteral("/rtfpipe-ImageSize-wordpad-wmf.rtf")), document);
    // The two metafile pictures in the WordPad file are not decoded but still appear as two
    // images.
    EXPECT_EQ(Images(document).size(), 2);
}

TEST(RtfReaderSyntax, SmallCasesGiveTheExpectedText)
{
    const struct
    {
        const char* rtf;
        const char* plain;
    } cases[] = {
        {"{\\rtf1 a\\par b}", "a\r\nb"},
        {"{\\rtf1 a\\line b\\tab c}", "a\r\nb\tc"},
        {"{\\rtf1 a\\par}", "a"},
        {"{\\rtf1 a\\par\\par}", "a\r\n"},
        {"{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'ca}", "\u041F\u041A"},
        {"{\\rtf1\\ansi{\\fonttbl{\\f1\\fcharset238 X;}}\\f1 \\'b9}", "\u0105"},
        {"{\\rtf1 \\{x\\} \\\\}", "{x} \\"},
        {"{\\rtf1 \\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote}",
         "\u2014\u2013\u2022\u2018\u2019\u201C\u201D"},
        {"{\\rtf1 a\\~b}", "a b"},
        {"{\\rtf1\\uc1 \\u233e\\u-10239?\\u-9216? z}", "\u00E9\U00010400 z"},
        {"{\\rtf1 {\\uc0 \\u8364}x}", "\u20ACx"},
        {"{\\rtf1 {\\*\\unknown hidden}{\\unknownword shown}}", "shown"},
        {"{\\rtf1 {\\stylesheet{\\s1 Heading;}}{\\info{\\title T}}body}", "body"},
        {"{\\rtf1 {\\header H}{\\footer F}body}", "body"},
        {"{\\rtf1 {\\field{\\*\\fldinst PAGE}{\\fldrslt 7}}}", "7"},
        {"{\\rtf1 {\\listtext 1.\\tab}Question}", "1.\tQuestion"},
        {"{\\rtf1 {\\pntext A.\\tab}Choice}", "A.\tChoice"},
        {"{\\rtf1 a{\\v hidden}b}", "ab"},
        {"{\\rtf1 x\\bin4 }{}ay}", "xy"},
        {"junk {\\rtf1 text}", "text"},
        {"{\\rtf1 one} two}", "one two"},
        {"{\\rtf1 {{{{open", "open"},
        {"{\\rtf1 \\u99999999999999999999 x\\fs999999999999 y}", "\uFFFDy"},
        {"{\\rtf1 a\\'zzb}", "azzb"},
        {"{\\rtf1\\uc0 a\\u0 b\\'00c}", "abc"},
    };
    // Each case is read on its own and compared as UTF-8 text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rtf);
        EXPECT_EQ(PlainOf(QByteArray(c.rtf)).toStdString(), std::string(c.plain));
    }
}

TEST(RtfReaderSyntax, SurrogatePairsJoinIntoOneCharacter)
{
    const struct
    {
        const char* rtf;
        const char* plain;
    } cases[] = {
        // As a Mac word processor writes an emoji: the fallback of the first
        // half is not the second half.
        {"{\\rtf1 \\u55357 \\u56835 ?}", "\U0001F603"},
        {"{\\rtf1\\uc0 \\u55357 \\u56835 x}", "\U0001F603x"},
        {"{\\rtf1\\uc1 \\u-10179?\\u-8701? after}", "\U0001F603 after"},
        {"{\\rtf1\\uc2 \\u55357\\'3f\\'3f\\u56835\\'3f\\'3f!}", "\U0001F603!"},
        {"{\\rtf1 {\\uc0\\u55357}{\\uc0\\u56835}}", "\U0001F603"},
        {"{\\rtf1\\uc1 \\u233\\'e9\\u8364\\'80}", "\u00E9\u20AC"},
        // Halves without their partner stay visible as replacement characters.
        {"{\\rtf1\\uc0 \\u55357 a}", "\uFFFDa"},
        {"{\\rtf1\\uc0 \\u56835 a}", "\uFFFDa"},
        {"{\\rtf1\\uc0 \\u55357 \\u55357 \\u56835 }", "\uFFFD\U0001F603"},
        {"{\\rtf1\\uc0 \\u55357 }", "\uFFFD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rtf);
        EXPECT_EQ(PlainOf(QByteArray(c.rtf)).toStdString(), std::string(c.plain));
    }
}

// Bytes that Windows-1252 leaves undefined decode to C1 control characters,
// which the writer leaves out: the reader leaves them out too, so a text
// reads the same before and after it is saved.
TEST(RtfReaderSyntax, ControlCharactersReadAsTheWriterWritesThem)
{
    // These are the five byte values Windows-1252 assigns no character.
    const auto undefinedIn1252 = [](int byte) {
        return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
    };
    for (int code = 0x01; code <= 0xFF; ++code) {
        const QByteArray hex = QByteArray::number(code, 16).rightJustified(2, '0');
        const struct
        {
            QByteArray rtf;
            bool dropped;
        } forms[] = {
            {"{\\rtf1\\ansi a\\'" + hex + "b}",
             (code < 0x20 && code != '\t') || code == 0x7F || undefinedIn1252(code)},
            {"{\\rtf1\\ansi\\uc0 a\\u" + QByteArray::number(code) + " b}",
             (code < 0x20 && code != '\t') || (code >= 0x7F && code <= 0x9F)},
        };
        for (const auto& form : forms) {
            SCOPED_TRACE(form.rtf.toStdString());
            QTextDocument read;
            RtfReader::Read(form.rtf, read);
            const QString plain = RichText::SaveAsPlainText(read);
            QTextDocument reread;
            // Writing the document and reading it back must give the same plain text.
            RtfReader::Read(RtfWriter::Write(read), reread);
            EXPECT_EQ(RichText::SaveAsPlainText(reread).toStdString(), plain.toStdString());
            // A dropped character leaves only "a" and "b"; a kept one gives three characters.
            if (form.dropped)
                EXPECT_EQ(plain.toStdString(), "ab");
            else
                EXPECT_EQ(plain.size(), 3);
        }
    }
}

TEST(RtfReaderSyntax, CharacterAndParagraphFormatsAreRead)
{
    QTextDocument document;
    RtfReader::Read(
        QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}"
                   "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
                   "\\pard\\qc\\li720\\ri360\\fi-360\\sb240\\sa120 {\\f1\\fs32\\cf1\\highlight2 big}"
                   "\\par\\pard\\qr right\\par\\pard\\qj just\\par\\pard\\b bold\\b0  plain\\par"
                   "\\pard\\ul under\\ulnone\\strike struck\\strike0{\\super 2}{\\sub 3}\\page next}"),
        document);
    // \fs counts half-points, so \fs32 is 16 pt. \cf1 and \highlight2 index the colour table,
    // whose empty first entry is index 0, giving red and blue.
    const QTextCharFormat big = FormatAt(document, QStringLiteral("big"));
    EXPECT_EQ(big.fontFamilies().toStringList().value(0), QStringLiteral("Courier New"));
    EXPECT_EQ(big.fontPointSize(), 16.0);
    EXPECT_EQ(big.foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(big.background().color(), QColor(0, 0, 255));
    const QTextBlockFormat first = document.begin().blockFormat();
    EXPECT_EQ(first.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // Twips become pixels at 15 a pixel: \li720 gives 48, \ri360 gives 24, \fi-360 gives -24,
    // \sb240 gives 16 and \sa120 gives 8.
    EXPECT_DOUBLE_EQ(first.leftMargin(), 48.0);
    EXPECT_DOUBLE_EQ(first.rightMargin(), 24.0);
    EXPECT_DOUBLE_EQ(first.textIndent(), -24.0);
    EXPECT_DOUBLE_EQ(first.topMargin(), 16.0);
    EXPECT_DOUBLE_EQ(first.bottomMargin(), 8.0);
    EXPECT_EQ(
        document.findBlock(document.find(QStringLiteral("right")).position()).blockFormat().alignment() &
            Qt::AlignHorizontal_Mask,
        Qt::AlignRight);
    EXPECT_EQ(document.findBlock(document.find(QStringLiteral("just")).position()).blockFormat().alignment() &
                  Qt::AlignHorizontal_Mask,
              Qt::AlignJustify);
    EXPECT_EQ(FormatAt(document, QStringLiteral("bold")).fontWeight(), QFont::Bold);
    EXPECT_NE(FormatAt(document, QStringLiteral("plain")).fontWeight(), QFont::Bold);
    EXPECT_TRUE(FormatAt(document, QStringLiteral("under")).fontUnderline());
    EXPECT_TRUE(FormatAt(document, QStringLiteral("struck")).fontStrikeOut());
    EXPECT_EQ(FormatAt(document, QStringLiteral("2")).verticalAlignment(), QTextCharFormat::AlignSuperScript);
    EXPECT_EQ(FormatAt(document, QStringLiteral("3")).verticalAlignment(), QTextCharFormat::AlignSubScript);
    const QTextBlock next = document.findBlock(document.find(QStringLiteral("next")).position());
    // \page puts a page break before the block that follows it.
    EXPECT_EQ(next.blockFormat().pageBreakPolicy(), QTextFormat::PageBreak_AlwaysBefore);
}

TEST(RtfReaderSyntax, PngPicturesAreShownAtTheirGoalSize)
{
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    QTextDocument document;
    RtfReader::Read("{\\rtf1 x{\\pict\\pngblip\\picwgoal1500\\pichgoal750\\picscalex200 " + png.toHex() +
                        "}y}",
                    document);
    // The goal of 1500 x 750 twips is 100 x 50 px, and \picscalex200 doubles the width only,
    // giving 200 x 50.
    EXPECT_EQ(Images(document).size(), 1);
    QTextCursor cursor(&document);
    // The picture is the character at index 1, after "x". A cursor at position 2 reads the format
    // of the character before it, which is the picture's.
    cursor.setPosition(2);
    const QTextImageFormat format = cursor.charFormat().toImageFormat();
    EXPECT_DOUBLE_EQ(format.width(), 200.0);
    EXPECT_DOUBLE_EQ(format.height(), 50.0);
    // The picture adds no character to the plain text.
    EXPECT_EQ(RichText::SaveAsPlainText(document), QStringLiteral("xy"));
}

TEST(RtfReaderHostile, DamagedInputEndsQuicklyWithTheReadableText)
{
    std::vector<QByteArray> inputs;
    inputs.push_back("{\\rtf1 " + QByteArray(200000, '{') + "deep" + QByteArray(200000, '}'));
    QByteArray cells("{\\rtf1 \\trowd\\cellx100\\intbl ");
    for (int i = 0; i < 50000; ++i)
        cells += "c\\cell ";
    cells += "\\row}";
    inputs.push_back(cells);
    QByteArray rows("{\\rtf1 ");
    for (int i = 0; i < 20000; ++i)
        rows += "\\trowd\\intbl a\\cell b\\cell c\\cell\\row ";
    inputs.push_back(rows + "\\pard after}");
    inputs.push_back("{\\rtf1 {\\pict\\pngblip " + QByteArray(100000, 'f') + "}tail}");
    inputs.push_back("{\\rtf1 \\bin999999999999 x}");
    inputs.push_back("{\\rtf1 \\uc999999999 \\u65 abc}");
    inputs.push_back("{\\rtf1 " + QByteArray(100000, '\\') + "}");
    for (const QByteArray& input : inputs) {
        QElapsedTimer timer;
        timer.start();
        QTextDocument document;
        RtfReader::Read(input, document);
        // Each input must finish reading within 20 seconds.
        EXPECT_LT(timer.elapsed(), 20000);
    }
    // The readable text must still come through the deep nesting, after all the rows, and after
    // the damaged picture.
    EXPECT_TRUE(PlainOf(inputs[0]).contains(QLatin1String("deep")));
    EXPECT_TRUE(PlainOf(inputs[2]).endsWith(QLatin1String("after")));
    EXPECT_TRUE(PlainOf(inputs[3]).contains(QLatin1String("tail")));
}
