#pragma once

#include "ui/dispatch/featuredispatch.h"

#include <QObject>

class AppContext;
class QWidget;

// How the main window's pages, side bar and menus run their commands: the
// online account checked first where the command needs it, the editor a
// command opens announced so that the window hides while it is open.
class MainCommands : public QObject
{
    Q_OBJECT
public:
    MainCommands(AppContext& context, QWidget* window);

    AppContext& Context() const { return m_context; }
    QWidget* Window() const { return m_window; }

    // Runs a command; nothing happens when it needs the online account and
    // there is none after the "Registration" dialog.
    FeatureResult Run(const FeatureRequest& request, bool needsAccount = false);

    // Opens a page of the maker's site for the chosen server.
    void OpenSiteDocument(const QString& path) const;
    // "Logon to WWW Teacher Account": the server's teacher menu in the browser.
    void LogonToTeacherAccount();

signals:
    void EditorOpened(QWidget* editor);

private:
    AppContext& m_context;
    QWidget* m_window;
};
