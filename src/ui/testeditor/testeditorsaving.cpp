// The test editor's file commands: asking to save, Save, Save As, New,
// opening a test, the auto-save and closing.

#include "core/appcontext.h"
#include "core/fileutil.h"
#include "core/messages.h"
#include "core/prompter.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "exams/testfile.h"
#include "exams/teststate.h"
#include "ui/testeditor/testeditor.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <utility>

namespace {

// The name a test has until its first save. Save routes a test with this name to SaveAs, and
// SaveAs refuses it as a target.
const QString kNewTestName = QStringLiteral("NEWTEST.TST");
const QString kAutoSaveName = QStringLiteral("ASAVETST.TST");

// The names the program keeps for itself: a test not saved yet, and the
// auto-save file.
bool IsReservedName(const QString& path)
{
    // Only the file name part is compared, and without regard to case, so a path in any folder
    // ending in newtest.tst or asavetst.tst counts as reserved.
    const QString name = QFileInfo(path).fileName();
    return name.compare(kNewTestName, Qt::CaseInsensitive) == 0 ||
           name.compare(kAutoSaveName, Qt::CaseInsensitive) == 0;
}

QString PostedWarningOnSave()
{
    return QStringLiteral(
        "This exam has already been posted to the Internet. If you save these changes, it will "
        "impact the scores of student who take the exam posted on the Internet.  Are you sure "
        "you want to do this?");
}

QString PostedWarningOnOpen()
{
    return QStringLiteral(
        "This exam has already been posted to the Internet.  If you change the exam, you may "
        "not be able to grade handed in assignments.  Are you sure you want to continue?");
}

} // namespace

// Returns true when the caller may go on: nothing changed, the teacher answered No, or the save
// succeeded. Returns false on Cancel, on a declined posted-exam warning, or when the save fails.
// When m_saveWithoutAsking is set by CloseWithOk, the yes/no/cancel question is skipped and the
// save goes ahead.
bool TEditTest::AskToSaveChanges()
{
    TestDocument& document = CurrentTestDocument(m_context);
    if (!document.TestModified())
        return true;
    Prompter& ask = m_context.GetPrompter();
    if (!m_saveWithoutAsking) {
        const Prompter::Answer answer =
            ask.AskYesNoCancel(QStringLiteral("Do you want to save the changes you made to ") +
                               document.Test().TestName + QLatin1Char('?'));
        if (answer == Prompter::Answer::Cancel)
            return false;
        if (answer == Prompter::Answer::No)
            return true;
    }
    // The posted-exam warning is still asked when the first question was skipped. Declining it
    // keeps the changes in memory and stops the caller.
    if (document.Test().PTOI && !ask.AskYesNo(PostedWarningOnSave()))
        return false;
    return Save();
}

// A test still under a reserved name goes through SaveAs, so the teacher has to pick a real name.
bool TEditTest::Save()
{
    // The auto-save file is no place for the teacher's test either.
    if (IsReservedName(CurrentTestFile(m_context)))
        return SaveAs();
    const bool saved = SaveTestFile(m_context);
    // The auto-save copy is removed only after a successful write, so a failed save leaves that
    // backup on disk.
    if (saved)
        DeleteAutoSaveFile();
    // The editor is refreshed whether or not the write worked.
    Refresh();
    return saved;
}

bool TEditTest::SaveAs()
{
    Prompter& ask = m_context.GetPrompter();
    const QString current = CurrentTestFile(m_context);
    // The dialog starts at the current file unless that file has a reserved name, so NEWTEST.TST
    // is never offered as the starting choice.
    QString start = IsReservedName(current) ? QString() : current;
    // Loops until the teacher cancels (an empty path returns false) or a path is accepted and
    // written. A reserved name or a refused overwrite reopens the dialog at the last path chosen.
    for (;;) {
        QString path = TrimTrailingSpaces(m_chooseSaveAs(this, start));
        if (path.isEmpty())
            return false;
        // A name typed without an extension gets ".TST", so "quiz1" becomes "quiz1.TST" before the
        // reserved-name and overwrite checks see it.
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".TST");
        start = path;
        const QString name = QFileInfo(path).fileName();
        if (IsReservedName(path)) {
            ask.Inform(QStringLiteral("Please name your test other than ") + name.toUpper() +
                       QStringLiteral(".  This name is reserved for temporary storage."));
            continue;
        }
        if (FileExists(path) &&
            !ask.AskYesNoDefaultNo(QStringLiteral("Are you sure you want to overwrite an existing file ") +
                                   path + QLatin1Char('?')))
            continue;
        const bool saved = SaveTestFile(m_context, path);
        if (saved)
            DeleteAutoSaveFile();
        Refresh();
        return saved;
    }
}

// Writes only in Editing mode, when the context is not read-only and the test has unsaved changes.
// The copy goes to the path in Paths().autoSaveTest.
void TEditTest::AutoSave()
{
    if (m_mode != TestEditorMode::Editing || m_context.IsReadOnly())
        return;
    TestDocument& document = CurrentTestDocument(m_context);
    // A test opened from the auto-save file itself is the teacher's own
    // copy: writing the auto-save over it would replace it.
    if (!document.TestModified() || IsAutoSaveTestFile(m_context, document.Path()))
        return;
    const QString autoSave = m_context.Paths().autoSaveTest;
    const Status status = document.Save(m_context, autoSave);
    // m_autoSaveFailureTold limits the failure message to one each time the editor is shown,
    // because ShowEditor clears it.
    if (!status && !m_autoSaveFailureTold) {
        m_autoSaveFailureTold = true;
        m_context.GetPrompter().Inform(CouldNotWriteMessage(autoSave, status) +
                                       QStringLiteral("\nYour changes are not saved automatically; save the "
                                                      "test to keep them."));
    }
}

