#pragma once

// The real markwright-server as a child process on a free loopback port,
// on a database of its own: a SQLite file in a temporary folder, or a fresh
// database in a temporary PostgreSQL cluster that runs under its own
// (non-root) user for the whole test run.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

enum class Backend { Sqlite, Postgres };

// The PostgreSQL programs' folder, or empty when PostgreSQL is not installed.
QString PostgresBinFolder();

class ServerProcess
{
public:
    explicit ServerProcess(Backend backend, QStringList extraArguments = {});
    ~ServerProcess();

    // Empty when the server is running; why it is not otherwise.
    const QString& Error() const { return m_error; }
    // "http://127.0.0.1:PORT"
    const QString& Base() const { return m_base; }
    const QString& DatabaseSpec() const { return m_db; }
    QString LogPath() const { return m_dir.filePath(QStringLiteral("server.log")); }
    QString DataFolder() const { return m_dir.path(); }
    QByteArray Log() const;

    // Runs "markwright-server <command> --db ... <arguments>"; its stdout,
    // or empty when it failed.
    QByteArray RunCommand(const QString& command, const QStringList& arguments) const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_db;
    QString m_base;
    QString m_error;
};
