#include "ui/main/windowset.h"

#include "ui/io/importwordcommand.h"
#include "ui/main/selecttest.h"
#include "ui/main/themainform.h"
#include "ui/widgets/messageboxprompter.h"
#include "ui/widgets/selectfiledialog.h"

WindowSet::WindowSet(AppContext& context, MessageBoxPrompter* prompter)
{
    CreateAll(context);
    m_mainForm->SetOpenTestDialog(m_selectTest);
    if (prompter) {
        prompter->SetMainWindow(m_mainForm.get());
        prompter->SetSelectFileDialog(m_selectFile);
    }
}

WindowSet::~WindowSet() = default;

void WindowSet::CreateAll(AppContext& context)
{
    // The windows in the order the program creates them. An editor's
    // library adds its window in its place here and registers what it
    // does with the FeatureDispatch (see featuredispatch.h).
    m_mainForm = std::make_unique<TTheMainForm>(context);           // "Main Menu"
    QWidget* owner = m_mainForm.get();
    // TEditTest (the test editor)
    m_selectTest = new TSelectTest(context, owner);                   // "Open Test"
    // TEditQuestion "Question", TEditSection "Edit Section Information",
    // TTestConfig "Test Options", TOnlineOptions "Registration",
    // TImportSections "Import Sections", TSelectExam "Select EXAM To Review
    // Grades", TEditExam "Grade Exam Question", TRandomizeForm "Randomize
    // Questions", TStudentEditor "Grade Book", TPostExams "Post Exams",
    // TReportsForm "Reports"
    m_selectFile = new TSelectReport(owner);                          // "Select File"
    // TSendEmailForm, TConfirm, TSelectClasses "Select Classes",
    // TPostExamsResults "Result of Posting Exam", TStatusDialog, TEnroll
    // "Select Students to Enroll", TLessons "Lesson Planner", TLessonsObj,
    // TLessonForms, TRestoreForm "Transfer Files From Server", TDriverSetup,
    // TPassForm "Encryption Password"
    RegisterImportCommands(context, owner);                           // "Import a Word Document"
    // TTeamMgm "Team Management", TQuestionsNotGraded, TEditMemos,
    // TGenNotesForm, TDupeStudForm, TSendFileForm, TShareFilesForm,
    // TSChartForm, TSChartLayout, TSChartReseat, TSChartOptions,
    // TSChartQuery, TWordEdit "Word Edit"
}
