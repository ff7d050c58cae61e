#include "ui/main/themainform.h"

#include "core/appcontext.h"
#include "core/dateutil.h"
#include "core/fileutil.h"
#include "core/inidocument.h"
#include "core/prompter.h"
#include "core/settings.h"
#include "core/startup.h"
#include "ui/main/appicon.h"
#include "ui/main/cataloguecommands.h"
#include "ui/main/cataloguepage.h"
#include "ui/main/masterfile.h"
#include "ui/main/selecttest.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QStringListModel>
#include <QStyle>
#include <QTabWidget>
#include <QToolBox>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const char* const kPageCaptions[TTheMainForm::PageCount] = {
    "Exams", "Graded Exams", "Class/Gradebook", "Reports", "Support",
    "Lessons/Calendar", "Server/Backup", "Custom", "E-Gift", "Pro"};

constexpr int kHelpFolder = 2;

QString Caption(int page)
{
    return QString::fromLatin1(kPageCaptions[page]);
}

QLabel* Heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 1.4);
    font.setBold(true);
    label->setFont(font);
    return label;
}

QLabel* Paragraph(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QString LinkHtml(const QString& address, const QString& text)
{
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(address.toHtmlEscaped(), text.toHtmlEscaped());
}

} // namespace

TTheMainForm::TTheMainForm(AppContext& context, QWidget* parent) : QMainWindow(parent), m_context(context)
{
    setObjectName(QStringLiteral("TTheMainForm"));
    setWindowIcon(ApplicationIcon());

    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    auto* splitter = new QSplitter(Qt::Horizontal, central);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(BuildSideBar());

    m_pages = new QTabWidget(splitter);
    m_pages->setObjectName(QStringLiteral("pages"));
    m_pages->setDocumentMode(true);
    m_pages->setUsesScrollButtons(true);
    for (int page = 0; page < PageCount; ++page) {
        QWidget* content = nullptr;
        switch (page) {
        case ExamsPage:
            content = BuildDocumentPage(Category::Test);
            break;
        case GradedExamsPage:
            content = BuildGradedExamsPage();
            break;
        case GradebooksPage:
            content = BuildDocumentPage(Category::Gbooks);
            break;
        case ReportsPage:
            content = BuildDocumentPage(Category::Reports);
            break;
        case SupportPage:
            content = BuildSupportPage();
            break;
        case LessonsPage:
            content = BuildDocumentPage(Category::Lessons);
            break;
        case ServerBackupPage:
            content = BuildServerPage();
            break;
        case CustomPage:
            content = BuildCustomPage();
            break;
        case EGiftPage:
            content = BuildAdvertPage(QStringLiteral("E-Gift"),
                                      QStringLiteral("Give a colleague a year of Markwright: the gift certificate "
                                                     "arrives by e-mail with the download link."),
                                      QStringLiteral("/egift.htm"));
            break;
        case ProPage:
            content = BuildAdvertPage(QStringLiteral("Markwright Pro"),
                                      QStringLiteral("School licences, shared question banks and a gradebook "
                                                     "server for the whole department."),
                                      QStringLiteral("/pro.htm"));
            break;
        }
        m_pages->addTab(content, Caption(page));
        m_pages->setTabToolTip(page, QStringLiteral("%1 (Ctrl+%2)").arg(Caption(page)).arg((page + 1) % 10));
    }
    splitter->addWidget(m_pages);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter);
    setCentralWidget(central);
    connect(m_pages, &QTabWidget::currentChanged, this, &TTheMainForm::PageShown);

    BuildMenus();
    statusBar()->showMessage(QStringLiteral("Data folder: ") + m_context.DataFolder());
    ApplyCaptions();

    QSettings settings;
    if (!restoreGeometry(settings.value(QStringLiteral("MainWindow/geometry")).toByteArray())) {
        // A first start: a comfortable size on the screen it opens on.
        const QSize available = screen() ? screen()->availableSize() : QSize(1280, 800);
        resize(QSize(1180, 700).boundedTo(available * 0.95));
    }
    splitter->restoreState(settings.value(QStringLiteral("MainWindow/splitter")).toByteArray());
    splitter->setObjectName(QStringLiteral("splitter"));
}

TTheMainForm::~TTheMainForm() = default;

CataloguePage* TTheMainForm::DocumentPage(Category category) const
{
    return m_documentPages[size_t(category)];
}

