// The markwright program run as real processes on temporary data folders.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

namespace {

// One limit, 60 seconds, for every start, finish, kill and lock wait below.
constexpr int kWaitMs = 60000;

// The settings, sockets and data of the started programs stay in one
// temporary folder.
struct ProgramRun
{
    QTemporaryDir home;
    std::vector<std::unique_ptr<QProcess>> started;

    ~ProgramRun()
    {
        // Kills every started process and waits for it, so none outlives the temporary folder it
        // uses; killing one that already ended is harmless.
        for (auto& process : started) {
            process->kill();
            process->waitForFinished(kWaitMs);
        }
    }

    QString Folder(const QString& name) const
    {
        // Creates the folder under the temporary home if needed; mkpath also succeeds when it
        // already exists.
        const QString path = QDir(home.path()).filePath(name);
        QDir().mkpath(path);
        return path;
    }

    QProcessEnvironment Environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the program make windows without any display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Config, data and cache all go under the temporary home, so the program's settings and
        // files stay out of the user's own.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), Folder(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), Folder(QStringLiteral("share")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), Folder(QStringLiteral("cache")));
        const QString runtime = Folder(QStringLiteral("run"));
        // XDG_RUNTIME_DIR is meant to be owner-only, and Qt warns about one that is not.
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        // Without a session bus address, the program cannot reach the desktop session bus of the
        // user running the tests.
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        return env;
    }

    QProcess& Start(const QStringList& arguments, const QProcessEnvironment& env)
    {
        started.push_back(std::make_unique<QProcess>());
        QProcess& process = *started.back();
        process.setProcessEnvironment(env);
        // Relative arguments given to the program resolve against the temporary home.
        process.setWorkingDirectory(home.path());
        // MW_PROGRAM must expand to a string literal naming the program to run.
        process.start(QStringLiteral(MW_PROGRAM), arguments);
        // A failed start is recorded as a failure, but the process is still returned, so the
        // caller's later checks also report it.
        EXPECT_TRUE(process.waitForStarted(kWaitMs));
        return process;
    }
    QProcess& Start(const QStringList& arguments) { return Start(arguments, Environment()); }

    // Runs to the end; fails the test when it keeps running.
    QProcess& Run(const QStringList& arguments, const QProcessEnvironment& env)
    {
        QProcess& process = Start(arguments, env);
        // A run that has not ended within kWaitMs fails here; the destructor then kills it.
        EXPECT_TRUE(process.waitForFinished(kWaitMs)) << "still running: " << qPrintable(arguments.join(' '));
        return process;
    }
    QProcess& Run(const QStringList& arguments) { return Run(arguments, Environment()); }
};

// The process id the folder's lock names, or 0.
qint64 LockHolder(const QString& folder)
{
    QFile lock(QDir(folder).filePath(QStringLiteral("markwright.lock")));
    if (!lock.open(QIODevice::ReadOnly))
        return 0;
    // The first line of the lock is read as the process id; an empty or non-numeric line gives 0,
    // the same as a missing file.
    return lock.readLine().trimmed().toLongLong();
}

// Waits until the folder is held by the process (it has taken the lock and
// keeps running).
bool HoldsFolder(QProcess& process, const QString& folder)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kWaitMs) {
        // A process that has exited cannot hold the folder, so the wait ends early instead of
        // running the full minute.
        if (process.state() != QProcess::Running)
            return false;
        // Polled every 50 ms, because the lock is written some time after the process starts.
        if (LockHolder(folder) == process.processId())
            return true;
        QThread::msleep(50);
    }
    return false;
}

QString Output(QProcess& process)
{
    // Both streams are joined, so whatever the program printed goes into the failure message.
    return QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError());
}

} // namespace

TEST(Program, HelpAndVersionAnswerWithoutADisplay)
{
    ProgramRun run;
    QProcessEnvironment env = run.Environment();
    // Empty platform and display variables leave the program no display to open, so help and
    // version must answer before any window is made.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QString());
    env.insert(QStringLiteral("DISPLAY"), QString());
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), QString());
    struct Case
    {
        QString argument;
        QStringList expected;
    };
    const Case cases[] = {
        {QStringLiteral("--version"), {QStringLiteral("Markwright 1.66\n")}},
        {QStringLiteral("-v"), {QStringLiteral("Markwright 1.66\n")}},
        {QStringLiteral("--help"), {QStringLiteral("--data-dir <DIR>"), QStringLiteral("[files...]")}},
        {QStringLiteral("-h"), {QStringLiteral("--version")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.argument));
        QProcess& process = run.Run({c.argument}, env);
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
        // Only standard output is read here: the help and version text are expected there.
        const QString output = QString::fromLocal8Bit(process.readAllStandardOutput());
        for (const QString& expected : c.expected)
            EXPECT_TRUE(output.contains(expected)) << qPrintable(output);
    }
}

TEST(Program, ASecondStartOnTheSameFolderHandsOverAndACrashedHolderIsReplaced)
{
    ProgramRun run;
    const QString data = run.Folder(QStringLiteral("data"));
    const QString other = run.Folder(QStringLiteral("other data"));

    QProcess& first = run.Start({QStringLiteral("--data-dir"), data});
    // The first start must hold the lock before the second one is started, or the second could
    // take the folder itself.
    ASSERT_TRUE(HoldsFolder(first, data)) << qPrintable(Output(first));

    // A second start on the folder (by another spelling of its path) hands
    // its file over and ends.
    QProcess& second = run.Run(
        {QStringLiteral("--data-dir"), data + QStringLiteral("/../data"), QStringLiteral("QUIZ.TST")});
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    const QString said = QString::fromLocal8Bit(second.readAllStandardOutput());
    // The message names the folder by its plain path, not by the spelling with "/../" that the
    // second start was given.
    EXPECT_TRUE(said.startsWith(QStringLiteral("Markwright is already running with the data folder ") + data))
        << qPrintable(said);
    // The hand-over leaves the first program running.
    EXPECT_EQ(first.state(), QProcess::Running);

    // Another folder is another program's.
    QProcess& beside = run.Start({QStringLiteral("--data-dir"), other});
    // A second folder gets its own lock while the first one is still held.
    EXPECT_TRUE(HoldsFolder(beside, other)) << qPrintable(Output(beside));

    // A holder that was killed leaves its lock behind; the next start takes it over.
    const qint64 crashed = first.processId();
    // kill ends the process without cleanup, so its lock file stays behind and still names the
    // dead process.
    first.kill();
    ASSERT_TRUE(first.waitForFinished(kWaitMs));
    ASSERT_EQ(LockHolder(data), crashed);
    // The third start finds a lock whose process has ended and takes the folder over.
    QProcess& third = run.Start({QStringLiteral("--data-dir"), data});
    ASSERT_TRUE(HoldsFolder(third, data)) << qPrintable(Output(third));

    // A start with no files on a held folder also ends with code 0 and leaves the holder running.
    QProcess& fourth = run.Run({QStringLiteral("--data-dir"), data});
    EXPECT_EQ(fourth.exitCode(), 0) << qPrintable(Output(fourth));
    EXPECT_EQ(third.state(), QProcess::Running);
}
