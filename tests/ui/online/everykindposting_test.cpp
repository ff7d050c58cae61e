// The posting text of a test with every kind of question and a picture,
// rendered with the program's rich-text component, against the hand-checked
// expected text; the picture travels as "$$FNAMEPATH$$1.gif" and its GIF
// file goes with the "POSTEXAM" request.

#include "common/testdatafolder.h"
#include "exams/testtype.h"
#include "net/encoding.h"
#include "net/onlinerequests.h"
#include "net/postingreader.h"
#include "ui/online/postinghtml.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// Encodes a 4x3 solid blue image as PNG in memory and embeds it as hex in an RTF picture group.
// This gives the multiple-choice question real picture data for the writer to turn into a GIF.
// \picw4 and \pich3 match the image. \picwgoal60 and \pichgoal45 are the same size in twips, at 15
// twips per pixel.
QString RtfWithPicture()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The image must be saved into the buffer before png.toHex() runs, or the RTF would carry an
    // empty picture.
    image.save(&buffer, "PNG");
    return QStringLiteral("{\\rtf1\\ansi Which colour is this? "
                          "{\\pict\\pngblip\\picw4\\pich3\\picwgoal60\\pichgoal45 ") +
           QString::fromLatin1(png.toHex()) + QStringLiteral("}\\par}");
}

// Answers go into ANS from index 1 up to QC, leaving index 0 unset. For example, three answers
// fill ANS[1], ANS[2] and ANS[3], with QC = 3. An empty list gives QC = 0 and writes no answers.
questiontype Question(int kind, const QString& text, const QStringList& answers, double points)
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

// Builds three sections in a fixed order: Objective, Written and Puzzles. The test checks the
// question counts per section in that order after reading the posting back, so reordering them
// changes the expected 3, 3, 2.
testtype EveryKind()
{
    testtype test;
    test.TestName = QStringLiteral("Every Kind");
    test.TestHeader = QStringLiteral("Unit 4 & 5");
    test.inputRequests = {QStringLiteral("Name"), QStringLiteral("Period")};
    test.GIVA = true;

    auto objective = std::make_unique<sectiontype>();
    objective->N = QStringLiteral("Objective");
    objective->D = QStringLiteral("{\\rtf1\\ansi Choose {\\b one}.\\par}");
    // The picture question comes first in the first section because the test looks for the GIF
    // reference in posted section 0, question 0.
    questiontype mc = Question(kMultipleChoice, RtfWithPicture(),
                               {QStringLiteral("Red"), QStringLiteral("Blue"), QStringLiteral("Green")}, 2);
    mc.TA[2] = 1;
    mc.TAFS = 12;
    objective->questions.push_back(std::make_unique<questiontype>(mc));
    // True/false passes two empty answers so that QC comes out as 2.
    questiontype tf = Question(kTrueFalse, QStringLiteral("The sky is green."), {QString(), QString()}, 1);
    tf.TA[2] = 1;
    objective->questions.push_back(std::make_unique<questiontype>(tf));
    questiontype match = Question(kMatching, QStringLiteral("Match the capitals."),
                                  {QStringLiteral("France"), QStringLiteral("Spain")}, 2);
    // The right-hand column lists the capitals in the opposite order from the countries on the
    // left, so the pairing is not simply by position.
    match.ANM[1] = QStringLiteral("Madrid");
    match.ANM[2] = QStringLiteral("Paris");
    match.TA[1] = 2;
    match.TA[2] = 1;
    objective->questions.push_back(std::make_unique<questiontype>(match));
    test.sections.push_back(std::move(objective));

    auto written = std::make_unique<sectiontype>();
    written->N = QStringLiteral("Written");
    // Unlike the Objective description, this one is plain text with a CRLF break, so the posting
    // has to carry both forms.
    written->D = QStringLiteral("Show your work.\r\nUse a pencil.");
    written->UP = true;
    written->P = 12;
    // The <RNUM1> placeholder in the text and in MRO2 ties to the single variable set below. The
    // written section's count of three when read back depends on this essay.
    questiontype essay = Question(kEssay, QStringLiteral("What is <RNUM1> times 3?"), {}, 0);
    essay.QSP = 1;
    essay.MRO1 = 1;
    essay.MRO3 = 2;
    essay.EOL = true;
    essay.EOL2 = true;
    essay.EMW = 20;
    essay.ENR = 2;
    essay.MRO2 = QStringLiteral("<RNUM1>*3");
    essay.SetVariableCount(1);
    essay.MRO4A_[0] = 1;
    essay.MRO4E_ = {4, 1.5};
    written->questions.push_back(std::make_unique<questiontype>(essay));
    questiontype fill = Question(kFillInBlank, QStringLiteral("Water boils at ___ degrees."), {}, 0);
    fill.QSP = 1;
    fill.FILLINA = QStringLiteral("100");
    written->questions.push_back(std::make_unique<questiontype>(fill));
    test.sections.push_back(std::move(written));

    auto puzzles = std::make_unique<sectiontype>();
    puzzles->N = QStringLiteral("Puzzles");
    questiontype cross = Question(kCrossword, QStringLiteral("Solve the crossword."),
                                  {QStringLiteral("CAT"), QStringLiteral("CAR")}, 4);
    cross.ANM[1] = QStringLiteral("A pet that purrs");
    cross.ANM[2] = QStringLiteral("It has four wheels");
    cross.CR_CCW = true;
    cross.CR_NR = 3;
    cross.CR_NC = 3;
    // Two placements, one for each crossword word, on a 3x3 grid.
    cross.placements = {{1, 1, 0, 2, false}, {1, 1, 0, 1, true}};
    cross.PVIEW3 = 1;
    puzzles->questions.push_back(std::make_unique<questiontype>(cross));
    questiontype find = Question(kWordFind, QStringLiteral("Find the words."),
                                 {QStringLiteral("SUN"), QStringLiteral("MOON")}, 2);
    find.CR_CCW = true;
    find.CR_NR = 4;
    find.CR_NC = 4;
    find.placements = {{1, 2, 0, 2, true}, {2, 1, 0, 1, false}};
    puzzles->questions.push_back(std::make_unique<questiontype>(find));
    test.sections.push_back(std::move(puzzles));
    return test;
}

