#include "database.h"

#include "log.h"
#include "schema.h"

#include <QHash>
#include <QSqlError>
#include <QStringList>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>
#include <atomic>
#include <memory>

namespace Server {

struct PreparedStatement
{
    QSqlQuery query;
    bool busy = false;
};

namespace {

std::atomic<int> g_instances{0};

// The connections this thread opened and their prepared statements (keyed
// by connection name, a newline and the statement); closed with the thread.
struct ThreadConnections
{
    QStringList names;
    QHash<QString, std::shared_ptr<PreparedStatement>> statements;

    void Forget(const QString& connection)
    {
        const QString prefix = connection + QLatin1Char('\n');
        for (auto it = statements.begin(); it != statements.end();)
            it = it.key().startsWith(prefix) ? statements.erase(it) : std::next(it);
    }
    ~ThreadConnections()
    {
        statements.clear();
        for (const QString& name : names) {
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
    }
};
thread_local ThreadConnections t_connections;

} // namespace

std::optional<DatabaseTarget> ParseDatabaseTarget(const QString& text, QString* error)
{
    DatabaseTarget target;
    if (text.startsWith(QLatin1String("sqlite:"))) {
        target.kind = DatabaseTarget::Kind::Sqlite;
        target.sqlitePath = text.mid(7);
        if (target.sqlitePath.startsWith(QLatin1String("//")))
            target.sqlitePath = target.sqlitePath.mid(2);
        if (target.sqlitePath.isEmpty()) {
            if (error)
                *error = QStringLiteral("sqlite: needs a file path");
            return std::nullopt;
        }
        return target;
    }
    if (text.startsWith(QLatin1String("postgres://")) || text.startsWith(QLatin1String("postgresql://"))) {
        const QUrl url(text);
        if (!url.isValid()) {
            if (error)
                *error = QStringLiteral("the PostgreSQL address is not valid");
            return std::nullopt;
        }
        target.kind = DatabaseTarget::Kind::Postgres;
        target.host = url.host();
        target.port = url.port(5432);
        target.user = url.userName();
        target.password = url.password();
        target.name = url.path().mid(1);
        const QUrlQuery query(url);
        if (query.hasQueryItem(QStringLiteral("host")))
            target.host = query.queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded);
        if (target.name.isEmpty())
            target.name = target.user.isEmpty() ? QStringLiteral("markwright") : target.user;
        return target;
    }
    if (error)
        *error = QStringLiteral("--db takes sqlite:PATH or postgres://user:password@host:port/name");
    return std::nullopt;
}

Database::Database(DatabaseTarget target)
    : m_target(std::move(target)), m_prefix(QStringLiteral("mw%1-").arg(g_instances.fetch_add(1)))
{
}

Database::~Database() = default;

QSqlDatabase Database::Connection()
{
    const QString name = m_prefix + QString::number(quintptr(QThread::currentThreadId()), 16);
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen())
            return db;
    }
    t_connections.Forget(name);
    QSqlDatabase db;
    if (QSqlDatabase::contains(name)) {
        db = QSqlDatabase::database(name, false);
    } else if (m_target.kind == DatabaseTarget::Kind::Sqlite) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(m_target.sqlitePath);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
        t_connections.names.append(name);
    } else {
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(m_target.host);
        db.setPort(m_target.port);
        db.setUserName(m_target.user);
        db.setPassword(m_target.password);
        db.setDatabaseName(m_target.name);
        t_connections.names.append(name);
    }
    if (!db.open()) {
        LogLine(QStringLiteral("database: cannot open: ") + db.lastError().text());
        return db;
    }
    QSqlQuery pragma(db);
    if (m_target.kind == DatabaseTarget::Kind::Sqlite) {
        pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        pragma.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        pragma.exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    } else {
        pragma.exec(QStringLiteral("SET client_min_messages TO WARNING"));
    }
    return db;
}

Status Database::Open()
{
    QSqlDatabase db = Connection();
    if (!db.isOpen())
        return Status::Failure(QStringLiteral("Cannot open the database: ") + db.lastError().text());
    return Migrate();
}

int Database::SchemaVersion()
{
    Sql query(*this, QStringLiteral("SELECT MAX(version) FROM schema_version"));
    if (!query.Exec() || !query.Next())
        return 0;
    return int(query.Int(0));
}

