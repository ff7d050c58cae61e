// Backups far beyond the server's usual body bound travel to the real
// server and back byte for byte, streamed from and to files on the
// program's side; a backup over the account's allowance is refused with a
// clear message and nothing of it is kept.

#include "../teacherclient.h"
#include "net/backupexchange.h"
#include "net/interpreters.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Net;

namespace {

const QByteArray kManifest = "[GLOBALSETUP]\r\nWN=ALICE\r\n[TEST]\r\nNT=0\r\n";

// Random bytes, so that nothing compresses and every escape of the file
// form falls on piece boundaries somewhere.
void WriteRandomFile(const QString& path, qint64 bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QRandomGenerator random(20261214);
    std::vector<quint32> block(1 << 18);
    for (qint64 written = 0; written < bytes;) {
        random.fillRange(block.data(), block.size());
        const qint64 n = std::min<qint64>(bytes - written, qint64(block.size() * sizeof(quint32)));
        ASSERT_EQ(file.write(reinterpret_cast<const char*>(block.data()), n), n);
        written += n;
    }
}

bool SameFiles(const QString& a, const QString& b)
{
    QFile x(a), y(b);
    if (!x.open(QIODevice::ReadOnly) || !y.open(QIODevice::ReadOnly) || x.size() != y.size())
        return false;
    while (!x.atEnd())
        if (x.read(1 << 20) != y.read(1 << 20))
            return false;
    return true;
}

class BackupTransfer : public ServerTest
{
protected:
    // PBACK with the archive streamed from its file; the reply.
    QByteArray Send(TeacherClient& teacher, const QString& archivePath, const QString& name, bool automatic)
    {
        StreamedBody body;
        EXPECT_TRUE(StreamBackupBody(teacher.settings, name, archivePath, kManifest, automatic, body).Ok());
        PostOptions options;
        options.timeoutMs = 20'000;
        const PostResult result =
            PostRequest(teacher.client, teacher.endpoint.FormHandlerUrl(), body, options);
        EXPECT_TRUE(result.Ok()) << result.error.toStdString();
        return result.body;
    }

    // GETRFILE decoded into the two files as it arrives.
    Status Fetch(TeacherClient& teacher, const QString& number, const QString& manifestPath,
                 const QString& archivePath)
    {
        BackupReceiver receiver(manifestPath, archivePath);
        PostOptions options;
        options.replySink = [&receiver](const QByteArray& piece) { return receiver.Feed(piece); };
        const PostResult result =
            PostRequest(teacher.client, teacher.endpoint, GetBackupRequest(teacher.settings, number),
                        PostMode::Direct, options);
        EXPECT_TRUE(result.Ok()) << result.error.toStdString();
        return receiver.Finish();
    }

    QTemporaryDir dir;
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

using LargeBackup = BackupTransfer;

TEST_P(LargeBackup, HundredMegabytesGoThereAndComeBackByteForByte)
{
    auto alice = NewTeacher("ALICE", "PW");
    WriteRandomFile(Path("archive"), 100LL << 20);
    ASSERT_TRUE(InterpretAction(Send(*alice, Path("archive"), "Year End", false)).success);

    const QList<ServerBackup> list =
        ParseBackupList(alice->Post(alice->Request("GETRLIST"), PostMode::Direct));
    ASSERT_EQ(list.size(), 1);
    ASSERT_TRUE(Fetch(*alice, QString::number(list[0].number), Path("m"), Path("back")).Ok());
    EXPECT_TRUE(SameFiles(Path("archive"), Path("back")));
    QFile manifest(Path("m"));
    ASSERT_TRUE(manifest.open(QIODevice::ReadOnly));
    EXPECT_EQ(manifest.readAll(), kManifest);

    // Another teacher gets nothing of it, and nothing half-written is left.
    auto bob = NewTeacher("BOB", "PW");
    EXPECT_EQ(Fetch(*bob, QString::number(list[0].number), Path("bm"), Path("ba")).Error(),
              QStringLiteral("Did not retrieve file."));
    EXPECT_FALSE(QFile::exists(Path("bm")));
    EXPECT_FALSE(QFile::exists(Path("ba")));
}

// A small usual bound and allowance, so the refusals come quickly.
class BackupAllowance : public BackupTransfer
{
protected:
    static constexpr qint64 kAllowance = 4 << 20;
    QStringList ExtraArguments() const override
    {
        return {"--max-body", QString::number(1 << 20), "--max-backup-bytes", QString::number(kAllowance)};
    }
};

TEST_P(BackupAllowance, OverTheAllowanceIsRefusedAndNothingIsKept)
{
    auto alice = NewTeacher("ALICE", "PW");
    WriteRandomFile(Path("small"), 1 << 20);
    ASSERT_TRUE(InterpretAction(Send(*alice, Path("small"), "AUTOBACK", true)).success);

    // Over what is left of the allowance but within the bytes its encoded
    // form may take: the server reads it all and refuses it while storing.
    // The earlier automatic backup stays as it was.
    WriteRandomFile(Path("big"), kAllowance * 9 / 8);
    const QByteArray refused = Send(*alice, Path("big"), "AUTOBACK", true);
    EXPECT_FALSE(InterpretAction(refused).success);
    EXPECT_TRUE(Messages(refused).join(' ').contains(QStringLiteral("too large"))) << refused.toStdString();
    const QList<ServerBackup> list =
        ParseBackupList(alice->Post(alice->Request("GETRLIST"), PostMode::Direct));
    ASSERT_EQ(list.size(), 1);
    ASSERT_TRUE(Fetch(*alice, QStringLiteral("AUTO"), Path("m"), Path("back")).Ok());
    EXPECT_TRUE(SameFiles(Path("small"), Path("back")));

    // A stranger's body over the usual bound is not kept at all.
    TeacherClient stranger(*server, QStringLiteral("ALICE"), QStringLiteral("WRONG"));
    StreamedBody body;
    ASSERT_TRUE(StreamBackupBody(stranger.settings, "X", Path("big"), kManifest, false, body).Ok());
    const PostResult result = PostRequest(stranger.client, stranger.endpoint.FormHandlerUrl(), body);
    ASSERT_TRUE(result.Ok()) << result.error.toStdString();
    EXPECT_TRUE(Messages(result.body).join(' ').contains(QStringLiteral("too large")));
    EXPECT_EQ(ParseBackupList(alice->Post(alice->Request("GETRLIST"), PostMode::Direct)).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, LargeBackup, ::testing::Values(Backend::Sqlite), BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, BackupAllowance, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         BackendName);

} // namespace
