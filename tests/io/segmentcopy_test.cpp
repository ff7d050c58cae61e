// Copying one segment of a document from its own range gives exactly what
// cutting a whole copy of the document down to that range gives: the same
// stored RTF (formats, paragraphs, tables, pictures) and the same plain
// text, for real word-processor documents and ranges that start or end
// inside paragraphs, at paragraph ends and across tables. Ranges that start
// or end inside a table, which cutting a whole copy widens to the whole
// table, give the text of the range, cell by cell.

#include "core/textcodec.h"
#include "io/segmentcopy.h"
#include "richtext/richtext.h"

#include <QDir>
#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <random>

namespace {

// The document cut down to [from, to) the long way: the whole of it copied,
// then everything outside the range deleted.
std::unique_ptr<QTextDocument> CutFromWholeCopy(const QTextDocument& source, int from, int to)
{
    std::unique_ptr<QTextDocument> scratch(source.clone());
    QTextCursor cursor(scratch.get());
    cursor.setPosition(to);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.setPosition(0);
    cursor.setPosition(from, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    return scratch;
}

bool InsideTable(const QTextDocument& source, int position)
{
    QTextCursor cursor(const_cast<QTextDocument*>(&source));
    cursor.setPosition(position);
    return cursor.currentTable() != nullptr;
}

// The visible characters, without the marks and blanks that separate
// paragraphs, cells and tables (written differently in a table and out).
QString Letters(const QString& text)
{
    QString letters;
    for (QChar ch : text) {
        if (!ch.isSpace() && ch != QChar::ObjectReplacementCharacter && ch != QChar(0xFDD0) &&
            ch != QChar(0xFDD1) && ch != QChar::ParagraphSeparator && ch != QChar::LineSeparator)
            letters.append(ch);
    }
    return letters;
}

QString SourceLetters(const QTextDocument& source, int from, int to)
{
    QString text;
    for (int position = from; position < to; ++position)
        text.append(source.characterAt(position));
    return Letters(text);
}

QStringList Documents()
{
    QStringList paths;
    for (const QString& folder : {QStringLiteral(MW_TEST_DATA_DIR "/richtext"),
                                  QStringLiteral(MW_TEST_DATA_DIR "/richtext/corpus")}) {
        for (const QString& name : QDir(folder).entryList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name))
            paths << QDir(folder).filePath(name);
    }
    return paths;
}

} // namespace

TEST(SegmentCopy, SameAsCuttingAWholeCopy)
{
    const QStringList paths = Documents();
    ASSERT_GE(paths.size(), 4);
    int mismatches = 0;
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QTextDocument source;
        RichText::Load(source, TextCodec::DecodeDocument(file.readAll()));
        const int end = source.characterCount() - 1;
        std::vector<std::pair<int, int>> ranges = {{0, end}, {0, 0}, {end, end}};
        // Every paragraph boundary, then ranges inside and across paragraphs.
        for (QTextBlock block = source.begin(); block.isValid(); block = block.next()) {
            const int start = block.position();
            const int stop = std::min(start + block.length() - 1, end);
            ranges.push_back({start, stop});
            ranges.push_back({start, std::min(stop + 1, end)});
            ranges.push_back({std::min(start + 1, stop), end});
        }
        std::mt19937 random(7);
        for (int i = 0; i < 60 && end > 0; ++i) {
            int a = int(random() % (end + 1));
            int b = int(random() % (end + 1));
            ranges.push_back({std::min(a, b), std::max(a, b)});
        }
        for (const auto& [from, to] : ranges) {
            const auto actual = CopySegment(source, from, to);
            if (InsideTable(source, from) || InsideTable(source, to)) {
                const QString expectedLetters = SourceLetters(source, from, to);
                const QString actualLetters = Letters(RichText::SaveAsPlainText(*actual));
                if (expectedLetters != actualLetters && ++mismatches <= 10) {
                    ADD_FAILURE() << "range in a table " << from << ".." << to << "\nexpected "
                                  << expectedLetters.left(300).toStdString() << "\nactual   "
                                  << actualLetters.left(300).toStdString();
                }
                continue;
            }
            const auto expected = CutFromWholeCopy(source, from, to);
            const QString expectedRtf = RichText::SaveAsRtf(*expected);
            const QString actualRtf = RichText::SaveAsRtf(*actual);
            const QString expectedPlain = RichText::SaveAsPlainText(*expected);
            const QString actualPlain = RichText::SaveAsPlainText(*actual);
            if (expectedRtf != actualRtf || expectedPlain != actualPlain) {
                if (++mismatches <= 10) {
                    ADD_FAILURE() << "range " << from << ".." << to << "\nexpected "
                                  << expectedRtf.left(600).toStdString() << "\nactual   "
                                  << actualRtf.left(600).toStdString() << "\nplain "
                                  << (expectedPlain == actualPlain);
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}
