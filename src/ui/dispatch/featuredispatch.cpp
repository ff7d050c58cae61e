/*
 * Routes program commands to handlers registered per Feature. It also supplies replaceable hooks
 * for choosing a file to open, for reading the graded-exam test names and for the site address.
 * One instance lives in each context's state and is reached through Of. Run looks up the request's
 * feature in a fixed array indexed by the enum. When that slot is empty it tells the user;
 * otherwise it forwards the request. FeatureTitle and FeatureNotAvailableMessage build the text
 * shown for such empty slots.
 */
#include "ui/dispatch/featuredispatch.h"

#include "core/appcontext.h"
#include "core/prompter.h"
#include "grading/gradedexamnames.h"

#include <QFileDialog>

FeatureDispatch::FeatureDispatch()
{
    // The default chooser accepts only an existing file and returns an empty string on cancel or
    // when nothing was selected.
    m_chooseFile = [](QWidget* parent, const QString& caption, const QString& startPath,
                      const QString& filter, const QString& defaultSuffix) {
        QFileDialog dialog(parent, caption, startPath, filter);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setDefaultSuffix(defaultSuffix);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().constFirst();
    };
    // By default the test names are read from the configured exams path and the site is the
    // built-in address.
    m_gradedExamNames = [](AppContext& context) { return ReadGradedExamTestNames(context.Paths().exams); };
    m_siteAddress = [](AppContext&) { return Build::kSiteAddress; };
}

namespace {
const StateKey<FeatureDispatch> kFeatureDispatch{"commands of the program"};
} // namespace

FeatureDispatch& FeatureDispatch::Of(AppContext& context)
{
    return context.State(kFeatureDispatch);
}

void FeatureDispatch::Register(Feature feature, Handler handler)
{
    // Each Feature value indexes its own slot, and registering again replaces the earlier handler.
    m_handlers[size_t(feature)] = std::move(handler);
}

void FeatureDispatch::Unregister(Feature feature)
{
    // An empty slot makes IsAvailable false and makes Run show the not-available message.
    m_handlers[size_t(feature)] = nullptr;
}

bool FeatureDispatch::IsAvailable(Feature feature) const
{
    return bool(m_handlers[size_t(feature)]);
}

FeatureResult FeatureDispatch::Run(AppContext& context, const FeatureRequest& request, QWidget* parent)
{
    const Feature feature = FeatureOf(request);
    const Handler& handler = m_handlers[size_t(feature)];
    if (!handler) {
        // The two close steps are skipped without a message. Either way the default result comes
        // back: available false, done false, no editor.
        if (feature != Feature::ConfirmClose && feature != Feature::StopServerConnection)
            context.GetPrompter().Inform(FeatureNotAvailableMessage(feature));
        return {};
    }
    FeatureResult result = handler(context, request, parent);
    // Set here, so a handler need only fill done and editor.
    result.available = true;
    return result;
}

QString FeatureDispatch::ChooseOpenFile(QWidget* parent, const QString& caption, const QString& startPath,
                                        const QString& filter, const QString& defaultSuffix) const
{
    // A chooser cleared by setting an empty function counts as cancelled.
    return m_chooseFile ? m_chooseFile(parent, caption, startPath, filter, defaultSuffix) : QString();
}

QStringList FeatureDispatch::GradedExamTestNames(AppContext& context) const
{
    // With no name reader the list is empty.
    return m_gradedExamNames ? m_gradedExamNames(context) : QStringList();
}

QString FeatureDispatch::SiteAddress(AppContext& context) const
{
    // Without a site function the built-in address is used.
    return m_siteAddress ? m_siteAddress(context) : Build::kSiteAddress;
}

QString FeatureTitle(Feature feature)
{
    // Several features share one title; for example, both lesson plan commands and ClassPlanner
    // read "The lesson planner".
    switch (feature) {
    case Feature::NewTest:
    case Feature::OpenTest:
    case Feature::SwitchTest:
        return QStringLiteral("The test editor");
    case Feature::NewGradebook:
    case Feature::OpenGradebook:
        return QStringLiteral("The gradebook editor");
    case Feature::NewReport:
    case Feature::OpenReport:
        return QStringLiteral("The report designer");
    case Feature::NewLessonPlan:
    case Feature::OpenLessonPlan:
        return QStringLiteral("The lesson planner");
    case Feature::OpenGradedExams:
        return QStringLiteral("Grading handed-in exams");
    case Feature::Registration:
        return QStringLiteral("Online registration");
    case Feature::PostTest:
        return QStringLiteral("Posting a test to the Internet");
    case Feature::SendFile:
        return QStringLiteral("Sending a file to another teacher");
    case Feature::RetrieveHandedInExams:
        return QStringLiteral("Retrieving handed-in exams");
    case Feature::PostGradebook:
        return QStringLiteral("Posting a gradebook to the Internet");
    case Feature::CheckEnrollments:
        return QStringLiteral("Checking for enrolled students");
    case Feature::GetGradebook:
        return QStringLiteral("Getting a gradebook from the Internet");
    case Feature::SendEmail:
        return QStringLiteral("The e-mail composer");
    case Feature::EmailPasswords:
        return QStringLiteral("E-mailing passwords");
    case Feature::SupportMessage:
        return QStringLiteral("Sending a message to support");
    case Feature::RetrieveAdministrativeList:
        return QStringLiteral("Retrieving the administrative student list");
    case Feature::BackupToServer:
        return QStringLiteral("Backup to the server");
    case Feature::BackupToDisk:
        return QStringLiteral("Backup to disk");
    case Feature::ListServerBackups:
        return QStringLiteral("Listing the backups on the server");
    case Feature::RestoreFromDisk:
        return QStringLiteral("Restoring from disk");
    case Feature::SaveOnlyToServer:
        return QStringLiteral("Saving all data on the server");
    case Feature::Import:
        return QStringLiteral("Importing class data");
    case Feature::Export:
        return QStringLiteral("Exporting class data");
    case Feature::EditDrivers:
        return QStringLiteral("The import/export driver editor");
    case Feature::ImportWordDocument:
        return QStringLiteral("Importing a Word document as an exam");
    case Feature::PrintGradebook:
        return QStringLiteral("Printing the gradebook");
    case Feature::EmailGrades:
        return QStringLiteral("E-mailing grades");
    case Feature::EmailAttendance:
        return QStringLiteral("E-mailing attendance notices");
    case Feature::SeatingChart:
        return QStringLiteral("The seating chart");
    case Feature::ClassPlanner:
        return QStringLiteral("The lesson planner");
    case Feature::ImportClassData:
        return QStringLiteral("Importing data from other classes");
    case Feature::PrintTest:
        return QStringLiteral("Printing a test");
    case Feature::AddExamToGradebook:
        return QStringLiteral("Adding an exam to a gradebook");
    // These have no title of their own and fall through to "This feature".
    case Feature::ConfirmClose:
    case Feature::StopServerConnection:
    case Feature::Count:
        break;
    }
    return QStringLiteral("This feature");
}

QString FeatureNotAvailableMessage(Feature feature)
{
    // For example, PostTest gives "Posting a test to the Internet is not available yet in this
    // version of ", followed by the product name and a full stop.
    return FeatureTitle(feature) + QStringLiteral(" is not available yet in this version of ") +
           Build::kProductName + QLatin1Char('.');
}
