#pragma once

#include <QSyntaxHighlighter>

class SpellChecker;

// Underlines misspelt words with a red wave as the user types. The marks
// are drawn over the text and never become part of it.
class SpellHighlighter : public QSyntaxHighlighter
{
public:
    SpellHighlighter(QTextDocument* document, SpellChecker& checker);

protected:
    void highlightBlock(const QString& text) override;

private:
    SpellChecker& m_checker;
};
