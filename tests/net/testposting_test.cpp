// The posting text of a test: the sample test against its hand-checked
// expected text, read back by an independent reader as the server reads it;
// the line forms of every kind of question; the picture links and the
// values that could shift the server's lines.

#include "core/fileutil.h"
#include "exams/testdocument.h"
#include "exams/testtype.h"
#include "net/encoding.h"
#include "net/postingreader.h"
#include "net/testposting.h"
#include "printers.h"

#include "common/testdatafolder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace Net;

namespace {

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, so the comparison fails instead of the
    // test crashing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Rich text is not expected in these tests: any RTF shows as a marker.
TestPostingWriter PlainWriter()
{
    // The callback's second argument, its list of written pictures, is left untouched, so these
    // renderings list no pictures.
    return TestPostingWriter([](const QString&, QStringList&) { return QStringLiteral("<RTF>"); });
}

// Answers fill ANS from index 1, matching QC as the count; index 0 is never set.
questiontype Question(int kind, const QString& text, const QStringList& answers, double points = 1)
{
    questiontype q;
    q.QT = kind;
    q.QS = text;
    q.QP = points;
    q.QC = int(answers.size());
    for (int i = 1; i <= q.QC; ++i)
        q.ANS[i] = answers[i - 1];
    return q;
}

// One section named "S" holding a copy of the question, in a test named "T".
testtype OneQuestionTest(const questiontype& question)
{
    testtype test;
    test.TestName = QStringLiteral("T");
    auto section = std::make_unique<sectiontype>();
    section->N = QStringLiteral("S");
    section->questions.push_back(std::make_unique<questiontype>(question));
    test.sections.push_back(std::move(section));
    return test;
}

// On the wrong shape, a default PostedQuestion is returned after the failure is recorded, so
// callers go on without indexing past the end.
PostedQuestion OnlyQuestion(const PostedTest& posted)
{
    EXPECT_TRUE(posted.error.isEmpty()) << qPrintable(posted.error);
    if (posted.sections.size() != 1 || posted.sections[0].questions.size() != 1) {
        ADD_FAILURE() << "one question expected";
        return {};
    }
    return posted.sections[0].questions[0];
}

} // namespace

TEST(TestPosting, SampleTestMatchesTheCheckedTextAndReadsBack)
{
    TestDataFolder folder;
    TestDocument document;
    document.Load(folder.Ctx(), QStringLiteral(MW_TEST_DATA_DIR "/../../data/TEST/CELLSQZ.TST"));
    // A copy taken before rendering, so the check below can show that section points survive.
    const testtype before = document.Test();
    const PostingRendering posting = PlainWriter().BuildTestPosting(document.Test());

    // The rendering is compared byte for byte as Latin-1 with the stored, hand-checked posting.
    EXPECT_EQ(posting.text.toLatin1(), ReadBytes(QStringLiteral(MW_TEST_DATA_DIR "/net/cellsqz.posting")));
    EXPECT_TRUE(posting.pictures.isEmpty());

    // ReadPosting parses the text on its own, so a match both here and above checks writer and
    // reader against each other.
    const PostedTest posted = ReadPosting(posting.text);
    ASSERT_TRUE(posted.error.isEmpty()) << qPrintable(posted.error);
    EXPECT_EQ(posted.name, "Cells and Living Things");
    EXPECT_EQ(posted.requests, QStringList({"Name", "ID Number"}));
    ASSERT_EQ(posted.sections.size(), 2);
    EXPECT_EQ(posted.sections[0].points, "3");
    ASSERT_EQ(posted.sections[0].questions.size(), 2);
    EXPECT_EQ(posted.sections[0].questions[0].correct, 1);
    EXPECT_EQ(posted.sections[0].questions[0].answers[0],
              "<font face=\"Times New Roman,arial\" size=2>The nucleus</font>");
    const PostedQuestion& fillIn = posted.sections[1].questions[0];
    // The fill-in question posts its essay fields as "T", "0", "1", and "T" for the exact-match
    // flag.
    EXPECT_EQ(fillIn.kind, 3);
    EXPECT_EQ(fillIn.essay, QStringList({"T", "0", "1"}));
    EXPECT_EQ(fillIn.exact, "T");
    EXPECT_EQ(fillIn.expected, "photosynthesis");
    // The test itself is not changed by rendering it.
    EXPECT_EQ(document.Test().sections[0]->P, before.sections[0]->P);
}

