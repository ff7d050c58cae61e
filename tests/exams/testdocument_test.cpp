// The test document: copies are independent, navigation by 1-based
// positions, selection marks, moves across sections, deleting with undo,
// trial edits that put everything back, and splitting random versions.

#include "common/testdatafolder.h"
#include "exams/testoperations.h"
#include "exams/testpoints.h"
#include "exams/teststate.h"
#include "qstringprinter.h"
#include "sampletest.h"

#include <gtest/gtest.h>

namespace {

// A test of `counts[s]` questions per section; question texts "s.q".
testtype MakeNumbered(std::initializer_list<int> counts)
{
    // Builds one section per count, named "S1", "S2" and so on. Each question holds its position
    // as its text and one point. {2, 0, 3} gives an empty middle section.
    testtype t;
    int s = 0;
    for (int n : counts) {
        ++s;
        auto section = std::make_unique<sectiontype>();
        section->N = QString("S%1").arg(s);
        for (int q = 1; q <= n; ++q) {
            auto question = std::make_unique<questiontype>();
            question->QS = QString("%1.%2").arg(s).arg(q);
            question->QP = 1;
            section->questions.push_back(std::move(question));
        }
        t.sections.push_back(std::move(section));
    }
    return t;
}

// The question texts section by section, "1.1 1.2 | 2.1".
QString Layout(const testtype& t)
{
    // An empty section adds an empty string, so a test whose first section is empty reads " |
    // appended moved".
    QStringList parts;
    for (const auto& s : t.sections) {
        QStringList qs;
        for (const auto& q : s->questions)
            qs << q->QS;
        parts << qs.join(' ');
    }
    return parts.join(" | ");
}

TEST(TestDocument, CopiesAreIndependentOfTheirSource)
{
    testtype source = MakeSampleTest();
    // Copying a testtype must copy its sections and questions too, so changes to the copy do not
    // reach the source.
    testtype copy = source;
    copy.sections[0]->questions[0]->ANS[1] = "changed";
    copy.sections[0]->N = "changed";
    EXPECT_NE(source.sections[0]->questions[0]->ANS[1], "changed");
    EXPECT_EQ(source.sections[0]->N, "Part A");

    testtype target = MakeNumbered({5});
    target.TestDate = "01-02-2003";
    // CopyTest replaces the target's sections (one becomes two) but keeps the target's own date.
    CopyTest(source, target, false);
    EXPECT_EQ(target.TestDate, "01-02-2003") << "CopyTest leaves the date";
    EXPECT_EQ(target.SectionCount(), 2);
    EXPECT_NE(target.sections[0].get(), source.sections[0].get());
}

TEST(TestDocument, NavigationByPosition)
{
    // In {2, 0, 3}, question 4 overall falls in section 3. Section 1 holds 2 and section 2 holds
    // none, so it is the 2nd question there.
    testtype t = MakeNumbered({2, 0, 3});
    EXPECT_EQ(TotalQuestionCount(t), 5);
    EXPECT_EQ(QuestionCount(t, 3), 3);
    EXPECT_EQ(SectionAt(t, 4), nullptr);
    EXPECT_EQ(SectionAt(t, 0), nullptr);
    // A question number past the end is clamped to the last question, but an empty section gives
    // null.
    EXPECT_EQ(QuestionAt(t, 1, 9)->QS, "1.2") << "past the end gives the last";
    EXPECT_EQ(QuestionAt(t, 2, 1), nullptr) << "a section without questions";
    // Copies asked for at missing positions are default-constructed, with empty texts.
    EXPECT_EQ(GetQuestionCopy(t, 9, 1).QS, "");
    EXPECT_EQ(GetSectionCopy(t, 9).N, "");

    const QuestionLocation fourth = FindQuestionByNumber(t, 4);
    ASSERT_NE(fourth.question, nullptr);
    EXPECT_EQ(fourth.question->QS, "3.2");
    EXPECT_EQ(fourth.sectionNumber, 3);
    EXPECT_EQ(fourth.numberInSection, 2);
    // A number past the total of 5 gives section -1 and a null question.
    EXPECT_EQ(FindQuestionByNumber(t, 6).sectionNumber, -1);
    EXPECT_EQ(FindQuestionByNumber(t, 6).question, nullptr);
}

TEST(TestDocument, SelectionAndMarks)
{
    testtype t = MakeNumbered({2, 2});
    EXPECT_EQ(FindSelection(t).section, nullptr);

    t.sections[1]->questions[1]->selected = true;
    SelectionLocation found = FindSelection(t);
    EXPECT_EQ(found.question, t.sections[1]->questions[1].get());
    EXPECT_EQ(found.sectionNumber, 2);
    // questionsPassed counts the questions up to and including the selected one: 2 in section 1
    // plus 2 in section 2 gives 4.
    EXPECT_EQ(found.questionsPassed, 4);

    // With the second argument true, the selection becomes a mark. The calls below show that a
    // true third argument keeps existing marks, and false for both clears them.
    ClearSelection(t, true, false);
    EXPECT_TRUE(t.sections[1]->questions[1]->marked) << "remembered";
    EXPECT_FALSE(t.sections[1]->questions[1]->selected);

    t.sections[1]->selected = true;
    found = FindSelection(t);
    EXPECT_EQ(found.question, nullptr);
    // A selected section passes only the questions before it, here the 2 of section 1.
    EXPECT_EQ(found.questionsPassed, 2);
    ClearSelection(t, false, true);
    EXPECT_TRUE(t.sections[1]->questions[1]->marked) << "marks kept";
    ClearSelection(t, false, false);
    EXPECT_FALSE(t.sections[1]->questions[1]->marked);
}

TEST(TestDocument, AppendAndReplace)
{
    testtype t = MakeNumbered({1});
    sectiontype added;
    added.N = "New";
    added.UP = true;
    added.P = 30;
    added.questions.push_back(std::make_unique<questiontype>());
    // AppendSection takes only the section's stored fields, so the question in `added` is not
    // carried over.
    AppendSection(t, added);
    EXPECT_EQ(t.sections[1]->N, "New");
    EXPECT_EQ(t.sections[1]->QuestionCount(), 0) << "only the stored fields";

    questiontype q;
    q.QS = "appended";
    EXPECT_EQ(AppendQuestion(t, q, 2)->QS, "appended");
    // There is no section 3, so nothing is appended and null comes back.
    EXPECT_EQ(AppendQuestion(t, q, 3), nullptr);

    sectiontype renamed;
    renamed.N = "Renamed";
    // ReplaceSection takes every stored field from the given section, so UP becomes false again,
    // while the section keeps its questions.
    ReplaceSection(t, renamed, 2);
    EXPECT_EQ(t.sections[1]->N, "Renamed");
    EXPECT_FALSE(t.sections[1]->UP);
    EXPECT_EQ(t.sections[1]->QuestionCount(), 1) << "its questions stay";

    t.sections[0]->questions[0]->marked = true;
    t.sections[0]->questions[0]->selected = true;
    q.QS = "edited";
    // Naming the selected question's own section overwrites it in place and keeps its selected and
    // marked flags. The next call names section 2, so the question moves to the end of that
    // section.
    ReplaceSelectedQuestion(t, q, 1);
    EXPECT_EQ(Layout(t), "edited | appended");
    EXPECT_TRUE(t.sections[0]->questions[0]->selected) << "keeps its marks";

    q.QS = "moved";
    ReplaceSelectedQuestion(t, q, 2);
    EXPECT_EQ(Layout(t), " | appended moved");

    testtype other = MakeNumbered({});
    t.sections[1]->questions[1]->marked = true;
    // With true, only marked questions are copied, so just "moved" arrives in the other test.
    AppendSectionCopy(other, *t.sections[1], true);
    EXPECT_EQ(Layout(other), "moved");
}

TEST(TestDocument, MovesAcrossSectionBoundaries)
{
    struct Case
    {
        int section, question; // 1-based, question 0 = the section itself
        bool up;
        const char* expected;
    };
    const Case cases[] = {
        {1, 1, true, "1.1 1.2 | 2.1 2.2 | 3.1"}, // first of the first: no move
        {2, 1, true, "1.1 1.2 2.1 | 2.2 | 3.1"}, // to the end of section 1
        {1, 2, true, "1.2 1.1 | 2.1 2.2 | 3.1"},
        {1, 2, false, "1.1 | 1.2 2.1 2.2 | 3.1"}, // to the front of section 2
        {2, 1, false, "1.1 1.2 | 2.2 2.1 | 3.1"},
        {3, 1, false, "1.1 1.2 | 2.1 2.2 | 3.1"}, // last of the last: no move
        {2, 0, true, "2.1 2.2 | 1.1 1.2 | 3.1"},
        {1, 0, true, "1.1 1.2 | 2.1 2.2 | 3.1"},
        {3, 0, false, "1.1 1.2 | 2.1 2.2 | 3.1"},
        {1, 0, false, "2.1 2.2 | 1.1 1.2 | 3.1"},
    };
    // Each case starts from a fresh {2, 2, 1} test. A question moved past its section's edge joins
    // the neighbouring section, and a selected section swaps places with its neighbour.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.section << "." << c.question << (c.up ? " up" : " down"));
        testtype t = MakeNumbered({2, 2, 1});
        if (c.question == 0)
            t.sections[size_t(c.section - 1)]->selected = true;
        else
            QuestionAt(t, c.section, c.question)->selected = true;
        c.up ? MoveSelectionUp(t) : MoveSelectionDown(t);
        EXPECT_EQ(Layout(t), c.expected);
    }
}

