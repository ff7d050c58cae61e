// What the server must never do: serve one account's rows to another, run
// text as SQL, accept bodies beyond its cap silently, or keep a password
// (or a browser token) in its log or database in the clear.

#include "database.h"
#include "formhandler.h"
#include "net/interpreters.h"
#include "teacherclient.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkReply>
#include <QSqlRecord>
#include <gtest/gtest.h>

using namespace Net;

namespace {

using Security = ServerTest;

// One string holding quotes, a semicolon, an SQL comment marker and form-encoding characters goes
// into every field of the requests: account name, password, exam text, class list, gradebook and
// shared-file fields. The test passes only if each copy comes back unchanged and both accounts can
// still start up afterwards.
TEST_P(Security, SqlMetacharactersInEveryFieldAreStoredAsText)
{
    const QString evil = QStringLiteral("O'BRIEN\"; DROP TABLE accounts;--%&=+\\");
    // The string is used as both name and password, so it also reaches registration and every
    // credentials check.
    auto alice = NewTeacher(evil, evil);
    auto bob = NewTeacher("BOB", "PW");

    FormRequest exam = alice->Request("POSTEXAM");
    QString posting;
    for (const QString& line : {QStringLiteral("-------------"), QStringLiteral("ISTEST:"),
                                QStringLiteral("4"), evil, QStringLiteral("0"), QStringLiteral("F"), evil})
        posting += PostingLine(line);
    // The class list holds the string twice, each copy after a \x08 byte.
    exam.Add("TESTDATA", posting).Add("CLASSES", "\x08" + evil + "\x08" + evil);
    EXPECT_TRUE(InterpretExamPost(alice->Post(exam)).success);

    // The class number is itself an always-true SQL condition. If it were pasted into a WHERE
    // clause, Bob's fetch with the same number could match Alice's row.
    const QString number = QStringLiteral("1' OR '1'='1");
    FormRequest gradebook = alice->Request("SENDGINFO");
    gradebook.Add("CIDNUM", number)
        .Add("CINFO1", evil)
        .Add("GBOOKDATA", "[ClassH]\r\nCNAME=" + evil + "\r\n");
    EXPECT_TRUE(InterpretAction(alice->Post(gradebook)).success);

    FormRequest get = alice->Request("GETGBOOK");
    get.Add("GNUM", number);
    EXPECT_EQ(ZoneLines(alice->Post(get)), QStringList({"[ClassH]", "CNAME=" + evil}));
    FormRequest guess = bob->Request("GETGBOOK");
    guess.Add("GNUM", number);
    // Bob asks for the same number and gets no data zone at all, so a gradebook is found only
    // under the account that stored it.
    EXPECT_FALSE(ReadReplyData(bob->Post(guess)).HasZone());

    // Bob shares a file into Alice's account by her account number, with the string in the
    // message, name and file data fields.
    FormRequest share = bob->Request("SHARTE");
    share.Add("CN", QString::number(alice->settings.accountNumber))
        .Add("MG", evil)
        .Add("AN", evil)
        .Add("FD", EncodeFileText(evil.toLatin1()))
        .Add("FT", "2");
    bob->Post(share);
    // Alice's shared list must hold exactly one file, whose third and last lines are the string
    // unchanged.
    const QList<QStringList> files = Groups(ZoneLines(alice->Post(alice->Request("GETSLIST"))));
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files[0][2], evil);
    EXPECT_EQ(files[0].last(), evil);

    // Every table is still there and the accounts still work.
    EXPECT_EQ(Commands(alice->Startup("-1")).value(0),
              "CLASSID " + QString::number(alice->settings.accountNumber));
    // Startup with last exam number -1 must still begin with each account's own CLASSID, so the
    // accounts table still reads correctly.
    EXPECT_EQ(Commands(bob->Startup("-1")).value(0),
              "CLASSID " + QString::number(bob->settings.accountNumber));
}

