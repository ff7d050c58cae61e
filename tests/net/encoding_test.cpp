// The request encodings: values from their Windows-1252 bytes with nothing
// lost, file texts byte by byte, percent decoding of received data, the body
// that a direct post sends, and the account fields every request carries.

#include "core/settings.h"
#include "net/encoding.h"
#include "printers.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Net;

namespace {

// One row of the EncodeValue table: a label printed on failure, the input text and the expected
// encoding.
struct ValueCase
{
    const char* name;
    QString value;
    QString encoded;
};

TEST(EncodeValue, Table)
{
    // Each character becomes one Windows-1252 byte, shown as %XX unless it is a letter or digit.
    // '%', '+', '&' and '=' are first masked to bytes 2 to 5. A character outside the code page
    // becomes the reference "&#<code point>;", with its '&' masked to byte 4. For example, Ω gives
    // 937, and an astral character gives one code point, not two surrogates.
    const ValueCase cases[] = {
        {"letters and digits stay", "Abc09xyZ", "Abc09xyZ"},
        {"blank plus equals", " +=", "%20%03%05"},
        {"percent and ampersand masked", "%&", "%02%04"},
        {"line break", "a\r\nb", "a%0D%0Ab"},
        {"punctuation", "a.b-c_d/e", "a%2Eb%2Dc%5Fd%2Fe"},
        {"control bytes", QString(QChar(1)) + QChar(31), "%01%1F"},
        {"accented letter is its code-page byte", QString::fromUtf8("é"), "%E9"},
        {"euro sign is byte 128", QString::fromUtf8("€"), "%80"},
        {"curly quotes from the high block", QString::fromUtf8("“x”"), "%93x%94"},
        {"outside the code page as a reference", QString::fromUtf8("Ω"), "%04%23937%3B"},
        {"astral character as one reference", QString::fromUtf8("a😀"), "a%04%23128512%3B"},
        {"mixed line keeps every character", QString::fromUtf8("é Ω"), "%E9%20%04%23937%3B"},
        {"empty", "", ""},
    };
    for (const ValueCase& c : cases)
        EXPECT_EQ(EncodeValue(c.value), c.encoded) << c.name;
}

TEST(EncodeFileText, Table)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QString encoded;
    };
    // Bytes 1 to 25 become backslash and a lower-case letter by value, so 10 gives \j and 13 gives
    // \m. Byte 0 gives \0, byte 26 gives \6, and bytes 27 to 31 give \A to \E. The form characters
    // give \2 to \5, a backslash is doubled, and any other non-alphanumeric or high byte is %XX.
    const Case cases[] = {
        {"control bytes and blank", QByteArray("\x00\x0A\x0D\x1B\x20", 5), "\\0\\j\\m\\A%20"},
        {"bytes 1 and 25 are letters", QByteArray("\x01\x19"), "\\a\\y"},
        {"byte 26 and 27..31", QByteArray("\x1A\x1B\x1C\x1D\x1E\x1F"), "\\6\\A\\B\\C\\D\\E"},
        {"form characters", "%+&=", "\\2\\3\\4\\5"},
        {"backslash doubled", "a\\b", "a\\\\b"},
        {"letters digits stay, others hex", "Ab9.~", "Ab9%2E%7E"},
        {"high bytes hex", QByteArray("\xE9\xFF"), "%E9%FF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EncodeFileText(c.bytes), c.encoded) << c.name;
}

TEST(EncodeFileText, OfAFileAndOfNoFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("DATA.TST");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // More than one block of 1,024 bytes, so nothing depends on the blocks.
    QByteArray bytes = QByteArray(1500, 'x') + "=\r\n";
    file.write(bytes);
    file.close();
    // The 1500 letters pass through unchanged; "=\r\n" becomes \5\m\j.
    EXPECT_EQ(EncodeFileTextOf(path), QString(1500, 'x') + "\\5\\m\\j");
    // A missing file gives an empty string, the same result as an empty file.
    EXPECT_EQ(EncodeFileTextOf(dir.filePath("MISSING.TST")), QString());
}

TEST(DecodePercent, Table)
{
    struct Case
    {
        const char* name;
        QByteArray text;
        QByteArray decoded;
    };
    // Only upper-case hex digits count. An unknown high digit counts as 0, and an unknown low
    // digit adds nothing. A '%' with fewer than two characters after it ends the output. '+' is
    // copied, not turned into a blank.
    const Case cases[] = {
        {"plain text copied", "abc+def", "abc+def"},
        {"upper-case pair", "a%41%0D%0A", "aA\r\n"},
        {"high byte", "%E9", "\xE9"},
        {"unknown high digit counts as 0", "%G1", "\x01"},
        {"unknown low digit adds nothing", "%4Z", "\x40"},
        {"lower case not recognised", "%4a", "\x40"},
        {"percent with one character ends the data", "ab%4", "ab"},
        {"percent at the end ends the data", "ab%", "ab"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodePercent(c.text), c.decoded) << c.name;
}

TEST(DirectModeBody, CarriesTheValueBytesWithFormCharactersMasked)
{
    // The request is built with EncodeValue, so the body must undo the %XX escapes but leave the
    // masked form characters as bytes 2 to 5.
    const QString request = "FORMMODE=TEST&ToSend=" + EncodeValue(QString::fromUtf8("a b=c&d%e+é"));
    EXPECT_EQ(DirectModeBody(request), QByteArray("FORMMODE=TEST&ToSend=a b\x05"
                                                  "c\x04"
                                                  "d\x02"
                                                  "e\x03\xE9"));
    // Unlike DecodePercent, '+' becomes a blank here, and a short escape "%2" stays as written
    // instead of ending the data.
    EXPECT_EQ(DirectModeBody("a+b%2"), QByteArray("a b%2"));
    // A file-mode body is the request text followed by CRLF.
    EXPECT_EQ(FileModeBody("FORMMODE=X"), QByteArray("FORMMODE=X\r\n"));
}

TEST(Credentials, NameAndPasswordMaskedAndUpperCase)
{
    globalsetuptype settings;
    // Trailing blanks are dropped and the name is upper-cased; '=' is masked to byte 5.
    settings.accountName = "smith=jo  ";
    settings.accountPassword = "p&w d";
    const QList<FormField> fields = CredentialFields(settings);
    ASSERT_EQ(fields.size(), 3);
    EXPECT_EQ(fields[0], FormField("VER", "1.66"));
    EXPECT_EQ(fields[1], FormField("WWWNAME", QString("SMITH") + QChar(5) + "JO"));
    // The blank inside the password is kept; only the '&' is masked.
    EXPECT_EQ(fields[2], FormField("WWWPASSWORD", QString("P") + QChar(4) + "W D"));

    // In request text, the masked bytes are percent-encoded again (byte 5 gives %05), and the
    // extra text goes last as ToSend, with ';' giving %3B.
    EXPECT_EQ(GenericRequestText("GETSLIST", settings, "1;2"),
              "FORMMODE=GETSLIST&VER=1.66&WWWNAME=SMITH%05JO&WWWPASSWORD=P%04W%20D&ToSend=1%3B2");
}

TEST(FormRequest, FieldsInOrderEncodedOrAsGiven)
{
    globalsetuptype settings;
    settings.accountName = "A";
    settings.accountPassword = "B";
    const QString text = FormRequest("POSTEXAM")
                             .Add("TESTDATA", "x y")
                             .AddCredentials(settings)
                             .AddEncoded("SHARECB", "1")
                             .Text();
    // Fields keep the order they were added. Add encodes its value ("x y" gives x%20y), AddEncoded
    // uses its value as given, and AddCredentials inserts the three account fields at that point.
    EXPECT_EQ(text, "FORMMODE=POSTEXAM&TESTDATA=x%20y&VER=1.66&WWWNAME=A&WWWPASSWORD=B&SHARECB=1");
}

TEST(PostingHelpers, Table)
{
    EXPECT_EQ(MaskFormChars("a=b&c"), QString("a") + QChar(5) + "b" + QChar(4) + "c");
    // A posting line has its form characters masked and ends with a lone CR, even when empty.
    EXPECT_EQ(PostingLine("x=1"), QString("x") + QChar(5) + "1\r");
    EXPECT_EQ(PostingLine(""), "\r");
    // Only CRLF pairs become <BR>; a lone LF stays.
    EXPECT_EQ(BreaksToBR("one\r\ntwo\nthree\r\n"), "one<BR>two\nthree<BR>");
    EXPECT_EQ(FlagText(true), "T");
    EXPECT_EQ(FlagText(false), "F");
    EXPECT_TRUE(IsRichText("{\\rtf1\\ansi x}"));
    // Rich text is recognised only when "{\rtf" starts the text; a leading blank is enough to
    // fail.
    EXPECT_FALSE(IsRichText(" {\\rtf1"));
    EXPECT_FALSE(IsRichText("plain"));
}

TEST(PostingHelpers, CleanPostingHtml)
{
    // Removed here: CRLF, the lower-case html tags and bare <p> or <P>. Closing </p> or </P>
    // becomes <BR>, and a <p> with attributes is kept.
    EXPECT_EQ(CleanPostingHtml("<html>\r\n<p>One</p>\r\n<P>Two</P><p class=x>Three</p></html>\r\n"),
              "One<BR>Two<BR><p class=x>Three<BR>");
    // A lone line feed is not a line end of the saved HTML.
    EXPECT_EQ(CleanPostingHtml("a\nb<HTML>"), "a\nb<HTML>");
}

} // namespace
