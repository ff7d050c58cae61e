#pragma once

#include <QMainWindow>
#include <functional>

class AppContext;
class ClassEditSession;
class FolderBar;
class GradeSheetPage;
class OptionsPage;
class QTabWidget;
class StudentPage;
class TermsCategoriesPage;

// The gradebook editor ("Grade Book"): one class at a time, its seven pages,
// the folder bar of views, saving, closing and the automatic save.
class TStudentEditor : public QMainWindow
{
    Q_OBJECT
public:
    enum Page { GradeSheet = 0, Student, Attendance, CategoriesTerms, Analyze, GradingMethod, Options };

    explicit TStudentEditor(AppContext& context, QWidget* parent = nullptr);
    ~TStudentEditor() override;

    ClassEditSession& Session() const { return *m_session; }
    GradeSheetPage& GradeSheetView() const { return *m_gradeSheet; }
    StudentPage& StudentView() const { return *m_student; }
    TermsCategoriesPage& TermsCategoriesView() const { return *m_termsCategories; }
    OptionsPage& OptionsView() const { return *m_options; }
    FolderBar& Folders() const { return *m_folders; }
    QTabWidget& Pages() const { return *m_pages; }
    void ShowPage(Page page);

    // A new class with its first exam, then the new-class questions.
    void NewClass();
    // Loads the class file; "Could not load [file]" when it cannot be read.
    bool OpenClass(const QString& path);

    // The menu and button commands. Each returns whether it went through.
    bool Save();
    bool SaveAs();
    bool SaveAs(const QString& path);
    void Open();
    bool SaveAndReturn();
    bool Abort();
    // Closing as the window's close button does: the class name question,
    // then the save question.
    bool CloseEditor();
    void EnlargeFonts();
    void ShrinkFonts();
    void TeamSetup();
    void PrintHardCopy();
    void RunFolderCommand(const QString& item);

    // The window for team projects ("Team Setup").
    void SetTeamWindow(std::function<void()> window) { m_teamWindow = std::move(window); }
    // The file chooser of "Save As": the path, or empty when cancelled.
    void SetSaveAsChooser(std::function<QString()> chooser) { m_saveAsChooser = std::move(chooser); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    void AfterOpening();
    void NewClassQuestions();
    bool AskToSave();
    void Finish();
    // Offers the queued attendance notices of the class as saved.
    void SendAttendanceNotices();
    void UpdateTitle();

    AppContext& m_context;
    ClassEditSession* m_session = nullptr;
    QTabWidget* m_pages = nullptr;
    FolderBar* m_folders = nullptr;
    GradeSheetPage* m_gradeSheet = nullptr;
    StudentPage* m_student = nullptr;
    TermsCategoriesPage* m_termsCategories = nullptr;
    OptionsPage* m_options = nullptr;
    std::function<void()> m_teamWindow;
    std::function<QString()> m_saveAsChooser;
    bool m_closing = false;
    bool m_finished = false;
};

// Registers the editor for "&New" and "&Open" of the Class/Gradebook page;
// the editor is created once and owned by `owner`.
TStudentEditor* RegisterGradebookEditor(AppContext& context, QWidget* owner);