TEST(TestDocument, DeleteRemembersThePositionAndUndoRestoresIt)
{
    TestDataFolder folder;
    AppContext& ctx = folder.Ctx();
    testtype& current = CurrentTest(ctx);
    current = MakeNumbered({2, 3});
    current.TestDate = "05-06-2026";

    // With nothing selected, nothing is deleted and no undo is kept.
    EXPECT_FALSE(DeleteSelected(ctx, true)) << "nothing selected";
    EXPECT_FALSE(HasUndo(ctx));

    current.sections[1]->questions[1]->selected = true;
    ASSERT_TRUE(DeleteSelected(ctx, false));
    // undoPosition is the deleted question's number over the whole test, and 2.2 is the 4th.
    EXPECT_EQ(GetTestState(ctx).undoPosition, 4);
    EXPECT_EQ(Layout(current), "1.1 1.2 | 2.1 2.3");
    ASSERT_TRUE(RestoreUndo(ctx));
    EXPECT_EQ(Layout(current), "1.1 1.2 | 2.1 2.2 2.3");
    EXPECT_EQ(current.TestDate, "05-06-2026");
    EXPECT_FALSE(HasUndo(ctx));

    ClearSelection(current, false, false);
    current.sections[1]->selected = true;
    // A selected section is deleted only when the argument is true.
    EXPECT_FALSE(DeleteSelected(ctx, false)) << "sections only when asked";
    ASSERT_TRUE(DeleteSelected(ctx, true));
    // For a section, the position counts the questions before it, here 2.
    EXPECT_EQ(GetTestState(ctx).undoPosition, 2) << "questions before the section";
    EXPECT_EQ(Layout(current), "1.1 1.2");
    DiscardUndo(ctx);
    // After DiscardUndo there is nothing to restore, and the test stays as it was.
    EXPECT_FALSE(RestoreUndo(ctx));
    EXPECT_EQ(Layout(current), "1.1 1.2");
}

