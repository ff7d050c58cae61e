#pragma once

#include "core/fileioobj.h"
#include "ui/main/featuredispatch.h"
#include "ui/main/selecttest.h"

#include <QMainWindow>
#include <QPointer>
#include <array>

class AppContext;
class CataloguePage;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QStringListModel;
class QTabWidget;
class QToolBox;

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
    void SetOpenTestDialog(TSelectTest* dialog) { m_openTest = dialog; }

    // Re-applies the window caption, the program caption and the site
    // labels (the server exchange calls it when the server changes).
    void ApplyCaptions();
    // The "old version" link of the Support page, shown on the server's word.
    void SetVersionOutdated(bool outdated);
    // Refills the current page's list (after a restore, for instance).
    void RefillCurrentPage();

    QTabWidget* Pages() const { return m_pages; }
    QToolBox* SideBar() const { return m_sideBar; }
    CataloguePage* DocumentPage(Category category) const;
    QListView* GradedExamList() const { return m_gradedList; }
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
    QWidget* BuildDocumentPage(Category category);
    QWidget* BuildGradedExamsPage();
    QWidget* BuildSupportPage();
    QWidget* BuildServerPage();
    QWidget* BuildCustomPage();
    QWidget* BuildAdvertPage(const QString& heading, const QString& text, const QString& path);
    QWidget* BuildSideBar();
    void BuildMenus();
    void PageShown(int page);
    void AfterCatalogueCommand(const FeatureResult& result);
    void EditorOpened(QWidget* editor);
    void RunFeature(Feature feature, bool needsAccount);
    void OpenSelectedGradedExam();
    void PostSelectedTest();
    void SendSelectedFile(Category category);
    void PostSelectedGradebook();
    void GetSelectedGradebook();
    void SendSupportMessage();
    void LogonToTeacherAccount();
    void OpenSiteDocument(const QString& path);
    void SaveOnlyToServerToggled(bool checked);
    void RunCloseSequence();
    void ShowAbout();

    AppContext& m_context;
    QTabWidget* m_pages = nullptr;
    QToolBox* m_sideBar = nullptr;
    std::array<CataloguePage*, kCategoryCount> m_documentPages{};
    QListView* m_gradedList = nullptr;
    QStringListModel* m_gradedModel = nullptr;
    QLabel* m_programCaption = nullptr;
    QLabel* m_siteLink = nullptr;
    QLabel* m_logonServerLink = nullptr;
    QLabel* m_oldVersionLink = nullptr;
    QLabel* m_fromLabel = nullptr;
    QLineEdit* m_subject = nullptr;
    QPlainTextEdit* m_message = nullptr;
    QLineEdit* m_backupName = nullptr;
    QCheckBox* m_saveOnlyToServer = nullptr;
    QPointer<QWidget> m_editor;
    QPointer<TSelectTest> m_openTest;
    bool m_shownOnce = false;
    bool m_closed = false;
};
