#pragma once

#include "core/prompter.h"

#include <QList>
#include <deque>
#include <variant>

// A Prompter for tests: answers come from a script in the order they are
// asked, and every text shown (messages and questions alike) is recorded.
// A question asked when the script has no answer left gets No / Cancel /
// nothing and is counted in Unanswered(), so a test can tell.
class ScriptedPrompter : public Prompter
{
public:
    using Reply = std::variant<bool, Answer, std::optional<QString>, FileChoice>;

    ScriptedPrompter& Then(Reply reply);
    ScriptedPrompter& ThenYes() { return Then(true); }
    ScriptedPrompter& ThenNo() { return Then(false); }

    bool AskYesNo(const QString& question) override;
    Answer AskYesNoCancel(const QString& question) override;
    void Inform(const QString& message) override;
    std::optional<QString> AskText(const QString& caption, const QString& prompt,
                                   const QString& initial) override;
    FileChoice ChooseFile(const QString& caption, const QStringList& names, bool allowNew) override;

    // Every text shown, in order.
    const QStringList& Texts() const { return m_texts; }
    // Only the messages of Inform, in order.
    const QStringList& Messages() const { return m_messages; }
    // Only the questions, in order.
    const QStringList& Questions() const { return m_questions; }
    // The lists offered by ChooseFile, in order.
    const QList<QStringList>& OfferedLists() const { return m_lists; }
    int Unanswered() const { return m_unanswered; }
    int PendingReplies() const { return int(m_script.size()); }
    void Clear();

private:
    template <typename T> std::optional<T> Next();

    std::deque<Reply> m_script;
    QStringList m_texts;
    QStringList m_messages;
    QStringList m_questions;
    QList<QStringList> m_lists;
    int m_unanswered = 0;
};
