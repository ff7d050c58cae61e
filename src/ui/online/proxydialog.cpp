/*
 * Shows the settings' proxy host and port for editing. OK runs Store and then accepts; Cancel
 * leaves the settings untouched.
 */
#include "ui/online/proxydialog.h"

#include "core/appcontext.h"
#include "core/messages.h"
#include "core/prompter.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "ui/online/onlinesession.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TProxyDialog::TProxyDialog(AppContext& context, QWidget* parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("proxyDialog"));
    setWindowTitle(QStringLiteral("Proxy Configuration"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Please enter the name or IP Address of a Proxy server:"), this));
    m_host = new QLineEdit(context.Settings().proxyHost, this);
    m_host->setObjectName(QStringLiteral("host"));
    layout->addWidget(m_host);
    layout->addWidget(
        new QLabel(QStringLiteral("Please enter the port number of a Proxy server to connect to:"), this));
    m_port = new QLineEdit(context.Settings().proxyPort, this);
    m_port->setObjectName(QStringLiteral("port"));
    layout->addWidget(m_port);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    // Store runs before accept, so the settings hold the new values by the time the dialog closes.
    // The dialog closes even when saving fails.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        Store();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TProxyDialog::Store()
{
    globalsetuptype& settings = m_context.Settings();
    settings.proxyHost = TrimTrailingSpaces(m_host->text());
    settings.proxyPort = TrimTrailingSpaces(m_port->text());
    // A failed save is reported, but the new values stay in memory and the client still gets them.
    if (const Status saved = SaveSettings(m_context); !saved)
        m_context.GetPrompter().Inform(CouldNotWriteMessage(m_context.Paths().master, saved));
    // Rebuilds the session client's proxy from the settings just changed; the session is created
    // here if none exists yet.
    OnlineSession::Of(m_context).ApplyProxy();
}
