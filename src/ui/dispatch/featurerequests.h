#pragma once

#include "gradebook/attendance.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <variant>

class classtype;

// Every editor and operation the main window and its dialogs start, and the
// request each one takes: one small struct per command, holding exactly
// what that command needs.
enum class Feature {
    // Editors (they hide the main window while open)
    NewTest,
    OpenTest,
    SwitchTest,
    NewGradebook,
    OpenGradebook,
    NewReport,
    OpenReport,
    NewLessonPlan,
    OpenLessonPlan,
    OpenGradedExams,
    // Online operations
    Registration,
    PostTest,
    SendFile,
    RetrieveHandedInExams,
    PostGradebook,
    CheckEnrollments,
    GetGradebook,
    SendEmail,
    EmailPasswords,
    SupportMessage,
    RetrieveAdministrativeList,
    // Backup and restore
    BackupToServer,
    BackupToDisk,
    ListServerBackups,
    RestoreFromDisk,
    SaveOnlyToServer,
    // Import and export
    Import,
    Export,
    EditDrivers,
    ImportWordDocument,
    // Commands of the gradebook editor that other windows carry out
    PrintGradebook,
    EmailGrades,
    EmailAttendance,
    SeatingChart,
    ClassPlanner,
    ImportClassData,
    // Test commands of the test editor
    PrintTest,
    AddExamToGradebook,
    // Steps of the close that other parts take part in; missing ones are
    // skipped without a word.
    ConfirmClose,
    StopServerConnection,
    Count
};

// A new test, then its "Test Options" dialog.
struct NewTestRequest
{
    static constexpr Feature kFeature = Feature::NewTest;
};
struct OpenTestRequest
{
    static constexpr Feature kFeature = Feature::OpenTest;
    QString path;
};
// "Open Test": the editor offers to save the current test, then loads `path`.
struct SwitchTestRequest
{
    static constexpr Feature kFeature = Feature::SwitchTest;
    QString path;
};
struct NewGradebookRequest
{
    static constexpr Feature kFeature = Feature::NewGradebook;
};
struct OpenGradebookRequest
{
    static constexpr Feature kFeature = Feature::OpenGradebook;
    QString path;
};
struct NewReportRequest
{
    static constexpr Feature kFeature = Feature::NewReport;
};
struct OpenReportRequest
{
    static constexpr Feature kFeature = Feature::OpenReport;
    QString path;
    int catalogueIndex = -1;
};
struct NewLessonPlanRequest
{
    static constexpr Feature kFeature = Feature::NewLessonPlan;
};
struct OpenLessonPlanRequest
{
    static constexpr Feature kFeature = Feature::OpenLessonPlan;
    QString path;
    int catalogueIndex = -1;
};
// Grading the handed-in exams of the test named `testName`.
struct OpenGradedExamsRequest
{
    static constexpr Feature kFeature = Feature::OpenGradedExams;
    QString testName;
};
// The "Registration" dialog.
struct RegistrationRequest
{
    static constexpr Feature kFeature = Feature::Registration;
};
struct PostTestRequest
{
    static constexpr Feature kFeature = Feature::PostTest;
    QString path;
    int catalogueIndex = -1;
};
// The send-file dialog for one document.
struct SendFileRequest
{
    static constexpr Feature kFeature = Feature::SendFile;
    QString path;
    QString documentName;
};
struct RetrieveHandedInExamsRequest
{
    static constexpr Feature kFeature = Feature::RetrieveHandedInExams;
};
struct PostGradebookRequest
{
    static constexpr Feature kFeature = Feature::PostGradebook;
    QString path;
    int catalogueIndex = -1;
};
struct CheckEnrollmentsRequest
{
    static constexpr Feature kFeature = Feature::CheckEnrollments;
};
// Replaces the gradebook at `path` with the one posted on-line.
struct GetGradebookRequest
{
    static constexpr Feature kFeature = Feature::GetGradebook;
    QString path;
    int catalogueIndex = -1;
};
struct SendEmailRequest
{
    static constexpr Feature kFeature = Feature::SendEmail;
};
// The password broadcast; after an enrollment only to the students just
// added to the given class files.
struct EmailPasswordsRequest
{
    static constexpr Feature kFeature = Feature::EmailPasswords;
    QStringList classFiles;
    bool newStudentsOnly = false;
};
struct SupportMessageRequest
{
    static constexpr Feature kFeature = Feature::SupportMessage;
    QString from; // the "From:" text
    QString subject;
    QString text;
};
struct RetrieveAdministrativeListRequest
{
    static constexpr Feature kFeature = Feature::RetrieveAdministrativeList;
};
struct BackupToServerRequest
{
    static constexpr Feature kFeature = Feature::BackupToServer;
    QString backupName;
};
struct BackupToDiskRequest
{
    static constexpr Feature kFeature = Feature::BackupToDisk;
    QString backupName;
};
struct ListServerBackupsRequest
{
    static constexpr Feature kFeature = Feature::ListServerBackups;
};
struct RestoreFromDiskRequest
{
    static constexpr Feature kFeature = Feature::RestoreFromDisk;
};
// "Save all my data on server, and restore each time." turned on or off.
struct SaveOnlyToServerRequest
{
    static constexpr Feature kFeature = Feature::SaveOnlyToServer;
    bool on = false;
};
struct ImportRequest
{
    static constexpr Feature kFeature = Feature::Import;
};
struct ExportRequest
{
    static constexpr Feature kFeature = Feature::Export;
};
// The import/export driver editor, on the driver file `path` (empty: the
// list of drivers).
struct EditDriversRequest
{
    static constexpr Feature kFeature = Feature::EditDrivers;
    QString path;
};
struct ImportWordDocumentRequest
{
    static constexpr Feature kFeature = Feature::ImportWordDocument;
};
// "Print out Hard Copy": the report "Gradebook" (its file) printed for the
// class file.
struct PrintGradebookRequest
{
    static constexpr Feature kFeature = Feature::PrintGradebook;
    QString reportPath;
    QString classPath;
};
// The e-mail window for a class's grades or passwords: every student, or
// only `student` (1-based).
struct EmailGradesRequest
{
    static constexpr Feature kFeature = Feature::EmailGrades;
    QString classPath;
    int student = 0;
    bool passwords = false;
};
// The e-mail window for the class's queued attendance notices (the class
// file as saved). Done only when the server took the messages, so that the
// queue is emptied only then.
struct EmailAttendanceRequest
{
    static constexpr Feature kFeature = Feature::EmailAttendance;
    QString classPath;
    std::vector<ParentMessage> notices;
};
// The seating chart window on the class open in the gradebook editor; a
// student picked in the chart is handed back.
struct SeatingChartRequest
{
    static constexpr Feature kFeature = Feature::SeatingChart;
    classtype* doc = nullptr;
    std::function<void(int student)> studentChosen;
};
// The lesson plan of a class (saved first by the gradebook editor).
struct ClassPlannerRequest
{
    static constexpr Feature kFeature = Feature::ClassPlanner;
    QString className;
    QString classPath;
};
// The class import window: students and exams of other classes copied into
// the class open in the gradebook editor.
struct ImportClassDataRequest
{
    static constexpr Feature kFeature = Feature::ImportClassData;
    classtype* doc = nullptr;
};
// Printing the current test (its versions and answer keys).
struct PrintTestRequest
{
    static constexpr Feature kFeature = Feature::PrintTest;
    // Asked once the teacher chose to print the same exam for everyone: the
    // editor's offer to randomize the test first (and save it). False ends
    // the job.
    std::function<bool()> beforeSameExam;
};
// Adds the current test as an exam column of a gradebook.
struct AddExamToGradebookRequest
{
    static constexpr Feature kFeature = Feature::AddExamToGradebook;
    QString testName;
};
// May refuse the close (FeatureResult::done false).
struct ConfirmCloseRequest
{
    static constexpr Feature kFeature = Feature::ConfirmClose;
};
struct StopServerConnectionRequest
{
    static constexpr Feature kFeature = Feature::StopServerConnection;
};

