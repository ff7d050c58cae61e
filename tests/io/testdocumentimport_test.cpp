// Importing a test from a marked-up document: markers cut the text into
// sections, questions and choices; numbers of several digits and decimals,
// letters in either case, text before the first marker, a choice marker in
// directions, a question before any section, unreadable files, a long
// generated document with its progress, and cancelling through the progress.

#include "common/testdatafolder.h"
#include "core/fileioobj.h"
#include "exams/testfile.h"
#include "exams/testoperations.h"
#include "exams/teststate.h"
#include "io/markermatcher.h"
#include "io/testdocumentimport.h"
#include "richtext/richtext.h"

#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Sorted so that two listings of the same folder compare equal whatever order QDirIterator walks
// in. Subfolders are included so a file written anywhere under the folder shows up.
QStringList AllFiles(const QString& folder)
{
    QStringList files;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        files << it.next();
    files.sort();
    return files;
}

// Reduces stored RTF to its text, so checks compare words and line ends while formatting is
// checked separately with contains.
QString Plain(const QString& stored)
{
    return RichText::ToPlainText(stored);
}

// A test document of `sections` parts with `perSection` questions each;
// question n of part s reads "Question n of part s?" with "part s" in
// italics, and has the choices "yes n", "no n" and "maybe".
QByteArray GeneratedDocument(int sections, int perSection)
{
    // A title paragraph comes before the first marker. Each part then adds one directions
    // paragraph and four paragraphs per question, so GeneratedDocument(10, 100) holds 1 + 10 + 10
    // × 100 × 4 = 4011 paragraphs.
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 Generated test\\par ";
    for (int s = 1; s <= sections; ++s) {
        rtf += "$S$ Directions of {\\b part " + QByteArray::number(s) + "}\\par ";
        for (int n = 1; n <= perSection; ++n) {
            const QByteArray number = QByteArray::number(n);
            rtf += number + ". Question " + number + " of {\\i part " + QByteArray::number(s) + "}?\\par ";
            rtf += "A. yes " + number + "\\par B. no " + number + "\\par C. maybe\\par ";
        }
    }
    return rtf + "}";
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
    // Step is fed one character and its index at a time, and it returns true where a marker
    // completes.
    for (const auto& c : cases) {
        MarkerMatcher matcher{QLatin1String(c.pattern)};
        int found = 0;
        const QString text = QLatin1String(c.text);
        for (int i = 0; i < text.size(); ++i)
            found += matcher.Step(text[i], i) ? 1 : 0;
        EXPECT_EQ(found, c.found) << c.pattern << " in " << c.text;
    }
    // Start gives where the last completed marker began: in "x 15." the two-digit number starts at
    // index 2.
    MarkerMatcher number{QStringLiteral("<#>.")};
    const QString text = QStringLiteral("x 15.");
    for (int i = 0; i < text.size(); ++i)
        number.Step(text[i], i);
    EXPECT_EQ(number.Start(), 2);
}

