/*
 * Hosts the gradebook editor window. One ClassEditSession owns the open class and is shared by the
 * folder bar and the seven tabbed pages, while this window handles files, closing and the tasks
 * run through FeatureDispatch. Opening or creating a class replaces the session's document, and
 * AfterOpening then makes sure one student exists. Most actions first commit the grade sheet's
 * pending cell edit so that it reaches the class. Leaving goes through Save, Abort or CloseEditor
 * and ends in Finish, which records the last file, deletes the autosave file and hides the window
 * rather than destroying it.
 */
#include "ui/gradebook/studenteditor.h"

#include "core/appcontext.h"
#include "core/fileutil.h"
#include "core/messages.h"
#include "core/prompter.h"
#include "core/settings.h"
#include "core/startup.h"
#include "gradebook/attendance.h"
#include "gradebook/classdocument.h"
#include "gradebook/classfile.h"
#include "gradebook/classoperations.h"
#include "gradebook/classtype.h"
#include "ui/classsession/classeditsession.h"
#include "ui/classwindows/editmemos.h"
#include "ui/classwindows/gennotesform.h"
#include "ui/classwindows/teammgm.h"
#include "ui/dispatch/featuredispatch.h"
#include "ui/gradebook/classsaving.h"
#include "ui/gradebook/folderbar.h"
#include "ui/gradebook/gradesheetpage.h"
#include "ui/gradebook/optionspage.h"
#include "ui/gradebook/studentpage.h"
#include "ui/gradebook/termscategoriespage.h"
#include "ui/gradebookpages/analyzepage.h"
#include "ui/gradebookpages/attendancepage.h"
#include "ui/gradebookpages/gradingmethodpage.h"
#include "ui/grid/frozengrid.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// CloseEditor compares the class name against this text to catch a class whose name was never set.
const QString kUnchangedClassName = QStringLiteral("Put Class Name Here");

} // namespace

