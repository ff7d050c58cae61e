/*
 * Underlines each misspelt word of a block in red, splitting text with the spelling dialog's own
 * Words, so both see the same words; Ignore All choices are not consulted.
 */
#include "richtext/spellhighlighter.h"

#include "richtext/spellchecker.h"
#include "richtext/spellchecksession.h"

SpellHighlighter::SpellHighlighter(QTextDocument* document, SpellChecker& checker)
    : QSyntaxHighlighter(document), m_checker(checker)
{
}

void SpellHighlighter::highlightBlock(const QString& text)
{
    if (!m_checker.IsReady())
        return;
    QTextCharFormat mark;
    mark.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    mark.setUnderlineColor(Qt::red);
    for (const auto& word : SpellCheckSession::Words(text)) {
        if (!m_checker.IsCorrect(text.mid(word.first, word.second)))
            setFormat(int(word.first), int(word.second), mark);
    }
}
