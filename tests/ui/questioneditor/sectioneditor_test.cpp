// The section editor (new and existing sections, the points field tied to
// its check box, the close confirmation) and the rich-text editor window.

#include "questioneditorfixture.h"

#include "ui/questioneditor/pointsspin.h"
#include "ui/questioneditor/richtextwindow.h"
#include "ui/questioneditor/sectioneditor.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

struct SectionEditorTest : QuestionEditorTest
{
};

TEST_F(SectionEditorTest, ANewSectionStartsWithAHundredPointsAndIsAppended)
{
    AddSection(QStringLiteral("First"));
    document.DeleteSelected(true); // nothing selected: no undo copy
    TSectionEditor editor(Ctx(), document);
    // Open(0) starts a new section, while the next test's Open(1) edits sections[0], so existing
    // sections are counted from 1.
    editor.Open(0);
    EXPECT_TRUE(editor.Name()->text().isEmpty());
    EXPECT_TRUE(editor.FixedPoints()->isChecked());
    // A new section shows its points with one decimal, while an existing section with whole points
    // shows "20" in the next test.
    EXPECT_EQ(editor.Points()->Text(), QStringLiteral("100.0"));
    // The fixed-points box drives the points field: unchecking it disables the field and checking
    // it enables the field again.
    editor.FixedPoints()->setChecked(false);
    EXPECT_FALSE(editor.Points()->isEnabled());
    editor.FixedPoints()->setChecked(true);
    EXPECT_TRUE(editor.Points()->isEnabled());
    editor.Name()->setText(QStringLiteral("Vocabulary"));
    editor.Directions()->SetText(QStringLiteral("Answer every question."));
    // One step down from 100 gives the 99 checked on the stored section.
    editor.Points()->stepBy(-1);
    editor.DataBank()->setChecked(true);
    ASSERT_TRUE(editor.Store());
    // The section added at the start stays first, and the new one is appended after it.
    ASSERT_EQ(SectionCount(document.Test()), 2);
    const sectiontype& s = *document.Test().sections[1];
    EXPECT_EQ(s.N, QStringLiteral("Vocabulary"));
    EXPECT_TRUE(s.D.startsWith(QLatin1String("{\\rtf1")));
    EXPECT_TRUE(s.UP);
    EXPECT_TRUE(s.DB);
    EXPECT_EQ(s.P, 99);
}

TEST_F(SectionEditorTest, AnExistingSectionIsReplacedKeepingItsQuestions)
{
    AddSection(QStringLiteral("Old"), 20);
    AddQuestion(1, MultipleChoice(QStringLiteral("q")));
    document.Test().sections[0]->SSFN = QStringLiteral("Arial");
    TSectionEditor editor(Ctx(), document);
    editor.Open(1);
    EXPECT_EQ(editor.Points()->Text(), QStringLiteral("20"));
    editor.Name()->setText(QStringLiteral("New"));
    editor.FixedPoints()->setChecked(false);
    ASSERT_TRUE(editor.Store());
    const sectiontype& s = *document.Test().sections[0];
    EXPECT_EQ(s.N, QStringLiteral("New"));
    EXPECT_FALSE(s.UP);
    EXPECT_EQ(s.P, 5); // the sum of its questions now
    EXPECT_EQ(s.QuestionCount(), 1);
    // SSFN, set on the section before Open, survives the store.
    EXPECT_EQ(s.SSFN, QStringLiteral("Arial"));
    EXPECT_TRUE(s.D.isEmpty());
}

TEST_F(SectionEditorTest, ClosingAsks)
{
    TSectionEditor editor(Ctx(), document);
    editor.Open(0);
    editor.show();
    // A No to the cancel question keeps the window open, and the Yes that follows lets it close,
    // so the same question is asked twice.
    prompter.ThenNo();
    editor.close();
    EXPECT_TRUE(editor.isVisible());
    prompter.ThenYes();
    editor.close();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(prompter.Questions(), QStringList(2, QStringLiteral("Are you sure you want to cancel?")));
    // Cancelling a new section appends nothing.
    EXPECT_EQ(SectionCount(document.Test()), 0);
}

TEST_F(SectionEditorTest, TheRichTextWindowGivesBackStoredRtf)
{
    TRichTextWindow plain(Ctx(), QStringLiteral("plain words"));
    EXPECT_EQ(plain.Editor()->PlainText(), QStringLiteral("plain words"));
    plain.Accept();
    EXPECT_EQ(plain.result(), QDialog::Accepted);
    EXPECT_TRUE(plain.Result().startsWith(QLatin1String("{\\rtf1")));

    // Text of only spaces gives an empty result rather than an RTF wrapper.
    TRichTextWindow blank(Ctx(), QStringLiteral("   "));
    blank.Accept();
    EXPECT_TRUE(blank.Result().isEmpty());

    // Feeding the stored RTF back in shows the same plain words.
    TRichTextWindow again(Ctx(), plain.Result());
    EXPECT_EQ(again.Editor()->PlainText(), QStringLiteral("plain words"));
}

} // namespace
