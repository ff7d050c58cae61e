// The test layout engine: the texts a teacher reads on the page (points,
// answer keys, essay space, math versions in columns), page breaks and
// keep-together, and clicking on the page view. Checked through the layout
// the engine records and through pages drawn on images.

#include "layouttestsupport.h"

#include "exams/testoperations.h"

#include <gtest/gtest.h>

using namespace layouttest;

namespace {

// PVIEW2 is cleared so that question points stay hidden unless a test turns them on. A true/false
// question gets QC = 2 for its two answers.
std::unique_ptr<questiontype> Question(int kind, const QString& text = QStringLiteral("Question?"),
                                       double points = 1)
{
    auto q = std::make_unique<questiontype>();
    q->QT = kind;
    q->QS = text;
    q->QP = points;
    q->PVIEW2 = false;
    if (kind == kTrueFalse)
        q->QC = 2;
    return q;
}

// Choices are stored from ANS[1] on. TA[i] is 1 for each 1-based index listed in marked, else 0,
// so an empty list marks nothing.
std::unique_ptr<questiontype> MultipleChoice(QStringList choices, std::vector<int> marked, double points = 1)
{
    auto q = Question(kMultipleChoice, QStringLiteral("Pick one."), points);
    q->QC = int(choices.size());
    for (int i = 1; i <= q->QC; ++i) {
        q->ANS[i] = choices[i - 1];
        q->TA[i] = std::find(marked.begin(), marked.end(), i) != marked.end() ? 1 : 0;
    }
    return q;
}

// One section named "Section" in a test named "Quiz", with 0.75 inch margins all round. With
// fixedTotal the section has UP set and total in P, and every question gets QSP = 1.
testtype TestOf(std::vector<std::unique_ptr<questiontype>> questions, bool fixedTotal = false,
                double total = 0)
{
    testtype test;
    test.TestName = QStringLiteral("Quiz");
    test.TM = test.BM = test.LM = test.RM = 0.75;
    auto section = std::make_unique<sectiontype>();
    section->N = QStringLiteral("Section");
    section->UP = fixedTotal;
    section->P = total;
    for (auto& q : questions) {
        if (fixedTotal)
            q->QSP = 1;
        section->questions.push_back(std::move(q));
    }
    test.sections.push_back(std::move(section));
    return test;
}

LayoutOptions Paper(bool key = false)
{
    LayoutOptions options;
    options.target = LayoutTarget::Printer;
    options.answerKey = key;
    return options;
}

// A math question of `versions` versions whose text names its version.
std::unique_ptr<questiontype> MathQuestion(int versions, int columns, int fontSize = 10)
{
    // The text's <RNUM1> token takes variable 1's value. MRO4E_ holds the value v for version v,
    // so version v reads "Version v".
    auto q = Question(kEssay, QStringLiteral("Version <RNUM1>"), 10);
    q->ENR = 1;
    q->TAFS = fontSize;
    q->MRO1 = 1;
    q->MRO3 = versions;
    q->PVIEW1 = columns;
    // A single variable; MRO4A_ entry 0 is set to 1.
    q->SetVariableCount(1);
    q->MRO4A_[0] = 1;
    // The version count is set before MRO4E_ is given one entry per version.
    SetVersionCount(*q, versions);
    q->MRO4E_.resize(size_t(versions));
    for (int v = 1; v <= versions; ++v)
        q->MRO4E_[size_t(v - 1)] = v;
    return q;
}

} // namespace

TEST(TestLayoutTexts, QuestionPointsSayPtOnlyForExactlyOnePoint)
{
    struct Case
    {
        double points;
        const char* text;
    };
    // Exactly 1 gives "pt", any other value "pts", and values are rounded to two decimals, so
    // 2.125 shows as "2.13".
    for (const Case& c :
         {Case{1, "(1 pt)"}, Case{0.5, "(0.5 pts)"}, Case{2, "(2 pts)"}, Case{2.125, "(2.13 pts)"}}) {
        auto q = Question(kEssay, QStringLiteral("Q"), c.points);
        q->PVIEW2 = true;
        std::vector<std::unique_ptr<questiontype>> questions;
        questions.push_back(std::move(q));
        // A second question without PVIEW2 must show no points, so only one text is expected.
        questions.push_back(Question(kEssay));
        TestLayout layout(TestOf(std::move(questions)), Paper());
        // Only the question that asks for its points shows them.
        EXPECT_EQ(TextsOf(layout, ElementRole::QuestionPoints), QStringList{QString::fromLatin1(c.text)});
    }
}