QWidget* TTheMainForm::BuildDocumentPage(Category category)
{
    auto* page = new CataloguePage(m_context, category, CatalogueListRules{false, true}, m_pages);
    page->setObjectName(CategoryName(category).toLower() + QStringLiteral("Page"));
    m_documentPages[size_t(category)] = page;
    QPushButton* open = page->AddButton(QStringLiteral("&Open"), QStringLiteral("open"));
    open->setDefault(true);
    QPushButton* create = page->AddButton(QStringLiteral("&New"), QStringLiteral("new"));
    QPushButton* browse = page->AddButton(QStringLiteral("Browse "), QStringLiteral("browse"));
    QPushButton* remove = page->AddButton(QStringLiteral("&Delete"), QStringLiteral("delete"));
    page->SetSelectionButton(remove);
    connect(page, &CataloguePage::Activated, this, [this, category] { OpenSelected(category); });
    connect(open, &QPushButton::clicked, this, [this, category] { OpenSelected(category); });
    connect(create, &QPushButton::clicked, this, [this, category] { NewDocument(category); });
    connect(browse, &QPushButton::clicked, this, [this, category] { BrowseDocument(category); });
    connect(remove, &QPushButton::clicked, this, [this, category] { DeleteSelected(category); });
    page->AddButtonSpacing();
    if (category == Category::Test) {
        QPushButton* post = page->AddButton(QStringLiteral("Post Test to Internet"), QStringLiteral("postTest"));
        connect(post, &QPushButton::clicked, this, &TTheMainForm::PostSelectedTest);
    }
    if (category == Category::Gbooks) {
        QPushButton* post = page->AddButton(QStringLiteral("Post to Internet"), QStringLiteral("postGradebook"));
        connect(post, &QPushButton::clicked, this, &TTheMainForm::PostSelectedGradebook);
        QPushButton* enrolled =
            page->AddButton(QStringLiteral("Check for new students who enrolled"), QStringLiteral("checkEnrolled"));
        connect(enrolled, &QPushButton::clicked, this, [this] { RunFeature(Feature::CheckEnrollments, true); });
        QPushButton* get = page->AddButton(QStringLiteral("Get from Internet"), QStringLiteral("getGradebook"));
        connect(get, &QPushButton::clicked, this, &TTheMainForm::GetSelectedGradebook);
    }
    QPushButton* mail = page->AddButton(QStringLiteral("E-Mail File"), QStringLiteral("emailFile"));
    connect(mail, &QPushButton::clicked, this, [this, category] { SendSelectedFile(category); });
    return page;
}

QWidget* TTheMainForm::BuildGradedExamsPage()
{
    auto* page = new QWidget(m_pages);
    page->setObjectName(QStringLiteral("gradedExamsPage"));
    auto* layout = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    left->addWidget(Paragraph(QStringLiteral("Tests with handed-in exams:"), page));
    m_gradedModel = new QStringListModel(this);
    m_gradedList = new QListView(page);
    m_gradedList->setObjectName(QStringLiteral("list"));
    m_gradedList->setModel(m_gradedModel);
    m_gradedList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_gradedList->setUniformItemSizes(true);
    m_gradedList->setAlternatingRowColors(true);
    left->addWidget(m_gradedList, 1);
    layout->addLayout(left, 1);
    auto* buttons = new QVBoxLayout;
    auto* open = new QPushButton(QStringLiteral("&Open"), page);
    open->setObjectName(QStringLiteral("open"));
    auto* retrieve = new QPushButton(QStringLiteral("Retrieve Handed-In Exams From Internet"), page);
    retrieve->setObjectName(QStringLiteral("retrieveExams"));
    buttons->addWidget(open);
    buttons->addSpacing(fontMetrics().height());
    buttons->addWidget(retrieve);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(open, &QPushButton::clicked, this, &TTheMainForm::OpenSelectedGradedExam);
    connect(m_gradedList, &QListView::doubleClicked, this, &TTheMainForm::OpenSelectedGradedExam);
    connect(retrieve, &QPushButton::clicked, this, [this] { RunFeature(Feature::RetrieveHandedInExams, true); });
    return page;
}