TStudentEditor::TStudentEditor(AppContext& context, QWidget* parent)
    : QMainWindow(parent, Qt::Window), m_context(context)
{
    setObjectName(QStringLiteral("studentEditor"));
    setWindowTitle(QStringLiteral("Grade Book"));
    m_session = new ClassEditSession(context, this);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* splitter = new QSplitter(central);
    m_folders = new FolderBar(*m_session, splitter);
    m_pages = new QTabWidget(splitter);
    m_pages->setObjectName(QStringLiteral("editorPages"));
    m_gradeSheet = new GradeSheetPage(*m_session, m_pages);
    m_student = new StudentPage(*m_session, m_pages);
    m_termsCategories = new TermsCategoriesPage(*m_session, m_pages);
    m_options = new OptionsPage(*m_session, m_pages);
    // ShowPage turns a Page value straight into a tab index, so this tab order must agree with
    // those values.
    m_pages->addTab(m_gradeSheet, QStringLiteral("GradeSheet"));
    m_pages->addTab(m_student, QStringLiteral("Student"));
    m_pages->addTab(new AttendancePage(*m_session, m_pages), QStringLiteral("Attendance"));
    m_pages->addTab(m_termsCategories, QStringLiteral("Categories/Terms"));
    m_pages->addTab(new AnalyzePage(*m_session, m_pages), QStringLiteral("Analyze"));
    m_pages->addTab(new GradingMethodPage(*m_session, m_pages), QStringLiteral("Grading Method"));
    m_pages->addTab(m_options, QStringLiteral("Options"));
    splitter->addWidget(m_folders);
    splitter->addWidget(m_pages);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);

    auto* buttons = new QHBoxLayout;
    auto addButton = [&](const QString& text, const char* name, auto slot) {
        auto* button = new QPushButton(text, central);
        button->setObjectName(QLatin1String(name));
        connect(button, &QPushButton::clicked, this, slot);
        buttons->addWidget(button);
    };
    addButton(QStringLiteral("Team Setup"), "teamSetup", [this] { TeamSetup(); });
    // TeamSetup runs whatever is installed here; with nothing installed, the teacher gets a
    // not-available notice instead.
    SetTeamWindow([this] { TTeamMgm(m_context, m_session->Class(), this).Run(); });
    addButton(QStringLiteral("Print out Hard Copy"), "printHardCopy", [this] { PrintHardCopy(); });
    buttons->addStretch(1);
    addButton(QStringLiteral("Save Changes and Return to Main Menu"), "saveAndReturn",
              [this] { SaveAndReturn(); });
    addButton(QStringLiteral("Abort Changes"), "abortChanges", [this] { Abort(); });
    layout->addLayout(buttons);
    setCentralWidget(central);
    BuildMenus();

    connect(m_folders, &FolderBar::commandChosen, this, &TStudentEditor::RunFolderCommand);
    // A category above 0 picks the term-and-category view, while 0 shows the whole term. For
    // example, (2, 0) views term 2 and (2, 3) views category 3 within it.
    connect(m_folders, &FolderBar::termChosen, this, [this](int term, int category) {
        ClassEditSession::SheetView view;
        view.kind =
            category > 0 ? ClassEditSession::ViewKind::TermCategory : ClassEditSession::ViewKind::Term;
        view.term = term;
        view.category = category;
        m_session->SetView(view);
        ShowPage(GradeSheet);
    });
    // The notes windows change the class behind the session's back: each
    // run ends with the pages shown anew.
    m_gradeSheet->SetGeneralNotesPicker([this](int student) {
        m_session->BeginEdit();
        TGenNotesForm picker(m_context, m_session->Class(), this);
        picker.Run(student);
        m_session->Refresh();
    });
    m_student->SetNotesEditor([this](int student) {
        m_session->BeginEdit();
        TEditMemos notes(m_context, m_session->Class(), this);
        notes.Run(student, 1, QStringLiteral("Student Custom Comments"));
        m_session->Refresh();
    });
    connect(m_gradeSheet, &GradeSheetPage::studentPageWanted, this, [this] { ShowPage(Student); });
    connect(m_student, &StudentPage::closeWanted, this, [this] { Finish(); });
    // A request from elsewhere to edit an option switches to the Options tab and opens that
    // option's value.
    connect(m_session, &ClassEditSession::optionRequested, this, [this](const QString& option) {
        ShowPage(Options);
        m_options->ShowOption(option);
    });
    connect(m_session, &ClassEditSession::changed, this, &TStudentEditor::UpdateTitle);
    connect(m_session, &ClassEditSession::replaced, this, &TStudentEditor::UpdateTitle);
    m_saveAsChooser = [this] {
        QFileDialog dialog(this, QStringLiteral("Save As"), m_context.Catalogue(Category::Gbooks).Folder(),
                           QStringLiteral("Class Files (*.csf);;All Files (*)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("CSF"));
        // The program asks about an existing file itself.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        // Cancelling, or selecting nothing, gives an empty path, which SaveAs reads as giving up.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().constFirst();
    };
    resize(1100, 720);
}

TStudentEditor::~TStudentEditor() = default;

void TStudentEditor::BuildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&New"), this, [this] {
        // New goes ahead only after unsaved changes were either saved or discarded.
        if (AskToSave())
            NewClass();
    });
    file->addAction(QStringLiteral("&Open"), this, [this] { Open(); });
    QAction* save = file->addAction(QStringLiteral("&Save"), this, [this] { Save(); });
    save->setShortcut(QKeySequence::Save);
    // Window scope keeps the save shortcut working from any page of this editor.
    save->setShortcutContext(Qt::WindowShortcut);
    file->addAction(QStringLiteral("Save &As..."), this, [this] { SaveAs(); });
    file->addSeparator();
    file->addAction(QStringLiteral("&Close"), this, [this] { CloseEditor(); });
    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    view->addAction(QStringLiteral("&Enlarge Font"), this, [this] { EnlargeFonts(); });
    view->addAction(QStringLiteral("&Shrink Font"), this, [this] { ShrinkFonts(); });
}

