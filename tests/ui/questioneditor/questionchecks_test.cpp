// The checks the question editor runs before it stores, each answered both
// ways (No goes back to editing with nothing stored), the points share shown
// for a section with a fixed total, storing before Next and Previous, and
// the close confirmation.

#include "questioneditorfixture.h"

#include "exams/testcompare.h"
#include "ui/questioneditor/formlists.h"
#include "ui/questioneditor/mathoptionspanel.h"
#include "ui/questioneditor/pointsspin.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <functional>

namespace {

// The double space before "Do you" and the stray ". ." are part of the expected text, so the
// comparison at the end of each case must match them exactly.
const QString kNoMark =
    QStringLiteral("Warning, you have not selected one of the check boxes to identify the "
                   "item as an answer. .  Do you want to continue? (No=Go back to editing)");
const QString kTwoMarks = QStringLiteral("Warning, you have selected more than one answer (meaning more than "
                                         "one choice is correct). Do you want to continue? (No=Go back to "
                                         "editing)");
const QString kOrder = QStringLiteral("Warning, you appear to have answers that rely on the order of the "
                                      "questions.  Do you want to turn randomization off for this question?");
// This text names B and D because the "blank matches" case leaves row B holding only spaces and
// row D empty; both count as blank.
const QString kBlankMatches = QStringLiteral(
    "Warning the following matches are blank: B, D.  Do you want to continue? (No=Go back to editing)");
const QString kRandomPuzzle =
    QStringLiteral("Warning: Random Number Generation Not Allowed in CrossWord or Word Find.  Click YES to "
                   "continue and delete your random settings.  Click NO to go back.");
// This text holds 12 and 10 because the over-total test types 12 points into a section whose fixed
// total is 10.
const QString kExceeded =
    QStringLiteral("By assigning 12 points to this question, you have assigned more than the maximum amount  "
                   "of points to this section (Section is assigned a maximum of 10 points).  Do you want to "
                   "continue? (No=Go back to editing)");

// Each row scripts one run of Store: `fill` sets up the form, `answers` are queued on the prompter
// in order, `questions` is the exact list of prompts expected, and `stored` is what Store must
// return.
struct CheckCase
{
    const char* name;
    std::function<void(QuestionEditorFixture&, TQuestionEditor&)> fill;
    std::vector<ScriptedPrompter::Reply> answers;
    QStringList questions;
    bool stored;
    // The default check does nothing, so only the cases that care about a stored field supply one.
    std::function<void(const questiontype&)> check = [](const questiontype&) {};
};

// Picks the choice count first so that the rows exist. It then types each text and ticks exactly
// the rows whose index is in `marked`, clearing every other mark.
void Choices(QuestionEditorFixture& f, TQuestionEditor& e, const QStringList& texts, QList<int> marked)
{
    SelectValue(e.CountBox(), int(texts.size()));
    for (int i = 0; i < texts.size(); ++i) {
        f.TypeChoice(i, texts[i]);
        e.Choices()->RowAt(i).mark->setChecked(marked.contains(i));
    }
}

// Each wording of "all/none of the above" is tried in a different letter case, which shows the
// order check ignores case.
const std::vector<CheckCase> kChecks = {
    {"no answer marked, No",
     [](auto& f, auto& e) {
         // No index is marked, which clears the A mark a new question starts with.
         Choices(f, e, {"a", "b"}, {});
     },
     {false},
     {kNoMark},
     false},
    {"no answer marked, Yes",
     [](auto& f, auto& e) {
         Choices(f, e, {"a", "b"}, {});
     },
     {true},
     {kNoMark},
     true},
    {"two answers marked, No",
     [](auto& f, auto& e) {
         Choices(f, e, {"a", "b", "c"}, {0, 2});
     },
     {false},
     {kTwoMarks},
     false},
    {"true false without a mark, No",
     [](auto&, auto& e) {
         // True/false comes with A marked, so clearing row 0 leaves no mark at all.
         e.KindBox()->setCurrentIndex(kTrueFalse);
         e.Choices()->RowAt(0).mark->setChecked(false);
     },
     {false},
     {kNoMark},
     false},
    {"order words, Cancel",
     [](auto& f, auto& e) {
         // Cancel gets the same result as No on the other prompts: Store fails and nothing is
         // added.
         Choices(f, e, {"one", "None of the above"}, {0});
     },
     {Prompter::Answer::Cancel},
     {kOrder},
     false},
    {"order words, Yes keeps the order",
     [](auto& f, auto& e) {
         Choices(f, e, {"one", "all of the above"}, {0});
     },
     {Prompter::Answer::Yes},
     {kOrder},
     true,
     [](const questiontype& q) { EXPECT_TRUE(q.NORA); }},
    {"order words, No",
     [](auto& f, auto& e) {
         Choices(f, e, {"one", "All of the Above"}, {0});
     },
     {Prompter::Answer::No},
     {kOrder},
     true,
     [](const questiontype& q) { EXPECT_FALSE(q.NORA); }},
    {"order words with Do Not Randomize",
     [](auto& f, auto& e) {
         Choices(f, e, {"one", "none of the above"}, {0});
         // With Do Not Randomize already ticked, the order check raises no prompt, so no answers
         // are scripted and none are expected.
         e.DoNotRandomize()->setChecked(true);
     },
     {},
     {},
     true},
    {"blank matches, No",
     [](auto& f, auto& e) {
         e.KindBox()->setCurrentIndex(kMatching);
         SelectValue(e.CountBox(), 4);
         f.TypeChoice(0, "a", "1");
         f.TypeChoice(1, "b", "   ");
         f.TypeChoice(2, "c", "3");
         // Row B holds only spaces and row D is empty, which is why the message lists "B, D" and
         // not A or C.
         f.TypeChoice(3, "d", "");
     },
     {false},
     {kBlankMatches},
     false},
    {"random numbers in a crossword, No goes back",
     [](auto& f, auto& e) {
         e.KindBox()->setCurrentIndex(kCrossword);
         SelectValue(e.CountBox(), 1);
         f.TypeChoice(0, "clue", "WORD");
         e.Math()->UseRandomNumbers()->setChecked(true);
         // An answer expression is given too, so the prompt comes from the crossword kind alone,
         // not from a missing expression.
         e.Math()->AnswerExpression()->setText("1+1");
     },
     {false},
     {kRandomPuzzle},
     false},
    {"random numbers in a word find, Yes drops them",
     [](auto& f, auto& e) {
         e.KindBox()->setCurrentIndex(kWordFind);
         SelectValue(e.CountBox(), 1);
         f.TypeChoice(0, "WORD");
         e.Math()->UseRandomNumbers()->setChecked(true);
     },
     {true},
     {kRandomPuzzle},
     true,
     [](const questiontype& q) { EXPECT_EQ(q.MRO1, 0); }},
};

class QuestionChecks : public ::testing::TestWithParam<size_t>, public QuestionEditorFixture
{
};

TEST_P(QuestionChecks, AskInOrderAndNoGoesBackToEditing)
{
    // The existing question makes a stored new one the second in section 1, and `before` is the
    // snapshot the refused cases must still equal.
    const CheckCase& c = kChecks[GetParam()];
    AddSection(QStringLiteral("Part A"));
    AddQuestion(1, MultipleChoice(QStringLiteral("already there")));
    const testtype before = document.Test();
    TQuestionEditor& e = OpenNew(1, kMultipleChoice);
    SetQuestionText(QStringLiteral("Which one?"));
    c.fill(*this, e);
    for (const auto& answer : c.answers)
        prompter.Then(answer);
    EXPECT_EQ(e.Store(), c.stored);
    EXPECT_EQ(prompter.Questions(), c.questions);
    // Zero unanswered replies proves every scripted answer was used up, so no expected prompt was
    // skipped.
    EXPECT_EQ(prompter.Unanswered(), 0);
    if (c.stored) {
        ASSERT_EQ(Count(1), 2);
        c.check(Stored(1, 2));
    } else {
        // A refused Store must leave the whole test unchanged, not just the question count.
        EXPECT_FALSE(TestsDiffer(before, document.Test()));
        EXPECT_EQ(Count(1), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Checks, QuestionChecks, ::testing::Range(size_t(0), kChecks.size()),
                         [](const auto& info) { return TableCaseName(kChecks, info.param); });

struct PointsSection : QuestionEditorTest
{
    // Ten points: one automatic question and one of 4 points of its own.
    PointsSection()
    {
        // Section 1 has a fixed total of 10. Section 2, "Free", has none, which the preview test
        // switches to.
        AddSection(QStringLiteral("Fixed"), 10);
        questiontype automatic = MultipleChoice(QStringLiteral("auto"));
        // QSP 1 is what marks this question as sharing the section total; the second question
        // carries a fixed 4 points.
        automatic.QSP = 1;
        AddQuestion(1, automatic);
        AddQuestion(1, MultipleChoice(QStringLiteral("own"), 4));
        AddSection(QStringLiteral("Free"));
    }
};

TEST_F(PointsSection, ThePreviewShowsTheShareTheQuestionWouldGet)
{
    TQuestionEditor& e = OpenNew(1, kMultipleChoice);
    ASSERT_TRUE(e.PointsOption()->isVisibleTo(&e));
    EXPECT_EQ(e.PointsOption()->currentText(), QStringLiteral("Auto Calculate Using Section Points"));
    // The worked value is (10 - 4) / 2 = 3: the 4 fixed points come off the total, and the 6 left
    // are split between the automatic question already there and the new one.
    EXPECT_EQ(e.PreviewLabel()->text(), QStringLiteral("(3 pts)")); // (10 - 4) / 2
    // Leaving the automatic option hides the preview and enables the points field for a typed
    // value.
    e.PointsOption()->setCurrentIndex(1);
    EXPECT_FALSE(e.PreviewLabel()->isVisibleTo(&e));
    EXPECT_TRUE(e.Points()->isEnabled());
    // A section without a fixed total has no option.
    SelectValue(e.SectionBox(), 2);
    EXPECT_FALSE(e.PointsOption()->isVisibleTo(&e));

    // Edited, the automatic question is counted once.
    TQuestionEditor& edit = OpenExisting(1, 1);
    // Editing the automatic question counts it once, not twice, so it alone gets the 6 points
    // left: (10 - 4) / 1.
    EXPECT_EQ(edit.PreviewLabel()->text(), QStringLiteral("(6 pts)"));
    ASSERT_TRUE(edit.Store());
    EXPECT_EQ(Stored(1, 1).QSP, 1);
    EXPECT_EQ(Stored(1, 1).QP, 6);
}

TEST_F(PointsSection, CustomPointsOverTheTotalAskAndNoLeavesTheTestAsItWas)
{
    TQuestionEditor& e = OpenExisting(1, 2);
    EXPECT_EQ(e.PointsOption()->currentText(), QStringLiteral("Customize"));
    e.Points()->SetText(QStringLiteral("12"));
    // The snapshot is taken after the 12 is typed, which shows typing alone changes nothing in the
    // document.
    const testtype before = document.Test();
    prompter.ThenNo();
    EXPECT_FALSE(e.Store());
    EXPECT_EQ(prompter.Questions(), QStringList{kExceeded});
    EXPECT_FALSE(TestsDiffer(before, document.Test()));
    EXPECT_EQ(Stored(1, 2).QP, 4);
    // The refused store leaves the selection flag as it was, as well as the points.
    EXPECT_TRUE(Stored(1, 2).selected == before.sections[0]->questions[1]->selected);

    prompter.ThenYes();
    EXPECT_TRUE(e.Store());
    // Yes accepts the 12 points even though they exceed the 10-point total.
    EXPECT_EQ(Stored(1, 2).QP, 12);
    // The spin arrows add a point per click.
    e.Points()->stepBy(1);
    // The store does not reset the field: one step from 12 gives 13.
    EXPECT_EQ(e.Points()->Text(), QStringLiteral("13"));
}

TEST_F(PointsSection, MovingAQuestionToAnotherSectionKeepsFollowingIt)
{
    TQuestionEditor& e = OpenExisting(1, 2);
    SelectValue(e.SectionBox(), 2);
    ASSERT_TRUE(e.Store());
    EXPECT_EQ(Count(1), 1);
    EXPECT_EQ(Count(2), 1);
    // The editor's position follows the moved question to its new place, section 2, question 1.
    EXPECT_EQ(e.Position().section, 2);
    EXPECT_EQ(e.Position().question, 1);
    EXPECT_TRUE(Stored(2, 1).selected);
    // With the 4-point question gone, the automatic question's share is 10 - 0 = 10.
    EXPECT_EQ(Stored(1, 1).QP, 10); // the automatic one now has the whole total
}

struct ThreeQuestions : QuestionEditorTest
{
    ThreeQuestions()
    {
        AddSection(QStringLiteral("One"));
        AddQuestion(1, MultipleChoice(QStringLiteral("first")));
        AddQuestion(1, MultipleChoice(QStringLiteral("second")));
        AddSection(QStringLiteral("Two"));
        AddQuestion(2, MultipleChoice(QStringLiteral("third")));
        // Only question 1.2 is selected, so the tests can check that the selection moves with the
        // editor.
        QuestionAt(document.Test(), 1, 2)->selected = true;
    }
};

TEST_F(ThreeQuestions, NextAndPreviousStoreFirstThenMoveThroughTheTest)
{
    TQuestionEditor& e = OpenExisting(1, 2);
    EXPECT_TRUE(e.NextButton()->isVisibleTo(&e));
    EXPECT_TRUE(e.PreviousButton()->isVisibleTo(&e));
    e.AnswerInfo()->setText(QStringLiteral("edited"));
    // ShowNext stores first: the edited answer info is in the document before the editor moves on.
    ASSERT_TRUE(e.ShowNext());
    EXPECT_EQ(Stored(1, 2).QAM, QStringLiteral("edited"));
    EXPECT_EQ(e.Position().section, 2);
    EXPECT_EQ(e.Position().question, 1);
    // The selection moves with the editor, from 1.2 to 2.1.
    EXPECT_TRUE(Stored(2, 1).selected);
    EXPECT_FALSE(Stored(1, 2).selected);
    EXPECT_EQ(e.QuestionText()->PlainText(), QStringLiteral("third"));
    // 2.1 is the last question, so Next is hidden there.
    EXPECT_FALSE(e.NextButton()->isVisibleTo(&e));

    // A refused store keeps the dialog where it is.
    e.Choices()->RowAt(0).mark->setChecked(false);
    prompter.ThenNo();
    EXPECT_FALSE(e.ShowPrevious());
    EXPECT_EQ(e.Position().section, 2);
    // The refused store leaves 2.1 with its A mark still set in the document.
    EXPECT_EQ(Stored(2, 1).TA[1], 1);

    e.Choices()->RowAt(0).mark->setChecked(true);
    ASSERT_TRUE(e.ShowPrevious());
    // Two steps back go from 2.1 to 1.2 and then to 1.1, the first question, where Previous is
    // hidden.
    ASSERT_TRUE(e.ShowPrevious());
    EXPECT_EQ(e.QuestionText()->PlainText(), QStringLiteral("first"));
    EXPECT_FALSE(e.PreviousButton()->isVisibleTo(&e));
    // AnythingStored reports true after the earlier successful stores.
    EXPECT_TRUE(e.AnythingStored());
}

TEST_F(ThreeQuestions, ClosingAsksAndCancelStoresNothing)
{
    const testtype before = document.Test();
    TQuestionEditor& e = OpenExisting(1, 2);
    e.show();
    e.AnswerInfo()->setText(QStringLiteral("not kept"));
    prompter.ThenNo();
    // No to the cancel question keeps the dialog open.
    e.close();
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(prompter.Questions(), QStringList{QStringLiteral("Are you sure you want to cancel?")});
    prompter.ThenYes();
    e.close();
    EXPECT_FALSE(e.isVisible());
    // Yes closes the dialog as Rejected. The typed "not kept" was never stored, so the test equals
    // the snapshot.
    EXPECT_EQ(e.result(), QDialog::Rejected);
    EXPECT_FALSE(TestsDiffer(before, document.Test()));
}

TEST_F(ThreeQuestions, StoringDiscardsTheUndoCopy)
{
    QuestionAt(document.Test(), 1, 2)->selected = false;
    QuestionAt(document.Test(), 2, 1)->selected = true;
    // Deleting the selected 2.1 leaves section 2 empty and creates an undo copy.
    ASSERT_TRUE(document.DeleteSelected(false));
    ASSERT_TRUE(document.HasUndo());
    // Section 0 here relies on there being no selection, as the comment below says.
    TQuestionEditor& e = OpenNew(0, kFillInBlank);
    ASSERT_TRUE(e.Store());
    EXPECT_FALSE(document.HasUndo());
    // No selection: the new question went to the last section.
    EXPECT_EQ(Count(2), 1);
    EXPECT_EQ(Stored(2, 1).QT, kFillInBlank);
}

} // namespace