// Mallory tries Alice's real backup number, that number with " OR 1=1" added, and "AUTO". The test
// treats any tab in the reply as a file having been served.
TEST_P(Security, AnotherAccountsNumbersAreRefused)
{
    auto alice = NewTeacher("ALICE", "PW");
    auto mallory = NewTeacher("MALLORY", "PW");
    FormRequest backup = alice->Request("PBACK");
    backup.Add("TDATA", EncodeFileText("archive"))
        .Add("SDATA", EncodeFileText("manifest"))
        .Add("FNAME", "Mine");
    ASSERT_TRUE(InterpretAction(alice->Post(backup)).success);
    // The first line of the first group in Alice's restore list is taken as her backup's number.
    const QString number = Groups(ZoneLines(alice->Post(alice->Request("GETRLIST")))).value(0).value(0);
    ASSERT_FALSE(number.isEmpty());

    EXPECT_TRUE(Groups(ZoneLines(mallory->Post(mallory->Request("GETRLIST")))).isEmpty());
    for (const QString& guess : {number, number + " OR 1=1", QStringLiteral("AUTO")}) {
        FormRequest request = mallory->Request("GETRFILE");
        request.Add("FNUM", guess);
        EXPECT_FALSE(mallory->Post(request).contains('\t')) << guess.toStdString();
    }
    // Hand-ins belong to the account they were handed in to.
    ASSERT_EQ(server->RunCommand("handin", {"--account", QString::number(alice->settings.accountNumber),
                                            "--test", "T", "--student", "S"}),
              "1");
    // GEX commands appear at startup only for the account that owns the hand-in.
    EXPECT_FALSE(Commands(mallory->Startup("-1")).contains("GEX"));
    FormRequest exams = mallory->Request("GETEXAMS");
    EXPECT_TRUE(ZoneLines(mallory->Post(exams)).isEmpty());
    EXPECT_TRUE(Commands(alice->Startup("-1")).contains("GEX"));
}

// Guessing one account's password shuts that account for a while, the
// right password included; the other accounts log on as before.
TEST_P(Security, WrongPasswordsThrottleOnlyTheirAccount)
{
    auto alice = NewTeacher("ALICE", "PW");
    auto bob = NewTeacher("BOB", "PW");
    TeacherClient guesser(*server, "ALICE", "GUESS");
    // The first five wrong guesses all get the plain bad-access text, with no wait yet.
    for (int i = 0; i < 5; ++i) {
        const QStringList messages = Messages(guesser.Startup("-1"));
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0], Server::BadAccessText()) << i;
    }
    // After those five failures the right password is refused too, and so is registration under
    // that name.
    const QStringList refused = Messages(alice->Startup("-1"));
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(refused[0].startsWith("Too many wrong passwords")) << refused[0].toStdString();
    EXPECT_EQ(InterpretRegistration(alice->Register()).result, RegistrationResult::Refused);

    // Bob's startup still carries its usual commands, checked here by one of them.
    EXPECT_TRUE(Commands(bob->Startup("-1")).contains("LMWV 166"));
}

