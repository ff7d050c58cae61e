#pragma once

// The real markwright-server on a SQLite file in a temporary folder, on a
// fixed free loopback port so that it can be killed and started again on
// the same database, with a teacher's side that posts in the program's
// wire format and a browser's side that keeps its cookie.

#include <QByteArray>
#include <QHash>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <httplib.h>
#include <memory>

class WebServer
{
public:
    explicit WebServer(QStringList extraArguments = {});
    ~WebServer();

    bool Start();
    // SIGKILL, as a crash or a power cut would.
    void Kill();
    QString Error() const { return m_error; }
    int Port() const { return m_port; }
    QString Folder() const { return m_dir.path(); }

    // A form post in direct mode to the script path; the reply body.
    QByteArray PostForm(const QList<QPair<QByteArray, QByteArray>>& fields) const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QStringList m_extra;
    QString m_error;
    int m_port = 0;
};

// A teacher account with a posted class and test.
struct Teacher
{
    const WebServer& server;
    QByteArray name, password;
    qint64 number = 0;

    bool Register();
    QByteArray Post(const QByteArray& mode, QList<QPair<QByteArray, QByteArray>> fields) const;
    // The data-zone lines of a reply.
    static QStringList ZoneLines(const QByteArray& reply, int zone = 0);
};

// A browser: one cookie jar, no scripts.
class Browser
{
public:
    explicit Browser(int port);
    httplib::Result Get(const std::string& path);
    httplib::Result Post(const std::string& path, const QList<QPair<QString, QString>>& fields);
    bool LogIn(qint64 account, const QString& who, const QString& password);
    // The page's form key, read from the last page fetched.
    QString FormKey() const { return m_formKey; }
    const std::string& Cookie() const { return m_cookie; }

private:
    void Keep(const httplib::Result& result);
    httplib::Client m_client;
    std::string m_cookie;
    QString m_formKey;
};

QByteArray FormBody(const QList<QPair<QString, QString>>& fields);
QByteArray ReadFixture(const QString& name);
