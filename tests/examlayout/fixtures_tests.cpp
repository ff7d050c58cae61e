// The fixture test of every kind (tests/data/examlayout/everykind.tst): how
// it is made, kept beside the file so that it can be made again. Runs only
// with MW_UPDATE_LAYOUT_FIXTURES set; the layout tests read the file.

#include "layouttestsupport.h"

#include "examlayout/puzzledrawing.h"
#include "exams/mathquestion.h"
#include "exams/puzzlelayout.h"
#include "exams/testoperations.h"
#include "exams/testpoints.h"

#include <gtest/gtest.h>

namespace {

// Builds a single test that holds every question kind: multiple choice, true/false, matching,
// essay, fill-in, a generated math question with five versions, a crossword and a word find. It
// saves that test as the shared layout fixture. Rtf, Question and Choices fill the repeated parts
// of each question. EveryKind assembles the three sections and then updates section shares before
// building the two puzzles. The writer test is skipped unless MW_UPDATE_LAYOUT_FIXTURES is set;
// when it runs, it replaces the data file the layout tests read.
QString Rtf(const QString& body)
{
    return QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\\f0\\fs24 ") +
           body + QStringLiteral("\\par}");
}

// Every question gets the same font and size, so layout differences come only from content and
// kind.
std::unique_ptr<questiontype> Question(int kind, const QString& text, double points)
{
    auto q = std::make_unique<questiontype>();
    q->QT = kind;
    q->QS = text;
    q->QP = points;
    q->TAFN = QStringLiteral("Times New Roman");
    q->TAFS = 12;
    return q;
}

// ANS and TA are 1-based, with QC entries used. TA holds 1 for the correct choice and 0 for the
// rest, so correct = 2 marks the second choice.
void Choices(questiontype& q, const QStringList& choices, int correct)
{
    q.QC = int(choices.size());
    for (int i = 1; i <= q.QC; ++i) {
        q.ANS[i] = choices[i - 1];
        q.TA[i] = i == correct ? 1 : 0;
    }
}

testtype EveryKind(AppContext& context)
{
    testtype test;
    test.TestName = QStringLiteral("Science Review");
    test.TestCategory = QStringLiteral("Test");
    test.TestHeader = QStringLiteral("Read every question carefully.\r\nWrite neatly.");
    test.inputRequests = {QStringLiteral("Name"), QStringLiteral("Class Period")};
    test.TM = test.BM = test.LM = test.RM = 0.75;

    auto objective = std::make_unique<sectiontype>();
    objective->N = QStringLiteral("Part 1: Facts");
    objective->D = Rtf(QStringLiteral("Choose the {\\b best} answer for each question."));
    objective->UP = true;
    // Every question in this section is created with 0 points.
    objective->P = 8;
    auto mc = Question(kMultipleChoice,
                       Rtf(QStringLiteral("Which planet is the {\\b largest} in our solar system?")), 0);
    mc->QSP = 1;
    Choices(*mc, {"Mercury", "Jupiter", "Earth", "Mars"}, 2);
    objective->questions.push_back(std::move(mc));
    auto tf = Question(kTrueFalse, QStringLiteral("Water boils at 100 degrees Celsius at sea level."), 0);
    tf->QSP = 1;
    tf->QC = 2;
    tf->TA[1] = 1;
    objective->questions.push_back(std::move(tf));
    auto match = Question(kMatching, QStringLiteral("Match each scientist with the discovery."), 0);
    match->QSP = 1;
    match->QC = 4;
    const QStringList left = {"Newton", "Curie", "Darwin", "Mendel"};
    const QStringList right = {"Radioactivity", "Heredity in peas", "Gravity", "Natural selection"};
    // TA[i] gives the 1-based position in right of the match for left[i]: Newton → 3 (Gravity) and
    // Curie → 1 (Radioactivity).
    const int pair[] = {3, 1, 4, 2};
    for (int i = 1; i <= 4; ++i) {
        match->ANS[i] = left[i - 1];
        match->ANM[i] = right[i - 1];
        match->TA[i] = pair[i - 1];
    }
    objective->questions.push_back(std::move(match));
    // The question text holds one very long unbroken word.
    auto mc2 = Question(kMultipleChoice,
                        QStringLiteral("The longest word in many dictionaries is "
                                       "pneumonoultramicroscopicsilicovolcanoconiosispneumonoultramicroscopic"
                                       "silicovolcanoconiosis; what does it name?"),
                        0);
    mc2->QSP = 1;
    Choices(*mc2, {"A lung disease", "A volcano", "A microscope"}, 1);
    mc2->QAM = QStringLiteral("It is caused by breathing fine ash.");
    objective->questions.push_back(std::move(mc2));
    test.sections.push_back(std::move(objective));

    auto written = std::make_unique<sectiontype>();
    written->N = QStringLiteral("Part 2: Written");
    written->D = QStringLiteral("Answer in complete sentences.");
    auto essay = Question(kEssay, QStringLiteral("Explain how plants make their food."), 10);
    essay->ESW = 1500;
    essay->ENR = 4;
    essay->EPL = true;
    written->questions.push_back(std::move(essay));
    auto fill = Question(kFillInBlank, QStringLiteral("The closest star to Earth is the ______."), 2);
    fill->FILLINA = QStringLiteral("Sun");
    written->questions.push_back(std::move(fill));
    auto math = Question(kMultipleChoice, QStringLiteral("What is <RNUM1> + <RNUM2>?"), 10);
    math->MRO1 = 1;
    math->MRO2 = QStringLiteral("<RNUM1>+<RNUM2>");
    math->MRO3 = 5;
    math->PVIEW1 = -1;
    math->SetVariableCount(2);
    for (int j = 0; j < 2; ++j) {
        math->MRO4A_[size_t(j)] = j + 1;
        math->MRO4B_[size_t(j)] = 1;
        math->MRO4C_[size_t(j)] = 20;
    }
    Choices(*math, {"<ANSWER>", "<RNUM1>", "<RNUM2>"}, 1);
    // The version count must be set before answers are copied into versions 1 to 5 from version 0.
    // Only then does GenerateVersions fill them.
    SetVersionCount(*math, 5);
    for (int v = 1; v <= 5; ++v)
        CopyVersionAnswers(*math, 0, v);
    GenerateVersions(context, *math);
    written->questions.push_back(std::move(math));
    test.sections.push_back(std::move(written));

    auto puzzles = std::make_unique<sectiontype>();
    puzzles->N = QStringLiteral("Part 3: Puzzles");
    auto cross = Question(kCrossword, QStringLiteral("Solve the crossword."), 5);
    const QStringList clues = {"Red planet", "Our star", "Frozen water", "Gas we breathe",
                               "Force that pulls down"};
    const QStringList words = {"MARS", "SUN", "ICE", "OXYGEN", "GRAVITY"};
    cross->QC = 5;
    for (int i = 1; i <= 5; ++i) {
        cross->ANS[i] = clues[i - 1];
        cross->ANM[i] = words[i - 1];
        // Clue i pairs with word i.
        cross->TA[i] = i;
    }
    puzzles->questions.push_back(std::move(cross));
    auto find = Question(kWordFind, QStringLiteral("Find the words."), 5);
    const QStringList findWords = {"ATOM", "CELL", "ENERGY", "FORCE", "MASS", "WAVE"};
    find->QC = 6;
    find->MWAC = 12;
    for (int i = 1; i <= 6; ++i)
        find->ANS[i] = findWords[i - 1];
    puzzles->questions.push_back(std::move(find));
    test.sections.push_back(std::move(puzzles));

    // Shares are updated before the puzzles are built.
    UpdateAllSectionShares(test);
    // 8.5 × 96 = 816, a page width of 8.5 inches at 96 pixels per inch, converted to puzzle
    // columns.
    const int pageColumns = PuzzlePageColumns(8.5 * 96);
    for (auto& section : test.sections)
        for (auto& q : section->questions)
            if (q->QT == kCrossword || q->QT == kWordFind)
                EXPECT_TRUE(BuildPuzzle(PuzzleGenerator(context), *q, PuzzleCellSize(), pageColumns).Ok());
    return test;
}

} // namespace

TEST(TestLayoutFixtures, WriteEveryKindTest)
{
    // Writing the data file is opt-in, so normal runs never change the fixture.
    if (qEnvironmentVariableIsEmpty("MW_UPDATE_LAYOUT_FIXTURES"))
        GTEST_SKIP() << "MW_UPDATE_LAYOUT_FIXTURES is not set";
    TestDataFolder folder;
    TestDocument document;
    document.Reset(folder.Ctx());
    document.Test() = EveryKind(folder.Ctx());
    const QString path = folder.Path(QStringLiteral("everykind.tst"));
    ASSERT_TRUE(document.Save(folder.Ctx(), path).Ok());
    const QString target = layouttest::DataPath(QStringLiteral("examlayout/everykind.tst"));
    // QFile::copy does not overwrite an existing file, so the old fixture is removed first.
    QFile::remove(target);
    ASSERT_TRUE(QFile::copy(path, target));
}
