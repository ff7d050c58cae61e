/*
 * Gives each test a running server process and a database of its own. For SQLite the database is a
 * file in the server's temporary folder. For PostgreSQL, one cluster is started the first time
 * Cluster() is called, hands out a new database to each server and is stopped when the test
 * program exits. The constructor starts the server on port 0 and reads the address that the server
 * prints after "listening on " on stdout; Error() stays empty only when that line arrives within
 * 30 seconds. RunCommand runs the same binary as a one-off command against the same database and
 * data folder.
 */
#include "serverprocess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <atomic>
#include <unistd.h>

namespace {

// Listening on port 0 makes the OS pick a free loopback port. The probe closes when it goes out of
// scope, and serverPort() gives 0 if listen failed.
int FreePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Waits at most 120 s. The function returns true only on a normal exit with code 0, and output is
// filled only when the program finished in time.
bool Run(const QString& program, const QStringList& arguments, QString* output = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(120000))
        return false;
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A cluster under the "postgres" user when the tests run as root (the
// server refuses root), under the test's own user otherwise.
class PostgresCluster
{
public:
    // Each step returns early on failure and leaves m_running false, so Running() is true only if
    // every step worked. initdb uses trust authentication with superuser "mw", so later
    // connections need no password.
    PostgresCluster()
    {
        m_bin = PostgresBinFolder();
        if (m_bin.isEmpty() || !m_dir.isValid())
            return;
        m_asRoot = geteuid() == 0;
        // Under root, the temporary folder is handed to the postgres user, which runs every later
        // tool through Pg.
        if (m_asRoot && !Run(QStringLiteral("chown"), {QStringLiteral("postgres"), m_dir.path()}))
            return;
        m_port = FreePort();
        const QString data = m_dir.filePath(QStringLiteral("data"));
        if (!Pg(QStringLiteral("initdb"),
                {QStringLiteral("-D"), data, QStringLiteral("-A"), QStringLiteral("trust"),
                 QStringLiteral("-U"), QStringLiteral("mw")}))
            return;
        // The socket goes in the temporary folder and TCP is limited to loopback. fsync is off
        // because the data is thrown away; -w makes pg_ctl wait until the server accepts
        // connections.
        const QString options = QStringLiteral("-k %1 -p %2 -c listen_addresses=127.0.0.1 -c fsync=off")
                                    .arg(m_dir.path())
                                    .arg(m_port);
        m_running =
            Pg(QStringLiteral("pg_ctl"),
               {QStringLiteral("-D"), data, QStringLiteral("-o"), options, QStringLiteral("-l"),
                m_dir.filePath(QStringLiteral("pg.log")), QStringLiteral("-w"), QStringLiteral("start")});
    }
    // An immediate stop is enough because the cluster's folder is deleted right afterwards.
    ~PostgresCluster()
    {
        if (m_running)
            Pg(QStringLiteral("pg_ctl"),
               {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")), QStringLiteral("-m"),
                QStringLiteral("immediate"), QStringLiteral("stop")});
    }
    bool Running() const { return m_running; }

    // A new, empty database; its address for --db.
    QString NewDatabase()
    {
        // The process id keeps names apart between test programs, and the counter keeps them apart
        // within one, e.g. "mw4242_0", then "mw4242_1".
        static std::atomic<int> counter{0};
        const QString name = QStringLiteral("mw%1_%2").arg(getpid()).arg(counter++);
        if (!Pg(QStringLiteral("createdb"),
                {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                 QString::number(m_port), QStringLiteral("-U"), QStringLiteral("mw"), name}))
            return QString();
        return QStringLiteral("postgres://mw@127.0.0.1:%1/%2").arg(m_port).arg(name);
    }

private:
    // Runs a tool from the PostgreSQL bin folder, through runuser as the postgres user when
    // running as root.
    bool Pg(const QString& tool, const QStringList& arguments)
    {
        const QString program = QDir(m_bin).filePath(tool);
        if (!m_asRoot)
            return Run(program, arguments);
        return Run(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"),
                                                          QStringLiteral("--"), program} +
                                                  arguments);
    }

    QTemporaryDir m_dir;
    QString m_bin;
    bool m_asRoot = false;
    bool m_running = false;
    int m_port = 0;
};

// Being a function-local static, the cluster starts only when a PostgreSQL server is first asked
// for and is stopped at program exit.
PostgresCluster& Cluster()
{
    static PostgresCluster cluster;
    return cluster;
}

} // namespace

// Tries the version folders in reverse name order and returns the first whose bin folder holds
// both initdb and pg_ctl, e.g. "16" before "15".
QString PostgresBinFolder()
{
    const QDir root(QStringLiteral("/usr/lib/postgresql"));
    const QStringList versions =
        root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
    for (const QString& version : versions) {
        const QString bin = root.filePath(version + QStringLiteral("/bin"));
        if (QFile::exists(bin + QStringLiteral("/initdb")) && QFile::exists(bin + QStringLiteral("/pg_ctl")))
            return bin;
    }
    return QString();
}

ServerProcess::ServerProcess(Backend backend, QStringList extraArguments)
{
    if (backend == Backend::Sqlite) {
        m_db = QStringLiteral("sqlite:") + m_dir.filePath(QStringLiteral("server.sqlite"));
    } else {
        // Running() is false if any setup step failed, and the reason is left in m_error for SetUp
        // to report.
        if (!Cluster().Running()) {
            m_error = QStringLiteral("PostgreSQL is not installed or its test cluster did not start");
            return;
        }
        m_db = Cluster().NewDatabase();
        if (m_db.isEmpty()) {
            m_error = QStringLiteral("no database could be created in the test cluster");
            return;
        }
    }
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(QStringLiteral(MW_SERVER_BIN),
                    QStringList{QStringLiteral("--db"), m_db, QStringLiteral("--data"), m_dir.path(),
                                QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                                QStringLiteral("--log"), LogPath()} +
                        extraArguments);
    QElapsedTimer timer;
    timer.start();
    QByteArray out;
    // Polls stdout in 200 ms steps and keeps adding to out until the full line has arrived. The
    // loop stops early if the server exits.
    while (timer.elapsed() < 30000 && m_process.state() != QProcess::NotRunning) {
        m_process.waitForReadyRead(200);
        out += m_process.readAllStandardOutput();
        const qsizetype at = out.indexOf("listening on ");
        if (at >= 0 && out.indexOf('\n', at) > at) {
            const QByteArray line = out.mid(at + 13, out.indexOf('\n', at) - at - 13).trimmed();
            m_base = QString::fromLatin1(line);
            return;
        }
    }
    // Reached on a timeout or when the server exits; whatever the server wrote to stderr explains
    // why.
    m_error = QStringLiteral("the server did not start: ") +
              QString::fromLocal8Bit(m_process.readAllStandardError());
}

ServerProcess::~ServerProcess()
{
    // Asks the server to stop, kills it if it has not exited after 10 s, then waits once more so
    // the process is reaped.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QByteArray ServerProcess::Log() const
{
    // Reads the file again on every call, so it shows everything logged so far; it returns empty
    // before the file exists.
    QFile file(LogPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray ServerProcess::RunCommand(const QString& command, const QStringList& arguments) const
{
    QProcess process;
    process.start(QStringLiteral(MW_SERVER_BIN),
                  QStringList{command, QStringLiteral("--db"), m_db, QStringLiteral("--data"), m_dir.path()} +
                      arguments);
    // Any timeout or non-zero exit code gives an empty result. Otherwise stdout is trimmed, so
    // "1\n" becomes "1".
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QByteArray();
    return process.readAllStandardOutput().trimmed();
}
