// Reply bodies: messages and commands in the order they come, data-zone
// lines and status words, what each interpreter makes of them, and reply
// data written to files only when the reply arrived whole.

#include "core/settings.h"
#include "net/interpreters.h"
#include "net/reply.h"
#include "printers.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Net;

namespace {

// Builds an expected message event; kind is not set, so it keeps ReplyEvent's default, and the
// printer below shows every non-Command event as a Message.
ReplyEvent Message(const QString& link, const QStringList& lines)
{
    ReplyEvent e;
    e.link = link;
    e.lines = lines;
    return e;
}

// Builds an expected command event with the name and the one-line argument that ParseReply should
// extract.
ReplyEvent Command(const QString& name, const QString& argument)
{
    ReplyEvent e;
    e.kind = ReplyEvent::Kind::Command;
    e.name = name;
    e.argument = argument;
    return e;
}

// Prints an event as Command(name, argument) or Message(link, lines joined by |), so a failed list
// comparison shows which event differs.
void PrintTo(const ReplyEvent& e, std::ostream* os)
{
    if (e.kind == ReplyEvent::Kind::Command) {
        *os << "Command(" << e.name.toStdString() << ", " << e.argument.toStdString() << ")";
        return;
    }
    *os << "Message(link " << e.link.toStdString() << ", lines " << e.lines.join('|').toStdString() << ")";
}

// Each case gives a reply body and the exact list of events ParseReply must return, in order; the
// case name labels any failure.
TEST(ParseReply, Table)
{
    struct Case
    {
        const char* name;
        QByteArray body;
        QList<ReplyEvent> events;
    };
    // The cases show a \x06 byte starting a command whose name ends at \x07, with its argument
    // running to the next \x07. A block cut off by the end of the body is still shown as a message
    // but never runs as a command, and an empty block yields no event.
    const Case cases[] = {
        {"no blocks", "<html>SUCCESS</html>", {}},
        {"command with a one-line argument",
         "page\x06SMSG\x07Hello there\x07 end",
         {Command("SMSG", "Hello there")}},
        {"message of two lines: link, then text",
         "\x07http://example.org/news\r\nRead this\x07",
         {Message("http://example.org/news", {"Read this"})}},
        {"one-line message is the link", "\x07Just this\x07", {Message("Just this", {})}},
        {"only the reply's first line is a link",
         "\x07L1\r\nT1\x07 and \x07T2\x07",
         {Message("L1", {"T1"}), Message("", {"T2"})}},
        {"LF CR is one line end, two CRs are two", "\x07L\n\rA\r\rB\x07", {Message("L", {"A", "", "B"})}},
        {"lines inside a command block go to the window",
         "\x06SMSG\x07shown line\r\nargument\x07",
         {Command("SMSG", "argument"), Message("shown line", {})}},
        {"commands and messages keep their order",
         "\x06SETLEL\x07"
         "12\x07\x07note\x07\x06REGMODE\x07YES\x07",
         {Command("SETLEL", "12"), Message("note", {}), Command("REGMODE", "YES")}},
        {"a message cut by the end is still shown", "\x07L\r\nhalf", {Message("L", {"half"})}},
        {"a command cut by the end never runs", "\x06TEMPHOST\x07https://localhost", {}},
        {"a command name cut by the end never runs", "\x06TEMPH", {}},
        {"empty message shows nothing", "\x07\x07", {}},
        {"windows-1252 text",
         "\x07"
         "caf\xE9 \x80\x07",
         {Message(QString::fromUtf8("café €"), {})}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseReply(c.body), c.events) << c.name;
}

// Each case gives the lines that ReadReplyData should take from the tab-delimited zones and
// whether Complete() should report every zone as closed. A body with no zone counts as incomplete,
// and so does a second zone left open after a closed one.
TEST(ReplyData, LinesAndCompleteness)
{
    struct Case
    {
        const char* name;
        QByteArray body;
        QList<QByteArray> lines;
        bool complete;
    };
    const Case cases[] = {
        {"no zone", "SUCCESS\r\n", {}, false},
        {"one zone", "x\tA\r\nB\r\n\ty", {"A", "B"}, true},
        {"last line without line end", "\tA\r\nB\t", {"A", "B"}, true},
        {"two zones", "\tA\n\t..\tB\n\t", {"A", "B"}, true},
        {"CR LF and LF CR one end, LF LF two", "\tA\r\nB\n\rC\n\nD\n\t", {"A", "B", "C", "", "D"}, true},
        {"cut inside the zone", "\tA\r\nB", {"A"}, false},
        {"second zone cut", "\tA\r\n\t\tB\r\n", {"A", "B"}, false},
        {"empty zone", "\t\t", {}, true},
    };
    for (const Case& c : cases) {
        const ReplyData data = ReadReplyData(c.body);
        EXPECT_EQ(data.lines, c.lines) << c.name;
        EXPECT_EQ(data.Complete(), c.complete) << c.name;
    }
}

TEST(FindReplyToken, Table)
{
    // SUCCESS2 is listed before SUCCESS, but the cases show that matching uses whole lines, so the
    // order of the list cannot turn SUCCESS2 into SUCCESS.
    const QStringList tokens = {"SUCCESS2", "SUCCESS", "NOTGOOD"};
    struct Case
    {
        const char* name;
        QByteArray body;
        QString token;
    };
    // The result is the first line inside a zone that equals one of the tokens exactly; text
    // outside zones and any case difference never match, and an empty body gives an empty string.
    const Case cases[] = {
        {"token in a zone", "<p>\tSUCCESS\r\n\t</p>", "SUCCESS"},
        {"outside a zone ignored", "SUCCESS\r\n", ""},
        {"exact match only", "\tSUCCESSFUL\r\n success\r\n\t", ""},
        {"first matching line wins", "\tNOTGOOD\r\nSUCCESS\r\n\t", "NOTGOOD"},
        {"SUCCESS2 is not SUCCESS", "\tSUCCESS2\n\t", "SUCCESS2"},
        {"other lines skipped", "\tdata\r\nmore\n\rSUCCESS\r\n\t", "SUCCESS"},
        {"empty reply", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindReplyToken(c.body, tokens), c.token) << c.name;
}

// Each body is fed to three interpreters: InterpretExamPost, QuietCheck and InterpretAction.
// SUCCESS2 passes QuietCheck and counts as a successful action with an empty message, yet the exam
// is not posted; BADACCESS gives the password message from both outcomes.
TEST(Interpreters, StatusWords)
{
    struct Case
    {
        QByteArray body;
        bool examPosted;
        QString examMessage;
        bool quiet;
        bool actionOk;
        QString actionMessage;
    };
    const QString notPosted = "Error: Could not post exam.";
    const QString actionFailed = "Error: Could not process action with server.";
    const QString badPassword = "Password is Invalid.";
    const Case cases[] = {
        {"\tSUCCESS2\r\n\t", false, notPosted, true, true, ""},
        {"\tSUCCESS\r\n\t", true, "Exam has been posted.", true, true,
         "Action with the server was a success."},
        {"\tNOTGOOD\r\n\t", false, notPosted, false, false, actionFailed},
        {"\tNOEXAM\r\n\t", false, notPosted, false, false, actionFailed},
        {"\tBADACCESS\r\n\t", false, badPassword, false, false, badPassword},
        {"", false, notPosted, false, false, actionFailed},
    };
    for (const Case& c : cases) {
        const ReplyOutcome exam = InterpretExamPost(c.body);
        EXPECT_EQ(exam.success, c.examPosted) << c.body.constData();
        EXPECT_EQ(exam.message, c.examMessage) << c.body.constData();
        EXPECT_EQ(QuietCheck(c.body), c.quiet) << c.body.constData();
        const ReplyOutcome action = InterpretAction(c.body);
        EXPECT_EQ(action.success, c.actionOk) << c.body.constData();
        EXPECT_EQ(action.message, c.actionMessage) << c.body.constData();
    }
}

TEST(Interpreters, Registration)
{
    globalsetuptype settings;
    // The pending flag starts set, so the test can see a successful registration clear it.
    settings.registrationPending = true;

    // A successful reply makes ApplyRegistration return true, set registered and clear the pending
    // flag.
    RegistrationOutcome outcome = InterpretRegistration("\tSUCCESS\r\n\t");
    EXPECT_EQ(outcome.message, "You are now registered on-line.");
    EXPECT_TRUE(ApplyRegistration(outcome, settings));
    EXPECT_TRUE(settings.registered);
    EXPECT_FALSE(settings.registrationPending);

    outcome = InterpretRegistration("\tBADACCESS\r\n\t");
    EXPECT_EQ(outcome.result, RegistrationResult::Refused);
    EXPECT_TRUE(outcome.message.startsWith("The username/password you have selected is invalid."));
    // A refusal is still applied (true) but leaves registered false.
    EXPECT_TRUE(ApplyRegistration(outcome, settings));
    EXPECT_FALSE(settings.registered);

    // An empty body gives the server-down message, and ApplyRegistration refuses it.
    outcome = InterpretRegistration("");
    EXPECT_EQ(outcome.message, "Error trying to register.  Server may be down.");
    EXPECT_FALSE(ApplyRegistration(outcome, settings));
    // Length decides the no-answer case: 49 bytes of noise still yield a message, while 50 bytes
    // give NoAnswer with an empty message.
    outcome = InterpretRegistration(QByteArray(49, 'x'));
    EXPECT_FALSE(outcome.message.isEmpty());
    outcome = InterpretRegistration(QByteArray(50, 'x'));
    EXPECT_EQ(outcome.result, RegistrationResult::NoAnswer);
    EXPECT_TRUE(outcome.message.isEmpty());
}

// Each test gets a fresh temporary directory, and Path names files inside it, so no test sees
// another's files.
class ReplyFiles : public ::testing::Test
{
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }
    QByteArray Bytes(const QString& path) const
    {
        QFile f(path);
        // An unreadable file reads as "<missing>", which differs from every expected content, so
        // an absent file fails the comparison.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void WriteBytes(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        // An ASSERT inside this helper only returns from WriteBytes, so the test itself goes on
        // after a failed open.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir dir;
};

TEST_F(ReplyFiles, SaveWritesTheZoneLines)
{
    const QString path = Path("ADMIN.DAT");
    WriteBytes(path, "old\r\n");
    // The old contents are replaced by the zone's lines, each written with CR LF even when the
    // reply used a bare LF.
    EXPECT_TRUE(SaveReplyData("<html>\tone\ntwo\r\n\t</html>", path).Ok());
    EXPECT_EQ(Bytes(path), "one\r\ntwo\r\n");
}

TEST_F(ReplyFiles, SaveOfACutOrEmptyReplyLeavesTheFile)
{
    const QString path = Path("ADMIN.DAT");
    WriteBytes(path, "old\r\n");
    // A cut zone, a cut second zone, a reply with no zone and an empty reply all give the same
    // error and leave the old bytes untouched.
    for (const QByteArray& body : {QByteArray("\tnew line\r\nand mo"), QByteArray("\tA\n\t\tB\n"),
                                   QByteArray("no zone"), QByteArray()}) {
        const Status status = SaveReplyData(body, path);
        EXPECT_FALSE(status.Ok()) << body.constData();
        EXPECT_EQ(status.Error(), "data not retrieved...");
        EXPECT_EQ(Bytes(path), "old\r\n") << body.constData();
    }
    // A cut reply to a new path creates no file at all.
    EXPECT_FALSE(SaveReplyData("\tx\r\ncut", Path("NEW.DAT")).Ok());
    EXPECT_FALSE(QFile::exists(Path("NEW.DAT")));
}

TEST_F(ReplyFiles, SaveToAnUnwritablePlaceSaysWhere)
{
    const QString path = Path("no-such-folder/ADMIN.DAT");
    const Status status = SaveReplyData("\tA\n\t", path);
    // The error message carries the full path that could not be written.
    EXPECT_EQ(status.Error(), "Error trying to save data to " + path);
}

TEST_F(ReplyFiles, AppendAddsToTheHandedInExams)
{
    const QString path = Path("TempAns.ANS");
    EXPECT_TRUE(AppendReplyData("\tEXAM1\r\n\t", path).Ok());
    EXPECT_TRUE(AppendReplyData("\tEXAM2\r\nmore\r\n\t", path).Ok());
    // Unlike SaveReplyData, a reply with no zone counts as success here and adds nothing to the
    // file.
    EXPECT_TRUE(AppendReplyData("nothing new", path).Ok());
    EXPECT_EQ(Bytes(path), "EXAM1\r\nEXAM2\r\nmore\r\n");
}

TEST_F(ReplyFiles, AppendOfACutReplyLeavesTheFile)
{
    const QString path = Path("TempAns.ANS");
    WriteBytes(path, "EXAM1\r\n");
    const Status status = AppendReplyData("\tEXAM2\r\nhalf of it", path);
    EXPECT_FALSE(status.Ok());
    EXPECT_EQ(Bytes(path), "EXAM1\r\n");
    // Even when the target file does not exist yet, a reply whose zone never closes fails and
    // creates no file.
    EXPECT_FALSE(AppendReplyData("\tEXAM2\r\n", Path("New.ANS")).Ok());
    EXPECT_FALSE(QFile::exists(Path("New.ANS")));
}

TEST_F(ReplyFiles, AppendToAnUnwritablePlace)
{
    EXPECT_EQ(AppendReplyData("\tA\n\t", Path("no-such-folder/TempAns.ANS")).Error(),
              "Error trying to save test data.");
}

} // namespace