QWidget* TTheMainForm::BuildSupportPage()
{
    auto* page = new QWidget(m_pages);
    page->setObjectName(QStringLiteral("supportPage"));
    auto* layout = new QVBoxLayout(page);
    m_programCaption = Heading(QString(), page);
    m_programCaption->setObjectName(QStringLiteral("programCaption"));
    layout->addWidget(m_programCaption);
    m_siteLink = new QLabel(page);
    m_siteLink->setObjectName(QStringLiteral("siteLink"));
    m_logonServerLink = new QLabel(page);
    m_logonServerLink->setObjectName(QStringLiteral("logonServerLink"));
    m_oldVersionLink = new QLabel(page);
    m_oldVersionLink->setObjectName(QStringLiteral("oldVersionLink"));
    m_oldVersionLink->setText(LinkHtml(QStringLiteral("dl"),
                                       QStringLiteral("A newer version of Markwright is available: download it")));
    m_oldVersionLink->setVisible(false);
    for (QLabel* link : {m_siteLink, m_logonServerLink, m_oldVersionLink}) {
        link->setTextFormat(Qt::RichText);
        link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        layout->addWidget(link);
    }
    connect(m_siteLink, &QLabel::linkActivated, this, [this](const QString& link) { OpenInBrowser(m_context, link); });
    connect(m_logonServerLink, &QLabel::linkActivated, this,
            [this](const QString& link) { OpenInBrowser(m_context, link); });
    connect(m_oldVersionLink, &QLabel::linkActivated, this, [this] { OpenSiteDocument(QStringLiteral("/dl.htm")); });
    auto* login = new QPushButton(QStringLiteral("Login to my account on-line"), page);
    login->setObjectName(QStringLiteral("loginOnline"));
    connect(login, &QPushButton::clicked, this, &TTheMainForm::LogonToTeacherAccount);
    auto* loginRow = new QHBoxLayout;
    loginRow->addWidget(login);
    loginRow->addStretch(1);
    layout->addLayout(loginRow);

    auto* box = new QGroupBox(QStringLiteral("Message to support"), page);
    auto* form = new QFormLayout(box);
    m_fromLabel = new QLabel(box);
    m_fromLabel->setObjectName(QStringLiteral("from"));
    m_fromLabel->setTextFormat(Qt::PlainText);
    form->addRow(QStringLiteral("From:"), m_fromLabel);
    m_subject = new QLineEdit(box);
    m_subject->setObjectName(QStringLiteral("subject"));
    form->addRow(QStringLiteral("Subject:"), m_subject);
    m_message = new QPlainTextEdit(box);
    m_message->setObjectName(QStringLiteral("message"));
    form->addRow(m_message);
    auto* send = new QPushButton(QStringLiteral("Send"), box);
    send->setObjectName(QStringLiteral("send"));
    auto* sendRow = new QHBoxLayout;
    sendRow->addStretch(1);
    sendRow->addWidget(send);
    form->addRow(sendRow);
    connect(send, &QPushButton::clicked, this, &TTheMainForm::SendSupportMessage);
    layout->addWidget(box, 1);
    return page;
}

QWidget* TTheMainForm::BuildServerPage()
{
    auto* page = new QWidget(m_pages);
    page->setObjectName(QStringLiteral("serverPage"));
    auto* layout = new QVBoxLayout(page);

    auto* backup = new QGroupBox(QStringLiteral("Backup"), page);
    auto* backupLayout = new QVBoxLayout(backup);
    auto* nameRow = new QHBoxLayout;
    auto* nameLabel = new QLabel(QStringLiteral("Backup Name:"), backup);
    m_backupName = new QLineEdit(backup);
    m_backupName->setObjectName(QStringLiteral("backupName"));
    nameLabel->setBuddy(m_backupName);
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(m_backupName, 1);
    backupLayout->addLayout(nameRow);
    auto* backupButtons = new QHBoxLayout;
    auto* toServer = new QPushButton(QStringLiteral("Start Backup"), backup);
    toServer->setObjectName(QStringLiteral("backupToServer"));
    auto* toDisk = new QPushButton(QStringLiteral("Backup to Disk"), backup);
    toDisk->setObjectName(QStringLiteral("backupToDisk"));
    backupButtons->addWidget(toServer);
    backupButtons->addWidget(toDisk);
    backupButtons->addStretch(1);
    backupLayout->addLayout(backupButtons);
    layout->addWidget(backup);

    auto* restore = new QGroupBox(QStringLiteral("Restore"), page);
    auto* restoreLayout = new QHBoxLayout(restore);
    auto* list = new QPushButton(QStringLiteral("Receive List Of Files On Server"), restore);
    list->setObjectName(QStringLiteral("listBackups"));
    auto* fromDisk = new QPushButton(QStringLiteral("Restore from Disk"), restore);
    fromDisk->setObjectName(QStringLiteral("restoreFromDisk"));
    restoreLayout->addWidget(list);
    restoreLayout->addWidget(fromDisk);
    restoreLayout->addStretch(1);
    layout->addWidget(restore);

    m_saveOnlyToServer = new QCheckBox(QStringLiteral("Save all my data on server, and restore each time."), page);
    m_saveOnlyToServer->setObjectName(QStringLiteral("saveOnlyToServer"));
    layout->addWidget(m_saveOnlyToServer);
    layout->addStretch(1);

    auto backupRequest = [this] {
        FeatureRequest request;
        request.parent = this;
        request.name = m_backupName->text();
        return request;
    };
    connect(toServer, &QPushButton::clicked, this, [this, backupRequest] {
        if (CatalogueCommands::EnsureOnlineAccount(m_context, this))
            FeatureDispatch::Of(m_context).Run(m_context, Feature::BackupToServer, backupRequest());
    });
    connect(toDisk, &QPushButton::clicked, this, [this, backupRequest] {
        FeatureDispatch::Of(m_context).Run(m_context, Feature::BackupToDisk, backupRequest());
    });
    connect(list, &QPushButton::clicked, this, [this] { RunFeature(Feature::ListServerBackups, true); });
    connect(fromDisk, &QPushButton::clicked, this, [this] {
        RunFeature(Feature::RestoreFromDisk, false);
        RefillCurrentPage();
    });
    connect(m_saveOnlyToServer, &QCheckBox::clicked, this, &TTheMainForm::SaveOnlyToServerToggled);
    return page;
}

