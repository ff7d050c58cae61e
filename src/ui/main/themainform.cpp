/*
 * Builds and runs the main launcher window: a side bar of command folders and a tab widget with
 * one page per Page value in enum order, plus File, Internet, Tools and Help menus that reach the
 * same commands through MainCommands. Document panes are kept in m_documentPages by Category, and
 * the File menu's document commands go to the pane shown or, failing that, to the tests pane. Each
 * show made by the program re-applies captions, writes the master file and refills the current
 * page; opening an editor hides the window until that editor hides. Closing asks for confirmation,
 * saves the geometry and runs the shutdown sequence once.
 */
#include "ui/main/themainform.h"

#include "core/appcontext.h"
#include "core/messages.h"
#include "core/prompter.h"
#include "core/shutdown.h"
#include "core/startup.h"
#include "ui/main/advertpane.h"
#include "ui/main/custompane.h"
#include "ui/main/documentspane.h"
#include "ui/main/gradedexamspane.h"
#include "ui/main/maincommands.h"
#include "ui/main/mainsidebar.h"
#include "ui/main/selecttest.h"
#include "ui/main/serverbackuppane.h"
#include "ui/main/supportpane.h"
#include "ui/widgets/aboutdialog.h"
#include "ui/widgets/appicon.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QListView>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>

namespace {

// Indexed by Page, so the order must match the enum; BuildPages reads it through Caption by page
// number.
const char* const kPageCaptions[TTheMainForm::PageCount] = {
    "Exams",         "Graded Exams", "Class/Gradebook", "Reports", "Support", "Lessons/Calendar",
    "Server/Backup", "Custom",       "E-Gift",          "Pro"};

// Index of the Help folder: BuildSideBar adds Internet Options (0), Import/Export (1) and Help (2)
// in that order.
constexpr int kHelpFolder = 2;

QString Caption(int page)
{
    // No range check: page must lie in 0..PageCount-1.
    return QString::fromLatin1(kPageCaptions[page]);
}

} // namespace

TTheMainForm::TTheMainForm(AppContext& context, QWidget* parent)
    : QMainWindow(parent), m_context(context), m_commands(new MainCommands(context, this))
{
    setObjectName(QStringLiteral("TTheMainForm"));
    setWindowIcon(ApplicationIcon());
    connect(m_commands, &MainCommands::EditorOpened, this, &TTheMainForm::EditorOpened);

    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    auto* splitter = new QSplitter(Qt::Horizontal, central);
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->setChildrenCollapsible(false);
    BuildSideBar();
    splitter->addWidget(m_sideBar);
    // m_pages must exist before BuildPages, which parents every pane to it and adds the tabs.
    m_pages = new QTabWidget(splitter);
    m_pages->setObjectName(QStringLiteral("pages"));
    m_pages->setDocumentMode(true);
    m_pages->setUsesScrollButtons(true);
    BuildPages();
    splitter->addWidget(m_pages);
    // Stretch 0 for the side bar and 1 for the pages: extra width on resize goes to the pages,
    // within the side bar's minimum and maximum widths.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter);
    setCentralWidget(central);
    // Connected only after the tabs exist: adding the first tab changes the current index, and
    // PageShown would otherwise refill pages during construction.
    connect(m_pages, &QTabWidget::currentChanged, this, &TTheMainForm::PageShown);

    // BuildMenus needs the panes from BuildPages, since it attaches the Delete action to each
    // document list.
    BuildMenus();
    // A permanent widget: menu hints shown in the status bar never hide it.
    m_dataFolder = new QLabel(QStringLiteral("Data folder: ") + m_context.DataFolder(), this);
    m_dataFolder->setObjectName(QStringLiteral("dataFolder"));
    m_dataFolder->setTextFormat(Qt::PlainText);
    m_dataFolder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    statusBar()->addPermanentWidget(m_dataFolder);
    // ApplyCaptions uses the Support and Server/Backup panes, so it must run after BuildPages.
    ApplyCaptions();

    QSettings settings;
    // restoreGeometry fails on empty data, as on a first start when the key is missing.
    if (!restoreGeometry(settings.value(QStringLiteral("MainWindow/geometry")).toByteArray())) {
        // A first start: a comfortable size on the screen it opens on.
        const QSize available = screen() ? screen()->availableSize() : QSize(1280, 800);
        // Example: a 1366x768 area scales to about 1298x730, so 1180x700 is kept; a 1024x600 area
        // gives 973x570, which then bounds both sides.
        resize(QSize(1180, 700).boundedTo(available * 0.95));
    }
    // An empty or unreadable state leaves the split set by the stretch factors.
    splitter->restoreState(settings.value(QStringLiteral("MainWindow/splitter")).toByteArray());
}

