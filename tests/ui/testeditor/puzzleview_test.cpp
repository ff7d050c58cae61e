// Crosswords and word finds on the test editor's page view: a puzzle
// without a stored layout is laid out when the test is shown, stored with
// its question and drawn as its grid, the same grid the paper gets; a word
// list that cannot be laid out is told once and not tried again at every
// refresh, until the question is stored again; storing a puzzle from the
// question editor lays it out anew.

#include "editorfixture.h"
#include "examlayout/puzzledrawing.h"
#include "examlayout/testlayout.h"
#include "exams/puzzlecheck.h"
#include "exams/puzzlelayout.h"
#include "ui/questioneditor/questioneditordialog.h"

#include <gtest/gtest.h>

namespace {

const QString kCannotFit = QStringLiteral("Could not create crossword puzzle, could not fit words.");

QStringList Words(const questiontype& q)
{
    QStringList words;
    for (int n = 1; n <= q.QC; ++n)
        words << PuzzleWords(q)[n];
    return words;
}

std::vector<const LayoutElement*> ElementsOf(const TestLayout& layout, int question, ElementRole role)
{
    std::vector<const LayoutElement*> found;
    for (const LayoutElement& e : layout.Elements())
        if (e.item == LayoutItem::Question(1, question) && e.role == role)
            found.push_back(&e);
    return found;
}

// The letters of a puzzle's cells as drawn, row by row.
QStringList CellLetters(const TestLayout& layout, int question)
{
    QStringList letters;
    for (const LayoutElement* e : ElementsOf(layout, question, ElementRole::PuzzleCell))
        if (e->shape == LayoutElement::Shape::Text)
            letters << e->text;
    return letters;
}

struct PuzzleEditor : EditorFolder
{
    QString path;
    PuzzleEditor()
    {
        path = AddFixtureTest(QStringLiteral("PUZZLES.TST"), QStringLiteral("Cells"), QStringLiteral("Test"));
        prompter.Clear();
    }
    const questiontype& Question(int q) { return *QuestionAt(Test(), 1, q); }
    // Opens the question's editor and stores it unchanged with OK.
    void StoreThroughQuestionEditor(int q)
    {
        editor->SelectItem(TestItem::Question(1, q));
        WhenModal<TQuestionEditor>([](TQuestionEditor* dialog) { dialog->Accept(); });
        Trigger(TEditTest::Command::Edit);
    }
};

} // namespace

TEST(TestEditorPuzzles, OpeningLaysOutEachPuzzleOnceAndShowsTheGridThePaperGets)
{
    PuzzleEditor f;
    ASSERT_TRUE(f.editor->OpenTestFile(f.path));
    const int pageColumns = PuzzlePageColumns(8.5 * 96);

    LayoutOptions keyOptions;
    keyOptions.target = LayoutTarget::Printer;
    keyOptions.answerKey = true;
    const TestLayout key(f.Test(), keyOptions);
    for (int q : {1, 2}) {
        SCOPED_TRACE(q);
        const questiontype& question = f.Question(q);
        EXPECT_TRUE(question.CR_CCW);
        EXPECT_FALSE(question.CR_CER);
        EXPECT_EQ(CheckPuzzleLayout(question.QT == kWordFind, question.CR_NR, question.CR_NC, Words(question),
                                    question.placements),
                  QStringList());
        EXPECT_FALSE(PuzzleNeedsBuild(question, pageColumns)) << "printing would lay it out again";
        EXPECT_TRUE(ElementsOf(*f.editor->Layout(), q, ElementRole::PuzzlePlaceholder).empty());
        const QStringList shown = CellLetters(*f.editor->Layout(), q);
        EXPECT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown, CellLetters(key, q));
    }
    EXPECT_EQ(CellLetters(*f.editor->Layout(), 2).size(), 12 * 12) << "a word find shows every cell";

    // A word longer than the word find allows: told once, drawn as a note,
    // and not tried again when the view is laid out again.
    EXPECT_TRUE(f.Question(3).CR_CCW);
    EXPECT_TRUE(f.Question(3).CR_CER);
    EXPECT_EQ(f.prompter.Messages(), QStringList{kCannotFit});
    const auto note = ElementsOf(*f.editor->Layout(), 3, ElementRole::PuzzlePlaceholder);
    ASSERT_EQ(note.size(), 1u);
    EXPECT_EQ(note[0]->text, kCannotFit);
    EXPECT_TRUE(CellLetters(*f.editor->Layout(), 3).isEmpty());

    const auto crossword = f.Question(1).placements;
    const auto wordFind = f.Question(2).placements;
    f.editor->Refresh();
    f.editor->SelectItem(TestItem::Question(1, 2));
    f.editor->View()->grab();
    EXPECT_EQ(f.Question(1).placements, crossword);
    EXPECT_EQ(f.Question(2).placements, wordFind);
    EXPECT_EQ(f.prompter.Messages(), QStringList{kCannotFit});
}

TEST(TestEditorPuzzles, ALayoutBuiltForTheViewIsAChangeOnlyWhereTheTestComparesIt)
{
    // A crossword's layout is part of what a save keeps apart from the file;
    // a word find's is not compared, so laying one out leaves the test as
    // opened.
    const struct
    {
        const char* name;
        QByteArray question;
        bool modified;
    } cases[] = {
        {"crossword",
         "QT=4\r\nQS=Solve.\r\nQC=2\r\nQC1ANS=Pet\r\nQC1ANM=CAT\r\nQC2ANS=Car\r\nQC2ANM=AUTO\r\n", true},
        {"word find", "QT=5\r\nQS=Find.\r\nQC=2\r\nMWAC=10\r\nQC1ANS=CAT\r\nQC2ANS=AUTO\r\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorFolder f;
        const QString path =
            f.WriteFile(QStringLiteral("TEST/ONE.TST"),
                        "[Main]\r\nNumberSections=1\r\nTestName=One\r\n[Section1]\r\nN=S\r\nNQ=1\r\n"
                        "[1Quest1]\r\n" +
                            c.question);
        ASSERT_TRUE(f.editor->OpenTestFile(path));
        EXPECT_TRUE(QuestionAt(f.Test(), 1, 1)->CR_CCW);
        EXPECT_EQ(f.Document().TestModified(), c.modified);
    }
}

TEST(TestEditorPuzzles, StoringAPuzzleFromItsEditorLaysItOutAgain)
{
    PuzzleEditor f;
    ASSERT_TRUE(f.editor->OpenTestFile(f.path));
    f.StoreThroughQuestionEditor(1);
    const questiontype& crossword = f.Question(1);
    EXPECT_TRUE(crossword.CR_CCW);
    EXPECT_FALSE(crossword.CR_CER);
    EXPECT_EQ(
        CheckPuzzleLayout(false, crossword.CR_NR, crossword.CR_NC, Words(crossword), crossword.placements),
        QStringList());
    EXPECT_FALSE(CellLetters(*f.editor->Layout(), 1).isEmpty());

    // The failed word find is tried again once stored, and told again.
    f.prompter.Clear();
    f.StoreThroughQuestionEditor(3);
    EXPECT_TRUE(f.Question(3).CR_CER);
    EXPECT_EQ(f.prompter.Messages(), QStringList{kCannotFit});
}
