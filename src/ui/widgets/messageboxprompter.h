#pragma once

#include "core/prompter.h"

class QWidget;

// The Prompter of the running program: message boxes, input boxes and the
// "Select File" list, parented to the active window.
class MessageBoxPrompter : public Prompter
{
public:
    bool AskYesNo(const QString& question) override;
    Answer AskYesNoCancel(const QString& question) override;
    void Inform(const QString& message) override;
    std::optional<QString> AskText(const QString& caption, const QString& prompt, const QString& initial) override;
    FileChoice ChooseFile(const QString& caption, const QStringList& names, bool allowNew) override;
};
