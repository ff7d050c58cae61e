// The document store: how files are parsed and written back, how keys and
// sections are found, how values with line breaks and characters outside the
// single-byte code page survive, and that damaged files never crash.

#include "core/inidocument.h"
#include "core/scriptedprompter.h"
#include "core/textcodec.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TMemIniFile2 Parse(const QString& text)
{
    TMemIniFile2 doc;
    doc.LoadFromText(text);
    return doc;
}

QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

// Text before the first header ("orphan=dropped") forms no section, and comment and blank lines
// are not stored. Section names and keys keep their spaces and match without regard to case. A
// value keeps its trailing space and is split only at the first '='. CR, LF and CRLF each end a
// line, so "A=1=2\r" and "B=lone cr\n" are two entries.
TEST(IniParse, LayoutRulesOfTheTextForm)
{
    const TMemIniFile2 doc = Parse(QStringLiteral("orphan=dropped\r\n"
                                                  "; a comment\r\n"
                                                  "[Main]\r\n"
                                                  "\r\n"
                                                  "TestName=Unit 1 \r\n"
                                                  " Lead=blank key\r\n"
                                                  "no equals sign\r\n"
                                                  "A=1=2\r"
                                                  "B=lone cr\n"
                                                  "[ Spaced ]\n"
                                                  "K=v"));
    EXPECT_EQ(doc.ListSections(), QStringList({"Main", " Spaced "}));
    EXPECT_EQ(doc.ReadRaw("main", "testname", "?"), "Unit 1 ");
    EXPECT_EQ(doc.ReadRaw("Main", "Lead", "missing"), "missing");
    EXPECT_EQ(doc.ReadRaw("Main", " Lead", "missing"), "blank key");
    EXPECT_EQ(doc.ReadRaw("Main", "A", ""), "1=2");
    EXPECT_EQ(doc.ReadRaw("Main", "B", ""), "lone cr");
    EXPECT_EQ(doc.ReadRaw(" SPACED ", "k", ""), "v");
    EXPECT_EQ(doc.ListEntries("Main").size(), 5);
    EXPECT_EQ(doc.ListKeys("Main"), QStringList({"TestName", " Lead", "A", "B"}));
}

// Writing back drops comment and blank lines, keeps keyless lines as they are, ends each line with
// CRLF and puts exactly one blank line after every section, the last one included.
TEST(IniParse, WrittenBackWithoutCommentsAndWithOneBlankLineAfterEachSection)
{
    TMemIniFile2 doc = Parse(QStringLiteral("; comment\r\n\r\n[S1]\r\n\r\nk=v\r\nplain line\r\n[S2]\r\n"));
    EXPECT_EQ(doc.ToText(), QStringLiteral("[S1]\r\nk=v\r\nplain line\r\n\r\n[S2]\r\n\r\n"));
}

// "[S]" and "[s]" differ only in case, so both are written back, but a lookup stops at the first
// match. RemoveSection removes only that first one, which makes the second reachable.
TEST(IniParse, DuplicateSectionsAreKeptButOnlyTheFirstIsFound)
{
    TMemIniFile2 doc = Parse(QStringLiteral("[S]\nk=first\n[s]\nk=second\n"));
    EXPECT_EQ(doc.ReadRaw("S", "k", ""), "first");
    EXPECT_EQ(doc.ToText(), QStringLiteral("[S]\r\nk=first\r\n\r\n[s]\r\nk=second\r\n\r\n"));
    doc.RemoveSection("S");
    EXPECT_EQ(doc.ReadRaw("S", "k", ""), "second");
}

// Writing an existing key, found without regard to case, replaces its whole line in place and
// keeps its position, so "x=1" becomes "X=10" with the new spelling. A new key goes to the end of
// its section and a new section to the end of the document.
TEST(IniEdit, WritesReplaceInPlaceAndAppendNewKeysAndSections)
{
    TMemIniFile2 doc = Parse(QStringLiteral("[A]\nx=1\ny=2\n"));
    doc.WriteRaw("a", "X", "10");
    doc.WriteRaw("A", "z", "3");
    doc.WriteRaw("B", "k", "v");
    EXPECT_EQ(doc.ToText(), QStringLiteral("[A]\r\nX=10\r\ny=2\r\nz=3\r\n\r\n[B]\r\nk=v\r\n\r\n"));
    // Removing the middle key leaves the others in their order, and they are still found.
    doc.RemoveKey("A", "y");
    EXPECT_EQ(doc.ListKeys("A"), QStringList({"X", "z"}));
    EXPECT_EQ(doc.ReadRaw("A", "z", ""), "3");
}

