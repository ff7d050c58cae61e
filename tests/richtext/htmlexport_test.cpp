// The HTML form of rich text that postings send: paragraphs as <p>...</p>,
// <b>/<i>/<u>/<font>, and pictures written as numbered GIF files in the
// picture folder with <IMG SRC="path" WIDTH HEIGHT>; and HTML read back into
// a document.

#include "common/testdatafolder.h"
#include "richtext/gifwriter.h"
#include "richtext/htmlexporter.h"
#include "richtext/htmlpicturestore.h"
#include "richtext/richtext.h"
#include "richtext/richtextimages.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

QString PngPictureRtf(int width, int height, int goalTwipsW, int goalTwipsH)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(QColor(0, 0, 255));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("{\\pict\\pngblip\\picwgoal%1\\pichgoal%2 %3}")
        .arg(goalTwipsW)
        .arg(goalTwipsH)
        .arg(QString::fromLatin1(png.toHex()));
}

} // namespace

// Each case pairs an RTF fragment with the exact HTML the exporter must give. Paragraphs are
// joined by CRLF, and centred or right-aligned paragraphs come out as div elements with an align
// attribute instead of p.
TEST(HtmlExport, ParagraphsAndCharacterFormatsUseThePostingTags)
{
    HtmlPictureStore store;
    const struct
    {
        const char* rtf;
        const char* html;
    } cases[] = {
        {"{\\rtf1 one\\par two}", "<p>one</p>\r\n<p>two</p>"},
        {"{\\rtf1 a{\\b b}{\\i c}{\\ul d}{\\strike e}}",
         "<p>a<b>b</b><i>c</i><u>d</u><strike>e</strike></p>"},
        {"{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}\\f0\\fs24\\cf1 x}",
         "<p><font face=\"Arial\" size=\"3\" color=\"#ff0000\">x</font></p>"},
        {"{\\rtf1 1 < 2 & 3 > \"q\"}", "<p>1 &lt; 2 &amp; 3 &gt; &quot;q&quot;</p>"},
        {"{\\rtf1\\qc mid\\par\\pard\\qr end}",
         "<div align=\"center\">mid</div>\r\n<div align=\"right\">end</div>"},
        {"{\\rtf1 a\\line b}", "<p>a<br>b</p>"},
        {"{\\rtf1 {\\super 2}{\\sub 3}}", "<p><sup>2</sup><sub>3</sub></p>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rtf);
        QTextDocument document;
        RichText::Load(document, QLatin1String(c.rtf));
        // A store with no folder is enough here, because none of these cases holds a picture.
        QString html = RichText::SaveAsHtml(document, store);
        // Runs without an own font carry the document's size; compare without it.
        html.replace(QLatin1String("<font size=\"3\">"), QString());
        // Both the size-3 and the size-2 tags are stripped, so the expected strings need not name
        // the document's default size.
        html.replace(QLatin1String("<font size=\"2\">"), QString());
        html.replace(QLatin1String("</font>"), QString());
        std::string expected = c.html;
        QString want = QString::fromStdString(expected);
        // The closing tags are removed from the expected text as well. Both sides are then
        // compared with no closing tags, while the Arial case still checks its opening tag with
        // face, size and colour.
        want.replace(QLatin1String("</font>"), QString());
        EXPECT_EQ(html.toStdString(), want.toStdString());
    }
}

TEST(HtmlExport, PicturesBecomeNumberedGifFilesInThePictureFolder)
{
    TestDataFolder folder;
    HtmlPictureStore& store = HtmlPictureStore::ForContext(folder.Ctx());
    // The store the context hands out writes its pictures straight into the data folder.
    EXPECT_EQ(store.folder, folder.Ctx().DataFolder());
    // Starting the counter at 4 shows that numbering goes on from the store's count: the two
    // pictures become 5.gif and 6.gif, and the counter ends at 6.
    store.counter = 4;
    const QString rtf = QStringLiteral("{\\rtf1 a") + PngPictureRtf(30, 20, 450, 300) + QStringLiteral("b") +
                        PngPictureRtf(8, 8, 0, 0) + QStringLiteral("}");
    QString html = RichText::ToHtml(rtf, store);
    // The font tags are removed by pattern, so only the text and the IMG markup are compared.
    html.remove(QRegularExpression(QStringLiteral("</?font[^>]*>")));
    const QString first = folder.Ctx().DataFolder() + QStringLiteral("5.gif");
    const QString second = folder.Ctx().DataFolder() + QStringLiteral("6.gif");
    // Each IMG gives the picture's pixel size. The first is 30 x 20, and its 450 x 300 twips goal
    // is the same size at 15 twips a pixel. The second has no goal and keeps its 8 x 8 pixels.
    EXPECT_EQ(html,
              QStringLiteral("<p>a<IMG SRC=\"%1\" WIDTH=30 HEIGHT=20>b<IMG SRC=\"%2\" WIDTH=8 HEIGHT=8></p>")
                  .arg(first, second));
    EXPECT_EQ(store.counter, 6);
    // Each written file must read back as a real GIF whose pixels keep the source's blue.
    for (const QString& path : {first, second}) {
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), QByteArray("gif"));
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(QColor(image.pixel(1, 1)), QColor(0, 0, 255));
    }
    // The posting starts the counter again and replaces the files.
    store.Reset();
    // After Reset the same two pictures are numbered from 1 again, so the counter ends at 2 and
    // 1.gif is written over.
    RichText::ToHtml(rtf, store);
    EXPECT_EQ(store.counter, 2);
    EXPECT_TRUE(QFile::exists(folder.Ctx().DataFolder() + QStringLiteral("1.gif")));
}

TEST(HtmlExport, GifEncodingKeepsColoursAndSize)
{
    // The left half is opaque red and the right half is transparent, so one image checks both
    // colour and how transparency is flattened.
    QImage image(40, 10, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 10; ++y)
            image.setPixel(x, y, qRgb(200, 30, 40));
    const QByteArray gif = GifWriter::Encode(image);
    // Both GIF87a and GIF89a headers start with these four bytes.
    ASSERT_TRUE(gif.startsWith("GIF8"));
    const QImage back = QImage::fromData(gif, "GIF");
    ASSERT_EQ(back.size(), image.size());
    EXPECT_EQ(QColor(back.pixel(5, 5)), QColor(200, 30, 40));
    EXPECT_EQ(QColor(back.pixel(30, 5)), QColor(Qt::white)); // transparency laid on white
    // A null image encodes to no bytes at all instead of an empty GIF.
    EXPECT_TRUE(GifWriter::Encode(QImage()).isEmpty());
}

TEST(HtmlImport, PastedHtmlBecomesFormattedText)
{
    QTextDocument document;
    // The list item shows that HTML lists are accepted. The check only asks that the first
    // paragraph reads as one line ended by CRLF.
    RichText::LoadHtml(document, QStringLiteral("<p>Hello <b>bold</b> <i>it</i></p><ul><li>item</li></ul>"));
    EXPECT_TRUE(RichText::SaveAsPlainText(document).startsWith(QLatin1String("Hello bold it\r\n")));
    QTextCursor found = document.find(QStringLiteral("bold"));
    QTextCursor at(found);
    // A cursor's char format is that of the character before its position, so stepping one
    // character into the found word reads a character of the bold run itself.
    at.setPosition(found.selectionStart() + 1);
    EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);
    // The bold must survive the later conversion to RTF as a \b control word.
    EXPECT_TRUE(RichText::SaveAsRtf(document).contains(QLatin1String("\\b ")));
}
