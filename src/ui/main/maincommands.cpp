/*
 * Runs the main window's commands through the program's FeatureDispatch. When a command needs it,
 * the online account is checked first, and any editor the command opened is announced through
 * EditorOpened so the window can hide. It also opens site pages and the teacher account page in
 * the browser.
 */
#include "ui/main/maincommands.h"

#include "core/appcontext.h"
#include "core/settings.h"
#include "core/startup.h"
#include "ui/main/cataloguecommands.h"
#include "ui/online/onlinecommands.h"

#include <QUrl>
#include <QWidget>

MainCommands::MainCommands(AppContext& context, QWidget* window)
    : QObject(window), m_context(context), m_window(window)
{
}

FeatureResult MainCommands::Run(const FeatureRequest& request, bool needsAccount)
{
    // The empty FeatureResult (not available, not done, no editor) tells callers the command never
    // ran.
    if (needsAccount && !CatalogueCommands::EnsureOnlineAccount(m_context, m_window))
        return {};
    const FeatureResult result = FeatureDispatch::Of(m_context).Run(m_context, request, m_window);
    if (result.editor)
        emit EditorOpened(result.editor);
    return result;
}

void MainCommands::OpenSiteDocument(const QString& path) const
{
    // The path is appended to the site address as is, so it must carry its own leading separator.
    OpenInBrowser(m_context, FeatureDispatch::Of(m_context).SiteAddress(m_context) + path);
}

void MainCommands::LogonToTeacherAccount()
{
    if (!CatalogueCommands::EnsureOnlineAccount(m_context, m_window))
        return;
    // The password never travels in an address (it would stay in the
    // browser's history): the page opens with a one-time token.
    Online::OpenAccountPage(m_context, QStringLiteral("TMENU"), m_window);
}