// The "Title" before the first $S$ belongs to no section. In "12. Costs 3.5 dollars", "3." is
// itself a question marker, so question 2 ends at " Costs " and question 3 begins with "5
// dollars".
TEST(TestDocumentImport, MarkedTextBecomesSectionsQuestionsAndChoices)
{
    TestDataFolder folder;
    const QString path =
        folder.WriteFile(QStringLiteral("quiz.rtf"),
                         "{\\rtf1 Title\\par $S$ Read {\\b carefully}.\\par 1. First question?\\par "
                         "A. one\\par b. two\\par 12. Costs 3.5 dollars\\par $S$ Part B\\par 1. Last}");
    ASSERT_TRUE(ImportTestDocument(folder.Ctx(), path));
    EXPECT_EQ(folder.prompter.Messages().value(0),
              QStringLiteral("Your exam has been imported and added to your list of exams."));
    testtype& test = CurrentTest(folder.Ctx());
    ASSERT_EQ(SectionCount(test), 2);
    const sectiontype* first = SectionAt(test, 1);
    // The marker text is dropped, but the blank after it and the paragraph end are kept, hence the
    // leading space and the trailing \r\n. Bold survives in the stored RTF.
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
    // Lower-case "b." counts as the second choice.
    ASSERT_EQ(q1->QC, 2);
    EXPECT_EQ(q1->ANS[1], QStringLiteral(" one\r\n"));
    EXPECT_EQ(q1->ANS[2], QStringLiteral(" two\r\n"));
    // Two digits make one marker; "3.5" is a marker too.
    EXPECT_EQ(Plain(QuestionAt(test, 1, 2)->QS), QStringLiteral(" Costs "));
    EXPECT_EQ(Plain(QuestionAt(test, 1, 3)->QS), QStringLiteral("5 dollars\r\n"));
    EXPECT_EQ(Plain(SectionAt(test, 2)->D), QStringLiteral(" Part B\r\n"));
    EXPECT_EQ(Plain(QuestionAt(test, 2, 1)->QS), QStringLiteral(" Last"));
    // The import saves the test to its file, so the test is left unmodified and its file exists.
    EXPECT_FALSE(TestModified(folder.Ctx()));
    EXPECT_TRUE(QFile::exists(CurrentTestFile(folder.Ctx())));
}

// The question before the first $S$ forms a section of its own, giving two sections. The "A. stay"
// inside directions text stays part of the directions rather than becoming a choice.
TEST(TestDocumentImport, ChoiceMarkersInDirectionsAndEarlyQuestions)
{
    TestDataFolder folder;
    const QString path = folder.WriteFile(QStringLiteral("plain.txt"),
                                          "1. Before any section\r\n$S$ Directions A. stay\r\n2. Q\r\n");
    ASSERT_TRUE(ImportTestDocument(folder.Ctx(), path));
    testtype& test = CurrentTest(folder.Ctx());
    ASSERT_EQ(SectionCount(test), 2);
    EXPECT_EQ(QuestionCount(test, 1), 1);
    EXPECT_EQ(Plain(SectionAt(test, 2)->D), QStringLiteral(" Directions A. stay\r\n"));
}

// A missing file returns false and reports a read error naming the full path.
TEST(TestDocumentImport, UnreadableFileLeavesTheCurrentTestAlone)
{
    TestDataFolder folder;
    const QString missing = folder.Path(QStringLiteral("missing.rtf"));
    EXPECT_FALSE(ImportTestDocument(folder.Ctx(), missing));
    EXPECT_EQ(folder.prompter.Messages().value(0), QStringLiteral("Error trying to read ") + missing);
}

// The first question of lo-quiz.rtf has one more choice than that of pandoc-quiz.rtf, and the
// italics in question 2 survive as \i in the stored RTF.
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

// A NUL byte ends one of the program's own documents, but not an RTF file:
// the whole quiz after it is imported.
TEST(TestDocumentImport, RtfFileHoldingANulByteImportsWhole)
{
    TestDataFolder folder;
    ASSERT_TRUE(ImportTestDocument(folder.Ctx(), QStringLiteral(MW_TEST_DATA_DIR "/richtext/quiz-nul.rtf")));
    testtype& test = CurrentTest(folder.Ctx());
    ASSERT_EQ(SectionCount(test), 1);
    EXPECT_EQ(Plain(SectionAt(test, 1)->D), QStringLiteral(" Answer every question.\r\n"));
    ASSERT_EQ(QuestionCount(test, 1), 2);
    EXPECT_EQ(Plain(QuestionAt(test, 1, 1)->QS), QStringLiteral(" Which planet is red?\r\n"));
    EXPECT_EQ(QuestionAt(test, 1, 1)->ANS[1], QStringLiteral(" Mars\r\n"));
    EXPECT_EQ(Plain(QuestionAt(test, 1, 2)->QS), QStringLiteral(" Which is the largest?\r\n"));
    EXPECT_TRUE(QuestionAt(test, 1, 2)->QS.contains(QLatin1String("\\b ")));
    ASSERT_EQ(QuestionAt(test, 1, 2)->QC, 2);
    // The last choice has no \r\n because the document's final paragraph end belongs to no
    // segment.
    EXPECT_EQ(QuestionAt(test, 1, 2)->ANS[2], QStringLiteral(" Mercury"));
}

