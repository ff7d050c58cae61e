/*
 * Builds the Support page as one column: the program caption, two links to the chosen server's
 * site, a hidden link and line about newer versions, an account login button, and a boxed form for
 * a message to support. The link labels start empty and ApplyCaptions fills them; ShowSender fills
 * the From line, and the main window calls it each time the page is shown. Send hands the three
 * texts to MainCommands and clears the form only when the request reports done.
 */
#include "ui/main/supportpane.h"

#include "core/appcontext.h"
#include "core/settings.h"
#include "core/startup.h"
#include "ui/main/maincommands.h"
#include "ui/main/pagewidgets.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace PageWidgets;

SupportPane::SupportPane(MainCommands& commands, QWidget* parent) : QWidget(parent), m_commands(commands)
{
    setObjectName(QStringLiteral("supportPage"));
    auto* layout = new QVBoxLayout(this);
    m_programCaption = Heading(QString(), this);
    m_programCaption->setObjectName(QStringLiteral("programCaption"));
    layout->addWidget(m_programCaption);
    // Created with empty text and no target; ApplyCaptions sets both once the server's site
    // address is known.
    m_siteLink = Link({}, {}, this);
    m_siteLink->setObjectName(QStringLiteral("siteLink"));
    m_logonServerLink = Link({}, {}, this);
    m_logonServerLink->setObjectName(QStringLiteral("logonServerLink"));
    // Hidden until SetVersionOutdated(true); activating it ignores the href given here and opens
    // the site's /dl.htm through MainCommands.
    m_oldVersionLink =
        Link(QStringLiteral("dl"),
             QStringLiteral("This version of Markwright is old.  Click here to download the latest!"), this);
    m_oldVersionLink->setObjectName(QStringLiteral("oldVersionLink"));
    m_oldVersionLink->setVisible(false);
    for (QLabel* link : {m_siteLink, m_logonServerLink, m_oldVersionLink})
        layout->addWidget(link);
    // Plain text so a line from the server is shown literally; SetLatestVersion hides it again for
    // an empty line.
    m_latestVersion = new QLabel(this);
    m_latestVersion->setObjectName(QStringLiteral("latestVersion"));
    m_latestVersion->setTextFormat(Qt::PlainText);
    m_latestVersion->setVisible(false);
    layout->addWidget(m_latestVersion);
    AppContext& context = m_commands.Context();
    // Both site links open whatever href ApplyCaptions put in them.
    auto open = [&context](const QString& link) { OpenInBrowser(context, link); };
    connect(m_siteLink, &QLabel::linkActivated, this, open);
    connect(m_logonServerLink, &QLabel::linkActivated, this, open);
    connect(m_oldVersionLink, &QLabel::linkActivated, this,
            [this] { m_commands.OpenSiteDocument(QStringLiteral("/dl.htm")); });
    auto* login = new QPushButton(QStringLiteral("Login to my &account on-line"), this);
    login->setObjectName(QStringLiteral("loginOnline"));
    login->setToolTip(QStringLiteral("Open your teacher account on the server in the web browser"));
    connect(login, &QPushButton::clicked, &m_commands, &MainCommands::LogonToTeacherAccount);
    auto* loginRow = new QHBoxLayout;
    loginRow->addWidget(login);
    loginRow->addStretch(1);
    layout->addLayout(loginRow);

    auto* box = new QGroupBox(QStringLiteral("Message to support"), this);
    auto* form = new QFormLayout(box);
    m_from = new QLabel(box);
    m_from->setObjectName(QStringLiteral("from"));
    // Plain text keeps an address or name that holds angle brackets or ampersands from being read
    // as markup.
    m_from->setTextFormat(Qt::PlainText);
    // A label of a text, not of a field: no Alt letter to reach it.
    form->addRow(new QLabel(QStringLiteral("From:"), box), m_from);
    m_subject = new QLineEdit(box);
    m_subject->setObjectName(QStringLiteral("subject"));
    form->addRow(QStringLiteral("Su&bject:"), m_subject);
    m_message = new QPlainTextEdit(box);
    m_message->setObjectName(QStringLiteral("message"));
    // Tab moves on to Send instead of typing a tab character into the message.
    m_message->setTabChangesFocus(true);
    // A row of one widget spans both columns of the form.
    form->addRow(m_message);
    auto* send = new QPushButton(QStringLiteral("Se&nd"), box);
    send->setObjectName(QStringLiteral("send"));
    send->setToolTip(QStringLiteral("Send the message to Markwright support"));
    auto* sendRow = new QHBoxLayout;
    sendRow->addStretch(1);
    sendRow->addWidget(send);
    form->addRow(sendRow);
    connect(send, &QPushButton::clicked, this, &SupportPane::Send);
    // Stretch 1 gives the message box all spare height, so the text area grows with the window.
    layout->addWidget(box, 1);
}

void SupportPane::ApplyCaptions()
{
    AppContext& context = m_commands.Context();
    // Example: a product name N and version 3.2 give "N (v3.2 released on ", then the release date
    // and a closing parenthesis.
    m_programCaption->setText(Build::kProductName + QStringLiteral(" (v") + Build::kVersion +
                              QStringLiteral(" released on ") + Build::ReleaseDate() + QLatin1Char(')'));
    // Both links point at the same site address; only their wording differs.
    const QString site = FeatureDispatch::Of(context).SiteAddress(context);
    m_siteLink->setText(LinkHtml(site, QStringLiteral("Access on-line at ") + site));
    m_logonServerLink->setText(LinkHtml(site, QStringLiteral("Student/Teacher Logon Server At ") + site));
}

void SupportPane::ShowSender()
{
    const globalsetuptype& settings = m_commands.Context().Settings();
    m_from->setText(settings.email + QStringLiteral(" (") + settings.fullName + QLatin1Char(')'));
}

void SupportPane::SetLatestVersion(const QString& line)
{
    m_latestVersion->setText(line);
    m_latestVersion->setVisible(!line.isEmpty());
}

void SupportPane::SetVersionOutdated(bool outdated)
{
    m_oldVersionLink->setVisible(outdated);
}

void SupportPane::Send()
{
    // The request carries the From text as last set by ShowSender. When it does not report done,
    // the subject and message stay so the user can send again.
    if (!m_commands
             .Run(SupportMessageRequest{m_from->text(), m_subject->text(), m_message->toPlainText()}, true)
             .done)
        return;
    m_subject->clear();
    m_message->clear();
    // The main window answers this by switching to the Exams page.
    emit Sent();
}
