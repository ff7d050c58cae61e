/*
 * Keeps one OnlineSession per application context, created on first request, holding the chosen
 * server endpoint, a single HTTP client set up with the settings' proxy, and hooks that windows or
 * tests can replace. Post and PostStreamed both go through Run, which shows a progress box and
 * gives the send step options whose progress callback updates the box and stops the transfer once
 * Cancel is pressed. Run then records the failure and, if asked, tells the teacher. Exchange adds
 * ProcessExtras after a good reply, where the server's commands run, save errors are shown and the
 * remaining actions go to the action handler.
 */
#include "ui/online/onlinesession.h"

#include "core/appcontext.h"
#include "core/prompter.h"
#include "core/settings.h"
#include "net/encoding.h"
#include "ui/online/proxydialog.h"
#include "ui/online/statusdialog.h"

#include <QApplication>
#include <QNetworkAccessManager>

namespace {

// Holder kept in the context's state under kOnlineSession; the unique_ptr lets Of create the
// session lazily and keep it for as long as the context holds the slot.
struct SessionSlot
{
    std::unique_ptr<OnlineSession> session;
};
const StateKey<SessionSlot> kOnlineSession{"online session"};

const QString kConnectionFailed = QStringLiteral(
    "Sorry, connection failed to the internet.  Be sure you are connected to the Internet first.");
const QString kEditProxy =
    QStringLiteral("Sorry, could not connect to the Internet.  You have a proxy port setup.  "
                   "Would you like to edit your proxy settings?");
const QString kUseProxy = QStringLiteral("Sorry, could not connect to the Internet.  Make sure you are "
                                         "connected. If you are connected, are you using a "
                                         "proxy server (ie: you are using a firewall software)?");

} // namespace

OnlineSession::OnlineSession(AppContext& context)
    : m_context(context), m_endpoint(Net::AddressesFromSettings(context.Settings())),
      m_client(std::make_unique<QNetworkAccessManager>())
{
    // The default proxy editor runs the proxy dialog through RunDialog, so a replaced dialog
    // runner also drives this dialog; SetProxyEditor can swap it out entirely.
    m_proxyEditor = [this](QWidget* parent) {
        TProxyDialog dialog(m_context, parent);
        RunDialog(dialog);
    };
    // The endpoint from the initializer list is rebuilt here with the settings' server choice, and
    // the client gets the settings' proxy before any post is made.
    ChooseServer();
    ApplyProxy();
}

OnlineSession::~OnlineSession() = default;

OnlineSession& OnlineSession::Of(AppContext& context)
{
    SessionSlot& slot = context.State(kOnlineSession);
    // The first call for a context creates the session; every later call returns that same object.
    if (!slot.session)
        slot.session = std::make_unique<OnlineSession>(context);
    return *slot.session;
}

void OnlineSession::ChooseServer()
{
    // Re-entry guard: a nested call while one is running returns at once, and the outer call
    // decides the endpoint.
    if (m_choosing)
        return;
    m_choosing = true;
    // The addresses are read again from the settings so edits there take effect; the choice is
    // applied only after the rebuild.
    m_endpoint = Net::ServerEndpoint(Net::AddressesFromSettings(m_context.Settings()));
    m_endpoint.ChooseServer(m_context.Settings().serverChoice);
    m_choosing = false;
}

int OnlineSession::RunDialog(QDialog& dialog)
{
    // When a runner is set it replaces exec, and its return value stands in for the dialog's
    // result.
    return m_runDialog ? m_runDialog(dialog) : dialog.exec();
}

void OnlineSession::ApplyProxy()
{
    Net::ConfigureHttpClient(*m_client, m_context.Settings());
}

QUrl OnlineSession::FormHandlerFor(int serverChoice) const
{
    // A separate endpoint built from the same addresses, so the session's own chosen server is
    // left unchanged.
    Net::ServerEndpoint other(m_endpoint.Addresses());
    other.ChooseServer(serverChoice);
    return other.FormHandlerUrl();
}

Net::PostResult OnlineSession::Post(const QString& requestText, Net::PostMode mode, const QString& status,
                                    QWidget* parent, Failures failures, const std::optional<QUrl>& address)
{
    // The lambda captures the arguments by reference, and Run calls it before returning. A given
    // address overrides the endpoint, as with the FormHandlerFor result used for a file sent to
    // the other server.
    return Run(status, parent, failures, [&](const Net::PostOptions& options) {
        return address ? Net::PostRequest(*m_client, *address, requestText, mode, options)
                       : Net::PostRequest(*m_client, m_endpoint, requestText, mode, options);
    });
}