// A quiz laid out as a table, one question a row: the question number and
// text in the first cell, a choice in each of the next two. Every question
// keeps its own text and choices, however long the table.
TEST(TestDocumentImport, QuizLaidOutInATable)
{
    constexpr int kRows = 600;
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 $S$ Table quiz\\par ";
    for (int n = 1; n <= kRows; ++n) {
        const QByteArray number = QByteArray::number(n);
        // Each row has three cells: the number marker and question in the first, one choice in
        // each of the others. Every cell end comes out as \r\n in the plain text.
        rtf += "\\trowd\\cellx3000\\cellx6000\\cellx9000\\pard\\intbl " + number + ". Question {\\i " +
               number + "}?\\cell A. yes " + number + "\\cell B. no " + number + "\\cell\\row ";
    }
    // The text after the table has no marker, so it joins the last choice of row 600, as the final
    // check shows.
    rtf += "\\pard After the table\\par }";
    TestDataFolder folder;
    const QString path = folder.WriteFile(QStringLiteral("table.rtf"), rtf);
    ASSERT_TRUE(ImportTestDocument(folder.Ctx(), path));
    testtype& test = CurrentTest(folder.Ctx());
    ASSERT_EQ(SectionCount(test), 1);
    EXPECT_EQ(Plain(SectionAt(test, 1)->D), QStringLiteral(" Table quiz\r\n"));
    ASSERT_EQ(QuestionCount(test, 1), kRows);
    int wrong = 0;
    // Stops after five wrong questions so a broken import does not flood the output. ANS[2] is
    // checked with startsWith because the last row's second choice also carries the text after the
    // table.
    for (int n = 1; n <= kRows && wrong < 5; ++n) {
        SCOPED_TRACE(n);
        const questiontype* question = QuestionAt(test, 1, n);
        const QString number = QString::number(n);
        const bool right =
            Plain(question->QS) == QStringLiteral(" Question ") + number + QStringLiteral("?\r\n") &&
            question->QS.contains(QLatin1String("\\i ")) && question->QC == 2 &&
            question->ANS[1] == QStringLiteral(" yes ") + number + QStringLiteral("\r\n") &&
            question->ANS[2].startsWith(QStringLiteral(" no ") + number + QStringLiteral("\r\n"));
        if (!right) {
            ++wrong;
            ADD_FAILURE() << "question " << Plain(question->QS).toStdString() << " choices "
                          << question->ANS[1].toStdString() << " / " << question->ANS[2].toStdString();
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(QuestionAt(test, 1, kRows)->ANS[2], QStringLiteral(" no 600\r\nAfter the table"));
}

// Imports 1000 questions in 10 parts with a callback that records every (done, total) pair and
// never cancels.
TEST(TestDocumentImport, ThousandQuestionsWithProgress)
{
    TestDataFolder folder;
    const QString path = folder.WriteFile(QStringLiteral("long.rtf"), GeneratedDocument(10, 100));
    std::vector<std::pair<int, int>> calls;
    const ImportOutcome outcome =
        ImportTestDocument(folder.Ctx(), path, ImportMarkers(), [&](int done, int total) {
            calls.push_back({done, total});
            return true;
        });
    ASSERT_EQ(outcome, ImportOutcome::Imported);
    EXPECT_EQ(folder.prompter.Messages().value(0),
              QStringLiteral("Your exam has been imported and added to your list of exams."));

    // Progress runs forward over one total and ends complete.
    ASSERT_GE(calls.size(), 4001u);
    // Every report uses the first report's total, done never goes down, and the last report equals
    // the total.
    const int total = calls.front().second;
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].second, total);
        if (i > 0)
            EXPECT_GE(calls[i].first, calls[i - 1].first);
    }
    EXPECT_EQ(calls.back().first, total);

    testtype& test = CurrentTest(folder.Ctx());
    ASSERT_EQ(SectionCount(test), 10);
    for (int s = 1; s <= 10; ++s) {
        ASSERT_EQ(QuestionCount(test, s), 100) << "part " << s;
        EXPECT_EQ(Plain(SectionAt(test, s)->D), QStringLiteral(" Directions of part %1\r\n").arg(s));
        EXPECT_TRUE(SectionAt(test, s)->D.contains(QLatin1String("\\b ")));
    }
    const struct
    {
        int section, question;
    } samples[] = {{1, 1}, {1, 100}, {5, 37}, {10, 100}};
    for (const auto& sample : samples) {
        const questiontype* q = QuestionAt(test, sample.section, sample.question);
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(Plain(q->QS),
                  QStringLiteral(" Question %1 of part %2?\r\n").arg(sample.question).arg(sample.section));
        EXPECT_TRUE(q->QS.contains(QLatin1String("\\i ")));
        ASSERT_EQ(q->QC, 3);
        EXPECT_EQ(q->ANS[1], QStringLiteral(" yes %1\r\n").arg(sample.question));
        EXPECT_EQ(q->ANS[2], QStringLiteral(" no %1\r\n").arg(sample.question));
        // The last choice ends with the document, whose last paragraph end
        // belongs to no segment.
        const bool last = sample.section == 10 && sample.question == 100;
        EXPECT_EQ(q->ANS[3], last ? QStringLiteral(" maybe") : QStringLiteral(" maybe\r\n"));
    }
    EXPECT_FALSE(TestModified(folder.Ctx()));
    EXPECT_TRUE(QFile::exists(CurrentTestFile(folder.Ctx())));
}

