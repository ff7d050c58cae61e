// RTF that LibreOffice and pandoc wrote from the same small documents
// (tests/data/richtext): the reader gives their text, formats, list
// numbers, tables and pictures alike, and the import markers "$S$", "1."
// and "A." come through as text.

#include "common/richtextprobes.h"
#include "richtext/richtext.h"
#include "richtext/rtfreader.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextTable>
#include <gtest/gtest.h>

namespace {

// The macro expands to a string literal, which the compiler joins with the subfolder name.
const QString kFixtures = QStringLiteral(MW_TEST_DATA_DIR "/richtext/");

// A failed ASSERT in this void helper ends only the helper, not the test. The caller then goes on
// with an empty document, and its own checks fail.
void LoadFixture(const QString& name, QTextDocument& document)
{
    QFile file(kFixtures + name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    ASSERT_TRUE(RtfReader::Read(file.readAll(), document));
}

// The test is parameterised on the fixture file name, so the same checks run on each writer's
// file.
class RealSample : public ::testing::TestWithParam<const char*>
{
};

} // namespace

TEST_P(RealSample, TextFormatsListTableAndPictureComeThrough)
{
    QTextDocument document;
    LoadFixture(QLatin1String(GetParam()), document);
    // Everything below is checked on plain text, so it does not depend on how each writer groups
    // its formatting runs.
    const QString plain = RichText::SaveAsPlainText(document);
    for (const char* want :
         {"Plain text,", "bold words", "italic words", "First item", "Second item", "Third item", "Cell one",
          "Cell two", "A picture:", "Accents: caf\u00E9, na\u00EFve, \u00C6r\u00F8sk\u00F8bing.",
          "Greek: \u03B1\u03B2\u03B3.", "Russian: \u041F\u0440\u0438\u0432\u0435\u0442.", "Euro: \u20AC."})
        EXPECT_TRUE(plain.contains(QString::fromUtf8(want))) << want << "\nin:\n" << plain.toStdString();
    // The list numbers are text, as the import markers need them.
    EXPECT_TRUE(plain.contains(QRegularExpression(QStringLiteral("1\\.\\s*First item"))));
    // \s* lets the label be followed by a tab or by spaces, whichever each writer puts between the
    // number and the item.
    EXPECT_TRUE(plain.contains(QRegularExpression(QStringLiteral("3\\.\\s*Third item"))));
    EXPECT_EQ(FormatAt(document, QStringLiteral("bold words")).fontWeight(), QFont::Bold);
    EXPECT_TRUE(FormatAt(document, QStringLiteral("italic words")).fontItalic());
    const QTextCursor cell = document.find(QStringLiteral("Cell one"));
    ASSERT_NE(cell.currentTable(), nullptr);
    // The two-column table must come through as a real table, not as tab-separated text.
    EXPECT_EQ(cell.currentTable()->columns(), 2);
    const QList<QTextImageFormat> images = Images(document);
    ASSERT_EQ(images.size(), 1);
    EXPECT_NEAR(images.first().width(), 32.0, 8.0); // 24 px at 72 dpi (pandoc) or as laid out (LibreOffice)
    // The read document must also save again as RTF without losing everything.
    EXPECT_FALSE(RichText::SaveAsRtf(document).isEmpty());
}

// One instantiation per writer's file, each named after its file.
INSTANTIATE_TEST_SUITE_P(Writers, RealSample, ::testing::Values("lo-sample.rtf", "pandoc-sample.rtf"));

TEST(RealQuiz, MarkersAndQuestionTextsReadInOrder)
{
    for (const char* name : {"lo-quiz.rtf", "pandoc-quiz.rtf"}) {
        SCOPED_TRACE(name);
        QTextDocument document;
        LoadFixture(QLatin1String(name), document);
        const QString plain = RichText::SaveAsPlainText(document);
        // from holds the last match, so each marker must appear at or after the one before.
        // std::max keeps a failed search (-1) from sending the next search back to the start.
        qsizetype from = 0;
        for (const char* want :
             {"Science Quiz", "$S$ Answer every question.", "1. What is the chemical symbol", "A. H2O",
              "B. CO2", "2. Which planet is called the red planet?", "A. Venus", "B. Mars"}) {
            const qsizetype at = plain.indexOf(QLatin1String(want), from);
            EXPECT_GE(at, 0) << want << "\nin:\n" << plain.toStdString();
            from = std::max(from, at);
        }
        // "best" and "red planet" lie inside the question texts, so formats inside the quiz
        // questions must be kept.
        EXPECT_EQ(FormatAt(document, QStringLiteral("best")).fontWeight(), QFont::Bold);
        EXPECT_TRUE(FormatAt(document, QStringLiteral("red planet")).fontItalic());
    }
}