QWidget* TTheMainForm::BuildCustomPage()
{
    auto* page = new QWidget(m_pages);
    page->setObjectName(QStringLiteral("customPage"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Heading(QStringLiteral("Custom"), page));
    layout->addWidget(Paragraph(QStringLiteral("Commands made for schools that asked for them."), page));
    auto* importWord = new QPushButton(QStringLiteral("Import Exam from Word to Markwright Exam"), page);
    importWord->setObjectName(QStringLiteral("importWord"));
    auto* adminList = new QPushButton(QStringLiteral("Retrieve Administrative Student Database List"), page);
    adminList->setObjectName(QStringLiteral("adminList"));
    for (QPushButton* button : {importWord, adminList}) {
        auto* row = new QHBoxLayout;
        row->addWidget(button);
        row->addStretch(1);
        layout->addLayout(row);
    }
    connect(importWord, &QPushButton::clicked, this, [this] { RunFeature(Feature::ImportWordDocument, false); });
    connect(adminList, &QPushButton::clicked, this,
            [this] { RunFeature(Feature::RetrieveAdministrativeList, true); });
    auto* more = new QLabel(LinkHtml(QStringLiteral("/custom.htm"),
                                     QStringLiteral("Ask for a command made for your school")),
                            page);
    more->setTextFormat(Qt::RichText);
    connect(more, &QLabel::linkActivated, this, &TTheMainForm::OpenSiteDocument);
    layout->addWidget(more);
    layout->addStretch(1);
    return page;
}

QWidget* TTheMainForm::BuildAdvertPage(const QString& heading, const QString& text, const QString& path)
{
    auto* page = new QWidget(m_pages);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Heading(heading, page));
    layout->addWidget(Paragraph(text, page));
    auto* link = new QLabel(LinkHtml(path, QStringLiteral("Read more on the Markwright site")), page);
    link->setTextFormat(Qt::RichText);
    connect(link, &QLabel::linkActivated, this, &TTheMainForm::OpenSiteDocument);
    layout->addWidget(link);
    layout->addStretch(1);
    return page;
}

QWidget* TTheMainForm::BuildSideBar()
{
    m_sideBar = new QToolBox(this);
    m_sideBar->setObjectName(QStringLiteral("sideBar"));
    auto folder = [this](const QString& title, const QList<std::pair<QString, std::function<void()>>>& items) {
        auto* widget = new QWidget(m_sideBar);
        auto* layout = new QVBoxLayout(widget);
        layout->setContentsMargins(0, 0, 0, 0);
        for (const auto& [text, action] : items) {
            auto* button = new QPushButton(text, widget);
            button->setObjectName(text);
            button->setFlat(true);
            button->setCursor(Qt::PointingHandCursor);
            button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 4px 10px; }"));
            connect(button, &QPushButton::clicked, this, action);
            layout->addWidget(button);
        }
        layout->addStretch(1);
        m_sideBar->addItem(widget, title);
    };
    folder(QStringLiteral("Internet Options"),
           {{QStringLiteral("Send Email"), [this] { RunFeature(Feature::SendEmail, true); }},
            {QStringLiteral("Email WWW Passwords"), [this] { RunFeature(Feature::EmailPasswords, true); }},
            {QStringLiteral("Logon to WWW Teacher Account"), [this] { LogonToTeacherAccount(); }},
            {QStringLiteral("Register and Setup"), [this] { RunFeature(Feature::Registration, false); }}});
    folder(QStringLiteral("Import/Export"),
           {{QStringLiteral("Import"), [this] { RunFeature(Feature::Import, false); }},
            {QStringLiteral("Export"), [this] { RunFeature(Feature::Export, false); }},
            {QStringLiteral("Edit Import/Export Drivers"), [this] { RunFeature(Feature::EditDrivers, false); }}});
    folder(QStringLiteral("Help"),
           {{QStringLiteral("Help Contents"), [this] { OpenHelpTopic(m_context, 1); }},
            {QStringLiteral("FAQ"), [this] { OpenSiteDocument(QStringLiteral("/faq.htm")); }}});
    const QFontMetrics metrics = m_sideBar->fontMetrics();
    m_sideBar->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("Logon to WWW Teacher Account")) +
                               3 * metrics.height());
    m_sideBar->setMaximumWidth(2 * m_sideBar->minimumWidth());
    return m_sideBar;
}

