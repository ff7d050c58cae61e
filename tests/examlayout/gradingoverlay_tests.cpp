// A handed-in exam drawn over its test: what the overlay adds stays inside
// its own question (nothing reaches the next question or covers another
// text), and a crossword's grid shows the student's letters, on paper too.

#include "layouttestsupport.h"

#include "examlayout/gradingoverlay.h"

#include <gtest/gtest.h>
#include <map>

using namespace layouttest;

namespace {

// Lays out tests with a grading overlay and checks where the overlay's elements land.
// EverythingWrong marks every question of the shared fixture as answered wrongly, with a two-line
// comment, so each question carries the largest overlay. The first test runs this on screen and on
// paper. It requires each question's elements to end above the next question's first element on
// that page, and no non-empty text to overlap another text or a puzzle element. The second test
// checks that a crossword grid on paper shows the student's letters cut or padded to each word,
// that the clue, response and real-answer lines share one column, and that without an overlay the
// grid stays empty.
const QString kLongAnswer = QStringLiteral(
    "Plants take in light through their leaves and water through their roots, and they make sugar "
    "from carbon dioxide; the sugar is stored as starch and used to grow.\r\nThe oxygen goes out.");

// Every question of the test answered wrongly, with a comment of two lines.
std::shared_ptr<GradingOverlay> EverythingWrong(const testtype& test)
{
    auto overlay = std::make_shared<GradingOverlay>();
    overlay->label = QStringLiteral("Ana Lopez");
    overlay->gradeLine = QStringLiteral("F   3/40");
    overlay->handedIn = QStringLiteral("Handed in at 09:05 AM on Monday December 21st, 2026.");
    overlay->inputs = {QStringLiteral("Ana Lopez"), QStringLiteral("Third")};
    for (const auto& section : test.sections) {
        // overlay->questions holds one list per section, and each list has one GradedQuestion per
        // question in the same order.
        auto& questions = overlay->questions.emplace_back();
        for (const auto& question : section->questions) {
            GradedQuestion graded;
            graded.answered = true;
            graded.points = 1.5;
            graded.comment = QStringLiteral("Read the question again.\r\nAsk me after class.");
            // Essays and fill-ins get the long two-line answer, so their overlay takes the most
            // room.
            const bool long_ = question->QT == kEssay || question->QT == kFillInBlank;
            graded.answer = {long_ ? kLongAnswer : QStringLiteral("D"), true, QStringLiteral("Jupiter")};
            // One wrong part per QC entry, with the real answer taken from ANM and uppercased.
            for (int i = 1; i <= question->QC; ++i)
                graded.parts.push_back({QStringLiteral("WRONG"), true, question->ANM[i].toUpper()});
            questions.push_back(graded);
        }
    }
    return overlay;
}

QRectF Bounds(const LayoutElement& e)
{
    // A rect with negative width or height is flipped to positive, so top, bottom and intersection
    // comparisons work.
    return e.rect.normalized();
}

bool IsPuzzle(ElementRole role)
{
    return role == ElementRole::PuzzleCell || role == ElementRole::PuzzleNumber ||
           role == ElementRole::PuzzleGridLine;
}

} // namespace