// Nothing is deleted while the current test is the auto-save file itself, since that file is the
// test being edited.
void TEditTest::DeleteAutoSaveFile()
{
    if (!IsAutoSaveTestFile(m_context, CurrentTestFile(m_context)))
        DeleteAutoSaveTest(m_context);
}

// Always returns true, so the open methods can return its result directly.
bool TEditTest::ShowEditor()
{
    m_autoSaveFailureTold = false;
    Refresh();
    show();
    raise();
    activateWindow();
    return true;
}

bool TEditTest::StartNewTest()
{
    // A hidden editor has no test being edited, so there is nothing to ask about or delete.
    if (isVisible()) {
        if (!AskToSaveChanges())
            return false;
        // Saved or let go: its auto-save copy has served.
        DeleteAutoSaveFile();
    }
    // The new test is created and snapshotted before the editor appears. The options dialog then
    // opens with new-test defaults.
    NewTest(m_context);
    TakeSnapshot(m_context);
    ShowEditor();
    ShowOptionsDialog(true);
    return true;
}

bool TEditTest::OpenTestFile(const QString& path)
{
    // A file handed over while the editor is open must not drop the
    // changes of the test being edited.
    if (isVisible())
        return SwitchToTest(path);
    // The file is loaded before the check because PTOI is read from the loaded test. If the
    // teacher declines, the editor simply stays hidden.
    LoadTestFile(m_context, path, false);
    if (CurrentTest(m_context).PTOI && !m_context.GetPrompter().AskYesNo(PostedWarningOnOpen()))
        return false;
    return ShowEditor();
}

bool TEditTest::SwitchToTest(const QString& path)
{
    if (isVisible()) {
        if (!AskToSaveChanges())
            return false;
        // Unless it is the file to open (a teacher may open it to recover).
        if (!IsAutoSaveTestFile(m_context, path))
            DeleteAutoSaveFile();
    }
    // The previous file is remembered so that declining the posted-exam warning can return to it.
    const QString previous = CurrentTestFile(m_context);
    LoadTestFile(m_context, path, false);
    if (CurrentTest(m_context).PTOI && !m_context.GetPrompter().AskYesNo(PostedWarningOnOpen())) {
        // If the previous file does not exist on disk, for example an unsaved new test, a fresh
        // new test takes its place instead.
        if (FileExists(previous))
            LoadTestFile(m_context, previous, false);
        else
            NewTest(m_context), TakeSnapshot(m_context);
        Refresh();
        return false;
    }
    return ShowEditor();
}

void TEditTest::NewCommand()
{
    StartNewTest();
}

void TEditTest::OpenCommand()
{
    // Does nothing when no showOpenTest callback was registered.
    if (m_showOpenTest)
        m_showOpenTest(this);
}

void TEditTest::SaveCommand()
{
    Save();
}

void TEditTest::SaveAsCommand()
{
    SaveAs();
}

void TEditTest::CloseWithOk()
{
    // In Import mode, OK accepts the import. In other modes it makes closeEvent save without the
    // yes/no/cancel question.
    if (m_mode == TestEditorMode::Import)
        m_importAccepted = true;
    else
        m_saveWithoutAsking = true;
    close();
}

void TEditTest::CloseWithCancel()
{
    // Cancel means abort only in Editing mode; in other modes it just closes.
    if (m_mode == TestEditorMode::Editing)
        m_abort = true;
    close();
}

void TEditTest::closeEvent(QCloseEvent* event)
{
    // std::exchange reads and clears the flag in one step, so a later close from the title bar is
    // not mistaken for an abort.
    const bool aborting = std::exchange(m_abort, false);
    if (m_mode == TestEditorMode::Editing) {
        bool closing = false;
        if (aborting) {
            // Only Yes aborts; No and Cancel both keep the editor open.
            closing = m_context.GetPrompter().AskYesNoCancel(QStringLiteral(
                          "Are you sure you want to abort your changes?")) == Prompter::Answer::Yes;
        } else {
            closing = AskToSaveChanges();
        }
        // Cleared whatever the outcome, so a refused close does not leave the next close saving
        // without asking.
        m_saveWithoutAsking = false;
        if (!closing) {
            event->ignore();
            return;
        }
        // After an abort, or after a No that left changes, the test is reloaded from its file so
        // memory matches disk. A test with no file on disk keeps its changes in memory.
        if (aborting || CurrentTestDocument(m_context).TestModified()) {
            // The changes the teacher let go: the test goes back to its file.
            const QString path = CurrentTestFile(m_context);
            if (FileExists(path))
                LoadTestFile(m_context, path, false);
        }
        DeleteAutoSaveFile();
    }
    // Settings are written on every accepted close, in any mode. A failure is reported but does
    // not stop the close.
    if (const Status saved = SaveSettings(m_context); !saved)
        m_context.GetPrompter().Inform(CouldNotWriteMessage(m_context.Paths().master, saved));
    event->accept();
    QMainWindow::closeEvent(event);
    // Closed is emitted only after the base class has handled the accepted event.
    emit Closed();
}