TTheMainForm::~TTheMainForm() = default;

void TTheMainForm::BuildPages()
{
    // The switch creates one pane per page in order, so each tab's index equals its Page value;
    // the tooltips and the Go To Page shortcuts depend on that.
    for (int page = 0; page < PageCount; ++page) {
        QWidget* content = nullptr;
        // Records each document pane under its category; categories without a page stay null in
        // m_documentPages.
        auto documents = [this](Category category) {
            auto* pane = new DocumentsPane(*m_commands, category, m_pages);
            m_documentPages[size_t(category)] = pane;
            return pane;
        };
        switch (page) {
        case ExamsPage:
            content = documents(Category::Test);
            break;
        case GradedExamsPage:
            content = m_gradedExams = new GradedExamsPane(*m_commands, m_pages);
            break;
        case GradebooksPage:
            content = documents(Category::Gbooks);
            break;
        case ReportsPage:
            content = documents(Category::Reports);
            break;
        case SupportPage:
            content = m_support = new SupportPane(*m_commands, m_pages);
            // After a message is sent the window returns to the Exams page.
            connect(m_support, &SupportPane::Sent, this, [this] { m_pages->setCurrentIndex(ExamsPage); });
            break;
        case LessonsPage:
            content = documents(Category::Lessons);
            break;
        case ServerBackupPage:
            content = m_server = new ServerBackupPane(*m_commands, m_pages);
            break;
        case CustomPage:
            content = new CustomPane(*m_commands, m_pages);
            break;
        case EGiftPage:
            content =
                new AdvertPane(*m_commands, QStringLiteral("E-Gift"),
                               QStringLiteral("Give a colleague a year of Markwright: the gift certificate "
                                              "arrives by e-mail with the download link."),
                               QStringLiteral("/egift.htm"), m_pages);
            break;
        case ProPage:
            content = new AdvertPane(*m_commands, QStringLiteral("Markwright Pro"),
                                     QStringLiteral("School licences, shared question banks and a gradebook "
                                                    "server for the whole department."),
                                     QStringLiteral("/pro.htm"), m_pages);
            break;
        }
        m_pages->addTab(content, Caption(page));
        // (page + 1) % 10 numbers the first nine tabs 1 to 9 and gives the tenth, Pro, Ctrl+0,
        // matching the shortcuts in BuildMenus.
        m_pages->setTabToolTip(page, QStringLiteral("%1 (Ctrl+%2)").arg(Caption(page)).arg((page + 1) % 10));
    }
}