TEST(IniEdit, ManyKeysStayFoundAfterRemovalsAndAppends)
{
    // Large sections are looked up through an index; it must follow edits.
    TMemIniFile2 doc;
    // Writes K0 to K499, enough entries for the indexed lookup.
    for (int i = 0; i < 500; ++i)
        doc.WriteRaw("S", QStringLiteral("K%1").arg(i), QString::number(i));
    // The even keys are removed by their lowercase names, so the index must match without regard
    // to case; 250 odd keys remain.
    for (int i = 0; i < 500; i += 2)
        doc.RemoveKey("S", QStringLiteral("k%1").arg(i));
    doc.WriteRaw("S", "K1", "one");
    doc.WriteRaw("S", "K0", "zero again");
    for (int i = 1; i < 500; i += 2)
        EXPECT_EQ(doc.ReadRaw("S", QStringLiteral("K%1").arg(i), "?"), i == 1 ? "one" : QString::number(i));
    EXPECT_EQ(doc.ReadRaw("S", "K2", "gone"), "gone");
    EXPECT_EQ(doc.ListKeys("S").last(), "K0");
}

// Each CR and each LF in a value becomes one space, so "\r\n" becomes two spaces: "Bob\r\n[EVIL]"
// reads back as "Bob  [EVIL]". Breaks in section and key names are also kept from starting a new
// line, so the written text parses back into exactly two sections.
TEST(IniEdit, NoValueCanForgeAKeyOrASection)
{
    TMemIniFile2 doc;
    doc.WriteRaw("S", "name", "Bob\r\n[EVIL]\nCLASSID=1\rX=2");
    doc.WriteRaw("S\n[T]", "k\r\nz", "v");
    TMemIniFile2 back = Parse(doc.ToText());
    EXPECT_EQ(back.ListSections().size(), 2);
    EXPECT_FALSE(back.SectionExists("EVIL"));
    EXPECT_EQ(back.ReadRaw("S", "name", ""), "Bob  [EVIL] CLASSID=1 X=2");
}

// One row: the text stored under F, the default passed to ReadFlag and the result it must give.
struct FlagCase
{
    const char* stored;
    bool defaultValue;
    bool expected;
};

// Any integer other than zero reads as true, "-3" included. "yes" and "" are not integers, so each
// falls back to the default given. "0x10" parses as hexadecimal 16 and reads as true.
TEST(IniEdit, FlagsReadAnyIntegerAndFallBackToTheDefault)
{
    const FlagCase cases[] = {{"1", false, true},   {"0", true, false},    {"-3", false, true},
                              {"yes", true, true},  {"yes", false, false}, {"", true, true},
                              {"0x10", false, true}};
    for (const FlagCase& c : cases) {
        TMemIniFile2 doc;
        doc.WriteRaw("S", "F", QString::fromLatin1(c.stored));
        EXPECT_EQ(doc.ReadFlag("S", "F", c.defaultValue), c.expected) << c.stored;
    }
    TMemIniFile2 doc;
    EXPECT_TRUE(doc.ReadFlag("S", "missing", true));
    doc.WriteFlag("S", "F", true);
    EXPECT_EQ(doc.ReadRaw("S", "F", ""), "1");
    // ReadInteger accepts the 0x prefix, so 0x1F gives 31. "12abc" is rejected as a whole and
    // gives the default, not a partial 12.
    doc.WriteRaw("S", "H", "0x1F");
    EXPECT_EQ(doc.ReadInteger("S", "H", -1), 31);
    doc.WriteRaw("S", "H", "12abc");
    EXPECT_EQ(doc.ReadInteger("S", "H", -1), -1);
}

