// Importing a test from a marked-up document: markers cut the text into
// sections, questions and choices; numbers of several digits and decimals,
// letters in either case, text before the first marker, a choice marker in
// directions, a question before any section, and unreadable files.

#include "common/testdatafolder.h"
#include "core/fileioobj.h"
#include "exams/testoperations.h"
#include "exams/teststate.h"
#include "io/markermatcher.h"
#include "io/testdocumentimport.h"
#include "richtext/richtext.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

QString Write(TestDataFolder& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = folder.Path(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

QString Plain(const QString& stored)
{
    return RichText::ToPlainText(stored);
}

} // namespace

TEST(MarkerMatcher, FindsNumbersLettersAndLiterals)
{
    const struct
    {
        const char* pattern;
        const char* text;
        int found; // positions where the marker completes, as a count
    } cases[] = {
        {"<#>.", "7. and 15. and 3.5", 3}, {"<L>.", "B. b. 1.", 2}, {"$S$", "$S$ x $s$", 1},
        {"<#>.", "no digits.", 0},         {"", "anything", 0},     {"$S$   ", "$S$", 1},
    };
    for (const auto& c : cases) {
        MarkerMatcher matcher{QLatin1String(c.pattern)};
        int found = 0;
        const QString text = QLatin1String(c.text);
        for (int i = 0; i < text.size(); ++i)
            found += matcher.Step(text[i], i) ? 1 : 0;
        EXPECT_EQ(found, c.found) << c.pattern << " in " << c.text;
    }
    MarkerMatcher number{QStringLiteral("<#>.")};
    const QString text = QStringLiteral("x 15.");
    for (int i = 0; i < text.size(); ++i)
        number.Step(text[i], i);
    EXPECT_EQ(number.Start(), 2);
}

TEST(TestDocumentImport, MarkedTextBecomesSectionsQuestionsAndChoices)
{
    TestDataFolder folder;
    const QString path = Write(folder, QStringLiteral("quiz.rtf"),
                               "{\\rtf1 Title\\par $S$ Read {\\b carefully}.\\par 1. First question?\\par "
                               "A. one\\par b. two\\par 12. Costs 3.5 dollars\\par $S$ Part B\\par 1. Last}");
    ASSERT_TRUE(ImportTestDocument(folder.Ctx(), path));
    EXPECT_EQ(folder.prompter.Messages().value(0),
              QStringLiteral("Your exam has been imported and added to your list of exams."));
    testtype& test = CurrentTest(folder.Ctx());
    ASSERT_EQ(SectionCount(test), 2);
    const sectiontype* first = SectionAt(test, 1);
    EXPECT_EQ(Plain(first->D), QStringLiteral(" Read carefully.\r\n"));
    EXPECT_TRUE(first->D.contains(QLatin1String("\\b ")));
    EXPECT_TRUE(first->UP);
    EXPECT_EQ(first->P, 100);
    EXPECT_TRUE(first->DB);
    ASSERT_EQ(QuestionCount(test, 1), 3);
    const questiontype* q1 = QuestionAt(test, 1, 1);
    EXPECT_EQ(Plain(q1->QS), QStringLiteral(" First question?\r\n"));
    EXPECT_EQ(q1->QT, 0);
    EXPECT_EQ(q1->QP, 0);
    ASSERT_EQ(q1->QC, 2);
    EXPECT_EQ(q1->ANS[1], QStringLiteral(" one\r\n"));
    EXPECT_EQ(q1->ANS[2], QStringLiteral(" two\r\n"));
    // Two digits make one marker; "3.5" is a marker too.
    EXPECT_EQ(Plain(QuestionAt(test, 1, 2)->QS), QStringLiteral(" Costs "));
    EXPECT_EQ(Plain(QuestionAt(test, 1, 3)->QS), QStringLiteral("5 dollars\r\n"));
    EXPECT_EQ(Plain(SectionAt(test, 2)->D), QStringLiteral(" Part B\r\n"));
    EXPECT_EQ(Plain(QuestionAt(test, 2, 1)->QS), QStringLiteral(" Last"));
    EXPECT_FALSE(TestModified(folder.Ctx()));
    EXPECT_TRUE(QFile::exists(folder.Ctx().CurrentFile(Category::Test)));
}

TEST(TestDocumentImport, ChoiceMarkersInDirectionsAndEarlyQuestions)
{
    TestDataFolder folder;
    const QString path = Write(folder, QStringLiteral("plain.txt"),
                               "1. Before any section\r\n$S$ Directions A. stay\r\n2. Q\r\n");
    ASSERT_TRUE(ImportTestDocument(folder.Ctx(), path));
    testtype& test = CurrentTest(folder.Ctx());
    ASSERT_EQ(SectionCount(test), 2);
    EXPECT_EQ(QuestionCount(test, 1), 1);
    EXPECT_EQ(Plain(SectionAt(test, 2)->D), QStringLiteral(" Directions A. stay\r\n"));
}

TEST(TestDocumentImport, UnreadableFileLeavesTheCurrentTestAlone)
{
    TestDataFolder folder;
    const QString missing = folder.Path(QStringLiteral("missing.rtf"));
    EXPECT_FALSE(ImportTestDocument(folder.Ctx(), missing));
    EXPECT_EQ(folder.prompter.Messages().value(0), QStringLiteral("Error trying to read ") + missing);
}

TEST(TestDocumentImport, RealWordProcessorQuiz)
{
    for (const char* name : {"lo-quiz.rtf", "pandoc-quiz.rtf"}) {
        SCOPED_TRACE(name);
        TestDataFolder folder;
        ASSERT_TRUE(ImportTestDocument(folder.Ctx(),
                                       QStringLiteral(MW_TEST_DATA_DIR "/richtext/") + QLatin1String(name)));
        testtype& test = CurrentTest(folder.Ctx());
        ASSERT_GE(SectionCount(test), 1);
        ASSERT_GE(QuestionCount(test, 1), 2);
        EXPECT_TRUE(Plain(QuestionAt(test, 1, 1)->QS).contains(QLatin1String("chemical symbol of water")));
        EXPECT_EQ(QuestionAt(test, 1, 1)->QC,
                  2 + (QLatin1String(name) == QLatin1String("lo-quiz.rtf") ? 1 : 0));
        EXPECT_TRUE(QuestionAt(test, 1, 2)->QS.contains(QLatin1String("\\i ")));
    }
}