TEST(TestLayoutTexts, SectionPointsStateEachAndTotalWhenTheQuestionsAgree)
{
    struct Case
    {
        std::vector<double> points;
        bool fixed;
        double total;
        const char* text;
    };
    // Equal points give "each" plus the total. A fixed total of 8 over four questions gives 2
    // each. Unequal points (2 and 3) give only the total. An empty fixed section of 1 gives "(1
    // point)".
    const Case cases[] = {
        {{2, 2, 2, 2}, false, 0, "(2 points each; 8 points total)"},
        {{0, 0, 0, 0}, true, 8, "(2 points each; 8 points total)"},
        {{1}, false, 0, "(1 point each; 1 point total)"},
        {{2, 3}, false, 0, "(5 points)"},
        {{0.5, 0.5}, false, 0, "(0.5 points each; 1 point total)"},
        {{}, true, 1, "(1 point)"},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<questiontype>> questions;
        for (double p : c.points)
            questions.push_back(Question(kEssay, QStringLiteral("Q"), p));
        TestLayout layout(TestOf(std::move(questions), c.fixed, c.total), Paper());
        EXPECT_EQ(TextsOf(layout, ElementRole::SectionPoints), QStringList{QString::fromLatin1(c.text)});
    }
}

TEST(TestLayoutTexts, EssayRowsAndTheWordLimit)
{
    struct Case
    {
        bool oneLine;
        bool printLines;
        int rows;
        int rules;
        int rowsOfSpace;
    };
    // The cases: ruled rows as asked; one line draws a single rule; unruled rows keep three rows
    // of blank space; 100000 rows are capped at 100.
    for (const Case& c : {Case{false, true, 4, 4, 4}, Case{true, true, 4, 1, 1}, Case{false, false, 3, 0, 3},
                          Case{false, true, 100000, 100, 100}}) {
        auto q = Question(kEssay);
        q->EOL = c.oneLine;
        q->EPL = c.printLines;
        q->ENR = c.rows;
        q->ESW = 1500;
        std::vector<std::unique_ptr<questiontype>> questions;
        questions.push_back(std::move(q));
        questions.push_back(Question(kEssay));
        const testtype test = TestOf(std::move(questions));
        TestLayout layout(test, Paper());
        // The second, default essay always adds its six rows to the first essay's rules.
        EXPECT_EQ(ElementsOf(layout, ElementRole::WritingRow).size(),
                  size_t(c.rules) + (c.printLines ? 6 : 6))
            << "the second essay has its six rows";
        EXPECT_EQ(TextsOf(layout, ElementRole::EssayWords), QStringList{"(1,500 words maximum)"});
        // The capped essay runs past the page, so its space is not measured.
        if (c.rows > 1000)
            continue;
        // Paper rows are 0.346 inch high, drawn or not.
        const auto words = ElementsOf(layout, ElementRole::EssayWords).front();
        const auto numbers = ElementsOf(layout, ElementRole::QuestionNumber);
        ASSERT_EQ(numbers.size(), 2u);
        // The space runs from the bottom of the word limit text to the top of the next question's
        // number. For example, 4 rows give 4 × 0.346 × 96 ≈ 132.9 px, within 12 px.
        const qreal space = numbers[1].rect.top() - words.rect.bottom();
        EXPECT_NEAR(space, c.rowsOfSpace * 0.346 * 96 + 0, 12) << c.rows;
    }
}

