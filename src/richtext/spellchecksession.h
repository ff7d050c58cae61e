#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QTextCursor>

class QTextDocument;
class SpellChecker;

// One run of the spelling dialog over a document: finds each misspelt word
// in turn and applies the user's choice. "Ignore All" and "Change All" last
// for the whole run, over every field it checks.
class SpellCheckSession
{
public:
    explicit SpellCheckSession(SpellChecker& checker) : m_checker(checker) {}

    // Starts on a document (the next field of the same run).
    void Begin(QTextDocument& document);
    // Moves to the next misspelt word; false at the end of the document.
    // Words under "Change All" are changed on the way without stopping.
    bool Next();
    QString Word() const { return m_cursor.selectedText(); }
    QStringList Suggestions() const;

    void Ignore() {}
    void IgnoreAll() { m_ignored.insert(Word()); }
    void Change(const QString& replacement);
    void ChangeAll(const QString& replacement);
    void Add();

    // The words of a text as (start, length).
    static QList<QPair<qsizetype, qsizetype>> Words(const QString& text);

private:
    bool FindNext();

    SpellChecker& m_checker;
    QTextDocument* m_document = nullptr;
    QTextCursor m_cursor;
    int m_position = 0;
    QSet<QString> m_ignored;
    QHash<QString, QString> m_changeAll;
};
