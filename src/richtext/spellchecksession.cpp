/*
 * Steps a spelling dialog through a document one block at a time. Begin sets the cursor and the
 * resume position. Next keeps asking FindNext for the following word the checker rejects, quietly
 * applying any Change All mapping on the way. The other methods act on the cursor's current
 * selection. The ignore and change-all tables survive later Begin calls.
 */
#include "richtext/spellchecksession.h"

#include "richtext/spellchecker.h"

#include <QTextBlock>
#include <QTextDocument>

QList<QPair<qsizetype, qsizetype>> SpellCheckSession::Words(const QString& text)
{
    QList<QPair<qsizetype, qsizetype>> words;
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Letters, digits and combining marks are word characters; a leading apostrophe is not, so
    // "'tis" yields "tis".
    const auto inWord = [&text, n](qsizetype k) {
        const QChar ch = text[k];
        if (ch.isLetterOrNumber() || ch.isMark())
            return true;
        // An apostrophe inside a word ("don't") belongs to it.
        return (ch == u'\'' || ch == QChar(0x2019)) && k > 0 && k + 1 < n && text[k - 1].isLetter() &&
               text[k + 1].isLetter();
    };
    while (i < n) {
        if (!inWord(i)) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < n && inWord(i))
            ++i;
        // Tokens such as <RNUM3> and <ANSWER> are not words.
        if (!(start > 0 && text[start - 1] == u'<' && i < n && text[i] == u'>'))
            words.append({start, i - start});
    }
    return words;
}

void SpellCheckSession::Begin(QTextDocument& document)
{
    m_document = &document;
    m_cursor = QTextCursor(&document);
    m_position = 0;
}

bool SpellCheckSession::Next()
{
    while (FindNext()) {
        const auto change = m_changeAll.constFind(Word());
        if (change == m_changeAll.constEnd())
            return true;
        m_cursor.insertText(*change);
        m_position = m_cursor.position();
    }
    return false;
}

bool SpellCheckSession::FindNext()
{
    if (!m_document)
        return false;
    for (QTextBlock block = m_document->findBlock(m_position); block.isValid(); block = block.next()) {
        const QString text = block.text();
        for (const auto& word : Words(text)) {
            const int start = block.position() + int(word.first);
            // Words starting before m_position in this block were already shown or replaced.
            if (start < m_position)
                continue;
            const QString found = text.mid(word.first, word.second);
            if (m_checker.IsCorrect(found) || m_ignored.contains(found)) {
                continue;
            }
            m_cursor.setPosition(start);
            m_cursor.setPosition(start + int(word.second), QTextCursor::KeepAnchor);
            // Moving past the selected word means a plain Ignore needs no work, because the next
            // call resumes after it.
            m_position = start + int(word.second);
            return true;
        }
        m_position = block.position() + block.length();
    }
    return false;
}

QStringList SpellCheckSession::Suggestions() const
{
    return m_checker.Suggest(Word());
}

void SpellCheckSession::Change(const QString& replacement)
{
    if (!m_cursor.hasSelection())
        return;
    m_cursor.insertText(replacement);
    m_position = m_cursor.position();
}

void SpellCheckSession::ChangeAll(const QString& replacement)
{
    // The mapping is keyed by the selected text before Change overwrites it, so this order
    // matters.
    m_changeAll.insert(Word(), replacement);
    Change(replacement);
}

void SpellCheckSession::Add()
{
    // The checker is held by reference, so the added word also counts as correct for anything else
    // using the same checker.
    m_checker.Add(Word());
}