TEST(TestDocument, TrialEditPutsTestSnapshotAndFileNameBack)
{
    TestDataFolder folder;
    AppContext& ctx = folder.Ctx();
    CurrentTest(ctx) = MakeSampleTest();
    // EndTrialEdit puts back the snapshot and file name taken before BeginTrialEdit, even though
    // the trial edit takes its own snapshot and sets its own name.
    TakeSnapshot(ctx);
    CurrentTestFile(ctx) = "A.TST";

    BeginTrialEdit(ctx);
    CurrentTest(ctx).sections[0]->questions[0]->QP = 99;
    AppendQuestion(CurrentTest(ctx), questiontype{}, 1);
    TakeSnapshot(ctx);
    CurrentTestFile(ctx) = "B.TST";
    EndTrialEdit(ctx);

    EXPECT_EQ(CurrentTestFile(ctx), "A.TST");
    // 2.5 is MakeQuestion's points and 7 is the first section's original question count, so both
    // edits were undone. The restored snapshot matches the test, which leaves it unmodified.
    EXPECT_EQ(CurrentTest(ctx).sections[0]->questions[0]->QP, 2.5);
    EXPECT_EQ(CurrentTest(ctx).sections[0]->QuestionCount(), 7);
    EXPECT_FALSE(TestModified(ctx));
}

