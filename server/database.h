#pragma once

#include "core/status.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>

// The server's storage: one schema on SQLite or PostgreSQL through QtSql.
// Each thread that touches the database gets its own connection (QtSql
// connections belong to the thread that opened them). Every statement is
// prepared with bound values.
namespace Server {

struct DatabaseTarget
{
    enum class Kind { Sqlite, Postgres };
    Kind kind = Kind::Sqlite;
    QString sqlitePath;
    QString host;
    int port = 5432;
    QString user;
    QString password;
    QString name;
};

// "sqlite:PATH" or "postgres://user:password@host:port/name" (also
// "postgresql://"; "?host=/socket/dir" selects a local socket folder).
std::optional<DatabaseTarget> ParseDatabaseTarget(const QString& text, QString* error);

class Database
{
public:
    explicit Database(DatabaseTarget target);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens the first connection and brings the schema up to date.
    Status Open();
    const DatabaseTarget& Target() const { return m_target; }
    bool IsPostgres() const { return m_target.kind == DatabaseTarget::Kind::Postgres; }

    // This thread's connection, opened on first use.
    QSqlDatabase Connection();

    int SchemaVersion();

    // SQLite takes one writer at a time and makes the others sleep and
    // retry; writers of this process queue here instead.
    std::unique_lock<std::mutex> WriterTurn();

private:
    Status Migrate();

    DatabaseTarget m_target;
    QString m_prefix;
    std::mutex m_writer;
};

struct PreparedStatement;

// A prepared statement on this thread's connection with positional values.
// Each thread keeps its statements prepared for the life of its connection,
// so a statement is parsed once per thread rather than once per request; a
// statement already in use further up the same thread gets a fresh one.
class Sql
{
public:
    Sql(Database& db, const QString& statement, std::initializer_list<QVariant> values = {});
    ~Sql();
    Sql(const Sql&) = delete;
    Sql& operator=(const Sql&) = delete;
    // Runs it; false (with the error logged) when it failed.
    bool Exec();
    bool Next() { return m_query->next(); }
    QVariant Value(int i) const { return m_query->value(i); }
    qint64 Int(int i) const { return m_query->value(i).toLongLong(); }
    QString Text(int i) const { return m_query->value(i).toString(); }
    QByteArray Bytes(int i) const { return m_query->value(i).toByteArray(); }
    int RowsAffected() const { return m_query->numRowsAffected(); }
    // Runs a statement that ends in "RETURNING id": the id, or nothing. The
    // statement is finished at once, so a transaction around it can commit.
    std::optional<qint64> ReturnedId();
    QString Error() const;

private:
    std::shared_ptr<PreparedStatement> m_statement;
    std::optional<QSqlQuery> m_own;
    QSqlQuery* m_query = nullptr;
    bool m_prepared = false;
};

// A transaction on this thread's connection; rolled back unless committed.
class Transaction
{
public:
    explicit Transaction(Database& db);
    ~Transaction();
    bool Commit();

private:
    std::unique_lock<std::mutex> m_turn;
    QSqlDatabase m_connection;
    bool m_open = false;
};

} // namespace Server