void TTheMainForm::BuildSideBar()
{
    m_sideBar = new MainSideBar(this);
    MainCommands* commands = m_commands;
    m_sideBar->AddFolder(
        QStringLiteral("Inte&rnet Options"), QStringLiteral("Your on-line account and e-mail"),
        {{QStringLiteral("&Send Email"), QStringLiteral("Write an e-mail to your students or their parents"),
          [commands] { commands->Run(SendEmailRequest{}, true); }},
         {QStringLiteral("Email WWW Pass&words"),
          QStringLiteral("E-mail each student the password of the web site"),
          [commands] { commands->Run(EmailPasswordsRequest{}, true); }},
         {QStringLiteral("Logon to WWW Teacher Acco&unt"),
          QStringLiteral("Open your teacher account on the server in the web browser"),
          [commands] { commands->LogonToTeacherAccount(); }},
         {QStringLiteral("R&egister and Setup"),
          QStringLiteral("Your on-line account's name, password and server"),
          [commands] { commands->Run(RegistrationRequest{}); }}});
    m_sideBar->AddFolder(
        QStringLiteral("Import/E&xport"), QStringLiteral("Class data from and to other programs"),
        {{QStringLiteral("I&mport"), QStringLiteral("Read students and grades from another program's file"),
          [commands] { commands->Run(ImportRequest{}); }},
         {QStringLiteral("&Export"), QStringLiteral("Write students and grades for another program"),
          [commands] { commands->Run(ExportRequest{}); }},
         {QStringLiteral("Edit Import/Export Dri&vers"),
          QStringLiteral("Describe the file layouts of other programs"),
          [commands] { commands->Run(EditDriversRequest{}); }}});
    AppContext& context = m_context;
    m_sideBar->AddFolder(
        QStringLiteral("He&lp"), QStringLiteral("The user guide and answers to common questions"),
        {{QStringLiteral("Help &Contents"), QStringLiteral("Open the user guide in the web browser"),
          [&context] { OpenHelpTopic(context, 1); }},
         {QStringLiteral("FA&Q"),
          QStringLiteral("Answers to frequently asked questions, on the Markwright site"),
          [commands] { commands->OpenSiteDocument(QStringLiteral("/faq.htm")); }}});
    // Wide enough for the longest command label plus three line heights of margin; twice that caps
    // what the splitter can give the side bar.
    const QFontMetrics metrics = m_sideBar->fontMetrics();
    m_sideBar->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("Logon to WWW Teacher Account")) +
                               3 * metrics.height());
    m_sideBar->setMaximumWidth(2 * m_sideBar->minimumWidth());
}