Net::PostResult OnlineSession::PostStreamed(const Net::StreamedBody& body, const QString& requestText,
                                            const Net::ReplySink& sink, const QString& status,
                                            QWidget* parent, Failures failures)
{
    // Options are taken by value so the sink can be added to Run's copy. With a device the body is
    // streamed to the form handler; without one the request text goes as a direct post.
    return Run(status, parent, failures, [&](Net::PostOptions options) {
        options.replySink = sink;
        return body.device
                   ? Net::PostRequest(*m_client, m_endpoint.FormHandlerUrl(), body, options)
                   : Net::PostRequest(*m_client, m_endpoint, requestText, Net::PostMode::Direct, options);
    });
}

Net::PostResult OnlineSession::Run(const QString& status, QWidget* parent, Failures failures,
                                   const std::function<Net::PostResult(const Net::PostOptions&)>& send)
{
    // The box lives on the stack for the whole post; m_box is cleared afterwards, so StatusBox
    // gives null between posts.
    TStatusDialog box(parent);
    m_box = &box;
    box.Start(status);
    box.show();
    box.raise();
    emit PostStarted(&box);

    // Starts from the options given to SetPostOptions, with only the progress callback replaced.
    Net::PostOptions options = m_options;
    TStatusDialog* shown = &box;
    options.progress = [shown](qint64 done, qint64 total) {
        shown->SetProgress(done, total);
        // Returning false after Cancel tells the transport to stop; the callback holds the box's
        // address, which is valid only while Run is running.
        return !shown->Cancelled();
    };
    const Net::PostResult result = send(options);
    box.hide();
    m_box = nullptr;
    // Set for Quiet as well as Tell, so LastPostFailed also reports failures nobody was told
    // about.
    m_lastFailed = !result.Ok();
    if (!result.Ok() && failures == Failures::Tell)
        TellFailure(result, parent);
    return result;
}

void OnlineSession::TellFailure(const Net::PostResult& result, QWidget* parent)
{
    using Outcome = Net::PostResult::Outcome;
    Prompter& ask = m_context.GetPrompter();
    // Ok and Cancelled say nothing; Refused and TooLarge show the error text the result carries;
    // Failed and TimedOut go on to the connection questions.
    switch (result.outcome) {
    case Outcome::Ok:
    case Outcome::Cancelled:
        return;
    case Outcome::Refused:
    case Outcome::TooLarge:
        ask.Inform(result.error);
        return;
    case Outcome::Failed:
    case Outcome::TimedOut:
        break;
    }
    // When the host was not found, the general message is skipped and only the proxy question is
    // asked.
    if (!result.hostNotFound)
        ask.Inform(kConnectionFailed);
    // The question depends on whether the settings hold a proxy: editing it if there is one,
    // otherwise asking whether one is used. The editor opens only on yes and only when one is set.
    const bool proxySet = Net::ProxyFromSettings(m_context.Settings()).has_value();
    if (ask.AskYesNo(proxySet ? kEditProxy : kUseProxy) && m_proxyEditor)
        m_proxyEditor(parent);
}

QByteArray OnlineSession::Exchange(const QString& requestText, Net::PostMode mode, const QString& status,
                                   QWidget* parent, Failures failures)
{
    const Net::PostResult result = Post(requestText, mode, status, parent, failures);
    // A failed post returns an empty body and skips ProcessExtras, so a reply's commands run only
    // after success.
    if (!result.Ok())
        return {};
    ProcessExtras(result.body, parent);
    return result.body;
}

void OnlineSession::SendRequest(const QString& mode, const QString& payload, QWidget* parent)
{
    // Goes through Exchange, so the server's reply to this request is also processed.
    Exchange(Net::GenericRequestText(mode, m_context.Settings(), payload), Net::PostMode::Direct,
             QStringLiteral("Sending to Server"), parent);
}

Net::ExtrasResult OnlineSession::ProcessExtras(const QByteArray& body, QWidget* parent)
{
    // The editor state is read once per reply and passed along, so commands can depend on whether
    // an editor is open.
    const EditorState editors = Editors();
    Net::ExtrasEnvironment environment{
        m_context, m_endpoint,
        [this, parent](const QString& mode, const QString& payload) {
            const Net::PostResult result =
                Post(Net::GenericRequestText(mode, m_context.Settings(), payload), Net::PostMode::Direct,
                     QStringLiteral("Sending to Server"), parent);
            return result.Ok() ? result.body : QByteArray();
        },
        editors.editorOpen, editors.gradebookEditorOpen};
    Net::ExtrasResult result = Net::ProcessServerExtras(body, environment);
    // Only a reply that names a default server choice replaces the one held; it is kept in memory
    // only.
    if (result.defaultServerChoice)
        m_defaultServerChoice = result.defaultServerChoice;
    for (const QString& error : result.saveErrors)
        m_context.GetPrompter().Inform(error);
    // Without an action handler the actions are dropped, though they stay in the returned result.
    if (m_actions)
        for (const Net::ExtraAction& action : result.actions)
            m_actions(action, parent);
    return result;
}
