#pragma once

#include <QString>
#include <QUrl>
#include <optional>

struct globalsetuptype;

// Where the form-handler script lives. Two servers keep their roles (main
// and alternate); their base addresses (scheme, host and port) are settings.
// The form-handler address is always the base followed by the script path.
namespace Net {

struct ServerAddresses
{
    QString main = QStringLiteral("https://localhost:8443");
    QString alternate = QStringLiteral("http://127.0.0.1:8080");
};
// The addresses the teacher set (an empty setting keeps the default).
ServerAddresses AddressesFromSettings(const globalsetuptype& settings);

class ServerEndpoint
{
public:
    // Until a server is chosen, the main server's address is used.
    explicit ServerEndpoint(ServerAddresses addresses = {});

    // Choice 0 is the alternate server, anything else the main one.
    void ChooseServer(int choice);

    // The server's replacements for the rest of the run ("TEMPHOST" and
    // "SERVERHTTP2"); an argument that fails the checks below changes
    // nothing and gives false.
    bool ReplaceBase(const QString& argument);
    bool ReplaceScriptPath(const QString& argument);

    const ServerAddresses& Addresses() const { return m_addresses; }
    const QString& Base() const { return m_base; }
    const QString& ScriptPath() const { return m_path; }
    QUrl FormHandlerUrl() const;

private:
    ServerAddresses m_addresses;
    QString m_base;
    QString m_path;
};

// A base address the server may switch to: https only, on the host of one
// of the configured servers, without user, path, query or fragment. Gives
// the normalised base ("https://host[:port]"), or nothing.
std::optional<QString> AcceptTempHost(const QString& argument, const ServerAddresses& addresses);
// A script path the server may switch to: a plain absolute path of letters,
// digits and "-", "_", ".", "~", "/", without "//" or "..". Gives the path,
// or nothing.
std::optional<QString> AcceptScriptPath(const QString& argument);

// Account credentials go only over HTTPS or to this machine.
bool MaySendCredentials(const QUrl& address);
// "localhost" or a loopback address: traffic that never leaves this machine.
bool IsLoopbackHost(const QUrl& address);

} // namespace Net