TEST(TestDocument, StartUpResetClearsTheCurrentTest)
{
    TestDataFolder folder;
    AppContext& ctx = folder.Ctx();
    InstallTestDocument(ctx);
    CurrentTest(ctx) = MakeSampleTest();
    CurrentTest(ctx).sections[0]->selected = true;
    DeleteSelected(ctx, true);
    // The reset drops the sections, the undo and the catalogue index, and sets the date to
    // "09-01-2026", the date the loading tests treat as today.
    ctx.ResetCurrentDocument(Category::Test);
    EXPECT_EQ(CurrentTest(ctx).SectionCount(), 0);
    EXPECT_EQ(CurrentTest(ctx).TestDate, "09-01-2026");
    EXPECT_FALSE(HasUndo(ctx));
    EXPECT_EQ(GetTestState(ctx).catalogueIndex, -1);
}

TEST(TestDocument, VersionAnswersCopyBetweenQuestionAndVersions)
{
    questiontype q = MakeQuestion(kMatching, 3, "m");
    // In CopyVersionAnswers, 0 stands for the question itself and versions count from 1. Copying
    // from 0 to 2 brings over the matching texts and the reversed order, TA[1] = 3.
    SetVersionCount(q, 2);
    CopyVersionAnswers(q, 0, 2);
    EXPECT_EQ(q.versions[1].ANM[3], "m second 3");
    EXPECT_EQ(q.versions[1].TA[1], 3);
    q.versions[1].ANS[1] = "edited";
    CopyVersionAnswers(q, 2, 1);
    EXPECT_EQ(q.versions[0].ANS[1], "edited");
    CopyVersionAnswers(q, 1, 0);
    EXPECT_EQ(q.ANS[1], "edited");
    CopyVersionAnswers(q, 5, 0); // no version 5: nothing happens
    EXPECT_EQ(q.ANS[1], "edited");
    // A version count above kMaxVersions is cut to it.
    SetVersionCount(q, 500);
    EXPECT_EQ(q.versions.size(), size_t(kMaxVersions));
}

TEST(TestDocument, SplittingVersionsMakesOneQuestionPerVersion)
{
    testtype t = MakeNumbered({1});
    questiontype q = MakeQuestion(kMultipleChoice, 3, "split");
    q.QP = 10;
    MakeMath(q, 5);
    q.selected = true;
    AppendQuestion(t, q, 1);
    // A math question's points are shared by its versions: 10 points over 5 versions gives 2 each.
    ASSERT_DOUBLE_EQ(QuestionPoints(*t.sections[0], *t.sections[0]->questions[1]), 2.0);

    // Splitting replaces the selected question with one single-version question per version. The
    // section then holds question 1.1 plus 5 more, 6 in all.
    SplitRandomVersions(t);
    ASSERT_EQ(t.sections[0]->QuestionCount(), 6);
    int selected = 0;
    for (int v = 1; v <= 5; ++v) {
        SCOPED_TRACE(v);
        const questiontype& split = *t.sections[0]->questions[size_t(v)];
        EXPECT_EQ(split.MRO3, 1);
        EXPECT_DOUBLE_EQ(split.QP, 2.0);
        EXPECT_DOUBLE_EQ(QuestionPoints(*t.sections[0], split), 2.0);
        ASSERT_EQ(split.versions.size(), 1u);
        // Each split question takes its own version's choices, values and answer.
        EXPECT_EQ(split.ANS[1], QString("v%1 c1 <RNUM1>").arg(v)) << "the version's answers";
        EXPECT_EQ(split.versions[0].ANS[1], split.ANS[1]);
        EXPECT_EQ(split.MRO4E_, (std::vector<double>{double(v), v + 0.25}));
        EXPECT_EQ(split.QRANS_, std::vector<QString>{QString::number(2 * v + 0.25)});
        selected += split.selected;
    }
    EXPECT_EQ(selected, 1) << "only the original keeps its selection";
    // Section points are 1 for question 1.1 plus 5 × 2 from the split questions, giving 11.
    EXPECT_DOUBLE_EQ(SectionPoints(t, 1), 11.0);
}

} // namespace