void TStudentEditor::ShowPage(Page page)
{
    m_pages->setCurrentIndex(int(page));
}

void TStudentEditor::UpdateTitle()
{
    const classtype& doc = m_session->Class();
    setWindowTitle(QStringLiteral("Grade Book - ") + doc.className +
                   (doc.modified ? QStringLiteral(" *") : QString()));
}

void TStudentEditor::NewClass()
{
    // A new class starts unnamed with one exam named Assignment. It is then marked unmodified, so
    // a blank class alone does not prompt for saving.
    auto document = std::make_unique<ClassDocument>(ClassEditSession::UnnamedFileName());
    document->New(m_context);
    AddExam(document->Class(), m_context, QStringLiteral("Assignment"), QString(), 0, 100);
    document->Class().modified = false;
    m_session->Replace(std::move(document), -1);
    m_finished = false;
    ShowPage(GradeSheet);
    AfterOpening();
    NewClassQuestions();
}

void TStudentEditor::NewClassQuestions()
{
    // With no catalogued gradebook, none of these questions is asked, and neither is the
    // class-name prompt.
    if (m_context.Catalogue(Category::Gbooks).Count() < 1)
        return;
    Prompter& ask = m_context.GetPrompter();
    if (ask.AskYesNo(QStringLiteral("Would you like to import data from your other gradebooks?")))
        m_gradeSheet->ImportData();
    if (ask.AskYesNo(QStringLiteral("Would you like to use attendance, class participation, or other daily "
                                    "activity to be part of a student's grades?"))) {
        classtype& doc = m_session->Class();
        // Turning on the attendance grade also adds an Attendance exam, and the Options page then
        // shows the Attend Max Pts A Day row.
        m_session->BeginEdit();
        doc.attendanceGrade = true;
        AddExam(doc, m_context, QStringLiteral("Attendance"), QString(), 3, 100);
        m_session->Recompute();
    }
    ask.Inform(QStringLiteral("Please set the name of this new class."));
    ShowPage(Options);
    m_options->ShowOption(QStringLiteral("Class Name"));
}

bool TStudentEditor::OpenClass(const QString& path)
{
    auto document = std::make_unique<ClassDocument>(path);
    // A missing file and a failed load give the same message and leave the current class open.
    if (!FileExists(path) || !document->Load(m_context)) {
        m_context.GetPrompter().Inform(QStringLiteral("Could not load [") + path + QLatin1Char(']'));
        return false;
    }
    // The catalogue index travels with the document into the session; a path not in the catalogue
    // gets whatever FindByFile returns for no match.
    const int index = m_context.Catalogue(Category::Gbooks).FindByFile(path);
    m_session->Replace(std::move(document), index);
    m_finished = false;
    ShowPage(GradeSheet);
    AfterOpening();
    return true;
}

void TStudentEditor::AfterOpening()
{
    // A class with no students gets one at once, with a notice, so the grid has a student row to
    // edit.
    if (m_session->Class().StudentCount() > 0)
        return;
    m_context.GetPrompter().Inform(
        QStringLiteral("There are currently no students.  The first student record is being created."));
    AddStudent(m_session->Class(), m_context);
    m_session->Recompute();
}

bool TStudentEditor::Save()
{
    // The cell being edited is committed first, so a half-typed score is saved too.
    m_gradeSheet->Grid().CommitEdit();
    return ClassSaving::Save(*m_session);
}

bool TStudentEditor::SaveAs()
{
    Prompter& ask = m_context.GetPrompter();
    for (;;) {
        // The loop repeats the file choice after the teacher declines to overwrite; an empty path
        // ends it with false.
        const QString path = m_saveAsChooser ? m_saveAsChooser() : QString();
        if (path.isEmpty())
            return false;
        // Overwriting the class's own file needs no question; any other existing file does, with
        // No as the default answer.
        if (FileExists(path) && path != m_session->FileName() &&
            !ask.AskYesNoDefaultNo(QStringLiteral("Are you sure you want to overwrite an existing file ") +
                                   path + QLatin1Char('?')))
            continue;
        return SaveAs(path);
    }
}

