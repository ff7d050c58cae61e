// The random-number side of the question editor: the token insert list and
// the variable table, math questions stored with their versions generated,
// and blank choices removed before the versions copy the answers.

#include "questioneditorfixture.h"

#include "ui/questioneditor/formlists.h"
#include "ui/questioneditor/mathoptionspanel.h"
#include "ui/questioneditor/variabletablemodel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>

namespace {

// This message is shown when an insert has no focused field to go into.
const QString kClickFirst =
    QStringLiteral("Please click the entry you want to add information to first, such as the question.");
// This question is asked when "A Random Number" goes into a choice field; Yes marks the new
// variable as distinct.
const QString kBadAnswer =
    QStringLiteral("Do you want to create a random bad answer since you are in an answer field?");

struct MathEditor : QuestionEditorTest
{
    MathEditor() { AddSection(QStringLiteral("Numbers")); }

    TQuestionEditor& OpenMath()
    {
        TQuestionEditor& e = OpenNew(1, kMultipleChoice);
        // Random numbers are switched on before the test runs, which is what shows the insert
        // list.
        e.Math()->UseRandomNumbers()->setChecked(true);
        return e;
    }
    // Moves the cursor to the end of the question text so a token is appended, not inserted at the
    // start.
    void PutCursorAtEnd()
    {
        QTextCursor cursor = editor->QuestionText()->Edit()->textCursor();
        cursor.movePosition(QTextCursor::End);
        editor->QuestionText()->Edit()->setTextCursor(cursor);
    }
};

TEST_F(MathEditor, TheInsertListShowsOnlyWithRandomNumbers)
{
    TQuestionEditor& e = OpenNew(1, kMultipleChoice);
    EXPECT_FALSE(e.InsertBox()->isVisibleTo(&e));
    e.Math()->UseRandomNumbers()->setChecked(true);
    EXPECT_TRUE(e.InsertBox()->isVisibleTo(&e));
    ASSERT_EQ(e.InsertList()->count(), 3);
    EXPECT_EQ(e.InsertList()->item(0)->text(), QStringLiteral("A Random Number"));
    EXPECT_EQ(e.InsertList()->item(1)->text(), QStringLiteral("The Answer"));
    EXPECT_EQ(e.InsertList()->item(2)->text(), QStringLiteral("A Random BAD Answer"));
}

TEST_F(MathEditor, ARandomNumberTakesOneMoreThanTheHighestTokenInTheTexts)
{
    TQuestionEditor& e = OpenMath();
    // No field has been focused yet, so the insert only shows kClickFirst and adds nothing.
    e.InsertToken(0);
    EXPECT_EQ(prompter.Messages(), QStringList{kClickFirst});

    SetQuestionText(QStringLiteral("Add <RNUM2> apples to "));
    TypeChoice(1, QStringLiteral("<RNUM7>"));
    PutCursorAtEnd();
    Focus(e.QuestionText()->Edit());
    e.InsertToken(0);
    // The highest token in the texts is <RNUM7> (typed in row B), so the new one is 7 + 1 = 8.
    EXPECT_EQ(e.QuestionText()->PlainText(), QStringLiteral("Add <RNUM2> apples to <RNUM8>"));
    const auto& variables = e.Math()->Variables()->Variables();
    // Only the inserted token gets a variable. <RNUM2> and <RNUM7> were typed, so they have none.
    ASSERT_EQ(variables.size(), 1u);
    EXPECT_EQ(variables[0].number, 8);
    EXPECT_EQ(variables[0].minimum, 0);
    EXPECT_EQ(variables[0].maximum, 100);
    EXPECT_TRUE(variables[0].wholeNumbersOnly);
    EXPECT_FALSE(variables[0].distinct);
    EXPECT_TRUE(prompter.Questions().isEmpty());

    // In a choice field the teacher is asked; Yes makes it a bad answer.
    Focus(e.Choices()->RowAt(0).first);
    prompter.ThenYes();
    e.InsertToken(0);
    EXPECT_EQ(prompter.Questions(), QStringList{kBadAnswer});
    EXPECT_EQ(e.Choices()->RowAt(0).first->toPlainText(), QStringLiteral("<RNUM9>"));
    // `variables` refers to the model's own list, so it already holds the new <RNUM9>.
    EXPECT_TRUE(variables.back().distinct);

    // "A Random BAD Answer" is distinct without asking; "The Answer" adds no variable.
    e.InsertToken(2);
    e.InsertToken(1);
    EXPECT_EQ(prompter.Questions().size(), 1);
    // "A Random BAD Answer" adds <RNUM10> without asking, and "The Answer" adds <ANSWER> with no
    // variable. The prompter was asked only once in all.
    EXPECT_EQ(e.Choices()->RowAt(0).first->toPlainText(), QStringLiteral("<RNUM9><RNUM10><ANSWER>"));
    ASSERT_EQ(variables.size(), 3u);
    EXPECT_TRUE(variables.back().distinct);
    EXPECT_EQ(e.Math()->VariableGrid()->model()->index(2, 0).data().toString(), QStringLiteral("<RNUM10>"));

    // The variable list holds the tokens in the texts, lowest first.
    QStringList tokens;
    for (int i = 0; i < e.VariableTokens()->count(); ++i)
        tokens << e.VariableTokens()->itemText(i);
    // The typed tokens and the inserted ones are merged and sorted by number, so 10 comes after 9.
    EXPECT_EQ(tokens, (QStringList{"<RNUM2>", "<RNUM7>", "<RNUM8>", "<RNUM9>", "<RNUM10>"}));
}

TEST_F(MathEditor, AppendVariableNeedsAChosenEntryAndAField)
{
    TQuestionEditor& e = OpenMath();
    SetQuestionText(QStringLiteral("<RNUM3> and "));
    Focus(e.AnswerInfo());
    // No token has been chosen in the list yet, so nothing is appended and the message is shown.
    e.AppendVariable();
    EXPECT_EQ(prompter.Messages(),
              QStringList{QStringLiteral("Please select which variable you would like added first.")});
    Focus(e.Math()->AnswerExpression());
    // Inserting <ANSWER> also fills the token list, so <RNUM3> can be found in it.
    e.InsertToken(1); // refreshes the list
    e.VariableTokens()->setCurrentIndex(e.VariableTokens()->findText(QStringLiteral("<RNUM3>")));
    e.AppendVariable();
    EXPECT_EQ(e.Math()->AnswerExpression()->text(), QStringLiteral("<ANSWER><RNUM3>"));
}

TEST_F(MathEditor, ANewMathQuestionIsStoredWithItsVersionsGenerated)
{
    TQuestionEditor& e = OpenMath();
    SetQuestionText(QStringLiteral("What is <RNUM1> + <RNUM2>?"));
    e.Math()->Variables()->Add(1, false);
    e.Math()->Variables()->Add(2, false);
    // The trailing blanks are dropped on store.
    e.Math()->AnswerExpression()->setText(QStringLiteral("<RNUM1>+<RNUM2>   "));
    SelectValue(e.Math()->VersionCount(), 3);
    SelectValue(e.CountBox(), 2);
    TypeChoice(0, QStringLiteral("<ANSWER>"));
    TypeChoice(1, QStringLiteral("<RNUM1>"));
    ASSERT_TRUE(e.Store());
    const questiontype q = Stored(1, 1);
    EXPECT_EQ(q.MRO1, 1);
    EXPECT_EQ(q.MRO3, 3);
    EXPECT_EQ(q.MRO2, QStringLiteral("<RNUM1>+<RNUM2>"));
    EXPECT_EQ(q.PVIEW1, -1);
    ASSERT_EQ(q.versions.size(), 3u);
    ASSERT_EQ(q.QRANS_.size(), 3u);
    // Three versions times two variables give 6 values, kept in pairs: version v uses entries 2v
    // and 2v+1.
    ASSERT_EQ(q.MRO4E_.size(), 6u);
    for (int v = 0; v < 3; ++v) {
        const double sum = q.MRO4E_[size_t(v * 2)] + q.MRO4E_[size_t(v * 2 + 1)];
        // Each version's answer is the sum of its two drawn values, which follows the expression
        // <RNUM1>+<RNUM2>.
        EXPECT_EQ(q.QRANS_[size_t(v)], QString::number(sum));
        EXPECT_EQ(q.versions[size_t(v)].ANS[1], QStringLiteral("<ANSWER>"));
    }
}

TEST_F(MathEditor, BlankChoicesGoBeforeTheVersionsCopyTheAnswers)
{
    TQuestionEditor& e = OpenMath();
    SetQuestionText(QStringLiteral("<RNUM1> is"));
    e.Math()->Variables()->Add(1, false);
    e.Math()->AnswerExpression()->setText(QStringLiteral("<RNUM1>"));
    SelectValue(e.Math()->VersionCount(), 2);
    // Choices 2 and 4 of 5 are blank; the answer is choice 5.
    TypeChoice(0, QStringLiteral("odd"));
    TypeChoice(1, QStringLiteral("  "));
    TypeChoice(2, QStringLiteral("even"));
    TypeChoice(4, QStringLiteral("<ANSWER>"));
    e.Choices()->RowAt(0).mark->setChecked(false);
    e.Choices()->RowAt(4).mark->setChecked(true);
    ASSERT_TRUE(e.Store()) << qPrintable(prompter.Texts().join(u'\n'));
    const questiontype q = Stored(1, 1);
    // The two blank rows are removed, leaving odd, even and <ANSWER>. The mark moves with <ANSWER>
    // to position 3.
    ASSERT_EQ(q.QC, 3);
    EXPECT_EQ(q.ANS[2], QStringLiteral("even"));
    EXPECT_EQ(q.TA[3], 1);
    EXPECT_EQ(q.TA[1], 0);
    // The versions are copied after the blank rows are removed, so each has <ANSWER> at 3 and
    // nothing at 4.
    for (const DupeQuestionType& version : q.versions) {
        EXPECT_EQ(version.ANS[3], QStringLiteral("<ANSWER>"));
        EXPECT_EQ(version.TA[3], 1);
        EXPECT_TRUE(version.ANS[4].isEmpty());
    }

    // Two choices are kept even when blank.
    TQuestionEditor& two = OpenNew(1, kMultipleChoice);
    SelectValue(two.CountBox(), 2);
    TypeChoice(0, QStringLiteral("yes"));
    ASSERT_TRUE(two.Store());
    // The second row was left blank, yet the count stays at 2.
    EXPECT_EQ(Stored(1, 2).QC, 2);
}

TEST_F(MathEditor, AnEssayCorrectedByAnEmptyExpressionIsStoredWithAWarning)
{
    TQuestionEditor& e = OpenNew(1, kEssay);
    e.CorrectByExpression()->setChecked(true);
    ASSERT_TRUE(e.Store());
    // Store still succeeds; the empty expression only produces a message, not a question.
    EXPECT_EQ(prompter.Messages(),
              QStringList{
                  QStringLiteral("Warning: You did not fill in the answer express (Random Options Button)")});
    // With an expression, it is kept without random numbers.
    TQuestionEditor& kept = OpenNew(1, kEssay);
    kept.CorrectByExpression()->setChecked(true);
    kept.Math()->AnswerExpression()->setText(QStringLiteral("6*7"));
    ASSERT_TRUE(kept.Store());
    EXPECT_EQ(Stored(1, 2).MRO2, QStringLiteral("6*7"));
    // The expression is stored, while MRO1 stays 0 because random numbers were never switched on.
    EXPECT_EQ(Stored(1, 2).MRO1, 0);
}

} // namespace
