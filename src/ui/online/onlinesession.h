#pragma once

#include "net/serveraddress.h"
#include "net/serverextras.h"
#include "net/transport.h"
#include "ui/online/statusdialog.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class AppContext;
class QNetworkAccessManager;
class QDialog;
class QWidget;

// The program's connection to its server for the whole run: the form
// handler's address (the server chosen in the settings, and the server's
// own replacements), one HTTP client with the proxy of the settings, the
// progress box, the connection-failure questions and the carrying out of
// the commands a reply brings. Requests wait in a local event loop, so the
// windows keep working and Cancel stops the transfer at any moment.
class OnlineSession : public QObject
{
    Q_OBJECT
public:
    explicit OnlineSession(AppContext& context);
    ~OnlineSession() override;

    static OnlineSession& Of(AppContext& context);

    AppContext& Context() const { return m_context; }
    Net::ServerEndpoint& Endpoint() { return m_endpoint; }
    QNetworkAccessManager& Client() { return *m_client; }

    // Takes the server choice and the two addresses from the settings. A
    // call made while one runs does nothing.
    void ChooseServer();
    void ApplyProxy();
    // The form handler of the server with that choice (the other server's,
    // for a document sent to a teacher there).
    QUrl FormHandlerFor(int serverChoice) const;

    enum class Failures {
        Tell,  // the failure messages and the proxy question
        Quiet, // nothing is said (the start-up talk)
    };
    // Posts with the progress box showing `status`; a failure is told to the
    // teacher as the connection-failure questions say. The reply's commands
    // are not run here.
    Net::PostResult Post(const QString& requestText, Net::PostMode mode, const QString& status,
                         QWidget* parent, Failures failures = Failures::Tell,
                         const std::optional<QUrl>& address = std::nullopt);
    // The same for a body streamed from a device, or a reply handed to a
    // sink as it arrives (either may be left empty): a backup of any size.
    Net::PostResult PostStreamed(const Net::StreamedBody& body, const QString& requestText,
                                 const Net::ReplySink& sink, const QString& status, QWidget* parent,
                                 Failures failures = Failures::Tell);
    // Post, then the reply's messages and commands; the body (empty when the
    // transfer failed).
    QByteArray Exchange(const QString& requestText, Net::PostMode mode, const QString& status,
                        QWidget* parent, Failures failures = Failures::Tell);
    // The generic request (mode, payload), as the server's questions are
    // answered.
    void SendRequest(const QString& mode, const QString& payload, QWidget* parent);
    // Shows the reply's messages and runs its commands; what needs another
    // window goes to the action handler.
    Net::ExtrasResult ProcessExtras(const QByteArray& body, QWidget* parent);

    // What the commands of replies ask of the windows.
    using ActionHandler = std::function<void(const Net::ExtraAction&, QWidget* parent)>;
    void SetActionHandler(ActionHandler handler) { m_actions = std::move(handler); }
    // Whether an editor (and which) is open, for the commands that wait.
    struct EditorState
    {
        bool editorOpen = false;
        bool gradebookEditorOpen = false;
    };
    void SetEditorState(std::function<EditorState()> state) { m_editorState = std::move(state); }
    EditorState Editors() const { return m_editorState ? m_editorState() : EditorState{}; }
    // Opens the proxy dialog (tests replace it).
    void SetProxyEditor(std::function<void(QWidget*)> editor) { m_proxyEditor = std::move(editor); }
    void SetPostOptions(const Net::PostOptions& options) { m_options = options; }
    // Runs the online dialogs (exec); tests replace it to drive the dialog's
    // controls and give its result.
    void SetDialogRunner(std::function<int(QDialog&)> runner) { m_runDialog = std::move(runner); }
    int RunDialog(QDialog& dialog);

    // The server choice a "SETDEFSOPT" asked for; the start-up applies it
    // before offering registration. Never stored.
    std::optional<int> DefaultServerChoice() const { return m_defaultServerChoice; }

    // The progress box while a post runs.
    TStatusDialog* StatusBox() const { return m_box; }
    // The last failure told or kept quiet; empty after a post that worked.
    bool LastPostFailed() const { return m_lastFailed; }

signals:
    // A post began; its progress box is showing.
    void PostStarted(TStatusDialog* box);

private:
    Net::PostResult Run(const QString& status, QWidget* parent, Failures failures,
                        const std::function<Net::PostResult(const Net::PostOptions&)>& send);
    void TellFailure(const Net::PostResult& result, QWidget* parent);

    AppContext& m_context;
    Net::ServerEndpoint m_endpoint;
    std::unique_ptr<QNetworkAccessManager> m_client;
    Net::PostOptions m_options;
    QPointer<TStatusDialog> m_box;
    ActionHandler m_actions;
    std::function<EditorState()> m_editorState;
    std::function<void(QWidget*)> m_proxyEditor;
    std::function<int(QDialog&)> m_runDialog;
    std::optional<int> m_defaultServerChoice;
    bool m_choosing = false;
    bool m_lastFailed = false;
};