bool TStudentEditor::SaveAs(const QString& path)
{
    m_gradeSheet->Grid().CommitEdit();
    return ClassSaving::SaveAs(*m_session, path);
}

bool TStudentEditor::AskToSave()
{
    const classtype& doc = m_session->Class();
    if (!doc.modified)
        return true;
    // Yes returns whether the save succeeded, No goes on without saving, and Cancel stops the
    // caller.
    switch (m_context.GetPrompter().AskYesNoCancel(
        QStringLiteral("Do you want to save the changes you made to ") + doc.className + QLatin1Char('?'))) {
    case Prompter::Answer::Yes:
        return Save();
    case Prompter::Answer::No:
        return true;
    case Prompter::Answer::Cancel:
        break;
    }
    return false;
}

void TStudentEditor::Open()
{
    m_gradeSheet->Grid().CommitEdit();
    if (!AskToSave())
        return;
    FileIoObj& books = m_context.Catalogue(Category::Gbooks);
    QStringList names;
    // Catalogue entries are 1-based, and the chosen index is checked against the count before the
    // class is opened.
    for (int i = 1; i <= books.Count(); ++i)
        names << books.GetEntry(i).name;
    const Prompter::FileChoice choice =
        m_context.GetPrompter().ChooseFile(QStringLiteral("Select Class"), names, true);
    switch (choice.kind) {
    case Prompter::FileChoice::Kind::Cancelled:
        return;
    case Prompter::FileChoice::Kind::NewFile:
        NewClass();
        return;
    case Prompter::FileChoice::Kind::Chosen:
        break;
    }
    if (choice.index >= 1 && choice.index <= books.Count())
        OpenClass(books.GetEntry(choice.index).fileName);
}

bool TStudentEditor::SaveAndReturn()
{
    m_gradeSheet->Grid().CommitEdit();
    // A failed save keeps the editor open and skips the e-mail and notice steps.
    if (!Save())
        return false;
    const classtype& doc = m_session->Class();
    // Students who have an e-mail address but no password lead, after the notice, to the e-mail
    // task for this file.
    if (AnyUnpasswordedStudentHasEmail(doc)) {
        m_context.GetPrompter().Inform(QStringLiteral(
            "You have entered student e-mail addresses who have not been assigned passwords.  "
            "Markwright will now open up the screen which will automatically create passwords and "
            "allow you to e-mail them to students."));
        FeatureDispatch::Of(m_context).Run(m_context, EmailGradesRequest{m_session->FileName(), 0, true},
                                           this);
    }
    SendAttendanceNotices();
    Finish();
    return true;
}

bool TStudentEditor::Abort()
{
    const classtype& doc = m_session->Class();
    // Only a modified class asks first. The default answer is No, and declining keeps the editor
    // open.
    if (doc.modified && !m_context.GetPrompter().AskYesNoDefaultNo(
                            QStringLiteral("Are you sure you want to abort your changes to ") +
                            doc.className + QLatin1Char('?')))
        return false;
    Finish();
    return true;
}

bool TStudentEditor::CloseEditor()
{
    m_gradeSheet->Grid().CommitEdit();
    // The unchanged-name check comes before the save question. Declining it opens the Class Name
    // option for editing and keeps the editor open.
    if (m_session->Class().className == kUnchangedClassName &&
        !m_context.GetPrompter().AskYesNo(QStringLiteral(
            "You never changed the name of your class.  The class name and other options can be "
            "changed from the Class Options tab.  Continue anyway?"))) {
        ShowPage(Options);
        m_options->ShowOption(QStringLiteral("Class Name"));
        return false;
    }
    if (!AskToSave())
        return false;
    SendAttendanceNotices();
    Finish();
    return true;
}

