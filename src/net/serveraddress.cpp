/*
 * Keeps the form-handler address as a base plus a script path. A ServerEndpoint starts on the main
 * server. ChooseServer switches both parts to one of the two configured servers, each with its own
 * fixed script path. The server's commands can change either part for the run only through
 * AcceptTempHost and AcceptScriptPath, and a rejected argument leaves the state unchanged.
 * MaySendCredentials decides which addresses may receive account fields.
 */
#include "net/serveraddress.h"

#include "core/settings.h"

#include <QHostAddress>

namespace Net {

ServerAddresses AddressesFromSettings(const globalsetuptype& settings)
{
    ServerAddresses addresses;
    // The setting is trimmed before the check, so a value of only spaces keeps the default
    // address.
    if (!settings.mainServer.trimmed().isEmpty())
        addresses.main = settings.mainServer.trimmed();
    if (!settings.alternateServer.trimmed().isEmpty())
        addresses.alternate = settings.alternateServer.trimmed();
    return addresses;
}

namespace {

// Each server has its own fixed script path. Because ChooseServer resets both base and path, a
// replaced path lasts only until the next choice.
const QString kMainScript = QStringLiteral("/cgibin/mw2.cgi");
const QString kAlternateScript = QStringLiteral("/cgi-bin/mw2.cgi");

QString WithoutTrailingSlash(QString address)
{
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    return address;
}

bool IsPlainPathChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' ||
           u == '_' || u == '.' || u == '~' || u == '/';
}

} // namespace

ServerEndpoint::ServerEndpoint(ServerAddresses addresses)
    : m_addresses(std::move(addresses)), m_base(WithoutTrailingSlash(m_addresses.main)), m_path(kMainScript)
{
}

void ServerEndpoint::ChooseServer(int choice)
{
    if (choice == 0) {
        m_base = WithoutTrailingSlash(m_addresses.alternate);
        m_path = kAlternateScript;
    } else {
        m_base = WithoutTrailingSlash(m_addresses.main);
        m_path = kMainScript;
    }
}

bool ServerEndpoint::ReplaceBase(const QString& argument)
{
    const std::optional<QString> base = AcceptTempHost(argument, m_addresses);
    if (!base)
        return false;
    // The accepted base is scheme plus authority only, so it needs no slash trimming.
    m_base = *base;
    return true;
}

bool ServerEndpoint::ReplaceScriptPath(const QString& argument)
{
    const std::optional<QString> path = AcceptScriptPath(argument);
    if (!path)
        return false;
    m_path = *path;
    return true;
}

QUrl ServerEndpoint::FormHandlerUrl() const
{
    // StrictMode makes a malformed result an invalid URL instead of a corrected guess.
    return QUrl(m_base + m_path, QUrl::StrictMode);
}

std::optional<QString> AcceptTempHost(const QString& argument, const ServerAddresses& addresses)
{
    const QString text = argument.trimmed();
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return std::nullopt;
    if (!url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        return std::nullopt;
    if (!url.path().isEmpty() && url.path() != QLatin1String("/"))
        return std::nullopt;
    const QString host = url.host();
    bool known = false;
    for (const QString& configured : {addresses.main, addresses.alternate}) {
        const QUrl server(configured);
        if (server.isValid() && !server.host().isEmpty() &&
            server.host().compare(host, Qt::CaseInsensitive) == 0)
            known = true;
    }
    if (!known)
        return std::nullopt;
    return QStringLiteral("https://") + url.authority(QUrl::FullyEncoded);
}

std::optional<QString> AcceptScriptPath(const QString& argument)
{
    const QString path = argument.trimmed();
    // "/cgi-bin/x.cgi" passes. "cgi/x", "/a//b", "/a/../b" and "/a?b" are refused.
    if (!path.startsWith(QLatin1Char('/')) || path.contains(QLatin1String("//")) ||
        path.contains(QLatin1String("..")))
        return std::nullopt;
    for (const QChar c : path)
        if (!IsPlainPathChar(c))
            return std::nullopt;
    return path;
}

bool MaySendCredentials(const QUrl& address)
{
    // Any user info refuses the address. Plain http is allowed only to this machine, and every
    // other scheme is refused.
    if (!address.isValid() || !address.userInfo().isEmpty())
        return false;
    if (address.scheme() == QLatin1String("https"))
        return true;
    if (address.scheme() != QLatin1String("http"))
        return false;
    return IsLoopbackHost(address);
}

bool IsLoopbackHost(const QUrl& address)
{
    if (address.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress host(address.host());
    return !host.isNull() && host.isLoopback();
}

} // namespace Net
