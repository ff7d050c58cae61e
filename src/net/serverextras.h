#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class AppContext;
class QNetworkAccessManager;

// Carrying out the messages and commands that a reply embeds. Messages and
// questions go through the context's Prompter; settings a command changes
// are saved at once; the server may move the form handler only to addresses
// the endpoint's checks accept. What needs an editor, a window or another
// online operation comes back to the caller as requested actions.
namespace Net {

class ServerEndpoint;
struct PostOptions;

// Sends the generic request (mode, payload) and gives the reply body; an
// empty body when the transfer failed (the caller has told the user).
using RequestSender = std::function<QByteArray(const QString& mode, const QString& payload)>;

struct ExtrasEnvironment
{
    AppContext& context;
    ServerEndpoint& endpoint;
    // The answers to ASKQUEST, ASKYNQUEST and EDCLASS go back through it;
    // its replies are processed in turn, one level deeper.
    RequestSender send;
    // The gradebook editor, the test editor or the report designer is visible.
    bool editorOpen = false;
    bool gradebookEditorOpen = false;
};

struct ExtraAction
{
    enum class Kind {
        RetrieveSharedFiles, // SHAREF
        StartBackup,         // RUN1
        RetrieveStudentList, // RUN2
        RefreshGradebooks,   // EDCLASS confirmed twice: classNumbers
        RetrieveEnrollments, // ENR confirmed
        RetrieveExams,       // GEX confirmed
        ShowMainPage,        // page
        ShowOldVersionLink,  // LMWV: this version is far behind
        ShowLatestVersion,   // LMWV: text for the Support page
    };
    Kind kind = Kind::RetrieveSharedFiles;
    QStringList classNumbers;
    int page = 0;
    QString text;

    bool operator==(const ExtraAction&) const = default;
};

struct ExtrasResult
{
    // In the order the commands ran, nested replies included.
    QList<ExtraAction> actions;
    // SETDEFSOPT without a registered account: the server choice the online
    // start-up applies before offering registration. Never stored.
    std::optional<int> defaultServerChoice;
    // The errors of settings saves that failed.
    QStringList saveErrors;
    // Commands not carried out: unknown names, refused or malformed
    // arguments, and commands of replies nested too deep ("NAME argument").
    QStringList ignored;
    // Follow-up requests sent, as "mode/payload".
    QStringList sent;
};

// A command's follow-up request gets a reply whose commands run one level
// deeper; the top reply is level 1. Replies deeper than this still show
// their messages, but their commands are ignored, so a server cannot keep
// the program asking questions forever.
inline constexpr int kMaxExtrasLevel = 3;

ExtrasResult ProcessServerExtras(const QByteArray& body, ExtrasEnvironment& environment);

// The sender the program uses: the generic request with the account's
// credentials, posted directly to the endpoint's form handler.
RequestSender PostingSender(QNetworkAccessManager& client, const ServerEndpoint& endpoint,
                            AppContext& context, const PostOptions& options);

} // namespace Net
