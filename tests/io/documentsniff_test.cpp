// Telling an RTF file from a binary word-processor file chosen by mistake,
// from the first bytes of real files.

#include "common/testdatafolder.h"
#include "io/documentsniff.h"

#include <gtest/gtest.h>

TEST(DocumentSniff, RtfAndBinaryDocumentsByTheirFirstBytes)
{
    const struct
    {
        const char* name;
        QByteArray bytes;
        bool rtf;
        bool binary;
    } cases[] = {
        {"plain.rtf", QByteArray("{\\rtf1\\ansi text}"), true, false},
        {"bom.rtf", QByteArray("\xEF\xBB\xBF{\\rtf1 text}"), true, false},
        {"nul.rtf", QByteArray("{\\rtf1 {\\*\\datastore\\bin2 \0\0}}", 30), true, false},
        {"word.doc", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0\0\0", 12), false, true},
        {"word.docx", QByteArray("PK\x03\x04\x14\0\x06\0", 8), false, true},
        {"notes.txt", QByteArray("1. A question\r\nA. a choice\r\n"), false, false},
        {"spaced.rtf", QByteArray(" {\\rtf1 text}"), false, false},
        {"empty.rtf", QByteArray(), false, false},
    };
    TestDataFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DocumentSniff::IsRtf(c.bytes), c.rtf);
        EXPECT_EQ(DocumentSniff::IsBinaryDocument(folder.WriteFile(QLatin1String(c.name), c.bytes)),
                  c.binary);
    }
    // A NUL beyond the bytes looked at does not make a text binary.
    QByteArray late(8192, 'x');
    late[6000] = '\0';
    EXPECT_FALSE(DocumentSniff::IsBinaryDocument(folder.WriteFile(QStringLiteral("late.txt"), late)));
    EXPECT_FALSE(DocumentSniff::IsBinaryDocument(folder.Path(QStringLiteral("missing.doc"))));
}
