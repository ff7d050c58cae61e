#pragma once

#include "richtext/spellchecksession.h"

#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
class QListWidget;
class QTextDocument;
class SpellChecker;

// The spelling dialog: shows each misspelt word of the fields in turn with
// suggestions, and changes, ignores or adds it. The choices "Ignore All" and
// "Change All" hold for every field of one check.
class SpellCheckDialog : public QDialog
{
    Q_OBJECT
public:
    SpellCheckDialog(SpellChecker& checker, QWidget* parent = nullptr);

    // Checks the documents in order; false when the user cancelled. The
    // dialog shows only when there is a misspelt word.
    bool Check(const QList<QTextDocument*>& documents);
    // Checks text fields (QTextEdit, QPlainTextEdit or QLineEdit) in order.
    static bool CheckFields(QWidget* parent, SpellChecker& checker, const QList<QWidget*>& fields);
    // As CheckFields, then "Spell Check Complete" unless cancelled.
    static bool CheckFieldsAndReport(QWidget* parent, SpellChecker& checker, const QList<QWidget*>& fields);

    // Prepares a check without showing the dialog; false when every word
    // is spelt right. The button handlers below then drive it.
    bool Start(const QList<QTextDocument*>& documents);
    QString CurrentWord() const;
    QLineEdit* ChangeTo() const { return m_changeTo; }
    QListWidget* SuggestionList() const { return m_suggestions; }
    void OnIgnore();
    void OnIgnoreAll();
    void OnChange();
    void OnChangeAll();
    void OnAdd();

private:
    void Advance();
    void ShowWord();

    SpellCheckSession m_session;
    QList<QTextDocument*> m_documents;
    int m_index = 0;
    QLabel* m_word;
    QLineEdit* m_changeTo;
    QListWidget* m_suggestions;
};