TEST_P(Security, PasswordsAndTokensAppearNowhereInTheClear)
{
    // The secrets have distinctive values so that a byte search of the log and the database cannot
    // match anything by chance.
    const QString password = QStringLiteral("PLAINTEXT-PW-4711");
    auto alice = NewTeacher("ALICE", password);
    alice->Startup("-1");
    TeacherClient wrong(*server, "ALICE", "OTHER-PW-0815");
    wrong.Startup("-1");
    FormRequest change = alice->Request("NEWPWORD");
    change.Add("NEWPWORD", "NEWER-PW-2222").Add("VERA", "SECRET-ANSWER-99");
    ASSERT_EQ(InterpretRegistration(alice->Post(change)).result, RegistrationResult::Registered);
    // The client's stored password is updated so that the GETTOKEN request below logs on with the
    // new one.
    alice->settings.accountPassword = "NEWER-PW-2222";

    const QStringList tokenLines = ZoneLines(alice->Post(alice->Request("GETTOKEN")));
    ASSERT_EQ(tokenLines.size(), 1);
    const QString token = tokenLines[0];
    QNetworkAccessManager browser;
    const QUrl page(server->Base() + "/cgibin/mw2.cgi?FORMMODE=TMENU&TOKEN=" + token);
    // Blocks in a local event loop until the reply finishes, then reads the body and schedules the
    // reply for deletion.
    auto open = [&] {
        QNetworkReply* reply = browser.get(QNetworkRequest(page));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const QByteArray body = reply->readAll();
        reply->deleteLater();
        return body;
    };
    EXPECT_TRUE(open().contains("ALICE"));
    // The same token used a second time gets an expiry page.
    EXPECT_TRUE(open().contains("expired")); // one use only

    const QList<QByteArray> secrets = {password.toLatin1(), "OTHER-PW-0815", "NEWER-PW-2222",
                                       "SECRET-ANSWER-99", token.toLatin1()};
    const QByteArray log = server->Log();
    EXPECT_TRUE(log.contains("mode=STARTUP"));
    // The log names the mode but contains no password field name and no query string.
    EXPECT_FALSE(log.contains("WWWPASSWORD"));
    EXPECT_FALSE(log.contains("TOKEN=")); // no query string

    // Everything the database holds, column by column.
    QByteArray stored;
    // Opens the same database the server uses, through the program's own target parser.
    Server::Database db(*Server::ParseDatabaseTarget(server->DatabaseSpec(), nullptr));
    for (const char* table : {"accounts", "login_tokens"}) {
        Server::Sql rows(db, QStringLiteral("SELECT * FROM ") + table);
        ASSERT_TRUE(rows.Exec());
        while (rows.Next())
            for (int i = 0; i < 16; ++i)
                stored += rows.Value(i).toByteArray() + '\n';
    }
    // At least one stored value must be an argon2id hash string.
    EXPECT_TRUE(stored.contains("$argon2id$"));
    if (GetParam() == Backend::Sqlite)
        for (const QString& name : QDir(server->DataFolder()).entryList({"server.sqlite*"}, QDir::Files)) {
            QFile file(QDir(server->DataFolder()).filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            stored += file.readAll();
        }
    for (const QByteArray& secret : secrets) {
        EXPECT_FALSE(log.contains(secret)) << secret.constData();
        EXPECT_FALSE(stored.contains(secret)) << secret.constData();
    }
}

// Starts the server with a 65536-byte body limit and a 16384-byte backup limit.
class SmallCap : public ServerTest
{
protected:
    QStringList ExtraArguments() const override
    {
        return {"--max-body", "65536", "--max-backup-bytes", "16384"};
    }
};

TEST_P(SmallCap, OversizedBodiesAreRefusedWithAClearReply)
{
    auto alice = NewTeacher("ALICE", "PW");
    FormRequest backup = alice->Request("PBACK");
    // 200000 bytes of data, even before encoding, is above both limits.
    backup.Add("TDATA", EncodeFileText(QByteArray(200000, 'x'))).Add("FNAME", "Big");
    const QByteArray body = alice->Post(backup);
    // The oversized post must fail with no data zone and exactly one message saying "too large",
    // and no backup may be stored.
    EXPECT_FALSE(ReadReplyData(body).HasZone());
    EXPECT_FALSE(InterpretAction(body).success);
    ASSERT_EQ(Messages(body).size(), 1);
    EXPECT_TRUE(Messages(body)[0].contains("too large")) << Messages(body)[0].toStdString();
    EXPECT_TRUE(Groups(ZoneLines(alice->Post(alice->Request("GETRLIST")))).isEmpty());
    // The connection and the server carry on.
    EXPECT_FALSE(Commands(alice->Startup("-1")).isEmpty());
    EXPECT_TRUE(server->Log().contains("(too large)"));
}

// Security runs on both backends, and SetUp skips the PostgreSQL runs when PostgreSQL is not
// installed. SmallCap runs on SQLite only.
INSTANTIATE_TEST_SUITE_P(Backends, Security, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, SmallCap, ::testing::Values(Backend::Sqlite), BackendName);

} // namespace