// One alternative per Feature, in the order of the enumeration.
using FeatureRequest = std::variant<
    NewTestRequest, OpenTestRequest, SwitchTestRequest, NewGradebookRequest, OpenGradebookRequest,
    NewReportRequest, OpenReportRequest, NewLessonPlanRequest, OpenLessonPlanRequest, OpenGradedExamsRequest,
    RegistrationRequest, PostTestRequest, SendFileRequest, RetrieveHandedInExamsRequest, PostGradebookRequest,
    CheckEnrollmentsRequest, GetGradebookRequest, SendEmailRequest, EmailPasswordsRequest,
    SupportMessageRequest, RetrieveAdministrativeListRequest, BackupToServerRequest, BackupToDiskRequest,
    ListServerBackupsRequest, RestoreFromDiskRequest, SaveOnlyToServerRequest, ImportRequest, ExportRequest,
    EditDriversRequest, ImportWordDocumentRequest, PrintGradebookRequest, EmailGradesRequest,
    EmailAttendanceRequest, SeatingChartRequest, ClassPlannerRequest, ImportClassDataRequest,
    PrintTestRequest, AddExamToGradebookRequest, ConfirmCloseRequest, StopServerConnectionRequest>;

namespace FeatureRequestOrder {
template <size_t... I> constexpr bool Matches(std::index_sequence<I...>)
{
    return ((std::variant_alternative_t<I, FeatureRequest>::kFeature == Feature(I)) && ...);
}
} // namespace FeatureRequestOrder
static_assert(std::variant_size_v<FeatureRequest> == size_t(Feature::Count), "one request per feature");
static_assert(FeatureRequestOrder::Matches(std::make_index_sequence<size_t(Feature::Count)>()),
              "requests in the order of the features");

inline Feature FeatureOf(const FeatureRequest& request)
{
    return std::visit([](const auto& r) { return std::decay_t<decltype(r)>::kFeature; }, request);
}
