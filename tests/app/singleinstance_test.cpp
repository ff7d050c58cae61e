#include "app/singleinstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A data folder, and a runtime folder of its own so that the sockets of a
// test never meet those of a running program.
struct InstanceFolder
{
    QTemporaryDir data;
    QTemporaryDir runtime;
    QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");

    InstanceFolder() { qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8()); }
    ~InstanceFolder() { qputenv("XDG_RUNTIME_DIR", savedRuntime); }
    QString Path() const { return data.path(); }
};

// Another start of the program on the same folder, in a thread of its own so
// that this one keeps answering.
class LaterStart
{
public:
    LaterStart(const QString& folder, const QStringList& files)
        : m_thread(QThread::create([this, folder, files] {
              SingleInstance instance(folder);
              m_outcome = int(instance.Start(files, 20000));
          }))
    {
        m_thread->start();
    }
    ~LaterStart() { m_thread->wait(); }

    // Runs this thread's events until the start has ended.
    SingleInstance::Outcome Finish()
    {
        QElapsedTimer clock;
        clock.start();
        while (!m_thread->isFinished() && clock.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        m_thread->wait();
        // The files are delivered once the answer has gone out.
        QCoreApplication::processEvents();
        return SingleInstance::Outcome(m_outcome.load());
    }

private:
    std::atomic<int> m_outcome{-1};
    std::unique_ptr<QThread> m_thread;
};

} // namespace

TEST(SingleInstance, ALaterStartHandsItsFilesToTheProgramThatHoldsTheFolder)
{
    InstanceFolder folder;
    SingleInstance holder(folder.Path());
    ASSERT_EQ(holder.Start({}), SingleInstance::Outcome::Running);
    EXPECT_TRUE(QFile::exists(holder.LockFilePath()));
    EXPECT_TRUE(holder.Problem().isEmpty()) << qPrintable(holder.Problem());

    // Names that a line-based message would break; a start with no files
    // still asks for the window.
    const QStringList early = {QStringLiteral("/home/t/My Tests/Quiz 1.TST"),
                               QStringLiteral("/home/t/\u00dcbung/\u00f6\u4e2d.CSF"),
                               QStringLiteral("/home/t/line\nbreak.RPT")};
    EXPECT_EQ(LaterStart(folder.Path(), early).Finish(), SingleInstance::Outcome::HandedOver);
    EXPECT_EQ(LaterStart(folder.Path(), {}).Finish(), SingleInstance::Outcome::HandedOver);

    // Hand-overs that came while the windows were being made wait for them.
    QList<QStringList> received;
    holder.SetHandler([&](const QStringList& files) { received << files; });
    EXPECT_EQ(received, (QList<QStringList>{early, {}}));

    const QStringList late = {QStringLiteral("/tmp/B.LSN")};
    EXPECT_EQ(LaterStart(folder.Path(), late).Finish(), SingleInstance::Outcome::HandedOver);
    EXPECT_EQ(received, (QList<QStringList>{early, {}, late}));
}

TEST(SingleInstance, AHolderThatDoesNotAnswerIsReportedWithinTheTimeLimit)
{
    InstanceFolder folder;
    SingleInstance holder(folder.Path());
    ASSERT_EQ(holder.Start({}), SingleInstance::Outcome::Running);

    // This thread runs no events while the second start waits: the holder
    // is busy.
    SingleInstance second(folder.Path());
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(second.Start({QStringLiteral("/tmp/A.TST")}, 500), SingleInstance::Outcome::NoAnswer);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_TRUE(
        second.Holder().startsWith(QStringLiteral("process %1 on ").arg(QCoreApplication::applicationPid())))
        << qPrintable(second.Holder());
}

TEST(SingleInstance, TheFolderIsFreeAgainWhenTheHolderEnds)
{
    InstanceFolder folder;
    QString lockFile;
    {
        SingleInstance first(folder.Path());
        ASSERT_EQ(first.Start({}), SingleInstance::Outcome::Running);
        lockFile = first.LockFilePath();
    }
    EXPECT_FALSE(QFile::exists(lockFile));
    SingleInstance next(folder.Path());
    EXPECT_EQ(next.Start({}, 500), SingleInstance::Outcome::Running);
}

TEST(SingleInstance, ALockFileThatNamesNoProgramIsTakenOverAfterTheWait)
{
    // What a crash while the lock file was being written leaves.
    InstanceFolder folder;
    QFile junk(QDir(folder.Path()).filePath(QStringLiteral("markwright.lock")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.close();

    SingleInstance instance(folder.Path());
    EXPECT_EQ(instance.Start({}, 300), SingleInstance::Outcome::Running);
}

TEST(SingleInstance, OneFolderByAnyNameIsOneSocketAndOtherFoldersHaveTheirOwn)
{
    InstanceFolder folder;
    const QDir data(folder.Path());
    ASSERT_TRUE(data.mkpath(QStringLiteral("sub")));
    ASSERT_TRUE(QFile::link(folder.Path(), data.filePath(QStringLiteral("link"))));

    const QString name = SingleInstance::ServerName(folder.Path());
    EXPECT_EQ(SingleInstance::ServerName(data.filePath(QStringLiteral("sub/.."))), name);
    EXPECT_EQ(SingleInstance::ServerName(data.filePath(QStringLiteral("link"))), name);
    EXPECT_EQ(SingleInstance::ServerName(folder.Path() + QLatin1Char('/')), name);
    EXPECT_NE(SingleInstance::ServerName(data.filePath(QStringLiteral("sub"))), name);
    EXPECT_TRUE(name.startsWith(folder.runtime.path() + QStringLiteral("/markwright-"))) << qPrintable(name);
}

TEST(SingleInstance, AFolderThatCannotHoldALockRunsWithoutOne)
{
    InstanceFolder folder;
    const QString file = QDir(folder.Path()).filePath(QStringLiteral("plain-file"));
    QFile plain(file);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();

    SingleInstance instance(file + QStringLiteral("/data"));
    EXPECT_EQ(instance.Start({}, 300), SingleInstance::Outcome::Unlocked);
    EXPECT_FALSE(instance.Problem().isEmpty());
}

TEST(SingleInstance, AStartWhileTheHolderIsClosingTakesTheFolderOver)
{
    InstanceFolder folder;
    std::atomic<bool> held{false};
    // The holder runs no events while it closes, then lets the folder go.
    std::unique_ptr<QThread> closing(QThread::create([&] {
        SingleInstance holder(folder.Path());
        held = holder.Start({}) == SingleInstance::Outcome::Running;
        QThread::msleep(400);
    }));
    closing->start();
    while (!held && !closing->isFinished())
        QThread::msleep(5);
    ASSERT_TRUE(held);

    SingleInstance next(folder.Path());
    EXPECT_EQ(next.Start({QStringLiteral("/tmp/A.TST")}, 5000), SingleInstance::Outcome::Running);
    closing->wait();
}