void TTheMainForm::BuildMenus()
{
    // A generic slot so any lambda fits; an empty key sequence leaves the action without a
    // shortcut.
    auto addAction = [this](QMenu* menu, const QString& text, const QKeySequence& keys, auto slot) {
        QAction* action = menu->addAction(text);
        if (!keys.isEmpty())
            action->setShortcut(keys);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    // The File menu's document commands act on the document page shown, or
    // on the tests when another page is.
    auto onDocuments = [this](void (DocumentsPane::*command)()) {
        // The pane is made current before the command runs, so a command chosen from another page
        // shows the tests pane it acts on.
        return [this, command] {
            DocumentsPane* pane = CurrentDocumentsPane();
            m_pages->setCurrentWidget(pane);
            (pane->*command)();
        };
    };
    MainCommands* commands = m_commands;

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    addAction(file, QStringLiteral("&New..."), QKeySequence::New, onDocuments(&DocumentsPane::NewDocument));
    addAction(file, QStringLiteral("&Open Test..."), QKeySequence::Open, [this] {
        // m_openTest is a QPointer: the action does nothing before SetOpenTestDialog or after the
        // dialog is destroyed.
        if (m_openTest)
            m_openTest->ShowFor(this);
    });
    addAction(file, QStringLiteral("Open &Selected"), QKeySequence(Qt::CTRL | Qt::Key_Return),
              onDocuments(&DocumentsPane::OpenSelected));
    addAction(file, QStringLiteral("&Browse..."), QKeySequence(Qt::CTRL | Qt::Key_B),
              onDocuments(&DocumentsPane::BrowseDocument));
    QAction* remove = addAction(file, QStringLiteral("&Delete Selected"), QKeySequence::Delete,
                                [this] { CurrentDocumentsPane()->DeleteSelected(); });
    // Delete acts on the lists only: in text fields the key keeps its meaning.
    remove->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Registering the action on each list is what makes the widget-scoped shortcut live there; the
    // File menu entry still triggers from any page.
    for (DocumentsPane* pane : m_documentPages)
        if (pane)
            pane->List()->addAction(remove);
    addAction(file, QStringLiteral("&Find Category"), QKeySequence::Find, [this] {
        // On a page without a document list the fallback tests pane is hidden, so Find then does
        // nothing.
        if (DocumentsPane* pane = CurrentDocumentsPane(); pane && pane->isVisible())
            pane->Filter()->setFocus();
    });
    file->addSeparator();
    QMenu* go = file->addMenu(QStringLiteral("&Go To Page"));
    const char* const menuCaptions[PageCount] = {
        "&Exams",         "&Graded Exams", "&Class/Gradebook", "&Reports", "&Support", "&Lessons/Calendar",
        "Ser&ver/Backup", "C&ustom",       "E-Gi&ft",          "&Pro"};
    for (int page = 0; page < PageCount; ++page) {
        QAction* action = go->addAction(QString::fromLatin1(menuCaptions[page]));
        // Key_0 plus 1..9 gives Ctrl+1 to Ctrl+9 for the first nine pages, and plus 0 gives Ctrl+0
        // for Pro.
        action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + (page + 1) % 10)));
        connect(action, &QAction::triggered, this, [this, page] { m_pages->setCurrentIndex(page); });
    }
    file->addSeparator();
    QAction* quit = addAction(file, QStringLiteral("E&xit"), QKeySequence::Quit, [this] { close(); });
    // QuitRole here and AboutRole below let Qt move these entries into the application menu on
    // macOS.
    quit->setMenuRole(QAction::QuitRole);

    QMenu* online = menuBar()->addMenu(QStringLiteral("&Internet"));
    addAction(online, QStringLiteral("&Post Test to Internet"), QKeySequence(), [this] {
        // The page is switched first so the user sees the list whose selected test is posted.
        m_pages->setCurrentIndex(ExamsPage);
        DocumentsOf(Category::Test)->PostSelectedTest();
    });
    addAction(online, QStringLiteral("&Retrieve Handed-In Exams From Internet"), QKeySequence(),
              [commands] { commands->Run(RetrieveHandedInExamsRequest{}, true); });
    online->addSeparator();
    addAction(online, QStringLiteral("Post &Gradebook to Internet"), QKeySequence(), [this] {
        m_pages->setCurrentIndex(GradebooksPage);
        DocumentsOf(Category::Gbooks)->PostSelectedGradebook();
    });
    addAction(online, QStringLiteral("&Check for new students who enrolled"), QKeySequence(),
              [commands] { commands->Run(CheckEnrollmentsRequest{}, true); });
    addAction(online, QStringLiteral("G&et Gradebook from Internet"), QKeySequence(), [this] {
        m_pages->setCurrentIndex(GradebooksPage);
        DocumentsOf(Category::Gbooks)->GetSelectedGradebook();
    });
    online->addSeparator();
    // Ctrl+Shift+E keeps Send Email apart from Ctrl+E, which Export takes.
    addAction(online, QStringLiteral("&Send Email"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E),
              [commands] { commands->Run(SendEmailRequest{}, true); });
    addAction(online, QStringLiteral("Email WWW Pass&words"), QKeySequence(),
              [commands] { commands->Run(EmailPasswordsRequest{}, true); });
    addAction(online, QStringLiteral("&Logon to WWW Teacher Account"), QKeySequence(),
              [commands] { commands->LogonToTeacherAccount(); });
    addAction(online, QStringLiteral("Register and Set&up"), QKeySequence(),
              [commands] { commands->Run(RegistrationRequest{}); });
    online->addSeparator();
    addAction(online, QStringLiteral("Ser&ver/Backup"), QKeySequence(),
              [this] { m_pages->setCurrentIndex(ServerBackupPage); });

    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    addAction(tools, QStringLiteral("&Import"), QKeySequence(Qt::CTRL | Qt::Key_I),
              [commands] { commands->Run(ImportRequest{}); });
    addAction(tools, QStringLiteral("&Export"), QKeySequence(Qt::CTRL | Qt::Key_E),
              [commands] { commands->Run(ExportRequest{}); });
    addAction(tools, QStringLiteral("Edit Import/Export &Drivers"), QKeySequence(),
              [commands] { commands->Run(EditDriversRequest{}); });
    tools->addSeparator();
    addAction(tools, QStringLiteral("Import Exam from &Word to Markwright Exam"), QKeySequence(),
              [commands] { commands->Run(ImportWordDocumentRequest{}); });
    addAction(tools, QStringLiteral("Retrieve &Administrative Student Database List"), QKeySequence(),
              [commands] { commands->Run(RetrieveAdministrativeListRequest{}, true); });

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    AppContext& context = m_context;
    addAction(help, QStringLiteral("Help &Contents"), QKeySequence::HelpContents,
              [&context] { OpenHelpTopic(context, 1); });
    addAction(help, QStringLiteral("&FAQ"), QKeySequence(),
              [commands] { commands->OpenSiteDocument(QStringLiteral("/faq.htm")); });
    help->addSeparator();
    QAction* about = addAction(help, QStringLiteral("&About Markwright"), QKeySequence(),
                               [this] { ShowAboutDialog(this); });
    about->setMenuRole(QAction::AboutRole);
}

