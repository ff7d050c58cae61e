// The instant address of the e-mails (the form handler's script path with
// FX=A, the class number, the student's ID and a password): the server
// checks the password once and moves the browser on to an address without
// it, with a session cookie; a wrong or missing password lands on the
// logon page filled in without it. No answer sends a referrer, and the log
// keeps no query string.

#include "fixture.h"

#include <QFile>
#include <QHostAddress>
#include <QTcpSocket>
#include <QUrl>

namespace {

struct Reply
{
    int status = 0;
    std::string location, cookie, referrerPolicy, cacheControl;
};

class InstantAddressTest : public WebTest
{
protected:
    std::string Address(const QString& who, const QString& password,
                        const char* path = "/cgibin/mw2.cgi") const
    {
        std::string address = std::string(path) + "?FX=A&T=" + std::to_string(teacher->number) +
                              "&C=" + QUrl::toPercentEncoding(who).toStdString();
        if (!password.isNull())
            address += "&P=" + QUrl::toPercentEncoding(password).toStdString();
        return address;
    }

    // The reply's status and headers as sent: the HTTP library's client
    // would decode the Location header.
    Reply Open(const std::string& address) const
    {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, quint16(server->Port()));
        if (!socket.waitForConnected(5000))
            return {};
        socket.write("GET " + QByteArray::fromStdString(address) + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
        QByteArray raw;
        while (!raw.contains("\r\n\r\n") && socket.waitForReadyRead(5000))
            raw += socket.readAll();
        Reply reply;
        const QList<QByteArray> lines = raw.left(raw.indexOf("\r\n\r\n")).split('\n');
        reply.status = lines.value(0).split(' ').value(1).toInt();
        for (const QByteArray& line : lines) {
            const qsizetype colon = line.indexOf(':');
            const QByteArray name = line.left(colon).toLower();
            const std::string value = line.mid(colon + 1).trimmed().toStdString();
            if (name == "location")
                reply.location = value;
            else if (name == "set-cookie")
                reply.cookie = value;
            else if (name == "referrer-policy")
                reply.referrerPolicy = value;
            else if (name == "cache-control")
                reply.cacheControl = value;
        }
        return reply;
    }

    // The page a browser reaches with the cookie of a reply.
    std::string HomeWith(const std::string& cookie) const
    {
        httplib::Client client("127.0.0.1", server->Port());
        const auto home = client.Get("/web/", {{"Cookie", cookie.substr(0, cookie.find(';'))}});
        return home ? home->body : std::string();
    }

    std::string Logon(const char* who) const
    {
        return "/web/?T=" + std::to_string(teacher->number) + "&C=" + who;
    }
};

TEST_F(InstantAddressTest, TheRightPasswordLogsInAndMovesOnWithoutIt)
{
    struct Case
    {
        const char* who;
        const char* password;
        const char* path;
        const char* loggedInAs;
    };
    // The e-mails carry passwords in lower case; both script paths answer.
    for (const Case& c : {Case{"12I1", kAnnPassword, "/cgibin/mw2.cgi", "Logged in as Ann Lee."},
                          Case{"12I1", kAnnParent, "/cgi-bin/mw2.cgi", "Logged in as Ann Lee (parent)."}}) {
        const Reply reply = Open(Address(c.who, QString::fromLatin1(c.password).toLower(), c.path));
        EXPECT_EQ(reply.status, 303);
        EXPECT_EQ(reply.location, "/web/enter");
        EXPECT_EQ(reply.referrerPolicy, "no-referrer");
        EXPECT_EQ(reply.cacheControl, "no-store");
        EXPECT_NE(reply.cookie.find("HttpOnly; SameSite=Strict"), std::string::npos) << reply.cookie;
        EXPECT_NE(HomeWith(reply.cookie).find(c.loggedInAs), std::string::npos) << c.password;
    }
    // The page in between moves on to the home page and shows no password.
    const Reply enter = Open("/web/enter");
    EXPECT_EQ(enter.status, 200);
    EXPECT_EQ(enter.referrerPolicy, "no-referrer");
    httplib::Client client("127.0.0.1", server->Port());
    EXPECT_NE(client.Get("/web/enter")->body.find("http-equiv=\"refresh\" content=\"0; url=/web/\""),
              std::string::npos);
}

TEST_F(InstantAddressTest, AnyOtherAddressLandsOnTheLogonPageWithoutAPassword)
{
    struct Case
    {
        std::string address;
        std::string location;
    };
    const std::string wrongAccount = "/cgibin/mw2.cgi?FX=A&T=99999&C=12I1&P=" + std::string(kAnnPassword);
    const Case cases[] = {
        {Address("12I1", "wrong"), Logon("12I1")},
        // The results e-mail's address names the student but holds no password.
        {Address("12I1", QString()), Logon("12I1")},
        {Address("12I9", QString::fromLatin1(kAnnPassword)), Logon("12I9")},
        {Address("Ann Lee&x=<b>", "wrong"), Logon("Ann%20Lee%26x%3D%3Cb%3E")},
        {wrongAccount, "/web/?T=99999&C=12I1"},
    };
    for (const Case& c : cases) {
        const Reply reply = Open(c.address);
        EXPECT_EQ(reply.status, 303) << c.address;
        EXPECT_EQ(reply.location, c.location) << c.address;
        EXPECT_EQ(reply.cookie, "") << c.address;
        EXPECT_EQ(reply.referrerPolicy, "no-referrer") << c.address;
    }
    // The logon page is filled in, never with a password.
    httplib::Client client("127.0.0.1", server->Port());
    const std::string page = client.Get(Logon("12I1").c_str())->body;
    EXPECT_NE(page.find("value=\"12I1\""), std::string::npos) << page;
    EXPECT_NE(page.find("name=\"p\" required autocomplete"), std::string::npos) << page;
}

TEST_F(InstantAddressTest, FailuresCountTowardsTheLogonThrottle)
{
    for (int i = 0; i < 6; ++i)
        Open(Address("12I1", "wrong"));
    // The right password now waits like at the logon page, unchecked.
    const Reply reply = Open(Address("12I1", QString::fromLatin1(kAnnPassword)));
    EXPECT_EQ(reply.location, Logon("12I1"));
    EXPECT_EQ(reply.cookie, "");
    // Another student of the class is not held up.
    EXPECT_EQ(Open(Address("12I2", QString::fromLatin1(kBoPassword))).location, "/web/enter");
}

TEST_F(InstantAddressTest, TheLogKeepsNoQueryString)
{
    Open(Address("12I1", QString::fromLatin1(kAnnPassword)));
    Open(Address("12I1", "wrongpassword"));
    QFile log(server->Folder() + QStringLiteral("/server.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    EXPECT_TRUE(text.contains("GET /cgibin/mw2.cgi mode=FX")) << text.toStdString();
    EXPECT_FALSE(text.toUpper().contains(QByteArray(kAnnPassword))) << text.toStdString();
    EXPECT_FALSE(text.contains("wrongpassword"));
    EXPECT_FALSE(text.contains("FX=A"));
}

} // namespace