TEST(TestLayoutTexts, AnswerKeyBlanksHoldTheAnswer)
{
    std::vector<std::unique_ptr<questiontype>> questions;
    // Question 1 marks choice 2, so its key shows "B".
    questions.push_back(MultipleChoice({"a", "b", "c"}, {2}));
    questions.push_back(MultipleChoice({"a", "b", "c"}, {1, 3})); // the last marked one
    auto t = Question(kTrueFalse);
    t->TA[1] = 1;
    questions.push_back(std::move(t));
    auto f = Question(kTrueFalse);
    f->TA[2] = 1;
    questions.push_back(std::move(f));
    auto essay = Question(kEssay);
    essay->EOL2 = true;
    // The essay's blank shows MRO2 evaluated and formatted with MRO2a: 1234.5 becomes "1,234.50".
    essay->MRO2 = QStringLiteral("1200+34.5");
    essay->MRO2a = QStringLiteral("###,###.##");
    questions.push_back(std::move(essay));
    // With no marked choice the key keeps the empty "_______" blank.
    questions.push_back(MultipleChoice({"a", "b"}, {}));
    questions.push_back(Question(kMatching));
    questions.push_back(Question(kEssay));
    const testtype test = TestOf(std::move(questions));

    TestLayout key(test, Paper(true));
    QStringList answers;
    for (const QString& text : TextsOf(key, ElementRole::AnswerBlank))
        answers.append(text.trimmed());
    // The order follows the questions. The matching question and the plain essay add no blank.
    EXPECT_EQ(answers, QStringList({"B", "C", "True", "False", "1,234.50", "_______"}));
    const auto blanks = ElementsOf(key, ElementRole::AnswerBlank);
    for (const LayoutElement& e : blanks) {
        // Answers are bold and underlined. The empty blank is neither.
        EXPECT_TRUE(e.font.bold() || e.text == "_______");
        EXPECT_EQ(e.underline, e.text != "_______");
        // Every blank is at least as wide as the empty one, less 1 px, because answers are padded
        // to the blank's width.
        EXPECT_GE(e.rect.width(), blanks.back().rect.width() - 1) << "padded to the blank's width";
    }
    EXPECT_EQ(TextsOf(key, ElementRole::AnswerKeyTitle), QStringList{"ANSWER KEY"});

    TestLayout exam(test, Paper(false));
    // The EOL2 essay's blank appears only in the key, which leaves five empty blanks on the
    // students' copy.
    EXPECT_EQ(TextsOf(exam, ElementRole::AnswerBlank), QStringList(5, QStringLiteral("_______")))
        << "no blank for matching and essays";
    EXPECT_TRUE(TextsOf(exam, ElementRole::AnswerKeyTitle).isEmpty());
}

TEST(TestLayoutTexts, MarkedChoicesAreBoldOnScreenAndInKeysOnly)
{
    std::vector<std::unique_ptr<questiontype>> questions;
    questions.push_back(MultipleChoice({"a", "b", "c"}, {2}));
    const testtype test = TestOf(std::move(questions));
    // Three layouts: students' paper copy (not bold), paper key (bold) and screen (bold).
    for (const auto& [options, bold] :
         {std::pair{Paper(false), false}, std::pair{Paper(true), true}, std::pair{LayoutOptions{}, true}}) {
        const auto labels = ElementsOf(TestLayout(test, options), ElementRole::ChoiceLabel);
        ASSERT_EQ(labels.size(), 3u);
        // Labels are the letter, a period and five spaces.
        EXPECT_EQ(labels[1].text, QStringLiteral("B.     "));
        EXPECT_EQ(labels[1].font.bold(), bold);
        // An unmarked choice is never bold.
        EXPECT_FALSE(labels[0].font.bold());
    }
}