QToolBox* TTheMainForm::SideBar() const
{
    return m_sideBar;
}

CataloguePage* TTheMainForm::DocumentPage(Category category) const
{
    // Null for a category that has no page.
    return DocumentsOf(category);
}

DocumentsPane* TTheMainForm::DocumentsOf(Category category) const
{
    return m_documentPages[size_t(category)];
}

DocumentsPane* TTheMainForm::CurrentDocumentsPane() const
{
    // Compares the tab widget's current widget with the recorded panes; any other page falls back
    // to the tests pane.
    for (DocumentsPane* pane : m_documentPages)
        if (pane && m_pages->currentWidget() == pane)
            return pane;
    return DocumentsOf(Category::Test);
}

QListView* TTheMainForm::GradedExamList() const
{
    return m_gradedExams->List();
}

void TTheMainForm::SetOpenTestDialog(TSelectTest* dialog)
{
    m_openTest = dialog;
}

void TTheMainForm::ApplyCaptions()
{
    setWindowTitle(Build::kProductName + QStringLiteral(" (July 2000)"));
    m_support->ApplyCaptions();
    m_server->ApplySettings();
}

void TTheMainForm::SetLatestVersion(const QString& line)
{
    m_support->SetLatestVersion(line);
}

void TTheMainForm::SetVersionOutdated(bool outdated)
{
    m_support->SetVersionOutdated(outdated);
}

void TTheMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Spontaneous shows, such as the window system restoring the window, are skipped; only shows
    // made by the program, such as show() after an editor hides, re-apply captions, write the
    // master file and refill.
    if (event->spontaneous())
        return;
    ApplyCaptions();
    // A failed write of the master file is only reported; the window still shows.
    if (const Status saved = m_context.SaveMaster(); !saved)
        m_context.GetPrompter().Inform(CouldNotWriteMessage(m_context.Paths().master, saved));
    if (!m_shownOnce) {
        m_shownOnce = true;
        const int remembered = m_context.Settings().lastMainPage;
        // The remembered page is used on the first show only, and only if it is a valid, visible,
        // enabled tab other than the current one. Example: lastMainPage 7 opens the Custom page.
        if (remembered >= 0 && remembered < m_pages->count() && m_pages->isTabVisible(remembered) &&
            m_pages->isTabEnabled(remembered) && remembered != m_pages->currentIndex()) {
            m_pages->setCurrentIndex(remembered); // refills through PageShown
            // Returning avoids a second refill. When the remembered page is already current no
            // index change fires, so the code falls through to refill.
            return;
        }
    }
    RefillCurrentPage();
}

void TTheMainForm::PageShown(int page)
{
    RefillCurrentPage();
    if (page == SupportPage) {
        // Showing Support also opens the Help folder and rereads the From line, since the settings
        // may have changed since the last visit.
        m_sideBar->setCurrentIndex(kHelpFolder);
        m_support->ShowSender();
    }
}

