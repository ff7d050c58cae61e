// Spelling with hunspell's en_US dictionary: which words are reported, the
// run of the spelling dialog over a document (Ignore All, Change, Change
// All, Add), and the as-you-type marks that never become part of the text.

#include "richtext/richtext.h"
#include "richtext/spellchecker.h"
#include "richtext/spellchecksession.h"
#include "richtext/spellhighlighter.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

// Built on first use and then shared by every test that calls this, so the dictionary is loaded
// once.
SpellChecker& Checker()
{
    static SpellChecker checker;
    return checker;
}

} // namespace

TEST(SpellChecker, ReportsMisspeltWordsOnly)
{
    // Without the dictionary every later expectation would fail, so the test stops here and names
    // the cause.
    ASSERT_TRUE(Checker().IsReady()) << "hunspell-en-us is not installed";
    // Contractions, capitalised words, words with digits such as H2O and RNUM1, and the empty
    // string are all expected to pass.
    const struct
    {
        const char* word;
        bool correct;
    } cases[] = {
        {"teacher", true},  {"Teacher", true}, {"don't", true}, {"teh", false},
        {"recieve", false}, {"H2O", true},     {"RNUM1", true}, {"", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Checker().IsCorrect(QLatin1String(c.word)), c.correct) << c.word;
    EXPECT_TRUE(Checker().Suggest(QStringLiteral("recieve")).contains(QStringLiteral("receive")));
}

TEST(SpellChecker, WordsSkipTokensAndKeepApostrophes)
{
    const QString text = QStringLiteral("It's <RNUM1> plus <ANSWER>, 'quoted' x2");
    QStringList words;
    // Words returns (start, length) pairs into the text. Angle-bracket tokens are skipped and the
    // quotes around quoted are dropped, while the apostrophe in It's and the digit in x2 stay part
    // of their words.
    for (const auto& w : SpellCheckSession::Words(text))
        words << text.mid(w.first, w.second);
    EXPECT_EQ(words, (QStringList{"It's", "plus", "quoted", "x2"}));
}

TEST(SpellCheckSession, WalksMisspeltWordsAndAppliesChoices)
{
    SpellChecker checker;
    ASSERT_TRUE(checker.IsReady());
    QTextDocument first;
    RichText::Load(first, QStringLiteral("{\\rtf1 The teh cat {\\b recieve} teh\\par zorbix and teh}"));
    SpellCheckSession session(checker);
    // Next moves to the next misspelt word and returns false once none are left.
    session.Begin(first);
    ASSERT_TRUE(session.Next());
    EXPECT_EQ(session.Word(), QStringLiteral("teh"));
    // ChangeAll replaces this word and every later teh, so the run never stops on the second one.
    session.ChangeAll(QStringLiteral("the"));
    ASSERT_TRUE(session.Next());
    EXPECT_EQ(session.Word(), QStringLiteral("recieve"));
    EXPECT_TRUE(session.Suggestions().contains(QStringLiteral("receive")));
    session.Change(QStringLiteral("receive"));
    ASSERT_TRUE(session.Next()); // the second "teh" is changed on the way
    EXPECT_EQ(session.Word(), QStringLiteral("zorbix"));
    // Add accepts zorbix, and the last teh has already been changed, so nothing is left to report.
    session.Add();
    EXPECT_FALSE(session.Next());
    EXPECT_EQ(RichText::SaveAsPlainText(first), QStringLiteral("The the cat receive the\r\nzorbix and the"));
    // The changed word keeps its format.
    QTextCursor bold = first.find(QStringLiteral("receive"));
    // charFormat gives the format of the character before the cursor, so one past the start reads
    // the r of receive.
    bold.setPosition(bold.selectionStart() + 1);
    EXPECT_EQ(bold.charFormat().fontWeight(), QFont::Bold);

    // Choices last for the whole run, into the next field.
    QTextDocument second;
    RichText::Load(second, QStringLiteral("teh zorbix wrld"));
    // In the new document, the earlier ChangeAll turns teh into the and the earlier Add lets
    // zorbix pass, neither one stopping, so wrld is the first word shown.
    session.Begin(second);
    ASSERT_TRUE(session.Next());
    EXPECT_EQ(session.Word(), QStringLiteral("wrld"));
    session.IgnoreAll();
    EXPECT_FALSE(session.Next());
    EXPECT_EQ(RichText::SaveAsPlainText(second), QStringLiteral("the zorbix wrld"));
}

TEST(SpellHighlighter, MarksMisspeltWordsWithoutChangingTheText)
{
    QTextDocument document;
    RichText::Load(document, QStringLiteral("good wrod here"));
    const QString before = RichText::SaveAsRtf(document);
    SpellHighlighter highlighter(&document, Checker());
    highlighter.rehighlight();
    // The marks are read from the block layout's formats; the saved RTF is compared below to show
    // they never enter the document's own character formats.
    const QList<QTextLayout::FormatRange> marks = document.begin().layout()->formats();
    ASSERT_EQ(marks.size(), 1);
    // Offset 5, length 4 is wrod in "good wrod here".
    EXPECT_EQ(marks.first().start, 5);
    EXPECT_EQ(marks.first().length, 4);
    EXPECT_EQ(marks.first().format.underlineStyle(), QTextCharFormat::SpellCheckUnderline);
    EXPECT_EQ(RichText::SaveAsRtf(document), before);
}