TEST(TestLayoutTexts, MatchingPairsAndFillInAnswers)
{
    auto m = Question(kMatching, QStringLiteral("Match."));
    m->QC = 10;
    for (int i = 1; i <= 10; ++i) {
        m->ANS[i] = QStringLiteral("left %1").arg(i);
        m->ANM[i] = QStringLiteral("right %1").arg(i);
        // TA[i] = 11 - i pairs left item 1 with right item 10, item 2 with 9, and so on.
        m->TA[i] = 11 - i;
    }
    auto fill = Question(kFillInBlank);
    fill->FILLINA = QStringLiteral("Paris");
    std::vector<std::unique_ptr<questiontype>> questions;
    questions.push_back(std::move(m));
    questions.push_back(std::move(fill));
    const testtype test = TestOf(std::move(questions));

    TestLayout key(test, Paper(true));
    const QStringList numbers = TextsOf(key, ElementRole::MatchNumber);
    ASSERT_EQ(numbers.size(), 10);
    // Match numbers are padded to two digits, so " 1." lines up with "10.".
    EXPECT_EQ(numbers[0], QStringLiteral(" 1.    "));
    EXPECT_EQ(numbers[9], QStringLiteral("10.    "));
    const QStringList labels = TextsOf(key, ElementRole::ChoiceLabel);
    // In the key, left item 1's label "A." is followed by its answer "10", taken from TA[1].
    EXPECT_EQ(labels.mid(0, 2), QStringList({"A.", "10"}));
    // The right-hand column starts two thirds across.
    const auto right = ElementsOf(key, ElementRole::MatchNumber).front();
    const auto left = ElementsOf(key, ElementRole::ChoiceText).front();
    // The content is 8.5 - 1.5 inches wide, starting 0.75 inch in. The right column starts beyond
    // two thirds of that width, on the same row as the first left item.
    EXPECT_GT(right.rect.left(), 96 * 0.75 + (8.5 - 1.5) * 96 * 2 / 3);
    EXPECT_EQ(right.rect.top(), left.rect.top());
    EXPECT_EQ(TextsOf(key, ElementRole::FillInAnswer), QStringList{"Answer: Paris"});

    TestLayout exam(test, Paper(false));
    // The students' copy keeps only the ten letter labels, with no answer numbers.
    EXPECT_EQ(TextsOf(exam, ElementRole::ChoiceLabel).size(), 10) << "no marks on the students' copy";
    EXPECT_TRUE(TextsOf(exam, ElementRole::FillInAnswer).isEmpty());
    // The fill-in question gives the one writing row; the matching question has none.
    EXPECT_EQ(ElementsOf(exam, ElementRole::WritingRow).size(), 1u);
}

TEST(TestLayoutTexts, AnswerInformationOnlyInPrintedKeys)
{
    auto q = MultipleChoice({"a", "b"}, {1});
    // Trailing spaces are trimmed from the shown text.
    q->QAM = QStringLiteral("Because a.   ");
    std::vector<std::unique_ptr<questiontype>> questions;
    questions.push_back(std::move(q));
    const testtype test = TestOf(std::move(questions));
    EXPECT_EQ(TextsOf(TestLayout(test, Paper(true)), ElementRole::AnswerInfo), QStringList{"Because a."});
    EXPECT_TRUE(TextsOf(TestLayout(test, Paper(false)), ElementRole::AnswerInfo).isEmpty());
    LayoutOptions screenKey;
    screenKey.answerKey = true;
    // A key on screen still shows no answer information; only the printer target does.
    EXPECT_TRUE(TextsOf(TestLayout(test, screenKey), ElementRole::AnswerInfo).isEmpty());
}

