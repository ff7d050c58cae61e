#pragma once

#include "core/status.h"

#include <QList>
#include <QString>
#include <memory>

namespace httplib {
class Server;
}

// The HTTP side: one or more listeners (HTTPS with a certificate, plain
// HTTP only on this machine unless allowed) that hand the form posts at the
// two script paths to the form handler. Bodies larger than the cap are read
// off and refused with a message; the log has one line per request without
// form values or query strings.
namespace Server {

class FormHandler;

struct ListenAddress
{
    QString host = QStringLiteral("127.0.0.1");
    int port = 8080; // 0 picks a free port
    bool tls = false;
};

struct ServiceConfig
{
    QList<ListenAddress> listen;
    QString certPath;
    QString keyPath;
    bool allowHttp = false;
    qint64 maxBodyBytes = 64LL * 1024 * 1024;
    // The bound on any body the connection reads at all, so that a backup
    // up to the accounts' cap (in its encoded form) can arrive.
    qint64 maxBackupBodyBytes = 8LL * 1024 * 1024 * 1024;
    int threads = 16;
};

// "HOST:PORT", "[v6]:PORT", optionally with "http://" or "https://" before
// it; without a scheme it is HTTPS exactly when a certificate is configured.
bool ParseListenAddress(const QString& text, bool tlsDefault, ListenAddress& out);
bool IsLoopbackHost(const QString& host);

class HttpService
{
public:
    HttpService(FormHandler& handler, ServiceConfig config);
    ~HttpService();

    // Binds every listener; the ports chosen are in Config().listen after it.
    Status Bind();
    // Serves until Stop(); returns when every listener has stopped.
    void Run();
    void Stop();
    const ServiceConfig& Config() const { return m_config; }

private:
    void Configure(httplib::Server& server, bool tls);

    FormHandler& m_handler;
    ServiceConfig m_config;
    std::vector<std::unique_ptr<httplib::Server>> m_servers;
};

} // namespace Server