TEST(TestPosting, HeaderWithoutRequestsAndMaskedName)
{
    testtype test;
    test.TestName = QStringLiteral("A=B & C");
    test.GIVA = true;
    test.TestHeader = QStringLiteral("Line one\r\nLine <two>");
    const QString text = PlainWriter().BuildTestPosting(test).text;
    // The '=' of the name is written as the control character 5, and the '&' of both the name and
    // the header's HTML escapes as character 4. The header's CRLF becomes <BR>.
    const QString expected = QStringLiteral("-------------\rISTEST:\r4\rA") + QChar(5) +
                             QStringLiteral("B ") + QChar(4) + QStringLiteral(" C\r0\rT\rLine one<BR>Line ") +
                             QChar(4) + QStringLiteral("lt;two") + QChar(4) + QStringLiteral("gt;\r");
    EXPECT_EQ(text, expected);
}

TEST(TestPosting, LineBreaksInsideValuesNeverShiftTheLines)
{
    // Line breaks are stripped differently by place: CR or LF in the name and requests becomes one
    // space, in question text each becomes <BR>, and in the expected answer each becomes a space
    // ("two\r\nlines" gives "two  lines").
    questiontype q = Question(kFillInBlank, QStringLiteral("Fill\rin\nthe blank"), {});
    q.FILLINA = QStringLiteral("two\r\nlines");
    testtype test = OneQuestionTest(q);
    test.TestName = QStringLiteral("Name\rwith a break");
    test.inputRequests = {QStringLiteral("Student\nName")};
    const PostedTest posted = ReadPosting(PlainWriter().BuildTestPosting(test).text);
    const PostedQuestion read = OnlyQuestion(posted);
    EXPECT_EQ(posted.name, "Name with a break");
    EXPECT_EQ(posted.requests, QStringList{"Student Name"});
    EXPECT_EQ(read.text, "Fill<BR>in<BR>the blank");
    EXPECT_EQ(read.expected, "two  lines");
}

TEST(TestPosting, SectionLines)
{
    testtype test;
    auto section = std::make_unique<sectiontype>();
    section->N = QStringLiteral("Part <A>");
    section->D = QStringLiteral("Read carefully.\r\nThen answer.");
    section->UP = true;
    section->P = 10;
    for (int i = 0; i < 4; ++i) {
        questiontype q = Question(kTrueFalse, QStringLiteral("Q"), {QString(), QString()});
        q.QSP = 1;
        section->questions.push_back(std::make_unique<questiontype>(q));
    }
    test.sections.push_back(std::move(section));
    const PostedTest posted = ReadPosting(PlainWriter().BuildTestPosting(test).text);
    ASSERT_TRUE(posted.error.isEmpty()) << qPrintable(posted.error);
    // The section name is HTML-escaped, and the CRLF in the directions becomes a single <BR>. UP
    // set posts fixedPoints "T".
    EXPECT_EQ(posted.sections[0].name, "Part &lt;A&gt;");
    EXPECT_EQ(posted.sections[0].directions, "Read carefully.<BR>Then answer.");
    EXPECT_EQ(posted.sections[0].fixedPoints, "T");
    EXPECT_EQ(posted.sections[0].points, "10");
    // The automatic share of the fixed total, computed on a copy.
    EXPECT_EQ(posted.sections[0].questions[0].points, "2.5");
    EXPECT_EQ(test.sections[0]->questions[0]->QP, 1);
}

TEST(TestPosting, QuestionKinds)
{
    {
        SCOPED_TRACE("multiple choice without a correct choice");
        const PostedQuestion q = OnlyQuestion(ReadPosting(
            PlainWriter()
                .BuildTestPosting(OneQuestionTest(Question(kMultipleChoice, QStringLiteral("Pick"),
                                                           {QStringLiteral("a"), QStringLiteral("b")})))
                .text));
        // With no correct choice marked, correct is posted as 0 and both answers are still sent.
        EXPECT_EQ(q.kind, 0);
        EXPECT_EQ(q.correct, 0);
        EXPECT_EQ(q.answers.size(), 2);
    }
    {
        SCOPED_TRACE("matching sends the second texts and the marks");
        questiontype m =
            Question(kMatching, QStringLiteral("Match"), {QStringLiteral("1"), QStringLiteral("2")});
        m.ANM[1] = QStringLiteral("one");
        m.ANM[2] = QStringLiteral("two & more");
        m.TA[1] = 2;
        m.TA[2] = 1;
        m.TAFN = QStringLiteral("Arial");
        m.TAFS = 14;
        const PostedQuestion q =
            OnlyQuestion(ReadPosting(PlainWriter().BuildTestPosting(OneQuestionTest(m)).text));
        EXPECT_EQ(q.kind, 2);
        // Each second text is wrapped in a font tag built from TAFN and size code 4 for 14 points,
        // with '&' escaped. The marks are the TA entries from index 1, as text.
        EXPECT_EQ(q.matches, QStringList({"<font face=\"Arial,arial\" size=4>one</font>",
                                          "<font face=\"Arial,arial\" size=4>two &amp; more</font>"}));
        EXPECT_EQ(q.matchMarks, QStringList({"2", "1"}));
    }
    {
        SCOPED_TRACE("essay");
        questiontype e = Question(kEssay, QStringLiteral("Explain"), {});
        e.EOL = true;
        e.EMW = 50;
        e.ENR = 4;
        e.PVIEW1 = 2;
        e.PVIEW2 = false;
        e.PVIEW3 = 1;
        const PostedQuestion q =
            OnlyQuestion(ReadPosting(PlainWriter().BuildTestPosting(OneQuestionTest(e)).text));
        // Flags post as "T" or "F" and numbers as digits, in the order EOL, EMW, ENR and PVIEW1 to
        // PVIEW3.
        EXPECT_EQ(q.essay, QStringList({"T", "50", "4"}));
        EXPECT_EQ(q.view, QStringList({"2", "F", "1"}));
        EXPECT_EQ(q.exact, "F");
        EXPECT_EQ(q.expected, "");
    }
}