TEST(TestLayoutTexts, PageHeaderLines)
{
    testtype test = TestOf({});
    test.inputRequests = {QStringLiteral("Name"), QStringLiteral("Period")};
    test.TestHeader = QStringLiteral("Good luck!");
    LayoutOptions options = Paper(true);
    options.examCode = QStringLiteral("B 3rd Period");
    options.studentName = QStringLiteral("Ada Lovelace");
    TestLayout layout(test, options);
    QStringList order;
    for (const LayoutElement& e : layout.Elements())
        if (e.shape == LayoutElement::Shape::Text && e.role != ElementRole::SectionName &&
            e.role != ElementRole::SectionPoints)
            order.append(e.text);
    // Order on the page: key title, exam code, test name, each request with its label followed by
    // any given value (the student's name after "Name:"), then the test header.
    EXPECT_EQ(order, QStringList({"ANSWER KEY", "Exam Code: B 3rd Period", "Quiz", "Name:", "Ada Lovelace",
                                  "Period:", "Good luck!"}));
    // The test name and the key title end at the right margin.
    const qreal right = (8.5 - 0.75) * 96;
    EXPECT_NEAR(ElementsOf(layout, ElementRole::TestName).front().rect.right(), right, 0.5);
    EXPECT_NEAR(ElementsOf(layout, ElementRole::AnswerKeyTitle).front().rect.right(), right, 0.5);
    // Request blanks run to 25 pixels before the right margin.
    for (const LayoutElement& e : ElementsOf(layout, ElementRole::InputRequest))
        if (e.shape == LayoutElement::Shape::Line)
            EXPECT_NEAR(e.rect.right(), right - 25, 0.5);
}

TEST(TestLayoutTexts, AScreenSectionWithoutNameOrDirectionsCanStillBeClicked)
{
    testtype test = TestOf({});
    // An unnamed section shows "Section ..." on screen, so there is still something to click; on
    // paper nothing is shown.
    test.sections.front()->N.clear();
    EXPECT_EQ(TextsOf(TestLayout(test, LayoutOptions{}), ElementRole::SectionName),
              QStringList{"Section ..."});
    EXPECT_TRUE(TextsOf(TestLayout(test, Paper()), ElementRole::SectionName).isEmpty());
}

TEST(TestLayoutVersions, MathVersionsAreNumberedAndSetInColumns)
{
    struct Case
    {
        int versions;
        int columns; // PVIEW1
        int fontSize;
        std::vector<int> rowOf; // the row each version lands in
    };
    // A columns value of -1 lets the layout fit as many versions across as the width allows, up to
    // ten.
    const Case cases[] = {
        {5, -1, 8, {0, 0, 0, 0, 0}},                       // as many as fit: five short versions side by side
        {5, -1, 20, {0, 0, 1, 1, 2}},                      // fewer in a larger font
        {12, -1, 4, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1}}, // at most ten a row
        {5, 2, 10, {0, 0, 1, 1, 2}},
        {3, 1, 10, {0, 1, 2}},
        {3, 0, 10, {0, 1, 2}}, // a damaged count is one column
        {1, 3, 10, {0}},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<questiontype>> questions;
        questions.push_back(Question(kEssay));
        questions.push_back(MathQuestion(c.versions, c.columns, c.fontSize));
        questions.push_back(Question(kEssay));
        const testtype test = TestOf(std::move(questions));
        TestLayout layout(test, Paper());
        const auto texts = ElementsOf(layout, ElementRole::QuestionText);
        // Index 0 and the last entry are the surrounding essays; versions sit at indexes 1 to
        // versions.
        ASSERT_EQ(int(texts.size()), c.versions + 2);
        QStringList numbers = TextsOf(layout, ElementRole::QuestionNumber);
        ASSERT_EQ(numbers.size(), c.versions + 2);
        // Each version takes a question number of its own, so the closing essay is numbered
        // versions + 2.
        EXPECT_EQ(numbers.back(), QString::number(c.versions + 2) + '.')
            << "each version takes its own number";
        std::vector<qreal> rowTops;
        for (int v = 1; v <= c.versions; ++v) {
            const LayoutElement& text = texts[size_t(v)];
            EXPECT_EQ(text.text, QStringLiteral("Version %1").arg(v)) << "tokens of version v";
            const int row = c.rowOf[size_t(v - 1)];
            // The first version seen in a row records that row's top, and the others in the row
            // must match it exactly.
            if (int(rowTops.size()) <= row)
                rowTops.push_back(text.rect.top());
            EXPECT_EQ(text.rect.top(), rowTops[size_t(row)]) << c.versions << "/" << c.columns << " v" << v;
            // Consecutive versions in the same row must run left to right without overlapping.
            if (v > 1 && c.rowOf[size_t(v - 2)] == row)
                EXPECT_GT(text.rect.left(), texts[size_t(v - 1)].rect.right()) << "side by side";
        }
        // Each new row lies below the one before.
        for (size_t r = 1; r < rowTops.size(); ++r)
            EXPECT_GT(rowTops[r], rowTops[r - 1]);
    }
}

