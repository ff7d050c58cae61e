/*
 * Builds the program's windows once, in the constructor: the main form first, then the test and
 * file selection dialogs parented to it, then each feature area's commands registered against that
 * same owner. The main form is held by a unique_ptr. The two dialogs are raw pointers that Qt's
 * parent ownership deletes together with the main form. After creation the constructor hands the
 * open-test dialog to the main form and, when a prompter is supplied, points it at the main window
 * and the file dialog.
 */
#include "ui/main/windowset.h"

#include "ui/backup/backupcommands.h"
#include "ui/drivers/drivercommands.h"
#include "ui/email/sendemailform.h"
#include "ui/gradebook/studenteditor.h"
#include "ui/grading/gradingcommands.h"
#include "ui/io/importwordcommand.h"
#include "ui/lessons/lessoncommands.h"
#include "ui/main/selecttest.h"
#include "ui/main/themainform.h"
#include "ui/online/onlinecommands.h"
#include "ui/printing/printtest.h"
#include "ui/reports/reportsform.h"
#include "ui/seating/seatingcommands.h"
#include "ui/testeditor/testeditorcommands.h"
#include "ui/widgets/messageboxprompter.h"
#include "ui/widgets/selectfiledialog.h"

#include <QGuiApplication>
#include <QTabWidget>

namespace {

// Every lambda captures the form by reference, so none of these links may run after the form is
// destroyed.
MainWindowLinks OnlineLinks(TTheMainForm& form)
{
    return {[&form](int page) { form.Pages()->setCurrentIndex(page); }, [&form] { form.RefillCurrentPage(); },
            [&form] { form.SetVersionOutdated(true); },
            [&form](const QString& line) { form.SetLatestVersion(line); },
            [&form] { return form.OpenEditor(); }};
}

} // namespace

WindowSet::WindowSet(AppContext& context, MessageBoxPrompter* prompter)
{
    // Every window title names the program itself ("Markwright (July
    // 2000)"); a display name would be added to it a second time.
    QGuiApplication::setApplicationDisplayName(QString());
    CreateAll(context);
    // This must follow CreateAll, because m_selectTest stays null until CreateAll has run.
    m_mainForm->SetOpenTestDialog(m_selectTest);
    if (prompter) {
        prompter->SetMainWindow(m_mainForm.get());
        prompter->SetSelectFileDialog(m_selectFile);
    }
}

// The destructor is defaulted here, where TTheMainForm is a complete type, so the unique_ptr can
// delete it.
WindowSet::~WindowSet() = default;

void WindowSet::CreateAll(AppContext& context)
{
    // The main window first: it owns the others, so they close with it.
    m_mainForm = std::make_unique<TTheMainForm>(context);
    QWidget* owner = m_mainForm.get();
    m_selectTest = new TSelectTest(context, owner);
    m_selectFile = new TSelectReport(owner);
    RegisterImportCommands(context, owner);
    RegisterLessonPlanner(context, owner);
    RegisterGrading(context, owner);
    RegisterBackup(context, owner);
    RegisterEmail(context, owner);
    RegisterDrivers(context, owner);
    RegisterGradebookEditor(context, owner);
    RegisterReports(context, owner);
    RegisterSeatingChart(context, owner);
    // The test editor gets a callback rather than the dialog and shows the selection dialog over
    // whichever widget it passes. The lambda captures this, so it depends on the WindowSet staying
    // alive while the editor can call it.
    RegisterTestEditor(context, owner, [this](QWidget* over) { m_selectTest->ShowFor(over); });
    // *m_mainForm is valid here because it was created at the top of this method.
    RegisterOnlineCommands(context, owner, OnlineLinks(*m_mainForm));
    RegisterPrinting(context, owner);
}
