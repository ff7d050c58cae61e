#pragma once

#include "core/prompter.h"
#include "ui/widgets/selectfiledialog.h"

#include <QPointer>

class QWidget;

// The Prompter of the running program: message boxes, input boxes and the
// "Select File" list. Boxes sit over the active window (or the main window
// while none is active) and show texts as plain text, so a path or a name
// with "<" in it reads as typed.
class MessageBoxPrompter : public Prompter
{
public:
    // The window that owns the boxes when no window is active.
    void SetMainWindow(QWidget* window) { m_mainWindow = window; }
    // The program's one "Select File" dialog; without it a dialog is made
    // for each question.
    void SetSelectFileDialog(TSelectReport* dialog) { m_selectFile = dialog; }

    bool AskYesNo(const QString& question) override;
    bool AskYesNoDefaultNo(const QString& question) override;
    Answer AskYesNoCancel(const QString& question) override;
    void Inform(const QString& message) override;
    std::optional<QString> AskText(const QString& caption, const QString& prompt,
                                   const QString& initial) override;
    FileChoice ChooseFile(const QString& caption, const QStringList& names, bool allowNew) override;

private:
    QWidget* Parent() const;

    QPointer<QWidget> m_mainWindow;
    QPointer<TSelectReport> m_selectFile;
};
