// Killing the program at any moment of a save leaves the old document or the
// new one, whole: never a partial or a missing file. For the master file the
// start-up repair then gives a whole file as well.

#include "common/testdatafolder.h"
#include "core/inidocument.h"
#include "core/startup.h"

#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <random>

#include <signal.h>

namespace {

// The document a generation of the writer leaves: every value of one
// generation and all of its sections.
::testing::AssertionResult Whole(const QString& path)
{
    if (!QFile::exists(path))
        return ::testing::AssertionFailure() << "file missing";
    TMemIniFile2 doc(path, {});
    const int count = doc.ReadRaw("Head", "COUNT", "-1").toInt();
    const QString gen = doc.ReadRaw("Head", "GEN", "");
    if (count < 400 || gen.isEmpty())
        return ::testing::AssertionFailure() << "header damaged";
    if (doc.SectionCount() != count + 1)
        return ::testing::AssertionFailure() << "sections: " << doc.SectionCount();
    for (int s = 0; s < count; s += 37)
        for (int k = 0; k < 40; k += 13)
            if (doc.ReadRaw(QStringLiteral("S%1").arg(s), QStringLiteral("K%1").arg(k), "") !=
                QStringLiteral("%1-value-%2-%3").arg(gen).arg(s).arg(k))
                return ::testing::AssertionFailure() << "value of S" << s << " K" << k;
    if (doc.ReadRaw(QStringLiteral("S%1").arg(count - 1), "K39", "").isEmpty())
        return ::testing::AssertionFailure() << "last section cut";
    return ::testing::AssertionSuccess();
}

// Kills the writer delayMs after it started; with untilSaved, only once it
// has reported its first whole save, however slow the machine is.
void RunUntilKilled(const QString& path, const char* mode, int delayMs, bool untilSaved = false)
{
    QProcess child;
    child.start(QStringLiteral(MW_CRASHWRITER), {path, QString::fromLatin1(mode)});
    ASSERT_TRUE(child.waitForStarted());
    if (untilSaved) {
        QByteArray output;
        while (!output.contains("saved") && child.state() == QProcess::Running) {
            child.waitForReadyRead(1000);
            output += child.readAllStandardOutput();
        }
        ASSERT_TRUE(output.contains("saved")) << output.constData();
    }
    QThread::msleep(delayMs);
    ::kill(pid_t(child.processId()), SIGKILL);
    child.waitForFinished();
}

} // namespace

TEST(CrashWhileSaving, ADocumentIsAlwaysWholeAfterAKill)
{
    TestDataFolder data;
    const QString path = data.Path("BIG.CSF");
    std::mt19937 random(20261213);
    // Wait for the first whole save so every kill below interrupts a rewrite.
    RunUntilKilled(path, "plain", 0, true);
    ASSERT_TRUE(Whole(path));
    for (int round = 0; round < 25; ++round) {
        RunUntilKilled(path, "plain", 5 + int(random() % 400));
        ASSERT_TRUE(Whole(path)) << "round " << round;
    }
}

TEST(CrashWhileSaving, TheMasterFileIsWholeAfterTheStartUpRepair)
{
    TestDataFolder data;
    const QString path = data.Ctx().Paths().master;
    std::mt19937 random(7);
    RunUntilKilled(path, "master", 0, true);
    for (int round = 0; round < 20; ++round) {
        RunUntilKilled(path, "master", 5 + int(random() % 400));
        RepairMasterFile(data.Ctx());
        ASSERT_TRUE(Whole(path)) << "round " << round;
        EXPECT_FALSE(QFile::exists(data.Ctx().Paths().backup1));
        EXPECT_FALSE(QFile::exists(data.Ctx().Paths().backup2));
    }
}
