#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class AppContext;
class QWidget;

// Every editor and operation the main window and its dialogs start. Each is
// reached through the one FeatureDispatch of the running program, so that a
// library that brings an editor registers it here and every command that
// needs it starts working.
enum class Feature {
    // Editors (they hide the main window while open)
    NewTest,          // a new test, then its "Test Options" dialog
    OpenTest,         // request.fileName: the test editor on that file
    SwitchTest,       // "Open Test": offer to save the current test, then load request.fileName
    NewGradebook,
    OpenGradebook,    // request.fileName
    NewReport,
    OpenReport,       // request.fileName, request.catalogueIndex
    NewLessonPlan,
    OpenLessonPlan,   // request.fileName, request.catalogueIndex
    OpenGradedExams,  // request.name: the test whose handed-in exams are graded
    // Online operations
    Registration,     // the "Registration" dialog
    PostTest,         // request.fileName
    SendFile,         // the send-file dialog for request.fileName
    RetrieveHandedInExams,
    PostGradebook,    // request.fileName
    CheckEnrollments,
    GetGradebook,     // request.fileName
    SendEmail,
    EmailPasswords,
    SupportMessage,   // request.name: "From:" text, request.subject, request.text
    RetrieveAdministrativeList,
    // Backup and restore
    BackupToServer,   // request.name: the backup name
    BackupToDisk,     // request.name: the backup name
    ListServerBackups,
    RestoreFromDisk,
    SaveOnlyToServer, // request.checked: the new state of the check box
    // Import and export
    Import,
    Export,
    EditDrivers,
    ImportWordDocument,
    // Steps of the close that other parts take part in; missing ones are
    // skipped without a word.
    ConfirmClose,     // may refuse the close (FeatureResult::done false)
    StopServerConnection,
    Count
};

struct FeatureRequest
{
    QString fileName;
    QString name;
    QString subject;
    QString text;
    int catalogueIndex = -1;
    bool checked = false;
    QWidget* parent = nullptr;
};

struct FeatureResult
{
    bool available = false; // a handler was registered
    bool done = false;      // the handler carried the command out (false: refused or cancelled)
    // An editor window the handler opened and showed; the main window hides
    // while it is visible and comes back when it hides.
    QWidget* editor = nullptr;
};

// The one place where commands meet the editors and operations that carry
// them out. One instance per AppContext: `FeatureDispatch::Of(context)`.
class FeatureDispatch
{
public:
    using Handler = std::function<FeatureResult(AppContext&, const FeatureRequest&)>;
    // A file to open: the chosen path, or empty when cancelled.
    using OpenFileChooser = std::function<QString(QWidget* parent, const QString& caption, const QString& startPath,
                                                  const QString& filter, const QString& defaultSuffix)>;
    // The test names that handed-in exams refer to, in list order.
    using GradedExamNames = std::function<QStringList(AppContext&)>;

    FeatureDispatch();

    static FeatureDispatch& Of(AppContext& context);

    void Register(Feature feature, Handler handler);
    void Unregister(Feature feature);
    bool IsAvailable(Feature feature) const;

    // Runs the feature. Without a handler the user is told plainly that the
    // feature is not in this version (close steps are skipped silently).
    FeatureResult Run(AppContext& context, Feature feature, const FeatureRequest& request = {});

    void SetOpenFileChooser(OpenFileChooser chooser) { m_chooseFile = std::move(chooser); }
    QString ChooseOpenFile(QWidget* parent, const QString& caption, const QString& startPath, const QString& filter,
                           const QString& defaultSuffix) const;

    void SetGradedExamNames(GradedExamNames names) { m_gradedExamNames = std::move(names); }
    QStringList GradedExamTestNames(AppContext& context) const;

    // The maker's site for the chosen server; the server exchange replaces
    // it when it knows better (a server's "TEMPHOST").
    void SetSiteAddress(std::function<QString(AppContext&)> site) { m_siteAddress = std::move(site); }
    QString SiteAddress(AppContext& context) const;

private:
    std::array<Handler, size_t(Feature::Count)> m_handlers;
    OpenFileChooser m_chooseFile;
    GradedExamNames m_gradedExamNames;
    std::function<QString(AppContext&)> m_siteAddress;
};

// What the user reads for a feature: "The test editor", "Posting a test", ...
QString FeatureTitle(Feature feature);
// "<title> is not available yet in this version of Markwright."
QString FeatureNotAvailableMessage(Feature feature);
