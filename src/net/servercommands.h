#pragma once

#include <QString>
#include <optional>

// The parts of the server's commands that need no window: recognising the
// name and reading the argument. Carrying a command out may ask the user or
// open a window, which this library never does.
namespace Net {

enum class ServerCommandKind {
    Unknown,
    ShareFiles,       // SHAREF
    RunBackup,        // RUN1
    RunStudentList,   // RUN2
    DefaultServer,    // SETDEFSOPT
    TempHost,         // TEMPHOST
    ScriptPath,       // SERVERHTTP2
    EditedClasses,    // EDCLASS
    Enrollments,      // ENR
    HandedInExams,    // GEX
    LastExamNumber,   // SETLEL
    ShowMessage,      // SMSG
    TurnOn,           // TURNO
    RegistrationMode, // REGMODE
    AccountNumber,    // CLASSID
    OpenBrowser,      // LOADBROWS
    AskYesNo,         // ASKYNQUEST
    AskText,          // ASKQUEST
    LatestVersion,    // LMWV
};

// Names are matched exactly; anything else is Unknown and ignored.
ServerCommandKind ParseCommandName(const QString& name);

// "mode/question" split at the first "/"; nothing without a "/".
struct ModeQuestion
{
    QString mode;
    QString question;
};
std::optional<ModeQuestion> SplitModeQuestion(const QString& argument);

// SETDEFSOPT: the server choice 0 or 1; nothing for any other argument.
std::optional<int> ParseServerChoice(const QString& argument);

// LMWV carries the latest version times 100; this program is 166.
struct VersionNotice
{
    bool showOldVersionLink = false;
    QString supportLine; // empty when nothing newer exists
};
VersionNotice LatestVersionNotice(const QString& argument);

} // namespace Net