TEST(TestLayoutVersions, EachVersionShowsItsOwnAnswers)
{
    auto q = MultipleChoice({"x", "y"}, {1});
    q->MRO1 = 1;
    q->MRO3 = 2;
    // Each version keeps its own choice texts and marks, so the key reads version 0's marked
    // choice as B and version 1's as A.
    SetVersionCount(*q, 2);
    q->versions[0].ANS[1] = QStringLiteral("first");
    q->versions[0].ANS[2] = QStringLiteral("second");
    q->versions[0].TA[2] = 1;
    q->versions[1].ANS[1] = QStringLiteral("third");
    q->versions[1].ANS[2] = QStringLiteral("fourth");
    q->versions[1].TA[1] = 1;
    std::vector<std::unique_ptr<questiontype>> questions;
    questions.push_back(std::move(q));
    TestLayout key(TestOf(std::move(questions)), Paper(true));
    EXPECT_EQ(TextsOf(key, ElementRole::ChoiceText), QStringList({"first", "second", "third", "fourth"}));
    QStringList answers;
    for (const QString& text : TextsOf(key, ElementRole::AnswerBlank))
        answers.append(text.trimmed());
    EXPECT_EQ(answers, QStringList({"B", "A"}));
}

TEST(TestLayoutPages, AQuestionThatDoesNotFitMovesWholeToTheNextPage)
{
    std::vector<std::unique_ptr<questiontype>> questions;
    // Forty four-choice questions are more than one page holds.
    for (int i = 0; i < 40; ++i)
        questions.push_back(MultipleChoice({"one", "two", "three", "four"}, {1}));
    const testtype test = TestOf(std::move(questions));
    TestLayout layout(test, Paper());
    ASSERT_GT(layout.PageCount(), 1);
    // Top and bottom margins in pixels: 72 and 984 on an 11 inch page.
    const qreal top = 0.75 * 96;
    const qreal bottom = (11 - 0.75) * 96;
    // Every question's number and its last choice share a page.
    const auto numbers = ElementsOf(layout, ElementRole::QuestionNumber);
    const auto choices = ElementsOf(layout, ElementRole::ChoiceText);
    ASSERT_EQ(choices.size(), numbers.size() * 4);
    bool moved = false;
    for (size_t i = 0; i < numbers.size(); ++i) {
        // choices[i * 4 + 3] is question i's last choice, which must be on the same page as its
        // number.
        EXPECT_EQ(numbers[i].page, choices[i * 4 + 3].page) << "question " << i + 1;
        EXPECT_LE(choices[i * 4 + 3].rect.bottom(), bottom + 0.5);
        if (i > 0 && numbers[i].page != numbers[i - 1].page) {
            EXPECT_NEAR(numbers[i].rect.top(), top, 0.5) << "a moved question starts at the top margin";
            moved = true;
        }
    }
    EXPECT_TRUE(moved);
}

TEST(TestLayoutPages, ALongTextBreaksLineByLineAndNeverLoops)
{
    // A question far taller than a page starts where it is and breaks
    // between its lines.
    QString text;
    // Each line ends in "\r\n", so the final break starts a 201st, empty line.
    for (int i = 0; i < 200; ++i)
        text += QStringLiteral("Line %1\r\n").arg(i);
    std::vector<std::unique_ptr<questiontype>> questions;
    questions.push_back(Question(kEssay, text));
    TestLayout layout(TestOf(std::move(questions)), Paper());
    auto lines = ElementsOf(layout, ElementRole::QuestionText);
    ASSERT_EQ(lines.size(), 201u) << "the last line break starts an empty line";
    EXPECT_EQ(lines[199].text, QStringLiteral("Line 199"));
    EXPECT_EQ(lines.front().page, 0);
    // The text must span at least three pages, with no line crossing the bottom margin.
    EXPECT_GE(layout.PageCount(), 3);
    for (const LayoutElement& e : lines)
        EXPECT_LE(e.rect.bottom(), (11 - 0.75) * 96 + 0.5);
}

