#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// How the domain talks to the user. The domain never opens a dialog itself:
// the program hands it a Prompter built on message boxes, tests hand it a
// ScriptedPrompter that answers from a script and records every text.
class Prompter
{
public:
    enum class Answer { Yes, No, Cancel };

    // The outcome of picking one entry of a list of documents.
    struct FileChoice
    {
        enum class Kind { Cancelled, Chosen, NewFile };
        Kind kind = Kind::Cancelled;
        int index = -1; // 1-based position in the list when Chosen
    };

    virtual ~Prompter() = default;

    // A Yes/No box; true only for Yes.
    virtual bool AskYesNo(const QString& question) = 0;
    // A Yes/No box for a question whose Yes destroys something (a delete, an
    // over-write): No is the default button, so Enter means No. True only
    // for Yes.
    virtual bool AskYesNoDefaultNo(const QString& question) { return AskYesNo(question); }
    virtual Answer AskYesNoCancel(const QString& question) = 0;
    // A message box with OK.
    virtual void Inform(const QString& message) = 0;
    // A one-line text query; nothing when cancelled.
    virtual std::optional<QString> AskText(const QString& caption, const QString& prompt,
                                           const QString& initial) = 0;
    // The "Select File" list: names in order, "New File. . ." offered when allowNew.
    virtual FileChoice ChooseFile(const QString& caption, const QStringList& names, bool allowNew) = 0;
};
