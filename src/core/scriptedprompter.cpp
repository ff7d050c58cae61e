/*
 * Implements the test prompter. Each question records its text first, then takes the front reply
 * of the script if that reply has the type the question expects. A missing or mistyped reply stays
 * where it is and counts as unanswered, and the question falls back to No, Cancel, nothing or a
 * cancelled choice.
 */
#include "core/scriptedprompter.h"

ScriptedPrompter& ScriptedPrompter::Then(Reply reply)
{
    m_script.push_back(std::move(reply));
    return *this;
}

template <typename T> std::optional<T> ScriptedPrompter::Next()
{
    // A reply of the wrong type stays at the front, so every later question also goes unanswered
    // until one that expects that type is asked.
    if (m_script.empty() || !std::holds_alternative<T>(m_script.front())) {
        ++m_unanswered;
        return std::nullopt;
    }
    T value = std::get<T>(m_script.front());
    m_script.pop_front();
    return value;
}

bool ScriptedPrompter::AskYesNo(const QString& question)
{
    m_texts << question;
    m_questions << question;
    return Next<bool>().value_or(false);
}

Prompter::Answer ScriptedPrompter::AskYesNoCancel(const QString& question)
{
    m_texts << question;
    m_questions << question;
    return Next<Answer>().value_or(Answer::Cancel);
}

void ScriptedPrompter::Inform(const QString& message)
{
    m_texts << message;
    m_messages << message;
}

std::optional<QString> ScriptedPrompter::AskText(const QString& caption, const QString& prompt,
                                                 const QString&)
{
    m_texts << prompt;
    m_questions << prompt;
    Q_UNUSED(caption);
    auto reply = Next<std::optional<QString>>();
    return reply ? *reply : std::nullopt;
}

Prompter::FileChoice ScriptedPrompter::ChooseFile(const QString& caption, const QStringList& names, bool)
{
    m_texts << caption;
    m_lists << names;
    return Next<FileChoice>().value_or(FileChoice{});
}

void ScriptedPrompter::Clear()
{
    m_texts.clear();
    m_messages.clear();
    m_questions.clear();
    m_lists.clear();
    m_unanswered = 0;
}