TEST(TestLayoutPages, MarginsThatLeaveNoRoomAreNarrowed)
{
    std::vector<std::unique_ptr<questiontype>> questions;
    questions.push_back(Question(kEssay, QStringLiteral("A question with a few words in it.")));
    testtype test = TestOf(std::move(questions));
    // Left and right margins of 5 inches each exceed the 8.5 inch width, and top and bottom of 100
    // inches exceed the page height. Everything must still lie within the page's width.
    test.LM = test.RM = 5;
    test.TM = test.BM = 100;
    TestLayout layout(test, Paper());
    for (const LayoutElement& e : layout.Elements()) {
        EXPECT_GE(e.rect.left(), 0);
        EXPECT_LE(e.rect.right(), 8.5 * 96 + 0.5);
    }
}

TEST(TestLayoutPages, PrinterResolutionScalesTheSameLayout)
{
    const testtype test = LoadTest(QStringLiteral("examlayout/everykind.tst"));
    TestLayout screen(test, Paper());
    LayoutOptions options = Paper();
    options.dpi = 600;
    TestLayout printer(test, options);
    // At 600 dpi the 8.5 by 11 inch page is 5100 by 6600 px, and positions scale by 600 / 96 =
    // 6.25.
    EXPECT_EQ(printer.PageSizePx(), QSize(5100, 6600));
    EXPECT_EQ(printer.PageCount(), screen.PageCount());
    ASSERT_EQ(printer.Elements().size(), screen.Elements().size());
    for (size_t i = 0; i < screen.Elements().size(); ++i) {
        const LayoutElement& a = screen.Elements()[i];
        const LayoutElement& b = printer.Elements()[i];
        EXPECT_EQ(a.text, b.text);
        EXPECT_EQ(a.page, b.page);
        EXPECT_NEAR(a.rect.left() * 6.25, b.rect.left(), 0.01);
        EXPECT_NEAR(a.rect.top() * 6.25, b.rect.top(), 0.01);
    }
    // Drawn at 600 dpi, the text lands where the layout says.
    const QImage page = DrawPage(printer, 0);
    const LayoutElement name = ElementsOf(printer, ElementRole::TestName).front();
    bool ink = false;
    // Scans the test name's box for a dark pixel and stops at the first one found.
    for (int y = int(name.rect.top()); y < int(name.rect.bottom()) && !ink; ++y)
        for (int x = int(name.rect.left()); x < int(name.rect.right()) && !ink; ++x)
            ink = qGray(page.pixel(x, y)) < 128;
    EXPECT_TRUE(ink);
}

