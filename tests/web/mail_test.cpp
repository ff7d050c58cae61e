// Mail batches through a relay started by the test: every message of a
// batch arrives with its own address and body and is then shown as sent on
// the teacher's page; a relay that refuses leaves the messages waiting and
// unsent; without a relay the batch is kept and never called sent.

#include "fixture.h"
#include "smtpsink.h"

#include <QRegularExpression>
#include <QThread>

namespace {

// Builds count messages, each a marker line, the address student<i>@school.example, the subject
// line and a two-line body, with carriage returns between fields. For count 2 the bodies name
// s12ipw1 and s12ipw2.
QByteArray MessageList(int count)
{
    QByteArray list;
    for (int i = 1; i <= count; ++i)
        list += "\x08---\r" + QByteArray("student") + QByteArray::number(i) + "@school.example\r" +
                "Your web password\r" + "Dear Student " + QByteArray::number(i) + ",\r" +
                "your password is s12ipw" + QByteArray::number(i) + " for class id 10001.\r";
    return list;
}

// Every call asks the teacher's GETTOKEN post for a new token (the first zone line) and opens the
// TMENU page with it. It returns an empty string when no reply comes.
QString TeacherPage(const WebServer& server, const Teacher& teacher)
{
    const QString token = Teacher::ZoneLines(teacher.Post("GETTOKEN", {})).value(0);
    httplib::Client client("127.0.0.1", server.Port());
    const auto page = client.Get(("/cgi-bin/mw2.cgi?FORMMODE=TMENU&TOKEN=" + token).toStdString().c_str());
    return page ? QString::fromStdString(page->body) : QString();
}

class MailTest : public WebTest
{
protected:
    // Points the server at this fixture's sink. The envelope sender the tests expect comes from
    // --mail-from.
    QStringList ServerArguments() const override
    {
        return {"--smtp",          QStringLiteral("smtp://127.0.0.1:%1").arg(sink.Port()),
                "--mail-interval", "1",
                "--mail-from",     "classes@school.example"};
    }
    SmtpSink sink;
};

// Same relay setup, but the sink answers every RCPT with 550 and no --mail-from is given.
class RefusedMailTest : public WebTest
{
protected:
    QStringList ServerArguments() const override
    {
        return {"--smtp", QStringLiteral("smtp://127.0.0.1:%1").arg(sink.Port()), "--mail-interval", "1"};
    }
    SmtpSink sink{true};
};

} // namespace

TEST_F(MailTest, ABatchOf35ArrivesWithItsAddressesAndBodies)
{
    // SUCCESS only means the batch was accepted. Delivery happens later, so WaitFor polls the sink
    // for up to 20 s.
    ASSERT_EQ(Status(teacher->Post("SENDEMAILS", {{"SENDEMAILS", MessageList(35)}})), "SUCCESS");
    ASSERT_TRUE(sink.WaitFor(35, 20000)) << sink.Mails().size();
    const QList<ReceivedMail> mails = sink.Mails();
    ASSERT_EQ(mails.size(), 35);
    // Indexing by i - 1 relies on the server sending in list order and the sink, serving one
    // connection at a time, appending in arrival order.
    for (int i = 1; i <= 35; ++i) {
        const ReceivedMail& mail = mails[i - 1];
        const QByteArray n = QByteArray::number(i);
        // Angle brackets stay because the sink keeps everything after "RCPT TO:" and "MAIL FROM:".
        EXPECT_EQ(mail.to, QList<QByteArray>{"<student" + n + "@school.example>"});
        EXPECT_EQ(mail.from, "<classes@school.example>");
        EXPECT_TRUE(mail.data.contains("Subject: Your web password\r\n"));
        EXPECT_TRUE(mail.data.contains("Reply-To: <alice@school.example>\r\n"));
        // Each carriage-return field of the list becomes a CRLF line after the blank line that
        // ends the headers. The stored data keeps the final CRLF before the terminating dot.
        EXPECT_TRUE(mail.data.contains("\r\n\r\nDear Student " + n + ",\r\nyour password is s12ipw" + n +
                                       " for class id 10001.\r\n"))
            << mail.data.toStdString();
    }
    // The page says sent only for what the relay took.
    QString page;
    // The page can lag the sink, so it is polled up to 50 times at 100 ms until all 35 rows say
    // sent.
    for (int i = 0; i < 50 && page.count(QStringLiteral("<td>sent ")) < 35; ++i) {
        QThread::msleep(100);
        page = TeacherPage(*server, *teacher);
    }
    EXPECT_EQ(page.count(QStringLiteral("<td>sent ")), 35);
    EXPECT_FALSE(page.contains(QStringLiteral("not sent yet")));
}

TEST_F(MailTest, AnAddressNamingMoreThanOneRecipientIsNeverOffered)
{
    // The program checks addresses too; the server does not rely on it.
    const char* addresses[] = {"a@school.example, evil@x.example", "a@school.example;evil@x.example",
                               "a@school.example evil@x.example",  "a@b@school.example",
                               "<a@school.example>evil@x.example", "ok@school.example"};
    QByteArray list;
    for (const char* address : addresses)
        list += "\x08---\r" + QByteArray(address) + "\rHello\rBody\r";
    ASSERT_EQ(Status(teacher->Post("SENDEMAILS", {{"SENDEMAILS", list}})), "SUCCESS");
    ASSERT_TRUE(sink.WaitFor(1, 20000));
    QString page;
    for (int i = 0; i < 50 && page.count(QStringLiteral("is not valid")) < 5; ++i) {
        QThread::msleep(100);
        page = TeacherPage(*server, *teacher);
    }
    EXPECT_EQ(page.count(QStringLiteral("is not valid")), 5) << page.toStdString();
    // No later try can mend them.
    EXPECT_EQ(page.count(QStringLiteral("<td>not sent, given up</td><td>1</td>")), 5) << page.toStdString();
    // Exactly one mail reached the sink, so none of the five bad addresses got as far as RCPT.
    const QList<ReceivedMail> mails = sink.Mails();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].to, QList<QByteArray>{"<ok@school.example>"});
}