void TTheMainForm::BuildMenus()
{
    auto addAction = [this](QMenu* menu, const QString& text, const QKeySequence& keys, auto slot) {
        QAction* action = menu->addAction(text);
        if (!keys.isEmpty())
            action->setShortcut(keys);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    auto currentCategory = [this] {
        switch (m_pages->currentIndex()) {
        case GradebooksPage:
            return Category::Gbooks;
        case ReportsPage:
            return Category::Reports;
        case LessonsPage:
            return Category::Lessons;
        default:
            return Category::Test;
        }
    };
    auto showDocumentPage = [this](Category category) {
        const int page = category == Category::Gbooks    ? GradebooksPage
                         : category == Category::Reports ? ReportsPage
                         : category == Category::Lessons ? LessonsPage
                                                         : ExamsPage;
        m_pages->setCurrentIndex(page);
    };

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    addAction(file, QStringLiteral("&New..."), QKeySequence::New, [this, currentCategory, showDocumentPage] {
        const Category category = currentCategory();
        showDocumentPage(category);
        NewDocument(category);
    });
    addAction(file, QStringLiteral("&Open Test..."), QKeySequence::Open, [this] {
        if (m_openTest)
            m_openTest->ShowFor(this);
    });
    addAction(file, QStringLiteral("Open &Selected"), QKeySequence(Qt::CTRL | Qt::Key_Return),
              [this, currentCategory, showDocumentPage] {
                  const Category category = currentCategory();
                  showDocumentPage(category);
                  OpenSelected(category);
              });
    addAction(file, QStringLiteral("&Browse..."), QKeySequence(Qt::CTRL | Qt::Key_B),
              [this, currentCategory, showDocumentPage] {
                  const Category category = currentCategory();
                  showDocumentPage(category);
                  BrowseDocument(category);
              });
    QAction* remove = addAction(file, QStringLiteral("&Delete Selected"), QKeySequence::Delete,
                                [this, currentCategory] { DeleteSelected(currentCategory()); });
    // Delete acts on the lists only: in text fields the key keeps its meaning.
    remove->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    for (CataloguePage* page : m_documentPages)
        if (page)
            page->List()->addAction(remove);
    addAction(file, QStringLiteral("&Find Category"), QKeySequence::Find, [this] {
        for (CataloguePage* page : m_documentPages)
            if (page && page->isVisible())
                page->Filter()->setFocus();
    });
    file->addSeparator();
    QMenu* go = file->addMenu(QStringLiteral("&Go To Page"));
    for (int page = 0; page < PageCount; ++page) {
        QAction* action = go->addAction(Caption(page));
        action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + (page + 1) % 10)));
        connect(action, &QAction::triggered, this, [this, page] { m_pages->setCurrentIndex(page); });
    }
    file->addSeparator();
    QAction* quit = addAction(file, QStringLiteral("E&xit"), QKeySequence::Quit, [this] { close(); });
    quit->setMenuRole(QAction::QuitRole);

    QMenu* online = menuBar()->addMenu(QStringLiteral("&Online"));
    addAction(online, QStringLiteral("Post Test to Internet"), QKeySequence(), [this] {
        m_pages->setCurrentIndex(ExamsPage);
        PostSelectedTest();
    });
    addAction(online, QStringLiteral("Retrieve Handed-In Exams From Internet"), QKeySequence(),
              [this] { RunFeature(Feature::RetrieveHandedInExams, true); });
    online->addSeparator();
    addAction(online, QStringLiteral("Post Gradebook to Internet"), QKeySequence(), [this] {
        m_pages->setCurrentIndex(GradebooksPage);
        PostSelectedGradebook();
    });
    addAction(online, QStringLiteral("Check for new students who enrolled"), QKeySequence(),
              [this] { RunFeature(Feature::CheckEnrollments, true); });
    addAction(online, QStringLiteral("Get Gradebook from Internet"), QKeySequence(), [this] {
        m_pages->setCurrentIndex(GradebooksPage);
        GetSelectedGradebook();
    });
    online->addSeparator();
    addAction(online, QStringLiteral("Send Email"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E),
              [this] { RunFeature(Feature::SendEmail, true); });
    addAction(online, QStringLiteral("Email WWW Passwords"), QKeySequence(),
              [this] { RunFeature(Feature::EmailPasswords, true); });
    addAction(online, QStringLiteral("Logon to WWW Teacher Account"), QKeySequence(),
              [this] { LogonToTeacherAccount(); });
    addAction(online, QStringLiteral("Register and Setup"), QKeySequence(),
              [this] { RunFeature(Feature::Registration, false); });
    online->addSeparator();
    addAction(online, QStringLiteral("Server/Backup"), QKeySequence(),
              [this] { m_pages->setCurrentIndex(ServerBackupPage); });

    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    addAction(tools, QStringLiteral("Import"), QKeySequence(Qt::CTRL | Qt::Key_I),
              [this] { RunFeature(Feature::Import, false); });
    addAction(tools, QStringLiteral("Export"), QKeySequence(Qt::CTRL | Qt::Key_E),
              [this] { RunFeature(Feature::Export, false); });
    addAction(tools, QStringLiteral("Edit Import/Export Drivers"), QKeySequence(),
              [this] { RunFeature(Feature::EditDrivers, false); });
    tools->addSeparator();
    addAction(tools, QStringLiteral("Import Exam from Word to Markwright Exam"), QKeySequence(),
              [this] { RunFeature(Feature::ImportWordDocument, false); });
    addAction(tools, QStringLiteral("Retrieve Administrative Student Database List"), QKeySequence(),
              [this] { RunFeature(Feature::RetrieveAdministrativeList, true); });

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    addAction(help, QStringLiteral("Help Contents"), QKeySequence::HelpContents,
              [this] { OpenHelpTopic(m_context, 1); });
    addAction(help, QStringLiteral("FAQ"), QKeySequence(), [this] { OpenSiteDocument(QStringLiteral("/faq.htm")); });
    help->addSeparator();
    QAction* about = addAction(help, QStringLiteral("&About Markwright"), QKeySequence(), [this] { ShowAbout(); });
    about->setMenuRole(QAction::AboutRole);
}