TEST(TestPosting, MathQuestionGivesOneBlockPerVersion)
{
    questiontype q = Question(kEssay, QStringLiteral("What is <RNUM1> + 2?"), {}, 6);
    q.MRO1 = 1;
    q.MRO3 = 3;
    q.EOL2 = true;
    q.MRO2 = QStringLiteral("<RNUM1>+2");
    q.SetVariableCount(1);
    q.MRO4A_[0] = 1;
    q.MRO4E_ = {3, 7, 10};
    const PostedTest posted = ReadPosting(PlainWriter().BuildTestPosting(OneQuestionTest(q)).text);
    ASSERT_TRUE(posted.error.isEmpty()) << qPrintable(posted.error);
    const QList<PostedQuestion>& blocks = posted.sections[0].questions;
    // Each value of the single variable gives one block, with <RNUM1> replaced and the formula
    // evaluated (3+2=5, 7+2=9, 10+2=12). The question's 6 points are shared so that each of the
    // three blocks carries 2.
    ASSERT_EQ(blocks.size(), 3);
    const char* texts[] = {"What is 3 + 2?", "What is 7 + 2?", "What is 10 + 2?"};
    const char* answers[] = {"5", "9", "12"};
    for (int v = 0; v < 3; ++v) {
        EXPECT_EQ(blocks[v].text, texts[v]);
        EXPECT_EQ(blocks[v].points, "2");
        EXPECT_EQ(blocks[v].exact, "T");
        EXPECT_EQ(blocks[v].expected, answers[v]);
    }
    // With MRO3 at 0, the question produces no block at all.
    q.MRO3 = 0;
    EXPECT_TRUE(
        ReadPosting(PlainWriter().BuildTestPosting(OneQuestionTest(q)).text).sections[0].questions.isEmpty());
}

TEST(TestPosting, PuzzleLayout)
{
    questiontype q = Question(kCrossword, QStringLiteral("Cross"),
                              {QStringLiteral("CAT"), QStringLiteral("COW"), QStringLiteral("TOE")});
    q.ANM[1] = QStringLiteral("A pet");
    q.ANM[2] = QStringLiteral("A = farm animal");
    q.ANM[3] = QStringLiteral("On a foot");
    q.CR_NR = 5;
    q.CR_NC = 6;
    // Stored out of reading order; the second placement names no word.
    q.placements = {{3, 1, 0, 3, false}, {1, 4, 0, 9, true}, {1, 1, 0, 1, true}, {1, 1, 0, 2, false}};
    {
        // While CR_CCW is unset, neither the layout nor the grid size is posted.
        SCOPED_TRACE("without a stored layout");
        const PostedQuestion read =
            OnlyQuestion(ReadPosting(PlainWriter().BuildTestPosting(OneQuestionTest(q)).text));
        EXPECT_TRUE(read.placements.isEmpty());
        EXPECT_EQ(read.rows, 0);
    }
    q.CR_CCW = true;
    const PostedQuestion read =
        OnlyQuestion(ReadPosting(PlainWriter().BuildTestPosting(OneQuestionTest(q)).text));
    EXPECT_EQ(read.rows, 5);
    EXPECT_EQ(read.columns, 6);
    // Placements are posted sorted by start, and the one naming word 9 of three is dropped. Both
    // words starting at 1,1 share clue number 1, and the word at 3,1 gets 2. The third field is 0
    // where the stored flag is true and 1 otherwise.
    const QList<QStringList> expected = {
        {"1", "1", "0", "1", "A pet", "1"},
        {"1", "1", "1", "2", "A = farm animal", "1"},
        {"3", "1", "1", "3", "On a foot", "2"},
    };
    EXPECT_EQ(read.placements, expected);
    EXPECT_EQ(q.placements[0].wordNumber, 3); // the stored order stays
}

