/*
 * Implements the Prompter questions with Qt's standard dialogs, each run modally over the window
 * that Parent picks: the active modal box, then the active window, then the main window if it is
 * visible. Every yes/no question and Inform go through Ask, which sets the title, plain-text
 * format, escape button and default button. ChooseFile uses the shared TSelectReport when one was
 * set and otherwise makes a dialog for that call alone.
 */
#include "ui/widgets/messageboxprompter.h"

#include "core/appcontext.h"
#include "ui/widgets/selectfiledialog.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

QWidget* MessageBoxPrompter::Parent() const
{
    // A box opened while another is modal is parented to that one, so it stacks above it instead
    // of behind it.
    if (QWidget* active = QApplication::activeModalWidget())
        return active;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    if (m_mainWindow && m_mainWindow->isVisible())
        return m_mainWindow;
    // With no window at all the box has no parent and shows as a top-level window of its own.
    return nullptr;
}

namespace {

QMessageBox::StandardButton Ask(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                QMessageBox::StandardButtons buttons, QMessageBox::StandardButton escape,
                                QMessageBox::StandardButton byDefault)
{
    QMessageBox box(icon, Build::kProductName, text, buttons, parent);
    box.setObjectName(QStringLiteral("promptBox"));
    box.setTextFormat(Qt::PlainText);
    // Escape or closing the box yields the escape button, so a dismissal maps to a defined answer:
    // No, Cancel or Ok.
    box.setEscapeButton(escape);
    box.setDefaultButton(byDefault);
    // exec returns the clicked StandardButton as an int, which is cast back here.
    return QMessageBox::StandardButton(box.exec());
}

} // namespace

bool MessageBoxPrompter::AskYesNo(const QString& question)
{
    return Ask(Parent(), QMessageBox::Question, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
               QMessageBox::Yes) == QMessageBox::Yes;
}

bool MessageBoxPrompter::AskYesNoDefaultNo(const QString& question)
{
    // Same as AskYesNo but with a warning icon and No as the default, so pressing Enter declines.
    return Ask(Parent(), QMessageBox::Warning, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
               QMessageBox::No) == QMessageBox::Yes;
}

Prompter::Answer MessageBoxPrompter::AskYesNoCancel(const QString& question)
{
    switch (Ask(Parent(), QMessageBox::Question, question,
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel,
                QMessageBox::Yes)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Cancel and any unexpected result both come back as Cancel.
    default:
        return Answer::Cancel;
    }
}

void MessageBoxPrompter::Inform(const QString& message)
{
    // The result is dropped; Ok is the only button.
    Ask(Parent(), QMessageBox::Information, message, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
}

std::optional<QString> MessageBoxPrompter::AskText(const QString& caption, const QString& prompt,
                                                   const QString& initial)
{
    bool ok = false;
    const QString text = QInputDialog::getText(Parent(), caption, prompt, QLineEdit::Normal, initial, &ok);
    // Cancel gives nullopt, while OK on an empty field gives an empty string, so callers can tell
    // the two apart.
    if (!ok)
        return std::nullopt;
    return text;
}

Prompter::FileChoice MessageBoxPrompter::ChooseFile(const QString& caption, const QStringList& names,
                                                    bool allowNew)
{
    if (m_selectFile)
        return m_selectFile->Choose(caption, names, allowNew);
    // A dialog made here lives only for this call.
    TSelectReport dialog(Parent());
    return dialog.Choose(caption, names, allowNew);
}