void TTheMainForm::RefillCurrentPage()
{
    const int page = m_pages->currentIndex();
    // A document page resets its filter and Graded Exams refills its list; other pages have
    // nothing to refill.
    for (DocumentsPane* documents : m_documentPages) {
        if (documents && m_pages->widget(page) == documents) {
            documents->ResetFilter();
            return;
        }
    }
    if (page == GradedExamsPage)
        m_gradedExams->Refill();
}

void TTheMainForm::EditorOpened(QWidget* editor)
{
    m_editor = editor;
    // The filter waits for the editor to hide; the main window stays hidden until then.
    editor->installEventFilter(this);
    hide();
}

bool TTheMainForm::eventFilter(QObject* watched, QEvent* event)
{
    // A minimized window still counts as visible in Qt, so the isVisible check lets only a real
    // hide or close bring the main window back.
    if (watched == m_editor && event->type() == QEvent::Hide &&
        !static_cast<QWidget*>(watched)->isVisible()) {
        m_editor->removeEventFilter(this);
        m_editor = nullptr;
        // This show() is not spontaneous, so showEvent re-applies captions, writes the master file
        // and refills the page.
        show();
        raise();
        activateWindow();
    }
    return QMainWindow::eventFilter(watched, event);
}

void TTheMainForm::OpenSelected(Category category)
{
    // A category without a page has a null pane, and the command is ignored.
    if (DocumentsPane* pane = DocumentsOf(category))
        pane->OpenSelected();
}

void TTheMainForm::NewDocument(Category category)
{
    if (DocumentsPane* pane = DocumentsOf(category))
        pane->NewDocument();
}

void TTheMainForm::BrowseDocument(Category category)
{
    if (DocumentsPane* pane = DocumentsOf(category))
        pane->BrowseDocument();
}

void TTheMainForm::DeleteSelected(Category category)
{
    if (DocumentsPane* pane = DocumentsOf(category))
        pane->DeleteSelected();
}

int TTheMainForm::PageToRemember(AppContext& context, int currentPage)
{
    int page = currentPage;
    // The Pro check runs second and wins when both draws hit. Example: current page 2 with both
    // draws 0 gives 9 (Pro); with only the first draw 0 it gives 7 (Custom).
    if (context.Random(30) == 0)
        page = CustomPage;
    if (context.Random(15) == 0)
        page = ProPage;
    return page;
}

void TTheMainForm::closeEvent(QCloseEvent* event)
{
    // Once the shutdown has run, any later close is accepted without repeating it.
    if (m_closed) {
        event->accept();
        return;
    }
    const FeatureResult confirm = FeatureDispatch::Of(m_context).Run(m_context, ConfirmCloseRequest{}, this);
    // Only a confirmation that is available and did not finish keeps the window open; when the
    // feature is unavailable, the close goes on.
    if (confirm.available && !confirm.done) {
        event->ignore();
        return;
    }
    QSettings geometry;
    // Saved under the same keys the constructor reads on the next start.
    geometry.setValue(QStringLiteral("MainWindow/geometry"), saveGeometry());
    if (auto* splitter = findChild<QSplitter*>(QStringLiteral("splitter")))
        geometry.setValue(QStringLiteral("MainWindow/splitter"), splitter->saveState());
    RunCloseSequence();
    m_closed = true;
    event->accept();
}

void TTheMainForm::RunCloseSequence()
{
    ShutdownRequest request;
    // The page to remember can differ from the current one; see PageToRemember.
    request.pageToRemember = PageToRemember(m_context, m_pages->currentIndex());
    // Handed to RunShutdown as a callback that stops the server connection through the feature
    // dispatch.
    request.stopServerConnection = [this] {
        FeatureDispatch::Of(m_context).Run(m_context, StopServerConnectionRequest{}, this);
    };
    const Status master = RunShutdown(m_context, request);
    // A failed master write is reported but does not stop the close; closeEvent still accepts it.
    if (!master)
        m_context.GetPrompter().Inform(
            QStringLiteral("The master file [") + m_context.Paths().master +
            QStringLiteral("] could not be written, so the changes to the document "
                           "lists and settings since it was last written are lost. "
                           "Markwright will now close."));
}