TEST(TestPosting, AnswerFontSizeCodes)
{
    // The table pins the boundaries: 36 and 40 give 7, 24 and 35 give 6, 18 gives 5, 14 gives 4,
    // 12 and 13 give 3, 10 and 11 give 2, and 8 and 0 give 1.
    const std::pair<int, int> cases[] = {{40, 7}, {36, 7}, {35, 6}, {24, 6}, {18, 5}, {14, 4},
                                         {12, 3}, {13, 3}, {11, 2}, {10, 2}, {8, 1},  {0, 1}};
    for (const auto& [size, code] : cases)
        EXPECT_EQ(AnswerFontSizeCode(size), code) << size;
    // A quote in the face name is escaped as &quot;, and ",arial" is appended as a fallback face.
    EXPECT_EQ(AnswerFontTag("x", QStringLiteral("A\"B"), 12),
              "<font face=\"A&quot;B,arial\" size=3>x</font>");
}

TEST(RewritePictureLinks, Table)
{
    // Only these paths count as written by the rendering; a link to any other file is left alone
    // and not listed.
    const QStringList written = {"/data/1.gif", "/data/2.gif"};
    struct Case
    {
        const char* name;
        QString html;
        QString rewritten;
        QStringList listed;
    };
    // A link is rewritten only for an upper-case IMG SRC whose closing quote comes before the
    // closing bracket. The path is then replaced by $$FNAMEPATH$$ followed by the file name,
    // keeping any further attributes.
    const Case cases[] = {
        {"two pictures counted in order",
         "<IMG SRC=\"/data/1.gif\" WIDTH=4 HEIGHT=5>a<IMG SRC=\"/data/2.gif\">",
         "<IMG SRC=\"$$FNAMEPATH$$1.gif\" WIDTH=4 HEIGHT=5>a<IMG SRC=\"$$FNAMEPATH$$2.gif\">",
         {"/data/1.gif", "/data/2.gif"}},
        {"a file this rendering did not write stays",
         "<IMG SRC=\"/etc/passwd\" WIDTH=1>",
         "<IMG SRC=\"/etc/passwd\" WIDTH=1>",
         {}},
        {"no closing bracket", "<IMG SRC=\"/data/1.gif\"", "<IMG SRC=\"/data/1.gif\"", {}},
        {"no closing quote before the bracket", "<IMG SRC=\"/data/1.gif>\"", "<IMG SRC=\"/data/1.gif>\"", {}},
        {"lower case is not a tag", "<img src=\"/data/1.gif\">", "<img src=\"/data/1.gif\">", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString html = c.html;
        QStringList pictures;
        // The return value equals the number of pictures appended to the list, in their order of
        // appearance.
        EXPECT_EQ(RewritePictureLinks(html, pictures, written), c.listed.size());
        EXPECT_EQ(html, c.rewritten);
        EXPECT_EQ(pictures, c.listed);
    }
}

TEST(TestPosting, PlainTextsAreEscapedAndRichTextsConverted)
{
    questiontype q = Question(kMultipleChoice, QStringLiteral("Is 1 < 2 & 3 > 2?"),
                              {QStringLiteral("{\\rtf1 yes}"), QStringLiteral("<b>no</b>")});
    QStringList converted;
    // The converter records each RTF text it receives and returns fixed HTML, so the test can see
    // which texts were treated as rich text.
    TestPostingWriter writer([&converted](const QString& rtf, QStringList&) {
        converted << rtf;
        return QStringLiteral("<html><p>yes</p>\r\n</html>");
    });
    const PostedQuestion read = OnlyQuestion(ReadPosting(writer.BuildTestPosting(OneQuestionTest(q)).text));
    // Only the answer beginning with {\rtf goes through the converter, and only once. The HTML
    // answer is plain text to the writer and is escaped.
    EXPECT_EQ(converted, QStringList{"{\\rtf1 yes}"});
    EXPECT_EQ(read.text, "Is 1 &lt; 2 &amp; 3 &gt; 2?");
    // The converted HTML loses its html and p tags, and its trailing CRLF becomes <BR>. Both
    // answers are wrapped in the default Times New Roman font tag with size code 2.
    EXPECT_EQ(read.answers,
              QStringList({"<font face=\"Times New Roman,arial\" size=2>yes<BR></font>",
                           "<font face=\"Times New Roman,arial\" size=2>&lt;b&gt;no&lt;/b&gt;</font>"}));
}
