// The real server driven by the program's request layer, on SQLite and (when
// installed) PostgreSQL: registration, the start-up commands, posting a test
// with a picture, a gradebook there and back, a file sent to a second
// teacher, a backup round trip, handed-in exams and enrollments.

#include "common/testdatafolder.h"
#include "core/inidocument.h"
#include "core/textcodec.h"
#include "database.h"
#include "gradebook/classfile.h"
#include "gradebook/classtype.h"
#include "net/interpreters.h"
#include "teacherclient.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace Net;

namespace {

// Returns the whole file, or an empty array when it cannot be opened, so a file that was never
// written compares equal to an empty expected value rather than failing here.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString SamplePath(const QString& name)
{
    // The name is appended to the data folder two levels above the test data folder and may hold a
    // subfolder, as in "GBOOKS/SCIENCE7.CSF".
    return QStringLiteral(MW_TEST_DATA_DIR "/../../data/") + name;
}

// A posting text as the test posting writes it: lines closed by a lone CR.
QString PostingText(const QString& testName)
{
    // Each entry becomes one posting line in this order; the empty entries give empty lines. The
    // question text keeps its $$FNAMEPATH$$ placeholder, which the picture test later finds stored
    // unchanged in the posting column.
    const QStringList lines = {"-------------",
                               "ISTEST:",
                               "4",
                               testName,
                               "0",
                               "F",
                               "Answer every question.",
                               "1",
                               "Fractions",
                               "Add them.",
                               "F",
                               "2",
                               "0",
                               "0",
                               "0",
                               "EOD",
                               "2",
                               "",
                               "What is 1/2 + 1/4? <IMG SRC=\"$$FNAMEPATH$$1.gif\" WIDTH=4 HEIGHT=4>",
                               "F",
                               "2",
                               "0",
                               "2",
                               "1",
                               "3/4",
                               "1/3",
                               "EV2:",
                               "0",
                               "F",
                               "0",
                               "F",
                               "",
                               "EOD"};
    // Lines are joined in list order by PostingLine, which closes each one; nothing else separates
    // them.
    QString text;
    for (const QString& line : lines)
        text += PostingLine(line);
    return text;
}

// Yields copies times 256 bytes, each run holding every byte value from 0 to 255 in order, so that
// NUL, CR, LF, TAB and the high bytes all pass through the encoders. For example, AllBytes(2) is
// 512 bytes.
QByteArray AllBytes(int copies)
{
    QByteArray bytes;
    for (int c = 0; c < copies; ++c)
        for (int b = 0; b < 256; ++b)
            bytes.append(char(b));
    return bytes;
}

// Opens the database the running server was started on, so a test can check the stored rows
// directly instead of only the replies.
Server::Database OpenDb(const ServerProcess& server)
{
    return Server::Database(*Server::ParseDatabaseTarget(server.DatabaseSpec(), nullptr));
}

using Exchange = ServerTest;

TEST_P(Exchange, RegistrationIssuesTheAccountNumberAndStartUpDeliversCommands)
{
    TeacherClient alice(*server, "ALICE", "S3CRET");
    // The first registration creates the account; its reply must hold exactly one command, the
    // CLASSID one that carries the account number.
    const QByteArray first = alice.Register();
    EXPECT_EQ(InterpretRegistration(first).result, RegistrationResult::Registered);
    const QStringList commands = Commands(first);
    ASSERT_EQ(commands.size(), 1);
    EXPECT_TRUE(commands[0].startsWith("CLASSID ")) << commands[0].toStdString();

    // Registering again updates the details and keeps the number; another
    // password for the same name is refused.
    EXPECT_EQ(Commands(alice.Register()), commands);
    // Same name, different password: the server must not let this client take over or alter the
    // account.
    TeacherClient impostor(*server, "ALICE", "GUESS");
    const QByteArray refused = impostor.Register();
    EXPECT_EQ(InterpretRegistration(refused).result, RegistrationResult::Refused);
    EXPECT_TRUE(Commands(refused).isEmpty());

    // A start-up with "-1" returns the CLASSID command again, followed by "LMWV 166", in that
    // order.
    EXPECT_EQ(Commands(alice.Startup("-1")), QStringList({commands[0], "LMWV 166"}));
    EXPECT_TRUE(Messages(impostor.Startup("-1")).join("").contains("did not accept"));

    // A password change answers with the account number too; afterwards only
    // the new password works.
    FormRequest change = alice.Request("NEWPWORD");
    // NEWPWORD carries the new password, which contains a space, so form encoding of spaces is
    // exercised too.
    change.Add("NEWPWORD", "N3W PASS").Add("FULLNAME", "Alice A");
    const QByteArray changed = alice.Post(change, PostMode::Direct);
    EXPECT_EQ(InterpretRegistration(changed).result, RegistrationResult::Registered);
    EXPECT_EQ(Commands(changed), QStringList{commands[0]});
    // The client still sends the old password here, so this check must fail until the settings are
    // switched on the next line.
    EXPECT_FALSE(QuietCheck(alice.Generic("SHAR_DLA")));
    alice.settings.accountPassword = "N3W PASS";
    EXPECT_TRUE(QuietCheck(alice.Generic("SHAR_DLA")));
}

TEST_P(Exchange, WrongCredentialsAreRefusedAndRefusalsCarryNoDataZone)
{
    auto alice = NewTeacher("ALICE", "RIGHT");
    // The account was registered with another password, so every request below carries wrong
    // credentials.
    alice->settings.accountPassword = "WRONG";

    EXPECT_EQ(
        InterpretExamPost(alice->Post(alice->Request("POSTEXAM").Add("TESTDATA", PostingText("T")))).message,
        "Password is Invalid.");
    // The mode is streamed into the failure message, so a failing iteration names the mode that
    // broke.
    for (const char* mode : {"SENDGINFO", "PBACK", "POSTHTML", "POSTLESSON", "SENDTOSUPPORT", "SENDEMAILS"})
        EXPECT_EQ(InterpretAction(alice->Post(alice->Request(mode))).message, "Password is Invalid.") << mode;

    // The data zone of these replies becomes a file in the program.
    struct Case
    {
        const char* mode;
        const char* field;
        const char* value;
    };
    // An empty field name means the request goes out with credentials only; the check below tests
    // the first character, so "" adds nothing.
    const Case files[] = {{"GETGBOOK", "GNUM", "1"},   {"GETADMFILE", "", ""},
                          {"GETSHFILE", "GETFN", "1"}, {"GETEXAMS", "LASTTESTID", "-1"},
                          {"GETENR", "DTIME", ""},     {"GETRFILE", "FNUM", "1"},
                          {"GETRLIST", "", ""},        {"GETSLIST", "", ""}};
    for (const Case& c : files) {
        FormRequest request = alice->Request(c.mode);
        if (*c.field)
            request.AddEncoded(c.field, c.value);
        const QByteArray body = alice->Post(request);
        // Zero tabs means the reply has no data zone, so the program writes no file from a
        // refusal, yet a message explaining it is still present.
        EXPECT_EQ(Net::ReadReplyData(body).tabs, 0) << c.mode;
        EXPECT_FALSE(Messages(body).isEmpty()) << c.mode;
    }
}

TEST_P(Exchange, PostsATestWithItsPictureAndClasses)
{
    auto alice = NewTeacher("ALICE", "PW");
    // A GIF header followed by all 512 byte values, so the stored picture proves byte-for-byte
    // encoding.
    QByteArray gif = QByteArray("GIF89a") + AllBytes(2);
    FormRequest request = alice->Request("POSTEXAM");
    // The test name holds & and =, which would split the form if TESTDATA were not encoded.
    // CLASSES alternates class names and numbers, each after the separator byte, giving the two
    // rows checked below.
    request.Add("TESTDATA", PostingText("Adding Fractions & more = fun"))
        .Add("CLASSES", QStringLiteral("\x08Science 7\x08%1\x08Math 8\x08%2").arg(1001).arg(1002))
        .AddEncoded("GIFN1", EncodeValue("1.gif"))
        .AddEncoded("GIF1", EncodeFileText(gif))
        .AddEncoded("NUMGIFS", "1");
    EXPECT_EQ(InterpretExamPost(alice->Post(request)).message, "Exam has been posted.");

    // Posting again replaces the test of that name.
    EXPECT_TRUE(InterpretExamPost(alice->Post(request)).success);
    // A TESTDATA value that is not a posting is refused with the error text rather than stored.
    EXPECT_EQ(
        InterpretExamPost(alice->Post(alice->Request("POSTEXAM").Add("TESTDATA", "not a test"))).message,
        "Error: Could not post exam.");

    Server::Database db = OpenDb(*server);
    // The join gives one row per stored picture, so a second row would mean the repost kept a
    // duplicate test or picture.
    Server::Sql tests(
        db, "SELECT t.name, p.name, p.data, t.posting FROM tests t JOIN test_pictures p ON p.test_id = t.id");
    ASSERT_TRUE(tests.Exec());
    ASSERT_TRUE(tests.Next());
    EXPECT_EQ(tests.Text(0), "Adding Fractions & more = fun");
    EXPECT_EQ(tests.Text(1), "1.gif");
    EXPECT_EQ(tests.Bytes(2), gif);
    EXPECT_TRUE(tests.Bytes(3).contains("$$FNAMEPATH$$1.gif"));
    EXPECT_FALSE(tests.Next());
    // Ordered by number, so 1001 comes before 1002 whatever order the server stored them in.
    Server::Sql classes(db, "SELECT class_name, class_number FROM test_classes ORDER BY class_number");
    ASSERT_TRUE(classes.Exec());
    QStringList names;
    while (classes.Next())
        names << classes.Text(0) + "/" + classes.Text(1);
    EXPECT_EQ(names, QStringList({"Science 7/1001", "Math 8/1002"}));
}

TEST_P(Exchange, GradebookComesBackAsAClassFileWithRepeatedSectionsMerged)
{
    TestDataFolder folder;
    classtype posted;
    ASSERT_TRUE(LoadClass(posted, SamplePath("GBOOKS/SCIENCE7.CSF"), false, folder.Ctx()).Ok());
    const QString text = ClassToText(posted, folder.Ctx());
    // This precondition makes the merge meaningful: the sample must serialise to more than one
    // [ClassH] section.
    ASSERT_GT(text.count("[ClassH]"), 1);

    auto alice = NewTeacher("ALICE", "PW");
    FormRequest send = alice->Request("SENDGINFO");
    // NF gives the count of NFn field names that follow; here it is one field.
    send.Add("CIDNUM", "7001")
        .Add("CINFO1", "Science 7")
        .Add("CINFO2", "SCI7")
        .Add("CINFO3", "Period 2")
        .Add("GBOOKDATA", text)
        .AddEncoded("NF", "1")
        .Add("NF1", "Name");
    EXPECT_EQ(InterpretAction(alice->Post(send)).message, "Action with the server was a success.");

    FormRequest get = alice->Request("GETGBOOK");
    get.AddEncoded("GNUM", "7001");
    const QString saved = folder.Path("SCIENCE7NF");
    ASSERT_TRUE(SaveReplyData(alice->Post(get), saved).Ok());
    const QString file = QString::fromLatin1(ReadFile(saved));
    // The saved reply holds each header section once, so the repeated sections were merged by the
    // server.
    EXPECT_EQ(file.count("[ClassH]"), 1);
    EXPECT_EQ(file.count("[ClassHeaderFields]"), 1);

    classtype fetched;
    ASSERT_TRUE(LoadClass(fetched, saved, false, folder.Ctx()).Ok());
    // Even merged, the file loads to the same class, whose text matches the posted text exactly.
    EXPECT_EQ(ClassToText(fetched, folder.Ctx()), text);

    // Class numbers belong to one account.
    auto bob = NewTeacher("BOB", "PW");
    FormRequest other = bob->Request("GETGBOOK");
    other.AddEncoded("GNUM", "7001");
    // A second account asking for the same class number gets a reply with no data zone at all.
    EXPECT_FALSE(Net::ReadReplyData(bob->Post(other)).HasZone());
}

// The gradebook brings its class's lesson plan; each post replaces the
// class's plan, and a class without one keeps what the planner posted.
TEST_P(Exchange, GradebookCarriesTheClassLessonPlan)
{
    auto alice = NewTeacher("ALICE", "PW");
    // Only a non-empty plan adds TESTDATA, TOSHARE and CLASSES, so the third call sends a
    // gradebook with no plan.
    const auto post = [&](const QString& plan) {
        FormRequest send = alice->Request("SENDGINFO");
        send.Add("CIDNUM", "7001")
            .Add("CINFO1", "Science 7")
            .Add("GBOOKDATA", "[ClassH]\r\nCLASSNAME=Science 7");
        if (!plan.isEmpty())
            send.Add("TESTDATA", plan).Add("TOSHARE", "").Add("CLASSES", "\x08Science 7\x087001");
        send.AddEncoded("NF", "0");
        return InterpretAction(alice->Post(send)).success;
    };
    EXPECT_TRUE(post("-------------\r1\rFirst plan\r"));
    EXPECT_TRUE(post("-------------\r1\rSecond plan\r"));
    EXPECT_TRUE(post(QString()));

    Server::Database db = OpenDb(*server);
    Server::Sql lessons(db, "SELECT class_number, plan, classes FROM lessons");
    ASSERT_TRUE(lessons.Exec());
    // There must be exactly one row, holding the second plan and the classes field: the second
    // post replaced the first, and the plan-less post left it alone.
    ASSERT_TRUE(lessons.Next());
    EXPECT_EQ(lessons.Text(0), "7001");
    EXPECT_TRUE(lessons.Bytes(1).contains("Second plan"));
    EXPECT_EQ(lessons.Bytes(2), "\x08Science 7\x087001");
    EXPECT_FALSE(lessons.Next());
}

TEST_P(Exchange, FileSentToAnotherTeacherIsRetrievedThere)
{
    auto alice = NewTeacher("ALICE", "PW", 1);
    auto bob = NewTeacher("BOB", "PW", 0);
    const QString document = SamplePath("TEST/FRACTHW.TST");
    FormRequest share = alice->Request("SHARTE");
    // CN addresses the recipient by account number. MG has a non-ASCII letter and a CRLF, and FD
    // is the sample file in file-text encoding.
    share.Add("CN", QString::number(bob->settings.accountNumber))
        .Add("MG", QStringLiteral("Caf\u00e9 quiz\r\nfor Monday"))
        .Add("AN", "Adding Fractions")
        .Add("FD", EncodeFileTextOf(document))
        .Add("FT", "1");
    EXPECT_TRUE(Messages(alice->Post(share)).join("").contains("was sent"));
    FormRequest nobody = alice->Request("SHARTE");
    // An account number with no teacher behind it is answered with a message, and nothing is
    // stored.
    nobody.Add("CN", "999999").Add("AN", "X").Add("FD", EncodeFileText("x")).Add("FT", "1");
    EXPECT_TRUE(Messages(alice->Post(nobody)).join("").contains("no teacher"));

    // The recipient's start-up announces waiting files with SHAREF.
    EXPECT_TRUE(Commands(bob->Startup("-1")).contains("SHAREF"));
    const QByteArray list = bob->Post(bob->Request("GETSLIST"), PostMode::Direct);
    EXPECT_TRUE(list.contains("Caf\xe9 quiz")); // Windows-1252 on the wire
    // Each shared file is one group of six lines: number, type, name, a sender line holding the
    // sender's name, then the message split at its line break, as the two-entry tail below shows.
    const QList<QStringList> groups = Groups(ZoneLines(list));
    ASSERT_EQ(groups.size(), 1);
    ASSERT_EQ(groups[0].size(), 6);
    const QString number = groups[0][0];
    EXPECT_EQ(groups[0][1], "1");
    EXPECT_EQ(groups[0][2], "Adding Fractions");
    EXPECT_TRUE(groups[0][3].contains("ALICE"));
    EXPECT_EQ(groups[0].mid(4), QStringList({QStringLiteral("Caf\u00e9 quiz"), "for Monday"}));

    // The sender asking for the recipient's file number gets no data zone.
    FormRequest stolen = alice->Request("GETSHFILE");
    stolen.AddEncoded("GETFN", number);
    EXPECT_FALSE(Net::ReadReplyData(alice->Post(stolen)).HasZone());

    TestDataFolder folder;
    FormRequest fetch = bob->Request("GETSHFILE");
    fetch.AddEncoded("GETFN", number);
    // The saved zone must equal the original sample file byte for byte.
    ASSERT_TRUE(SaveReplyData(bob->Post(fetch), folder.Path("NEW.TST")).Ok());
    EXPECT_EQ(ReadFile(folder.Path("NEW.TST")), ReadFile(document));

    EXPECT_TRUE(QuietCheck(alice->Generic("SHAR_DL", number))); // not Alice's: nothing happens
    EXPECT_EQ(Groups(ZoneLines(bob->Post(bob->Request("GETSLIST"), PostMode::Direct))).size(), 1);
    // The recipient deletes with the number followed by ';'; afterwards the list is empty and
    // SHAREF is no longer offered.
    EXPECT_TRUE(QuietCheck(bob->Generic("SHAR_DL", number + ";")));
    EXPECT_TRUE(Groups(ZoneLines(bob->Post(bob->Request("GETSLIST"), PostMode::Direct))).isEmpty());
    EXPECT_FALSE(Commands(bob->Startup("-1")).contains("SHAREF"));
}

TEST_P(Exchange, BackupComesBackByteForByte)
{
    auto alice = NewTeacher("ALICE", "PW");
    // 40 runs of every byte value (10240 bytes) plus 20000 random ones, so the archive is 30240
    // bytes.
    QByteArray archive = AllBytes(40);
    for (int i = 0; i < 20000; ++i)
        archive.append(char(QRandomGenerator::global()->bounded(256)));
    // The manifest holds a TAB, the reply's field separator, so it only survives the split below
    // if it is encoded.
    const QByteArray manifest = "[Backup]\r\nN=Term 1\r\nTab\there\r\n";

    // FNUM=AUTO is what marks a backup as automatic; named backups send no FNUM.
    auto post = [&](const QString& name, bool automatic, const QByteArray& bytes) {
        FormRequest request = alice->Request("PBACK");
        request.Add("TDATA", EncodeFileText(bytes)).Add("SDATA", EncodeFileText(manifest)).Add("FNAME", name);
        if (automatic)
            request.AddEncoded("FNUM", "AUTO");
        return InterpretAction(alice->Post(request)).success;
    };
    ASSERT_TRUE(post("Term 1", false, archive));
    // Two automatic backups in a row: the second replaces the first, so the list holds two
    // entries, not three.
    ASSERT_TRUE(post("AUTOBACK", true, "old"));
    ASSERT_TRUE(post("AUTOBACK", true, archive.left(999)));

    const QList<QStringList> list =
        Groups(ZoneLines(alice->Post(alice->Request("GETRLIST"), PostMode::Direct)));
    ASSERT_EQ(list.size(), 2); // the newest automatic backup replaced the older one
    EXPECT_TRUE(list[0][1].startsWith("Term 1"));

    // The reply is split at raw TABs; encoded fields contain none, so index 1 is the manifest, 3
    // the archive and 5 the status.
    auto fetch = [&](TeacherClient& teacher, const QString& number) {
        FormRequest request = teacher.Request("GETRFILE");
        request.AddEncoded("FNUM", number);
        return teacher.Post(request, PostMode::Direct).split('\t');
    };
    const QList<QByteArray> fields = fetch(*alice, list[0][0]);
    ASSERT_GE(fields.size(), 6);
    EXPECT_EQ(DecodePercent(fields[1]), manifest);
    EXPECT_EQ(DecodePercent(fields[3]), archive);
    EXPECT_TRUE(fields[5].startsWith("SUCCESS"));
    // value(3) gives an empty array when the reply has fewer fields, so a refusal fails the
    // comparison instead of reading out of range.
    EXPECT_EQ(DecodePercent(fetch(*alice, "AUTO").value(3)), archive.left(999));

    auto bob = NewTeacher("BOB", "PW");
    EXPECT_EQ(fetch(*bob, list[0][0]).size(), 1); // no TAB at all
    EXPECT_EQ(fetch(*bob, "AUTO").size(), 1);
}

// The handed-in exams file as the program reads it: a record after each
// separator; the count, test, student, password, inputs, the exam number,
// date, time, then key and value lines.
struct ReadExam
{
    QString test, student, password, date, time;
    QStringList inputs;
    // Stays at -1 only if no record is parsed into this value.
    qint64 number = -1;
    QStringList responses; // "key=value" with the value's first character dropped
};

QList<ReadExam> ReadHandedIn(const QByteArray& file)
{
    QList<ReadExam> exams;
    // Read as Latin-1 and split at CRLF; a final CRLF leaves an empty last entry, which is
    // dropped.
    QStringList lines = QString::fromLatin1(file).split("\r\n");
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    qsizetype i = 0;
    // Anything before the first separator is skipped.
    while (i < lines.size() && lines[i] != "-------------")
        ++i;
    while (i < lines.size()) {
        ++i; // separator
        ReadExam exam;
        // c is the record's line count, which bounds the lines read before date and time.
        const int c = lines.value(i++).toInt();
        exam.test = lines.value(i++);
        exam.student = lines.value(i++);
        exam.password = lines.value(i++);
        // b lines of student inputs follow directly.
        const int b = lines.value(i++).toInt();
        for (int k = 0; k < b; ++k)
            exam.inputs << lines.value(i++);
        // Of the c - b - 3 lines after the inputs, only the last is kept as the exam number; for
        // example c = 7 and b = 2 reads two lines and keeps the second. If the loop runs zero
        // times, the input count itself stands.
        QString last = QString::number(b);
        for (int k = 0; k < c - b - 3; ++k)
            last = lines.value(i++);
        exam.number = last.toLongLong();
        exam.date = lines.value(i++);
        exam.time = lines.value(i++);
        // Key and value lines are read in pairs up to the next separator; i + 1 < size makes sure
        // a value line exists, so a dangling key is dropped and the outer loop ends.
        while (i + 1 < lines.size() && lines[i] != "-------------") {
            const QString key = lines[i];
            QString value = lines[i + 1];
            // The value's first character is dropped only when both key and value are non-empty;
            // empty values are kept as they are.
            if (!key.isEmpty() && !value.isEmpty())
                value = value.mid(1);
            exam.responses << key + "=" + value;
            i += 2;
        }
        exams << exam;
    }
    return exams;
}

TEST_P(Exchange, HandInIsKeptUntilStartUpReportsItMerged)
{
    auto alice = NewTeacher("ALICE", "PW");
    const QString account = QString::number(alice->settings.accountNumber);
    // RunCommand returns the command's output, here the exam number given to each hand-in,
    // counting up from 1 per account.
    const QByteArray first = server->RunCommand(
        "handin",
        {"--account", account,   "--test",   "Adding Fractions", "--student", "Kim Lee",    "--password",
         "kl1",       "--input", "Kim Lee",  "--input",          "Period 2",  "--answer",   "2=A",
         "--answer",  "5_2=3",   "--answer", "7=Two\nlines",     "--date",    "09-14-2026", "--time",
         "10:30:00"});
    const QByteArray second =
        server->RunCommand("handin", {"--account", account, "--test", "Adding Fractions", "--student",
                                      "Ann Roe", "--answer", "2=B"});
    EXPECT_EQ(first, "1");
    EXPECT_EQ(second, "2");
    // A hand-in for an unknown account prints nothing.
    EXPECT_TRUE(
        server->RunCommand("handin", {"--account", "99999", "--test", "T", "--student", "S"}).isEmpty());

    // GEX is offered at start-up while handed-in exams are waiting.
    EXPECT_TRUE(Commands(alice->Startup("-1")).contains("GEX"));
    auto retrieve = [&] {
        // Built by hand instead of through Request so the text's field order can be checked:
        // FORMMODE first, LASTTESTID, then the credentials starting with VER.
        FormRequest request(QStringLiteral("GETEXAMS"));
        request.AddEncoded("LASTTESTID", "-1").AddCredentials(alice->settings);
        EXPECT_TRUE(request.Text().startsWith("FORMMODE=GETEXAMS&LASTTESTID=-1&VER="));
        // A fresh folder each call, so AppendReplyData starts from an empty file and each
        // retrieval sees only what the server still holds.
        TestDataFolder folder;
        EXPECT_TRUE(AppendReplyData(alice->Post(request, PostMode::Direct), folder.Path("TempAns.ANS")).Ok());
        return ReadHandedIn(ReadFile(folder.Path("TempAns.ANS")));
    };
    QList<ReadExam> exams = retrieve();
    ASSERT_EQ(exams.size(), 2);
    EXPECT_EQ(exams[0].test, "Adding Fractions");
    EXPECT_EQ(exams[0].student, "Kim Lee");
    EXPECT_EQ(exams[0].password, "kl1");
    EXPECT_EQ(exams[0].inputs, QStringList({"Kim Lee", "Period 2"}));
    EXPECT_EQ(exams[0].number, 1);
    EXPECT_EQ(exams[0].date, "09-14-2026");
    EXPECT_EQ(exams[0].time, "10:30:00");
    // Answer keys come back with a QNAME_QN prefix. The answer given with a line break reads back
    // with a space in its place, through the server's storing or this file's reading.
    EXPECT_EQ(exams[0].responses, QStringList({"QNAME_QN2=A", "QNAME_QN5_2=3", "QNAME_QN7=Two lines"}));
    EXPECT_EQ(exams[1].number, 2);
    EXPECT_TRUE(exams[1].inputs.isEmpty());

    // Fetched but not yet reported merged: still there.
    EXPECT_EQ(retrieve().size(), 2);
    // Reporting exam 1 as merged removes only that one; GEX stays because exam 2 is still waiting.
    EXPECT_TRUE(Commands(alice->Startup("1")).contains("GEX"));
    exams = retrieve();
    ASSERT_EQ(exams.size(), 1);
    EXPECT_EQ(exams[0].number, 2);
    // Once 2 is reported, nothing is left, so GEX disappears and the next retrieval is empty.
    EXPECT_FALSE(Commands(alice->Startup("2")).contains("GEX"));
    EXPECT_TRUE(retrieve().isEmpty());
}

TEST_P(Exchange, EnrollmentsAreOfferedUntilTheProgramHasThem)
{
    auto alice = NewTeacher("ALICE", "PW");
    const QString account = QString::number(alice->settings.accountNumber);
    // The enroll command's output must not be empty for an account that exists.
    ASSERT_FALSE(
        server
            ->RunCommand("enroll", {"--account", account, "--class", "7001", "--name", "New Kid", "--label",
                                    "Period 2", "--field", "New Kid", "--field", "nk@x.org"})
            .isEmpty());
    EXPECT_TRUE(Commands(alice->Startup("-1")).contains("ENR"));

    FormRequest request = alice->Request("GETENR");
    // An empty DTIME asks for every enrollment not yet confirmed.
    request.Add("DTIME", "");
    const QByteArray body = alice->Post(request);
    const Net::ReplyData data = Net::ReadReplyData(body);
    EXPECT_EQ(data.tabs, 4);
    const QStringList lines = ZoneLines(body);
    // Eight lines: the separator, class number, name, label and the two fields, then "--" and a
    // stamp that closes the list.
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines.mid(0, 6),
              QStringList({"-------------", "7001", "New Kid", "Period 2", "New Kid", "nk@x.org"}));
    EXPECT_EQ(lines[6], "--");
    const QString stamp = lines[7];
    EXPECT_TRUE(Commands(alice->Startup("-1")).contains("ENR")); // not yet confirmed