void TTheMainForm::ApplyCaptions()
{
    setWindowTitle(Build::kProductName + QStringLiteral(" (July 2000)"));
    m_programCaption->setText(Build::kProductName + QStringLiteral(" (v") + Build::kVersion +
                              QStringLiteral(" released on ") + Build::ReleaseDate() + QLatin1Char(')'));
    const QString site = FeatureDispatch::Of(m_context).SiteAddress(m_context);
    m_siteLink->setText(LinkHtml(site, QStringLiteral("Access on-line at ") + site));
    m_logonServerLink->setText(LinkHtml(site, QStringLiteral("Student/Teacher Logon Server At ") + site));
    if (m_backupName->text().isEmpty())
        m_backupName->setText(QStringLiteral("Backup ") + m_context.Today().toString(ShortDatePattern()));
    m_saveOnlyToServer->setChecked(m_context.Settings().saveOnlyToServer);
}

void TTheMainForm::SetVersionOutdated(bool outdated)
{
    m_oldVersionLink->setVisible(outdated);
}

void TTheMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (event->spontaneous())
        return;
    ApplyCaptions();
    WriteMasterFile(m_context);
    if (!m_shownOnce) {
        m_shownOnce = true;
        const int remembered = m_context.Settings().lastMainPage;
        if (remembered >= 0 && remembered < m_pages->count() && m_pages->isTabVisible(remembered) &&
            m_pages->isTabEnabled(remembered) && remembered != m_pages->currentIndex()) {
            m_pages->setCurrentIndex(remembered); // refills through PageShown
            return;
        }
    }
    RefillCurrentPage();
}

void TTheMainForm::PageShown(int page)
{
    RefillCurrentPage();
    if (page == SupportPage) {
        m_sideBar->setCurrentIndex(kHelpFolder);
        const globalsetuptype& settings = m_context.Settings();
        m_fromLabel->setText(settings.email + QStringLiteral(" (") + settings.fullName + QLatin1Char(')'));
    }
}

void TTheMainForm::RefillCurrentPage()
{
    const int page = m_pages->currentIndex();
    for (CataloguePage* documents : m_documentPages) {
        if (documents && m_pages->widget(page) == documents) {
            documents->ResetFilter();
            return;
        }
    }
    if (page == GradedExamsPage)
        m_gradedModel->setStringList(FeatureDispatch::Of(m_context).GradedExamTestNames(m_context));
}

void TTheMainForm::AfterCatalogueCommand(const FeatureResult& result)
{
    WriteMasterFile(m_context);
    if (result.editor)
        EditorOpened(result.editor);
    else
        RefillCurrentPage();
}

void TTheMainForm::EditorOpened(QWidget* editor)
{
    m_editor = editor;
    editor->installEventFilter(this);
    hide();
}

bool TTheMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editor && event->type() == QEvent::Hide && !static_cast<QWidget*>(watched)->isVisible()) {
        m_editor->removeEventFilter(this);
        m_editor = nullptr;
        show();
        raise();
        activateWindow();
    }
    return QMainWindow::eventFilter(watched, event);
}

void TTheMainForm::OpenSelected(Category category)
{
    const CataloguePage* page = DocumentPage(category);
    AfterCatalogueCommand(CatalogueCommands::Open(m_context, category, page ? page->SelectedIndex() : -1, this));
}

void TTheMainForm::NewDocument(Category category)
{
    AfterCatalogueCommand(CatalogueCommands::New(m_context, category, this));
}

void TTheMainForm::BrowseDocument(Category category)
{
    AfterCatalogueCommand(CatalogueCommands::Browse(m_context, category, this));
}