// Returns an empty array when the file cannot be opened. A missing expected file then shows up as
// a failed comparison rather than a crash.
QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(EveryKindPosting, MatchesTheCheckedTextAndSendsThePicture)
{
    TestDataFolder folder;
    const testtype test = EveryKind();
    const Net::PostingRendering posting = RichTextPostingWriter(folder.Ctx()).BuildTestPosting(test);
    const QByteArray expected = ReadBytes(QStringLiteral(MW_TEST_DATA_DIR "/net/everykind.posting"));
    // On a mismatch, the rendered text is written to /tmp so it can be compared by hand against
    // the checked file. The file is written only when the two differ.
    if (posting.text.toLatin1() != expected) {
        QFile actual(QStringLiteral("/tmp/everykind.posting.actual"));
        if (actual.open(QIODevice::WriteOnly))
            actual.write(posting.text.toLatin1());
    }
    EXPECT_EQ(posting.text.toLatin1(), expected);
    // ASSERT rather than EXPECT: the next line indexes pictures[0], which needs exactly one entry.
    ASSERT_EQ(posting.pictures, QStringList{folder.Ctx().Paths().folder + QStringLiteral("1.gif")});
    // GIF files begin with "GIF87a" or "GIF89a". This shows the PNG in the RTF was written out as
    // a GIF file.
    EXPECT_TRUE(ReadBytes(posting.pictures[0]).startsWith("GIF8"));

    // Parses the posting text the way a reader of the posted exam would, to confirm the rendered
    // text is well formed.
    const PostedTest posted = ReadPosting(posting.text);
    ASSERT_TRUE(posted.error.isEmpty()) << qPrintable(posted.error);
    ASSERT_EQ(posted.sections.size(), 3);
    EXPECT_EQ(posted.sections[0].questions.size(), 3);
    EXPECT_EQ(posted.sections[1].questions.size(), 3); // two versions and the fill-in
    EXPECT_EQ(posted.sections[2].questions.size(), 2);
    EXPECT_TRUE(posted.sections[0].questions[0].text.contains("<IMG SRC=\"$$FNAMEPATH$$1.gif\""));

    // A second rendering numbers its pictures from 1 again.
    EXPECT_EQ(RichTextPostingWriter(folder.Ctx()).BuildTestPosting(test).pictures, posting.pictures);

    // Only the account name is set; every other setting keeps its default.
    globalsetuptype settings;
    settings.accountName = QStringLiteral("PAT");
    const QString request =
        Net::PostExamRequest(settings, posting, {{QStringLiteral("Math 7"), 12}}, test, QString());
    // Each class goes out as its name and number, each preceded by %08, with the space encoded as
    // %20.
    EXPECT_TRUE(request.contains(QStringLiteral("&CLASSES=%08Math%207%0812&")));
    // The picture's file name goes out with its dot encoded as %2E, followed by the GIF bytes
    // themselves as GIF1.
    EXPECT_TRUE(request.contains(QStringLiteral("&GIFN1=1%2Egif&GIF1=GIF8")));
    // The picture count closes the request, here 1 for the single GIF.
    EXPECT_TRUE(request.endsWith(QStringLiteral("&NUMGIFS=1")));
    EXPECT_FALSE(request.contains(QStringLiteral("SHARECB")));
}