    FormRequest again = alice->Request("GETENR");
    // Sending the stamp back confirms receipt: the reply holds only the closing pair, and ENR is
    // no longer offered.
    again.Add("DTIME", stamp);
    EXPECT_EQ(ZoneLines(alice->Post(again)), QStringList({"--", stamp}));
    EXPECT_FALSE(Commands(alice->Startup("-1")).contains("ENR"));
}

TEST_P(Exchange, EveryOtherModeAnswersWithItsStatusWord)
{
    auto alice = NewTeacher("ALICE", "PW");
    struct Case
    {
        const char* mode;
        QList<QPair<QString, QString>> fields;
        bool success;
    };
    const QString plan = PostingLine("Lesson 1") + PostingLine("Read chapter 2");
    // Each failing case lacks its mode's required field, has a message of blank space only, or,
    // for SENDGINFO, has a class number but no gradebook.
    const Case cases[] = {
        {"POSTHTML", {{"POSTREPORT", "<B>Report</B>"}}, true},
        {"POSTHTML", {}, false},
        {"POSTLESSON",
         {{"TESTDATA", plan},
          {"TOSHARE", "F"},
          {"CLASSES", "\x08Science 7\x08"
                      "7001"}},
         true},
        {"SENDTOSUPPORT", {{"FROMEMAIL", "a@b.c"}, {"SUBJECT", "Help"}, {"TMSG", "It works."}}, true},
        {"SENDTOSUPPORT", {{"TMSG", "  "}}, false},
        {"SENDEMAILS", {{"SENDEMAILS", "\x08---\rkim@x.org\rGraded\rYour exam\r"}}, true},
        {"SENDEMAILS",
         {{"POSTRESULTS", "\x08---\rKim Lee\r"}, {"SENDEMAILS", "\x08---\rkim@x.org\rA\rB\r"}},
         true},
        {"SENDEMAILS", {}, false},
        {"SENDGBOOK", {{"GBOOKDATA", "[ClassH]\rIDNOC=1\r[ClassH]\rNUMST=0\r"}}, true},
        {"SENDGINFO", {{"CIDNUM", "1"}}, false},
    };
    for (const Case& c : cases) {
        FormRequest request = alice->Request(c.mode);
        for (const auto& [key, value] : c.fields)
            request.Add(key, value);
        EXPECT_EQ(InterpretAction(alice->Post(request)).success, c.success) << c.mode;
    }
    TestDataFolder folder;
    // The SENDGBOOK case above posted two [ClassH] sections with lone CRs; the admin file comes
    // back as one section with CRLF line ends.
    ASSERT_TRUE(SaveReplyData(alice->Post(alice->Request("GETADMFILE")), folder.Path("ADMIN.DAT")).Ok());
    EXPECT_EQ(ReadFile(folder.Path("ADMIN.DAT")), "[ClassH]\r\nIDNOC=1\r\nNUMST=0\r\n");
    // EDCLASS answers with SUCCESS2 in its data zone.
    EXPECT_EQ(ZoneLines(alice->Generic("EDCLASS")), QStringList{"SUCCESS2"});
    // A mode the server does not handle is answered with a message, not a failure of the request.
    EXPECT_TRUE(Messages(alice->Generic("NOSUCHMODE")).join("").contains("does not know"));
}

// Every Exchange test runs on both databases, and BackendName names each instance by its backend.
INSTANTIATE_TEST_SUITE_P(Backends, Exchange, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         BackendName);

} // namespace