void TTheMainForm::DeleteSelected(Category category)
{
    const CataloguePage* page = DocumentPage(category);
    if (!page)
        return;
    CatalogueCommands::Delete(m_context, category, page->SelectedIndex(), page->SelectedText());
    AfterCatalogueCommand({});
}

void TTheMainForm::RunFeature(Feature feature, bool needsAccount)
{
    if (needsAccount && !CatalogueCommands::EnsureOnlineAccount(m_context, this))
        return;
    FeatureRequest request;
    request.parent = this;
    const FeatureResult result = FeatureDispatch::Of(m_context).Run(m_context, feature, request);
    if (result.editor)
        EditorOpened(result.editor);
}

void TTheMainForm::OpenSelectedGradedExam()
{
    const QModelIndexList rows = m_gradedList->selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        m_context.GetPrompter().Inform(QStringLiteral("Please select from the list first, or click NEW."));
        return;
    }
    FeatureRequest request;
    request.parent = this;
    request.name = rows.constFirst().data().toString();
    const FeatureResult result = FeatureDispatch::Of(m_context).Run(m_context, Feature::OpenGradedExams, request);
    if (result.editor)
        EditorOpened(result.editor);
}

void TTheMainForm::PostSelectedTest()
{
    const int index = DocumentPage(Category::Test)->SelectedIndex();
    if (index < 1) {
        m_context.GetPrompter().Inform(QStringLiteral("Please select an exam first and then click post to internet."));
        return;
    }
    const CatalogueEntry entry = m_context.Catalogue(Category::Test).GetEntry(index);
    if (!FileExists(entry.fileName)) {
        m_context.GetPrompter().Inform(QStringLiteral("This file [") + entry.fileName +
                                       QStringLiteral("] cannot be found."));
        return;
    }
    if (!CatalogueCommands::EnsureOnlineAccount(m_context, this))
        return;
    FeatureRequest request;
    request.parent = this;
    request.fileName = entry.fileName;
    request.catalogueIndex = index;
    request.name = entry.name;
    FeatureDispatch& dispatch = FeatureDispatch::Of(m_context);
    if (!dispatch.Run(m_context, Feature::PostTest, request).done)
        return;
    if (AskYesNo(m_context, QStringLiteral("Would you like to send your exam to another teacher?")))
        dispatch.Run(m_context, Feature::SendFile, request);
}

void TTheMainForm::SendSelectedFile(Category category)
{
    const CataloguePage* page = DocumentPage(category);
    const int index = page ? page->SelectedIndex() : -1;
    if (index < 1) {
        m_context.GetPrompter().Inform(QStringLiteral("No file selected."));
        return;
    }
    const CatalogueEntry entry = m_context.Catalogue(category).GetEntry(index);
    if (!FileExists(entry.fileName)) {
        m_context.GetPrompter().Inform(QStringLiteral("This file [") + entry.fileName +
                                       QStringLiteral("] cannot be found."));
        return;
    }
    if (!CatalogueCommands::EnsureOnlineAccount(m_context, this))
        return;
    FeatureRequest request;
    request.parent = this;
    request.fileName = entry.fileName;
    request.catalogueIndex = index;
    request.name = entry.name;
    FeatureDispatch::Of(m_context).Run(m_context, Feature::SendFile, request);
}

void TTheMainForm::PostSelectedGradebook()
{
    const int index = DocumentPage(Category::Gbooks)->SelectedIndex();
    if (index < 1) {
        m_context.GetPrompter().Inform(QStringLiteral("Please select a gradebook first."));
        return;
    }
    if (!CatalogueCommands::EnsureOnlineAccount(m_context, this))
        return;
    FeatureRequest request;
    request.parent = this;
    request.fileName = m_context.Catalogue(Category::Gbooks).GetEntry(index).fileName;
    request.catalogueIndex = index;
    FeatureDispatch::Of(m_context).Run(m_context, Feature::PostGradebook, request);
}

void TTheMainForm::GetSelectedGradebook()
{
    if (!AskYesNo(m_context,
                  QStringLiteral("This function retrieves the gradebook information posted on-line for this class. "
                                 "The data you have on-disk will be erased.  If you do not want to over-write your "
                                 "data on disk with the data from the web, then do not continue.  Do you want to "
                                 "continue?")))
        return;
    const int index = DocumentPage(Category::Gbooks)->SelectedIndex();
    if (index < 1) {
        m_context.GetPrompter().Inform(QStringLiteral("Please select a gradebook first."));
        return;
    }
    if (!CatalogueCommands::EnsureOnlineAccount(m_context, this))
        return;
    FeatureRequest request;
    request.parent = this;
    request.fileName = m_context.Catalogue(Category::Gbooks).GetEntry(index).fileName;
    request.catalogueIndex = index;
    FeatureDispatch::Of(m_context).Run(m_context, Feature::GetGradebook, request);
    RefillCurrentPage();
}

