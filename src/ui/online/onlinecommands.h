#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class AppContext;
class QWidget;

// The online operations the windows start: each builds its request, posts
// it through the session (progress box, Cancel, failure questions), runs the
// reply's commands and tells the teacher the outcome.
namespace Online {

// The "Registration" dialog; true when the account is registered after it.
bool ShowRegistration(AppContext& context, QWidget* parent);
// Posts the test at `path` (the current test when it is that one) to the
// classes the teacher picks. True when the server took it.
bool PostTest(AppContext& context, const QString& path, QWidget* parent);
bool SendFile(AppContext& context, const QString& path, const QString& documentName, QWidget* parent);
bool RetrieveHandedInExams(AppContext& context, QWidget* parent);
bool PostGradebook(AppContext& context, const QString& path, QWidget* parent);
bool CheckEnrollments(AppContext& context, QWidget* parent);
// Replaces the class file at `path` with the server's copy.
bool GetGradebook(AppContext& context, const QString& path, QWidget* parent);
// Every catalogued gradebook whose class number is listed.
void RefreshGradebooks(AppContext& context, const QStringList& classNumbers, QWidget* parent);
bool SendSupportMessage(AppContext& context, const QString& from, const QString& subject, const QString& text,
                        QWidget* parent);
bool RetrieveAdministrativeList(AppContext& context, QWidget* parent);
// A page of the teacher's account ("TMENU", "TBAKMENU", "SERVER1") in the
// browser, opened with a one-time token from the server.
void OpenAccountPage(AppContext& context, const QString& page, QWidget* parent);
// The talk with the server once the main window is first shown.
void RunOnlineStartup(AppContext& context, QWidget* mainWindow);
// The step of the start-up talk that fetches the teacher's data when it is
// kept on the server only; it runs after the registration step.
void SetServerOnlyStartup(AppContext& context, std::function<void(QWidget* parent)> step);

} // namespace Online

// What the server's commands and the operations ask of the main window.
struct MainWindowLinks
{
    std::function<void(int page)> showPage;
    // The graded exams came in: the page shown is filled again.
    std::function<void()> refill;
    // The server says this version is far behind.
    std::function<void()> versionOutdated;
    // The Support page's note of the newest version the server knows.
    std::function<void(const QString& line)> latestVersion;
    // The editor the main window is hidden for, if any.
    std::function<QWidget*()> openEditor;
};

// Registers the online operations with the dispatch point and lets the
// server's commands reach the main window `owner`.
void RegisterOnlineCommands(AppContext& context, QWidget* owner, MainWindowLinks links = {});
// Runs the online start-up shortly after `mainWindow` is first shown.
void ScheduleOnlineStartup(AppContext& context, QWidget* mainWindow);