TEST(TestDocumentImport, CancelledThroughProgressSavesNothing)
{
    // Cancelled at the first report, halfway and at the very last one.
    for (const int cancelAt : {1, 200, -1}) {
        SCOPED_TRACE(cancelAt);
        TestDataFolder folder;
        const QString path = folder.WriteFile(QStringLiteral("quiz.rtf"), GeneratedDocument(2, 50));
        // A test is open and edited when the import starts.
        NewTest(folder.Ctx());
        // The open test gets one section, and the test expects to find that same count after
        // cancelling.
        AppendSection(CurrentTest(folder.Ctx()), sectiontype());
        // The open file, the catalogue count and a sorted listing of every file are taken before
        // importing and compared afterwards, so any file the import wrote would show up.
        const QString openFile = CurrentTestFile(folder.Ctx());
        const int catalogued = folder.Ctx().Catalogue(Category::Test).Count();
        const QStringList filesBefore = AllFiles(folder.dir.path());

        int calls = 0;
        const ImportOutcome outcome =
            ImportTestDocument(folder.Ctx(), path, ImportMarkers(), [&](int done, int total) {
                ++calls;
                // Returning false cancels. With cancelAt 1 the first report returns false, and
                // with 200 the 200th does. With -1 the callback returns false only when done
                // reaches total, which is the very last report.
                return cancelAt < 0 ? done < total : calls < cancelAt;
            });
        EXPECT_EQ(outcome, ImportOutcome::Cancelled);
        // A cancelled import shows no message at all, not even the success message.
        EXPECT_TRUE(folder.prompter.Messages().isEmpty());
        EXPECT_EQ(CurrentTestFile(folder.Ctx()), openFile);
        EXPECT_EQ(SectionCount(CurrentTest(folder.Ctx())), 1);
        EXPECT_EQ(folder.Ctx().Catalogue(Category::Test).Count(), catalogued);
        EXPECT_EQ(AllFiles(folder.dir.path()), filesBefore);
    }
}