void TStudentEditor::SendAttendanceNotices()
{
    // Unsaved changes the teacher declined keep the file's queue for the
    // next close; the notices describe the class as saved.
    classtype& doc = m_session->Class();
    if (doc.modified || m_session->IsUnnamed())
        return;
    const QString path = m_session->FileName();
    // The first callback sends the queued notices through the e-mail task and reports whether that
    // task finished. The second reloads the saved file and writes it back with an empty queue.
    SendPendingMessages(
        doc, m_context,
        [&](const std::vector<ParentMessage>& notices) {
            return FeatureDispatch::Of(m_context)
                .Run(m_context, EmailAttendanceRequest{path, notices}, this)
                .done;
        },
        [&] {
            // Only the queue is emptied in the file: an e-mail window opened
            // before this one may have written the class's new passwords.
            classtype saved;
            // A file that fails to load is left untouched, and no message is shown.
            if (!LoadClass(saved, path, false, m_context))
                return;
            saved.pendingMessages.clear();
            if (const Status written = SaveClass(saved, path, m_context); !written)
                m_context.GetPrompter().Inform(CouldNotWriteMessage(path, written));
        });
}

void TStudentEditor::Finish()
{
    // Finish runs once per opened class: the flag stops repeats until NewClass or OpenClass clears
    // it.
    if (m_finished)
        return;
    m_finished = true;
    const QString path = m_session->FileName();
    // Unnamed and reserved file names are not remembered as the last class.
    if (!m_session->IsUnnamed() && !ClassSaving::IsReservedFileName(path)) {
        m_context.Settings().lastClassFile = path;
        static_cast<void>(SaveSettings(m_context));
    }
    DeleteFileIfExists(m_context.Paths().autoSaveGradebook);
    // closeEvent accepts at once while m_closing is set.
    m_closing = true;
    hide();
    m_closing = false;
}

void TStudentEditor::closeEvent(QCloseEvent* event)
{
    // A close that is already finished, or started from Finish, is accepted. Otherwise
    // CloseEditor's questions decide, and a refusal keeps the window open.
    if (m_closing || m_finished || CloseEditor()) {
        event->accept();
        return;
    }
    event->ignore();
}

void TStudentEditor::EnlargeFonts()
{
    bool refused = false;
    for (FrozenGrid* grid : findChildren<FrozenGrid*>()) {
        QFont font = grid->GridFont();
        // Each grid is checked on its own: one at 15 points grows to 17, while one at 16 or more
        // stays as it is. A single notice after the loop covers all the grids that were refused.
        if (font.pointSize() > 15) {
            refused = true;
            continue;
        }
        font.setPointSize(font.pointSize() + 2);
        grid->SetGridFont(font);
    }
    if (refused)
        m_context.GetPrompter().Inform(QStringLiteral("Sorry, you may not enlarge any more"));
}

void TStudentEditor::ShrinkFonts()
{
    bool refused = false;
    for (FrozenGrid* grid : findChildren<FrozenGrid*>()) {
        QFont font = grid->GridFont();
        // A grid at 7 points shrinks to 5, while one below 7 stays as it is; one notice covers all
        // the grids that were refused.
        if (font.pointSize() < 7) {
            refused = true;
            continue;
        }
        font.setPointSize(font.pointSize() - 2);
        grid->SetGridFont(font);
    }
    if (refused)
        m_context.GetPrompter().Inform(QStringLiteral("Sorry, you may not shrink any more"));
}

void TStudentEditor::TeamSetup()
{
    m_gradeSheet->Grid().CommitEdit();
    if (!m_teamWindow) {
        m_context.GetPrompter().Inform(
            QStringLiteral("The team window is not available yet in this version of Markwright."));
        return;
    }
    m_session->BeginEdit();
    classtype& doc = m_session->Class();
    // The team window edits the class directly, and the highest team is recomputed afterwards.
    // Only a change in it, such as 3 to 4, leads to a full recompute; otherwise the session just
    // refreshes.
    const int before = doc.highestTeam;
    m_teamWindow();
    doc.RecomputeHighestTeam();
    if (doc.highestTeam != before)
        m_session->Recompute();
    else
        m_session->Refresh();
}

