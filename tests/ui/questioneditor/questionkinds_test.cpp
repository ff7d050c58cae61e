// The question editor's form per kind (which controls show) and what each
// kind stores; values a file holds outside the dialog's lists; the matching
// order undone for editing and put back.

#include "questioneditorfixture.h"

#include "ui/questioneditor/formlists.h"
#include "ui/questioneditor/mathoptionspanel.h"
#include "ui/questioneditor/pointsspin.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

namespace {

// Each row gives the form one kind must show: the booleans are the expected visibility of each
// control (and, for `countEnabled`, whether the count box is enabled). `fill` enters values and
// `check` reads them back from the stored question.
struct KindCase
{
    const char* name;
    int kind;
    bool count, countEnabled, choices, checks, secondText, secondLine, noRandom, color, essay, wordFind,
        fillIn;
    std::function<void(QuestionEditorFixture&, TQuestionEditor&)> fill;
    std::function<void(const questiontype&)> check;
};

const std::vector<KindCase> kKinds = {
    {"multiple choice", kMultipleChoice, true, true, true, true, false, false, true, false, false, false,
     false,
     [](QuestionEditorFixture& f, TQuestionEditor& e) {
         SelectValue(e.CountBox(), 3);
         f.TypeChoice(0, QStringLiteral("red"));
         f.TypeChoice(1, QStringLiteral("green"));
         // The trailing blanks are there for the check to show they are trimmed on store.
         f.TypeChoice(2, QStringLiteral("blue  "));
     },
     [](const questiontype& q) {
         EXPECT_EQ(q.QC, 3);
         EXPECT_EQ(q.TA[1], 1);
         EXPECT_EQ(q.TA[2], 0);
         EXPECT_EQ(q.ANS[1], QStringLiteral("red"));
         EXPECT_EQ(q.ANS[3], QStringLiteral("blue")); // trailing blanks go
     }},
    {"true false", kTrueFalse, true, false, true, true, false, false, false, false, false, false, false,
     [](QuestionEditorFixture&, TQuestionEditor& e) {
         EXPECT_EQ(e.Choices()->RowAt(0).mark->text(), QStringLiteral("True"));
         EXPECT_EQ(e.Choices()->RowAt(1).mark->text(), QStringLiteral("False"));
         e.Choices()->RowAt(0).mark->setChecked(false);
         // This moves the answer mark from True to False. True/false stores no choice texts, so
         // both ANS entries stay empty.
         e.Choices()->RowAt(1).mark->setChecked(true);
     },
     [](const questiontype& q) {
         EXPECT_EQ(q.QC, 2);
         EXPECT_EQ(q.TA[1], 0);
         EXPECT_EQ(q.TA[2], 1);
         EXPECT_TRUE(q.ANS[1].isEmpty());
         EXPECT_TRUE(q.ANS[2].isEmpty());
     }},
    {"matching", kMatching, true, true, true, false, true, false, true, false, false, false, false,
     [](QuestionEditorFixture& f, TQuestionEditor& e) {
         SelectValue(e.CountBox(), 2);
         // The second column's label counts its rows as well: row 1 (0-based) shows "--> 2.".
         EXPECT_EQ(e.Choices()->RowAt(1).secondLabel->text(), QStringLiteral("--> 2."));
         f.TypeChoice(0, QStringLiteral("dog"), QStringLiteral("barks"));
         f.TypeChoice(1, QStringLiteral("cat"), QStringLiteral("meows"));
     },
     [](const questiontype& q) {
         EXPECT_EQ(q.QC, 2);
         EXPECT_EQ(q.TA[1], 1);
         EXPECT_EQ(q.TA[2], 2);
         EXPECT_EQ(q.ANM[2], QStringLiteral("meows"));
         // Typed in order, the pairs are stored with TA[i] = i and RANDQ unset.
         EXPECT_FALSE(q.RANDQ);
     }},
    {"essay", kEssay, false, true, false, false, false, false, false, false, true, false, false,
     [](QuestionEditorFixture&, TQuestionEditor& e) {
         e.OneLine()->setChecked(true);
         e.SuggestedOn()->setChecked(true);
         SelectValue(e.Suggested(), 1200);
         SelectValue(e.Rows(), 10);
     },
     [](const questiontype& q) {
         EXPECT_TRUE(q.EOL);
         EXPECT_TRUE(q.EPL);
         EXPECT_EQ(q.ESW, 1200);
         // The maximum word count is never set, so it stays at 0 while the suggested 1200 is
         // stored.
         EXPECT_EQ(q.EMW, 0);
         EXPECT_EQ(q.ENR, 10);
     }},
    {"crossword", kCrossword, true, true, true, false, false, true, false, true, false, false, false,
     [](QuestionEditorFixture& f, TQuestionEditor& e) {
         SelectValue(e.CountBox(), 2);
         f.TypeChoice(0, QStringLiteral("Red planet"), QStringLiteral("MARS"));
         f.TypeChoice(1, QStringLiteral("Our star"), QStringLiteral("SUN"));
         e.SetCrosswordColor(0x00336699);
     },
     [](const questiontype& q) {
         EXPECT_EQ(q.QC, 2);
         EXPECT_EQ(q.TA[2], 2);
         EXPECT_EQ(q.ANS[1], QStringLiteral("Red planet"));
         EXPECT_EQ(q.ANM[2], QStringLiteral("SUN"));
         // The clue goes to ANS and the word to ANM, and TA keeps each row's own position.
         EXPECT_EQ(q.CR_COLOR, 0x00336699);
     }},
    {"word find", kWordFind, true, true, true, false, false, false, false, false, false, true, false,
     [](QuestionEditorFixture& f, TQuestionEditor& e) {
         SelectValue(e.CountBox(), 2);
         // The line break typed inside the word is removed on store, giving "JUPITER".
         f.TypeChoice(0, QStringLiteral("JUPI\r\nTER"));
         f.TypeChoice(1, QStringLiteral("SATURN"));
         SelectValue(e.LettersAcross(), 15);
     },
     [](const questiontype& q) {
         EXPECT_EQ(q.QC, 2);
         EXPECT_EQ(q.ANS[1], QStringLiteral("JUPITER"));
         EXPECT_EQ(q.MWAC, 15);
         // Word find stores no color, so CR_COLOR is 0.
         EXPECT_EQ(q.CR_COLOR, 0);
     }},
    {"fill in blank", kFillInBlank, false, true, false, false, false, false, false, false, false, false, true,
     [](QuestionEditorFixture&, TQuestionEditor& e) { e.FillInAnswer()->setText(QStringLiteral("Paris")); },
     [](const questiontype& q) { EXPECT_EQ(q.FILLINA, QStringLiteral("Paris")); }},
};

class QuestionKinds : public ::testing::TestWithParam<size_t>, public QuestionEditorFixture
{
};

TEST_P(QuestionKinds, ShowsItsFormAndStoresWhatItHolds)
{
    const KindCase& c = kKinds[GetParam()];
    AddSection(QStringLiteral("Part A"));
    // Every case opens as multiple choice and then switches kind, so the form must rebuild from
    // that state.
    TQuestionEditor& e = OpenNew(1, kMultipleChoice);
    // A new question: five choices, A marked.
    EXPECT_EQ(e.CountBox()->currentText(), QStringLiteral("5"));
    EXPECT_TRUE(e.Choices()->RowAt(0).mark->isChecked());
    EXPECT_TRUE(e.Choices()->RowAt(4).first->isVisibleTo(&e));
    e.KindBox()->setCurrentIndex(c.kind);
    // isVisibleTo on the editor checks the form's own layout, so the dialog never has to be on
    // screen.
    const auto shown = [&e](QWidget* w) { return w->isVisibleTo(&e); };
    EXPECT_EQ(shown(e.CountBox()), c.count);
    EXPECT_EQ(e.CountBox()->isEnabled(), c.countEnabled);
    EXPECT_EQ(shown(e.ChoicesBox()), c.choices);
    if (c.choices) {
        const ChoiceRows::Row& row = e.Choices()->RowAt(0);
        EXPECT_EQ(shown(row.mark), c.checks);
        EXPECT_EQ(shown(row.secondText), c.secondText);
        EXPECT_EQ(shown(row.secondLine), c.secondLine);
        EXPECT_EQ(shown(row.first), c.kind != kTrueFalse);
        // The row letter is padded with leading spaces, and the comparison includes them.
        EXPECT_EQ(e.Choices()->RowAt(0).letter->text(), QStringLiteral("     A"));
    }
    EXPECT_EQ(shown(e.DoNotRandomize()), c.noRandom);
    EXPECT_EQ(shown(e.ColorButton()), c.color);
    EXPECT_EQ(shown(e.EssayBox()), c.essay);
    EXPECT_EQ(shown(e.WordFindBox()), c.wordFind);
    EXPECT_EQ(shown(e.FillInBox()), c.fillIn);
    EXPECT_FALSE(shown(e.NextButton()));
    EXPECT_FALSE(shown(e.PreviousButton()));
    EXPECT_FALSE(shown(e.PointsOption())); // the section has no fixed total

    SetQuestionText(QStringLiteral("Question of kind ") + QString::fromLatin1(c.name));
    c.fill(*this, e);
    ASSERT_TRUE(e.Store());
    // If this fails, the unexpected prompts are printed one per line.
    EXPECT_TRUE(prompter.Questions().isEmpty()) << qPrintable(prompter.Questions().join(u'\n'));
    ASSERT_EQ(Count(1), 1);
    const questiontype q = Stored(1, 1);
    EXPECT_EQ(q.QT, c.kind);
    // The question text is stored as RTF, even though it was set as plain text.
    EXPECT_TRUE(q.QS.startsWith(QLatin1String("{\\rtf1")));
    // No points are typed, so the stored 5 is the default; QSP 0 shows a section without a fixed
    // total never uses the automatic share.
    EXPECT_EQ(q.QP, 5);
    EXPECT_EQ(q.QSP, 0);
    EXPECT_EQ(q.UOEEE, 0);
    EXPECT_TRUE(q.selected);
    c.check(q);
}

INSTANTIATE_TEST_SUITE_P(AllKinds, QuestionKinds, ::testing::Range(size_t(0), kKinds.size()),
                         [](const auto& info) { return TableCaseName(kKinds, info.param); });

struct EditedQuestions : QuestionEditorTest
{
    EditedQuestions()
    {
        // Every other test in this fixture starts from the questions in this data file.
        document.Load(Ctx(), QStringLiteral(MW_TEST_DATA_DIR "/questioneditor/edited_questions.tst"));
    }
};

TEST_F(EditedQuestions, ValuesOutsideTheListsShowAsAnExtraEntryAndAreKept)
{
    // The essay: 150 suggested words, 3,500 at most, 35 rows, answer size 11.
    TQuestionEditor& essay = OpenExisting(1, 3);
    EXPECT_EQ(essay.Suggested()->currentText(), QStringLiteral("150"));
    // The value is shown with a thousands separator and stored as the plain number 3500.
    EXPECT_EQ(essay.Maximum()->currentText(), QStringLiteral("3,500"));
    EXPECT_EQ(essay.Rows()->currentText(), QStringLiteral("35"));
    EXPECT_EQ(essay.AnswerFontSize()->currentText(), QStringLiteral("11"));
    ASSERT_TRUE(essay.Store());
    questiontype q = Stored(1, 3);
    EXPECT_EQ(q.ESW, 150);
    EXPECT_EQ(q.EMW, 3500);
    EXPECT_EQ(q.ENR, 35);
    EXPECT_EQ(q.TAFS, 11);

    // The word find is 30 letters across (an imported test, not a file,
    // which keeps 10..25).
    QuestionAt(document.Test(), 1, 2)->MWAC = 30;
    TQuestionEditor& find = OpenExisting(1, 2);
    EXPECT_EQ(find.LettersAcross()->currentText(), QStringLiteral("30"));
    ASSERT_TRUE(find.Store());
    EXPECT_EQ(Stored(1, 2).MWAC, 30);

    // The math question prints its versions in 12 columns.
    TQuestionEditor& math = OpenExisting(1, 4);
    EXPECT_EQ(math.Math()->Columns()->currentText(), QStringLiteral("12"));
    ASSERT_TRUE(math.Store());
    EXPECT_EQ(Stored(1, 4).PVIEW1, 12);
    // Changed by the teacher, the list's value is stored.
    OpenExisting(1, 4);
    // SelectValue picks the list entry whose value is -1, which replaces the 12 read from the
    // file.
    SelectValue(editor->Math()->Columns(), -1);
    ASSERT_TRUE(editor->Store());
    EXPECT_EQ(Stored(1, 4).PVIEW1, -1);
}

TEST_F(EditedQuestions, SixtyChoicesAreKeptAndReachedWithTheScrollBar)
{
    questiontype big = MultipleChoice(QStringLiteral("Pick one"));
    big.QC = 60;
    for (int c = 1; c <= 60; ++c)
        big.ANS[c] = QStringLiteral("choice %1").arg(c);
    AddQuestion(1, big);
    const int n = Count(1);
    TQuestionEditor& e = OpenExisting(1, n);
    EXPECT_EQ(e.CountBox()->currentText(), QStringLiteral("60"));
    ASSERT_TRUE(e.Choices()->ScrollBar()->isVisibleTo(&e));
    // 60 choices with five rows shown give a scroll range of 60 - 5 = 55. At 55, row 4 shows
    // choice 55 + 4 + 1 = 60.
    EXPECT_EQ(e.Choices()->ScrollBar()->maximum(), 55);
    e.Choices()->ScrollBar()->setValue(55);
    EXPECT_EQ(e.Choices()->RowAt(4).first->toPlainText(), QStringLiteral("choice 60"));
    // Typed into a row, scrolled away and back: kept.
    e.Choices()->RowAt(4).first->setPlainText(QStringLiteral("last choice"));
    // Scrolling away and back keeps the typed "last choice" while row 0 shows choice 1 again.
    e.Choices()->ScrollBar()->setValue(0);
    EXPECT_EQ(e.Choices()->RowAt(0).first->toPlainText(), QStringLiteral("choice 1"));
    ASSERT_TRUE(e.Store());
    const questiontype q = Stored(1, n);
    EXPECT_EQ(q.QC, 60);
    EXPECT_EQ(q.ANS[60], QStringLiteral("last choice"));
    // The A mark set by MultipleChoice survives the store after scrolling.
    EXPECT_EQ(q.TA[1], 1);
}

TEST_F(EditedQuestions, AShuffledMatchingQuestionIsEditedInOrderAndStoredShuffled)
{
    const questiontype before = Stored(1, 1);
    TQuestionEditor& e = OpenExisting(1, 1);
    // Each left item faces its own match while it is edited.
    EXPECT_EQ(e.Choices()->RowAt(0).secondText->toPlainText(), QStringLiteral("Paris"));
    EXPECT_EQ(e.Choices()->RowAt(1).secondText->toPlainText(), QStringLiteral("Rome"));
    EXPECT_EQ(e.Choices()->RowAt(2).secondText->toPlainText(), QStringLiteral("Madrid"));
    e.Choices()->RowAt(1).secondText->setPlainText(QStringLiteral("Roma"));
    ASSERT_TRUE(e.Store());
    questiontype q = Stored(1, 1);
    EXPECT_TRUE(q.RANDQ);
    EXPECT_EQ(q.UOEEE, 41);
    // Only the matches change; the marks and left items stay as they were stored.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(q.TA[i], before.TA[i]);
        EXPECT_EQ(q.ANS[i], before.ANS[i]);
    }
    // The match of "Italy" (item 2) is the edited one, where it stood.
    EXPECT_EQ(q.ANM[q.TA[2]], QStringLiteral("Roma"));
    EXPECT_EQ(q.ANM[q.TA[1]], QStringLiteral("Paris"));