TEST(TestLayoutScreen, ClickingFindsTheItemAndSelectionTurnsItGreen)
{
    std::vector<std::unique_ptr<questiontype>> questions;
    questions.push_back(MultipleChoice({"one", "two"}, {}));
    questions.push_back(MultipleChoice({"three", "four"}, {2}));
    testtype test = TestOf(std::move(questions));
    test.inputRequests = {QStringLiteral("Name")};
    TestLayout layout(test, LayoutOptions{});

    const auto numbers = ElementsOf(layout, ElementRole::QuestionNumber);
    ASSERT_EQ(numbers.size(), 2u);
    EXPECT_EQ(layout.HitTest(0, numbers[1].rect.center()), LayoutItem::Question(1, 2));
    EXPECT_EQ(layout.HitTest(0, ElementsOf(layout, ElementRole::SectionName).front().rect.center()),
              LayoutItem::Section(1));
    EXPECT_EQ(layout.HitTest(0, ElementsOf(layout, ElementRole::TestName).front().rect.center()),
              LayoutItem::Header());
    // A point near the bottom of the 1056 px page, away from any item, hits nothing; page 1 has no
    // items.
    EXPECT_TRUE(layout.HitTest(0, QPointF(10, 1050)).IsNone());
    EXPECT_TRUE(layout.HitTest(1, numbers[1].rect.center()).IsNone());
    const ItemPlace place = layout.ItemRect(LayoutItem::Question(1, 2));
    EXPECT_EQ(place.page, 0);
    // The question's place covers everything it draws, down to its last choice.
    EXPECT_TRUE(place.rect.contains(ElementsOf(layout, ElementRole::ChoiceText).back().rect.center()));

    // Redraws the page on each call and counts the pixels in the element's box that are mostly
    // green, mostly blue, or dark grey, so the counts follow the current selection.
    auto colours = [&](const LayoutElement& e) {
        const QImage image = DrawPage(layout, 0);
        int green = 0, blue = 0, black = 0;
        for (int y = int(e.rect.top()); y < int(e.rect.bottom()); ++y)
            for (int x = int(e.rect.left()); x < int(e.rect.right()); ++x) {
                const QColor c = image.pixelColor(x, y);
                green += c.green() > c.red() + 40 && c.green() > c.blue() + 40;
                blue += c.blue() > c.red() + 40 && c.blue() > c.green() + 40;
                black += c.lightness() < 100 && c.saturation() < 60;
            }
        return std::tuple{green, blue, black};
    };
    // QuestionText[1] is question 2's text; ChoiceLabel[3] is its marked choice "four".
    const LayoutElement text = ElementsOf(layout, ElementRole::QuestionText)[1];
    const LayoutElement marked = ElementsOf(layout, ElementRole::ChoiceLabel)[3];
    EXPECT_EQ(std::get<0>(colours(text)), 0);
    EXPECT_GT(std::get<2>(colours(text)), 0);
    EXPECT_GT(std::get<1>(colours(marked)), 0) << "marked answers are blue on screen";
    layout.SetSelection(LayoutItem::Question(1, 2));
    EXPECT_GT(std::get<0>(colours(text)), 0);
    // When selected, the text turns green and none of it stays black.
    EXPECT_EQ(std::get<2>(colours(text)), 0);
    EXPECT_GT(std::get<1>(colours(marked)), 0) << "and stay blue when selected";
    // The unselected question 1 gains no green.
    EXPECT_EQ(std::get<0>(colours(ElementsOf(layout, ElementRole::QuestionText)[0])), 0);
}

TEST(TestLayoutScreen, ImportModeBoxesFillWhileMarked)
{
    std::vector<std::unique_ptr<questiontype>> questions;
    questions.push_back(Question(kEssay));
    questions.push_back(Question(kEssay));
    testtype test = TestOf(std::move(questions));
    test.sections.front()->questions[1]->marked = true;
    LayoutOptions options;
    options.importMode = true;
    TestLayout layout(test, options);
    const auto boxes = ElementsOf(layout, ElementRole::ImportBox);
    // Each question adds its box and then its label, so boxes[0] and boxes[2] are the boxes.
    ASSERT_EQ(boxes.size(), 4u); // a box and its label per question
    EXPECT_EQ(boxes[1].text, QStringLiteral("Import question"));
    EXPECT_FALSE(layout.ImportMarked(LayoutItem::Question(1, 1)));
    EXPECT_TRUE(layout.ImportMarked(LayoutItem::Question(1, 2)));
    // A red fill at the box's centre shows that the question is marked. The page is redrawn on
    // each call.
    auto redInside = [&](const LayoutElement& box) {
        const QImage image = DrawPage(layout, 0);
        const QColor c = image.pixelColor(box.rect.center().toPoint());
        return c.red() > 200 && c.green() < 60;
    };
    EXPECT_FALSE(redInside(boxes[0]));
    EXPECT_TRUE(redInside(boxes[2]));
    // Marking is set per question: question 1 is marked and question 2 unmarked, which swaps the
    // fills.
    layout.SetImportMarked(LayoutItem::Question(1, 1), true);
    layout.SetImportMarked(LayoutItem::Question(1, 2), false);
    EXPECT_TRUE(redInside(boxes[0]));
    EXPECT_FALSE(redInside(boxes[2]));
}