// WriteEscaped stores each line break as the marker, and ReadEscaped turns every marker back into
// CRLF.
TEST(IniEscape, LineBreaksBecomeTheMarkerAndComeBackAsCrLf)
{
    TMemIniFile2 doc;
    WriteEscaped(doc, "S", "T", QStringLiteral("two\r\nwords"));
    EXPECT_EQ(doc.ReadRaw("S", "T", ""), "two~!~@!a1~words");
    EXPECT_EQ(ReadEscaped(doc, "S", "T", ""), "two\r\nwords");

    // Lone line breaks are stored the same way, so none survives raw.
    WriteEscaped(doc, "S", "L", QStringLiteral("a\nb\rc\r\n\r\nd"));
    // "\r\n" counts as one break, so "a\nb\rc\r\n\r\nd" has four: \n, \r and two CRLFs, hence four
    // markers. Reading back turns the lone LF and the lone CR into CRLF as well.
    EXPECT_EQ(doc.ReadRaw("S", "L", ""), "a~!~@!a1~b~!~@!a1~c~!~@!a1~~!~@!a1~d");
    EXPECT_EQ(ReadEscaped(doc, "S", "L", ""), "a\r\nb\r\nc\r\n\r\nd");

    // The default is unescaped too, and the marker typed literally reads as a break.
    EXPECT_EQ(ReadEscaped(doc, "S", "none", "x~!~@!a1~y"), "x\r\ny");
}

// The first save holds only characters the code page can encode, so no BOM is written and each
// character takes one byte: é is 0xE9, € is 0x80 and ’ is 0x92. When the Greek letters and a
// character beyond the 16-bit range are added, the whole file is written as UTF-8 with a BOM, and
// the earlier value still reads back unchanged.
TEST(IniFile, CharactersOutsideTheCodePageSurviveAsUtf8)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("T.TST");
    const QString latin = QStringLiteral("caf\u00e9 \u20ac \u2019");
    const QString greek = QStringLiteral("\u03b1\u03b2\u03b3 \U0001D43B");
    {
        TMemIniFile2 doc(path, {});
        doc.WriteRaw("S", "L", latin);
        ASSERT_TRUE(doc.WriteToFile());
    }
    QByteArray bytes = ReadBytes(path);
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.contains("caf\xE9 \x80 \x92"));
    {
        TMemIniFile2 doc(path, {});
        EXPECT_EQ(doc.ReadRaw("S", "L", ""), latin);
        doc.WriteRaw("S", "G", greek);
        ASSERT_TRUE(doc.WriteToFile());
    }
    bytes = ReadBytes(path);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    TMemIniFile2 doc(path, {});
    EXPECT_EQ(doc.ReadRaw("S", "L", ""), latin);
    EXPECT_EQ(doc.ReadRaw("S", "G", ""), greek);
}

// All 224 bytes from 0x20 to 0xFF must decode and encode back to the same bytes, including the few
// the standard cp1252 table leaves undefined.
TEST(IniFile, EveryByteOfTheCodePageRoundTrips)
{
    QByteArray all;
    for (int b = 0x20; b < 0x100; ++b)
        all.append(char(b));
    const QString text = TextCodec::DecodeCp1252(all.constData(), all.size());
    QByteArray back;
    ASSERT_TRUE(TextCodec::EncodeCp1252(text, back));
    EXPECT_EQ(back, all);
}

// A relative name is resolved against the folder passed in the options, and a missing file is
// created empty. If the parent folders are missing, the open fails with the system's error text,
// but the document still works in memory.
TEST(IniFile, OpeningAMissingFileCreatesItEmptyAndReportsAnUnreachableOne)
{
    QTemporaryDir dir;
    TMemIniFile2 doc("NEW.TST", {dir.path(), true});
    EXPECT_EQ(doc.FileName(), dir.filePath("NEW.TST"));
    EXPECT_TRUE(QFile::exists(dir.filePath("NEW.TST")));
    EXPECT_TRUE(doc.OpenStatus());

    TMemIniFile2 bad(dir.filePath("no/such/folder/X.TST"), {dir.path(), true});
    EXPECT_FALSE(bad.OpenStatus());
    EXPECT_EQ(bad.OpenStatus().Error(), "No such file or directory");
    EXPECT_EQ(bad.SectionCount(), 0);
    bad.WriteRaw("S", "k", "v"); // usable in memory
    EXPECT_EQ(bad.ReadRaw("S", "k", ""), "v");
    // Saving to the unreachable path fails with an error text that is not empty.
    const Status written = bad.WriteToFile();
    EXPECT_FALSE(written);
    EXPECT_FALSE(written.Error().isEmpty());
    // A failed save keeps what was not saved.
    EXPECT_FALSE(bad.SaveAndFree());
    EXPECT_EQ(bad.ReadRaw("S", "k", ""), "v");
    EXPECT_TRUE(bad.IsModified());
}

