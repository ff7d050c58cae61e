#pragma once

#include "core/fileioobj.h"

#include <QMainWindow>
#include <QPointer>
#include <array>

class AppContext;
class CataloguePage;
class DocumentsPane;
class GradedExamsPane;
class MainCommands;
class MainSideBar;
class QLabel;
class QListView;
class QTabWidget;
class QToolBox;
class ServerBackupPane;
class SupportPane;
class TSelectTest;

// "Main Menu": the launcher of the program. One page per kind of document
// with its catalogue list, the graded exams, support, server and backup, and
// a side bar of online, import/export and help commands. Closing it ends
// the program in order.
class TTheMainForm : public QMainWindow
{
    Q_OBJECT
public:
    // The pages, in order.
    enum Page {
        ExamsPage = 0,
        GradedExamsPage,
        GradebooksPage,
        ReportsPage,
        SupportPage,
        LessonsPage,
        ServerBackupPage,
        CustomPage,
        EGiftPage,
        ProPage,
        PageCount
    };

    explicit TTheMainForm(AppContext& context, QWidget* parent = nullptr);
    ~TTheMainForm() override;

    // The "Open Test" dialog reached from the File menu.
    void SetOpenTestDialog(TSelectTest* dialog);

    // Re-applies the window caption, the program caption and the site
    // labels (the server exchange calls it when the server changes).
    void ApplyCaptions();
    // The "old version" link of the Support page, shown on the server's word.
    void SetVersionOutdated(bool outdated);
    // The Support page's "Latest version available is v..." line.
    void SetLatestVersion(const QString& line);
    // Refills the current page's list.
    void RefillCurrentPage();

    QTabWidget* Pages() const { return m_pages; }
    QToolBox* SideBar() const;
    CataloguePage* DocumentPage(Category category) const;
    QListView* GradedExamList() const;
    // The permanent "Data folder: ..." text of the status bar.
    QLabel* DataFolderLabel() const { return m_dataFolder; }
    // The editor the window is hidden for, if any.
    QWidget* OpenEditor() const { return m_editor; }

    // The document commands of a category page, acting on its selection.
    void OpenSelected(Category category);
    void NewDocument(Category category);
    void BrowseDocument(Category category);
    void DeleteSelected(Category category);

    // The page "LPI" should remember at close: the current page, with one
    // chance in 30 the "Custom" page and then one in 15 the "Pro" page, so
    // that those pages are seen now and then.
    static int PageToRemember(AppContext& context, int currentPage);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildPages();
    void BuildSideBar();
    void BuildMenus();
    DocumentsPane* DocumentsOf(Category category) const;
    // The document page shown, or the exams page when another page is.
    DocumentsPane* CurrentDocumentsPane() const;
    void PageShown(int page);
    void EditorOpened(QWidget* editor);
    void RunCloseSequence();

    AppContext& m_context;
    MainCommands* m_commands;
    QTabWidget* m_pages = nullptr;
    MainSideBar* m_sideBar = nullptr;
    std::array<DocumentsPane*, kCategoryCount> m_documentPages{};
    GradedExamsPane* m_gradedExams = nullptr;
    SupportPane* m_support = nullptr;
    ServerBackupPane* m_server = nullptr;
    QLabel* m_dataFolder = nullptr;
    QPointer<QWidget> m_editor;
    QPointer<TSelectTest> m_openTest;
    bool m_shownOnce = false;
    bool m_closed = false;
};