void TTheMainForm::SendSupportMessage()
{
    if (!CatalogueCommands::EnsureOnlineAccount(m_context, this))
        return;
    FeatureRequest request;
    request.parent = this;
    request.name = m_fromLabel->text();
    request.subject = m_subject->text();
    request.text = m_message->toPlainText();
    if (!FeatureDispatch::Of(m_context).Run(m_context, Feature::SupportMessage, request).done)
        return;
    m_subject->clear();
    m_message->clear();
    m_pages->setCurrentIndex(ExamsPage);
}

void TTheMainForm::LogonToTeacherAccount()
{
    if (!CatalogueCommands::EnsureOnlineAccount(m_context, this))
        return;
    // The password never travels in an address (it would stay in the
    // browser's history); the server's page asks for it.
    const QString address = FeatureDispatch::Of(m_context).SiteAddress(m_context) + Build::kFormHandlerPath +
                            QStringLiteral("?FORMMODE=TMENU&VER=") + Build::kVersion + QStringLiteral("&WWWNAME=") +
                            QString::fromLatin1(QUrl::toPercentEncoding(m_context.Settings().accountName));
    OpenInBrowser(m_context, address);
}

void TTheMainForm::OpenSiteDocument(const QString& path)
{
    OpenInBrowser(m_context, FeatureDispatch::Of(m_context).SiteAddress(m_context) + path);
}

void TTheMainForm::SaveOnlyToServerToggled(bool checked)
{
    if (checked && !CatalogueCommands::EnsureOnlineAccount(m_context, this)) {
        m_saveOnlyToServer->setChecked(m_context.Settings().saveOnlyToServer);
        return;
    }
    FeatureRequest request;
    request.parent = this;
    request.checked = checked;
    FeatureDispatch::Of(m_context).Run(m_context, Feature::SaveOnlyToServer, request);
    // The box shows what the settings hold: unchanged when the feature is
    // missing or refused.
    m_saveOnlyToServer->setChecked(m_context.Settings().saveOnlyToServer);
}

void TTheMainForm::ShowAbout()
{
    QMessageBox box(this);
    box.setWindowTitle(QStringLiteral("About ") + Build::kProductName);
    box.setIconPixmap(ApplicationIcon().pixmap(64, 64));
    box.setTextFormat(Qt::PlainText);
    box.setText(m_programCaption->text());
    box.setInformativeText(QStringLiteral("Tests, gradebooks, grading, reports and lesson plans for teachers.\n"
                                          "Data folder: ") +
                           m_context.DataFolder());
    box.exec();
}

int TTheMainForm::PageToRemember(AppContext& context, int currentPage)
{
    int page = currentPage;
    if (context.Random(30) == 0)
        page = CustomPage;
    if (context.Random(15) == 0)
        page = ProPage;
    return page;
}

void TTheMainForm::closeEvent(QCloseEvent* event)
{
    if (m_closed) {
        event->accept();
        return;
    }
    FeatureRequest request;
    request.parent = this;
    const FeatureResult confirm = FeatureDispatch::Of(m_context).Run(m_context, Feature::ConfirmClose, request);
    if (confirm.available && !confirm.done) {
        event->ignore();
        return;
    }
    QSettings geometry;
    geometry.setValue(QStringLiteral("MainWindow/geometry"), saveGeometry());
    if (auto* splitter = findChild<QSplitter*>(QStringLiteral("splitter")))
        geometry.setValue(QStringLiteral("MainWindow/splitter"), splitter->saveState());
    RunCloseSequence();
    m_closed = true;
    event->accept();
}

void TTheMainForm::RunCloseSequence()
{
    // Every step runs whatever the one before it did, so that the program
    // always ends.
    try {
        globalsetuptype& settings = m_context.Settings();
        if (settings.saveOnlyToServer)
            settings.protectLocalFiles = false;
        const int page = PageToRemember(m_context, m_pages->currentIndex());
        if (page != settings.lastMainPage && m_context.HasMaster()) {
            settings.lastMainPage = page;
            SaveSettings(m_context);
        }
    } catch (...) {
    }
    try {
        const bool hadMaster = m_context.HasMaster();
        if (hadMaster && !m_context.CloseMaster())
            m_context.GetPrompter().Inform(QStringLiteral("The master file [") + m_context.Paths().master +
                                           QStringLiteral("] could not be written, so the changes to the document "
                                                          "lists and settings since it was last written are lost. "
                                                          "Markwright will now close."));
    } catch (...) {
    }
    try {
        FeatureRequest request;
        FeatureDispatch::Of(m_context).Run(m_context, Feature::StopServerConnection, request);
    } catch (...) {
    }
    try {
        for (const QString& file : m_context.Paths().serverDataFiles)
            DeleteFileIfExists(file);
    } catch (...) {
    }
}