// Destroying a changed document does not save it. The comment line, which any save would drop,
// shows that the file's bytes are untouched.
TEST(IniFile, ReleasingWithoutSavingWritesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("K.TST");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("; keep me\r\n[S]\r\nk=v\r\n");
    f.close();
    {
        TMemIniFile2 doc(path, {});
        doc.WriteRaw("S", "k", "changed");
    }
    EXPECT_EQ(ReadBytes(path), QByteArray("; keep me\r\n[S]\r\nk=v\r\n"));
}

TEST(IniDamaged, AbsurdContentGivesWhatCanBeReadAndNeverCrashes)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QString section, key, expected;
    };
    // 1 << 20 is 1,048,576 'x' bytes in one value. The key after it must still be read.
    const QByteArray longLine = "[S]\r\nk=" + QByteArray(1 << 20, 'x') + "\r\nafter=1\r\n";
    QByteArray binary;
    for (int i = 0; i < 4096; ++i)
        binary.append(char((i * 7919) & 0xFF));
    // A NUL at byte 10 ends the text, so [T] is never seen and the default comes back. "[]" opens
    // a section with an empty name, and the "=" line gives it an empty key, so "" is read instead
    // of "?". A BOM alone gives an empty document. Each invalid UTF-8 byte after a BOM becomes
    // U+FFFD.
    const Case cases[] = {
        {"nul ends the text", QByteArray("[S]\r\nk=v\r\n\0[T]\r\nx=1\r\n", 22), "T", "x", "?"},
        {"1 MB line", longLine, "S", "after", "1"},
        {"binary", binary, "none", "none", "?"},
        {"only brackets", "[]\r\n[\r\n]\r\n=\r\n", "", "", ""},
        {"bom without text", "\xEF\xBB\xBF", "S", "k", "?"},
        {"bad utf8 after bom", "\xEF\xBB\xBF[S]\r\nk=\xFF\xFE\r\n", "S", "k", QStringLiteral("\uFFFD\uFFFD")},
    };
    // Each case also writes the parsed document to bytes and parses those again. The text must
    // come out the same, which shows that whatever was kept from damaged input is stable.
    for (const Case& c : cases) {
        TMemIniFile2 doc;
        doc.LoadFromBytes(c.bytes);
        EXPECT_EQ(doc.ReadRaw(c.section, c.key, "?"), c.expected) << c.name;
        TMemIniFile2 again;
        again.LoadFromBytes(doc.ToBytes());
        EXPECT_EQ(again.ToText(), doc.ToText()) << c.name;
    }
}

// Reading, and removing a key or section that does not exist, leave the flag clear. A write or a
// removal that finds something sets it, and a successful WriteToFile clears it. A document freshly
// opened from disk starts unmodified.
TEST(IniFile, ChangesAreTrackedUntilTheNextWrite)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("M.TST");
    TMemIniFile2 doc(path, {});
    EXPECT_FALSE(doc.IsModified());
    doc.ReadRaw("S", "k", "");
    doc.RemoveKey("S", "missing");
    doc.RemoveSection("missing");
    EXPECT_FALSE(doc.IsModified()) << "reading and removing nothing change nothing";
    doc.WriteRaw("S", "k", "v");
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(doc.WriteToFile());
    EXPECT_FALSE(doc.IsModified());
    doc.RemoveKey("S", "k");
    EXPECT_TRUE(doc.IsModified());
    TMemIniFile2 reopened(path, {});
    EXPECT_FALSE(reopened.IsModified());
    reopened.RemoveSection("S");
    EXPECT_TRUE(reopened.IsModified());
}