    // A fourth pair: stored in entry order, not shuffled.
    TQuestionEditor& again = OpenExisting(1, 1);
    SelectValue(again.CountBox(), 4);
    TypeChoice(3, QStringLiteral("Germany"), QStringLiteral("Berlin"));
    ASSERT_TRUE(again.Store());
    q = Stored(1, 1);
    // Adding a pair drops the shuffle: the four pairs are stored with TA[i] = i, and ANM now
    // follows entry order.
    EXPECT_FALSE(q.RANDQ);
    EXPECT_EQ(q.QC, 4);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(q.TA[i], i);
    EXPECT_EQ(q.ANM[1], QStringLiteral("Paris"));
    EXPECT_EQ(q.ANM[2], QStringLiteral("Roma"));
}

TEST_F(EditedQuestions, MarksThatAreNoMatchingPermutationOpenAsStored)
{
    // Multiple choice with RANDQ set, and a damaged matching question.
    for (int n : {5, 6}) {
        // Question 5 is multiple choice with RANDQ set, and question 6 is a matching question
        // whose marks form no permutation. Neither has its order undone.
        const questiontype before = Stored(1, n);
        TQuestionEditor& e = OpenExisting(1, n);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(e.Choices()->First(i), before.ANS[i + 1]);
        // For the damaged matching question, row 1 shows ANM[2] as stored. For the multiple choice
        // question, row 1's mark is shown as stored.
        if (n == 6)
            EXPECT_EQ(e.Choices()->RowAt(1).secondText->toPlainText(), QStringLiteral("green"));
        else
            EXPECT_TRUE(e.Choices()->RowAt(1).mark->isChecked());
        ASSERT_TRUE(e.Store());
        const questiontype q = Stored(1, n);
        EXPECT_FALSE(q.RANDQ);
        // Storing clears RANDQ but leaves ANM[2] as it was.
        EXPECT_EQ(q.ANM[2], before.ANM[2]);
    }
}

} // namespace