// \xEB is ë in the list's code page. &#321; and &#128512; must come out as U+0141 and U+1F600.
// &#65; and &#8364; name characters the code page already has, and 55357 is a lone surrogate, not
// a character, so all three stay as typed.
TEST_F(MailTest, CharactersTheCodePageLacksArriveAsThemselves)
{
    // The program sends Windows-1252 and writes what it lacks as "&#N;";
    // references to characters the code page has were typed as such.
    const QByteArray list = "\x08---\rparent@home.example\rMarks for &#321;ukasz\r"
                            "Zo\xEB, &#321;ukasz and &#128512; &#65; &#8364; &#55357;\r";
    ASSERT_EQ(Status(teacher->Post("SENDEMAILS", {{"SENDEMAILS", list}})), "SUCCESS");
    ASSERT_TRUE(sink.WaitFor(1, 20000));
    const QByteArray data = sink.Mails().value(0).data;
    EXPECT_TRUE(data.endsWith(
        QStringLiteral("\r\n\r\nZo\u00EB, \u0141ukasz and \U0001F600 &#65; &#8364; &#55357;\r\n").toUtf8()))
        << data.toStdString();
    // A subject outside ASCII is sent as an encoded word: the UTF-8 bytes in base64 between
    // "=?UTF-8?B?" and "?=".
    EXPECT_TRUE(data.contains("Subject: =?UTF-8?B?" +
                              QStringLiteral("Marks for \u0141ukasz").toUtf8().toBase64() + "?=\r\n"))
        << data.toStdString();
}

TEST_F(RefusedMailTest, ARefusedRelayLeavesTheMessagesQueuedAndUnsent)
{
    ASSERT_EQ(Status(teacher->Post("SENDEMAILS", {{"SENDEMAILS", MessageList(3)}})), "SUCCESS");
    QString page;
    // Polls up to 100 times at 100 ms until the relay's 550 answer shows on the teacher's page.
    for (int i = 0; i < 100 && !page.contains(QStringLiteral("550")); ++i) {
        QThread::msleep(100);
        page = TeacherPage(*server, *teacher);
    }
    // At least one connection proves the server tried. No kept mail shows the refusal stopped
    // every message, and all three stay "not sent yet".
    EXPECT_GE(sink.Connections(), 1);
    EXPECT_TRUE(sink.Mails().isEmpty());
    EXPECT_EQ(page.count(QStringLiteral("not sent yet")), 3) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("550"))) << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("<td>sent ")));
}

TEST_F(WebTest, WithoutARelayTheBatchIsKeptAndNeverCalledSent)
{
    // The plain fixture passes no --smtp, so the page can be read at once: nothing can change the
    // batch's state.
    ASSERT_EQ(Status(teacher->Post("SENDEMAILS", {{"SENDEMAILS", MessageList(2)}})), "SUCCESS");
    const QString page = TeacherPage(*server, *teacher);
    EXPECT_TRUE(page.contains(QStringLiteral("1 batch(es) waiting to be sent"))) << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("<td>sent ")));
}

TEST_F(WebTest, TheTeacherLetsAStudentTakeATestAgain)
{
    Browser ann(server->Port());
    ASSERT_TRUE(ann.LogIn(teacher->number, "12I1", kAnnPassword));
    const qint64 testId = TestId(ann, "Every Kind");
    ann.Get("/web/test?t=" + std::to_string(testId));
    // The same fields are posted for both hand-ins, same key and revision 1. The second is
    // accepted only because the attempt was reopened in between.
    const QList<QPair<QString, QString>> post = {
        {"t", QString::number(testId)}, {"k", ann.FormKey()}, {"rev", "1"}, {"a", "IN1=Ann&QNAME_QN1=1"}};
    ASSERT_EQ(ann.Post("/web/handin", post)->body, "ok 1");

    const QString page = TeacherPage(*server, *teacher);
    // Without DotMatchesEverythingOption, ".*" does not cross a newline, so the token and attempt
    // inputs must sit on one line of the page.
    const QRegularExpression form(
        QStringLiteral("name=\"token\" value=\"([0-9a-f]+)\".*name=\"attempt\" value=\"(\\d+)\""));
    const auto m = form.match(page);
    ASSERT_TRUE(m.hasMatch()) << page.toStdString();
    httplib::Client teacherBrowser("127.0.0.1", server->Port());
    const QByteArray body = FormBody({{"token", m.captured(1)}, {"attempt", m.captured(2)}});
    const auto reopened =
        teacherBrowser.Post("/web/teacher/reopen", body.toStdString(), "application/x-www-form-urlencoded");
    ASSERT_TRUE(reopened);
    EXPECT_NE(reopened->body.find("can take the test again"), std::string::npos);
    // The token was for one use.
    const auto replay =
        teacherBrowser.Post("/web/teacher/reopen", body.toStdString(), "application/x-www-form-urlencoded");
    // Sending the same token and attempt again is answered with "expired".
    EXPECT_NE(replay->body.find("expired"), std::string::npos);

    ASSERT_EQ(ann.Post("/web/handin", post)->body, "ok 2");
    // Two hand-ins leave two records in the exam file, each starting with its dash line.
    EXPECT_EQ(Exams().count(QStringLiteral("-------------")), 2);
}