TEST(GradingOverlay, StaysWithinItsQuestionAndCoversNoOtherText)
{
    const testtype test = LoadTest(QStringLiteral("examlayout/everykind.tst"));
    for (const LayoutTarget target : {LayoutTarget::Screen, LayoutTarget::Printer}) {
        SCOPED_TRACE(target == LayoutTarget::Screen ? "screen" : "paper");
        LayoutOptions options;
        options.target = target;
        options.grading = EverythingWrong(test);
        const TestLayout layout(test, options);
        ASSERT_GE(TextsOf(layout, ElementRole::GradedComment).size(), 8);
        ASSERT_GE(TextsOf(layout, ElementRole::RealAnswer).size(), 8);
        ASSERT_GE(ElementsOf(layout, ElementRole::GradingCross).size(), 8u);

        // Each question's elements, overlays included, end above the next
        // question's first element on the same page.
        std::map<std::pair<int, int>, std::pair<int, QRectF>> first; // (section, question) -> page, bounds
        std::map<std::pair<int, int>, std::map<int, qreal>> bottom;  // (section, question) -> page -> lowest
        for (const LayoutElement& e : layout.Elements()) {
            if (e.item.kind != LayoutItem::Kind::Question)
                continue;
            const std::pair key(e.item.section, e.item.question);
            first.try_emplace(key, e.page, Bounds(e));
            qreal& low = bottom[key][e.page];
            // A page entry starts at 0 through operator[], and max keeps the lowest edge reached
            // on each page.
            low = std::max(low, Bounds(e).bottom());
        }
        for (auto it = first.begin(); it != first.end(); ++it) {
            const auto next = std::next(it);
            if (next == first.end())
                break;
            const auto& [page, bounds] = next->second;
            // A check is made only when the current question has elements on the page where the
            // next one starts. The 0.5 tolerance allows for rounding.
            const auto lowest = bottom[it->first].find(page);
            if (lowest != bottom[it->first].end())
                EXPECT_LE(lowest->second, bounds.top() + 0.5)
                    << "question " << it->first.first << "." << it->first.second << " runs into the next";
        }

        // No text covers another or a puzzle's grid (puzzle letters sit on
        // their cells by design).
        std::vector<const LayoutElement*> texts;
        std::vector<const LayoutElement*> grids;
        for (const LayoutElement& e : layout.Elements()) {
            if (IsPuzzle(e.role))
                grids.push_back(&e);
            else if (e.shape == LayoutElement::Shape::Text && !e.text.trimmed().isEmpty())
                texts.push_back(&e);
        }
        // Both rects are shrunk by 1 on every side before intersecting, so elements that only
        // touch at an edge do not count as covering.
        const auto covers = [](const LayoutElement& a, const LayoutElement& b) {
            return a.page == b.page &&
                   !(Bounds(a).adjusted(1, 1, -1, -1) & Bounds(b).adjusted(1, 1, -1, -1)).isEmpty();
        };
        // Each pair of texts is checked once, with b > a, and every text is also checked against
        // every puzzle element.
        for (size_t a = 0; a < texts.size(); ++a) {
            for (size_t b = a + 1; b < texts.size(); ++b)
                EXPECT_FALSE(covers(*texts[a], *texts[b]))
                    << qPrintable(texts[a]->text) << " | " << qPrintable(texts[b]->text);
            for (const LayoutElement* cell : grids)
                EXPECT_FALSE(covers(*texts[a], *cell)) << qPrintable(texts[a]->text) << " over a puzzle";
        }
    }
}

TEST(GradingOverlay, ACrosswordGridShowsTheStudentsLetters)
{
    testtype test;
    test.TestName = QStringLiteral("Words");
    auto section = std::make_unique<sectiontype>();
    section->questions.push_back(CatAndCowCrossword());
    test.sections.push_back(std::move(section));

    auto overlay = std::make_shared<GradingOverlay>();
    GradedQuestion graded;
    graded.answered = true;
    // Too long is cut to the word, too short leaves empty cells.
    graded.parts = {{QStringLiteral("CABS"), true, QStringLiteral("CAT")},
                    {QStringLiteral("CU"), true, QStringLiteral("COW")}};
    overlay->questions = {{graded}};
    LayoutOptions options;
    options.target = LayoutTarget::Printer;
    options.grading = overlay;
    const TestLayout layout(test, options);

    const std::map<std::pair<int, int>, QString> expected = {
        {{1, 1}, "C"}, {{1, 2}, "A"}, {{1, 3}, "B"}, {{2, 1}, "U"}};
    // The paper target is used here, so the letters must show in print and not only on screen.
    EXPECT_EQ(GridLetters(layout), expected);

    // The clues in one column, each with the response and the real answer.
    EXPECT_EQ(TextsOf(layout, ElementRole::PuzzleClue), QStringList({"1. Feline", "1. Farm animal"}));
    EXPECT_EQ(TextsOf(layout, ElementRole::GradedResponse),
              QStringList({"  Response: CABS", "  Response: CU"}));
    EXPECT_EQ(TextsOf(layout, ElementRole::RealAnswer),
              QStringList({"  Real Answer: CAT", "  Real Answer: COW"}));
    // Every clue, response and answer line must start at the first clue's left edge.
    for (const ElementRole role :
         {ElementRole::PuzzleClue, ElementRole::GradedResponse, ElementRole::RealAnswer})
        for (const LayoutElement& e : ElementsOf(layout, role))
            EXPECT_EQ(e.rect.left(), ElementsOf(layout, ElementRole::PuzzleClue).front().rect.left())
                << "one column";

    // Without the overlay the paper shows empty cells.
    options.grading.reset();
    const TestLayout blank(test, options);
    EXPECT_TRUE(GridLetters(blank).empty());
}