void TStudentEditor::PrintHardCopy()
{
    m_gradeSheet->Grid().CommitEdit();
    Prompter& ask = m_context.GetPrompter();
    FileIoObj& reports = m_context.Catalogue(Category::Reports);
    // A missing Gradebook report sends the teacher to the download page on the public site.
    const int index = reports.FindByName(QStringLiteral("Gradebook"));
    if (index < 0) {
        ask.Inform(
            QStringLiteral("The gradebook print engine requires the \"Gradebook\" report to print.  Please "
                           "download Markwright again.  Remember not to delete the Gradebook Report."));
        OpenInBrowser(m_context,
                      FeatureDispatch::Of(m_context).SiteAddress(m_context) + QStringLiteral("/dl.htm"));
        return;
    }
    const QString report = reports.GetEntry(index).fileName;
    // A catalogued report whose file is gone only gets a message.
    if (!FileExists(report)) {
        ask.Inform(QStringLiteral("Could not find [") + report + QStringLiteral("] on your disk..."));
        return;
    }
    FeatureDispatch::Of(m_context).Run(m_context, PrintGradebookRequest{report, m_session->FileName()}, this);
}

void TStudentEditor::RunFolderCommand(const QString& item)
{
    m_gradeSheet->Grid().CommitEdit();
    AppContext& context = m_context;
    FeatureDispatch& dispatch = FeatureDispatch::Of(context);
    classtype& doc = m_session->Class();
    if (item == QLatin1String("All Exams") || item == QLatin1String("Exam Scores")) {
        m_session->SetView(ClassEditSession::SheetView{});
        ShowPage(GradeSheet);
    } else if (item == QLatin1String("Student Info")) {
        m_session->SetView(ClassEditSession::SheetView{ClassEditSession::ViewKind::StudentInfo, 0, 0});
        ShowPage(GradeSheet);
    } else if (item == QLatin1String("Seating Chart")) {
        // The seating chart needs at least one student, and picking a seat in it makes that
        // student current.
        if (doc.StudentCount() < 1) {
            context.GetPrompter().Inform(
                QStringLiteral("Please add students to your class first before creating a seating chart."));
            return;
        }
        m_session->BeginEdit();
        SeatingChartRequest request{&doc, [this](int student) { m_session->SetCurrentStudent(student); }};
        // The class is marked modified only when the seating chart task reports done.
        if (dispatch.Run(context, request, this).done)
            m_session->MarkModified();
    } else if (item == QLatin1String("E-Mail Grades")) {
        dispatch.Run(context, EmailGradesRequest{m_session->FileName(), 0, false}, this);
    } else if (item == QLatin1String("Planner")) {
        // The planner is given the file name, so the class is saved first, and the planner opens
        // only after a successful save.
        if (Save())
            dispatch.Run(context, ClassPlannerRequest{doc.className, m_session->FileName()}, this);
    }
}

TStudentEditor* RegisterGradebookEditor(AppContext& context, QWidget* owner)
{
    // One editor is made and reused: both handlers hand back this same window, loading the new or
    // opened class into it.
    auto* editor = new TStudentEditor(context, owner);
    FeatureDispatch& dispatch = FeatureDispatch::Of(context);
    dispatch.Handle<NewGradebookRequest>([editor](AppContext&, const NewGradebookRequest&, QWidget*) {
        FeatureResult result;
        editor->NewClass();
        editor->show();
        result.done = true;
        result.editor = editor;
        return result;
    });
    dispatch.Handle<OpenGradebookRequest>(
        [editor](AppContext&, const OpenGradebookRequest& request, QWidget*) {
            FeatureResult result;
            // A failed open returns the result untouched, without showing the editor.
            if (!editor->OpenClass(request.path))
                return result;
            editor->show();
            result.done = true;
            result.editor = editor;
            return result;
        });
    return editor;
}