Status Database::Migrate()
{
    QSqlDatabase db = Connection();
    QSqlQuery create(db);
    if (!create.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)")))
        return Status::Failure(QStringLiteral("Cannot prepare the schema: ") + create.lastError().text());
    const QList<QStringList>& migrations = Migrations();
    for (int number = 1; number <= migrations.size(); ++number) {
        Transaction tx(*this);
        if (IsPostgres()) {
            // Several nodes may start at once on one database.
            QSqlQuery lock(db);
            lock.exec(QStringLiteral("LOCK TABLE schema_version IN EXCLUSIVE MODE"));
        }
        if (SchemaVersion() >= number)
            continue;
        for (const QString& statement : migrations[number - 1]) {
            QSqlQuery query(db);
            if (!query.exec(ForDialect(statement, IsPostgres())))
                return Status::Failure(
                    QStringLiteral("Migration %1 failed: %2").arg(number).arg(query.lastError().text()));
        }
        Sql record(*this, QStringLiteral("INSERT INTO schema_version (version) VALUES (?)"), {number});
        if (!record.Exec() || !tx.Commit())
            return Status::Failure(QStringLiteral("Migration %1 could not be recorded").arg(number));
        LogLine(QStringLiteral("database: schema migrated to version %1").arg(number));
    }
    return Status::Success();
}

Sql::Sql(Database& db, const QString& statement, std::initializer_list<QVariant> values)
{
    const QSqlDatabase connection = db.Connection();
    if (connection.isOpen()) {
        std::shared_ptr<PreparedStatement>& slot =
            t_connections.statements[connection.connectionName() + QLatin1Char('\n') + statement];
        if (!slot) {
            auto prepared = std::make_shared<PreparedStatement>();
            prepared->query = QSqlQuery(connection);
            prepared->query.setForwardOnly(true);
            if (prepared->query.prepare(statement))
                slot = std::move(prepared);
        }
        if (slot && !slot->busy) {
            slot->busy = true;
            m_statement = slot;
            m_query = &slot->query;
            m_prepared = true;
        }
    }
    if (!m_query) {
        m_own.emplace(connection);
        m_query = &*m_own;
        m_query->setForwardOnly(true);
        m_prepared = m_query->prepare(statement);
    }
    // Empty texts and byte strings are stored as empty, never as NULL.
    int position = 0;
    for (const QVariant& value : values) {
        if (value.typeId() == QMetaType::QString && value.toString().isNull())
            m_query->bindValue(position++, QString(QLatin1String("")));
        else if (value.typeId() == QMetaType::QByteArray && value.toByteArray().isNull())
            m_query->bindValue(position++, QByteArray(""));
        else
            m_query->bindValue(position++, value);
    }
}

Sql::~Sql()
{
    if (m_statement) {
        // Ready for the next use: no open result, and no copy of this
        // request's values kept alive in the bindings.
        m_query->finish();
        for (int i = 0, n = int(m_query->boundValues().size()); i < n; ++i)
            m_query->bindValue(i, QVariant());
        m_statement->busy = false;
    }
}

bool Sql::Exec()
{
    if (!m_prepared || !m_query->exec()) {
        LogLine(QStringLiteral("database: statement failed: ") + m_query->lastError().text());
        return false;
    }
    return true;
}

std::optional<qint64> Sql::ReturnedId()
{
    if (!Exec() || !m_query->next())
        return std::nullopt;
    const qint64 id = m_query->value(0).toLongLong();
    m_query->finish();
    return id;
}

QString Sql::Error() const
{
    return m_query->lastError().text();
}

std::unique_lock<std::mutex> Database::WriterTurn()
{
    if (IsPostgres())
        return std::unique_lock<std::mutex>();
    return std::unique_lock<std::mutex>(m_writer);
}

Transaction::Transaction(Database& db) : m_turn(db.WriterTurn()), m_connection(db.Connection())
{
    m_open = m_connection.transaction();
}

Transaction::~Transaction()
{
    if (m_open)
        m_connection.rollback();
}

bool Transaction::Commit()
{
    if (!m_open)
        return false;
    m_open = false;
    const bool committed = m_connection.commit();
    if (m_turn.owns_lock())
        m_turn.unlock();
    return committed;
}

} // namespace Server
