// Posting requests over real HTTP to a server on a loopback port: the body
// and headers that arrive, the reply that comes back, and every way a post
// ends without a reply (refused, time-out, cancel, failure, oversize).

#include "core/settings.h"
#include "localhttpserver.h"
#include "net/encoding.h"
#include "net/reply.h"
#include "net/serveraddress.h"
#include "net/transport.h"
#include "printers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <gtest/gtest.h>

using namespace Net;
using Outcome = PostResult::Outcome;

namespace {

globalsetuptype Account()
{
    globalsetuptype settings;
    settings.accountName = QStringLiteral("TEACHER");
    settings.accountPassword = QStringLiteral("S3CR&T");
    return settings;
}

QString RequestText()
{
    return FormRequest(QStringLiteral("POSTEXAM")).AddCredentials(Account()).Add("ToSend", "a b+c").Text();
}

// Address on the local server; the default path is the one the request-line check in the first
// test expects.
QUrl Url(const LocalHttpServer& server, const char* path = "/cgi-bin/mw2.cgi")
{
    return QUrl(QString::fromLatin1(server.Base() + path));
}

TEST(PostRequest, DeliversTheFormBodyAndReturnsTheReply)
{
    // Each case pairs a post mode with the body that mode's encoder builds from the same request
    // text, so the bytes the server receives can be compared whole.
    struct Case
    {
        PostMode mode;
        QByteArray expectedBody;
    };
    const Case cases[] = {
        {PostMode::Direct, DirectModeBody(RequestText())},
        {PostMode::File, FileModeBody(RequestText())},
    };
    for (const Case& c : cases) {
        // A fresh server per case keeps server.requests holding only that case's post.
        LocalHttpServer server;
        server.replyBody = "\tSUCCESS\r\n\t\x06SMSG\x07Posted.\x07";
        QNetworkAccessManager client;
        // The first listed address cannot be resolved, so a successful post shows that
        // ChooseServer(0) sent it to the local server's base.
        ServerEndpoint endpoint({"https://unused.invalid", QString::fromLatin1(server.Base())});
        endpoint.ChooseServer(0);

        const PostResult result = PostRequest(client, endpoint, RequestText(), c.mode);

        // Streaming the error text makes a failed connection readable in the test output.
        ASSERT_TRUE(result.Ok()) << result.error.toStdString();
        EXPECT_TRUE(result.ToStatus().Ok());
        EXPECT_EQ(result.body, server.replyBody);
        EXPECT_EQ(FindReplyToken(result.body, {"SUCCESS"}), "SUCCESS");
        // The reply body is expected to parse into exactly one event, SMSG with the argument
        // "Posted.".
        const QList<ReplyEvent> events = ParseReply(result.body);
        ASSERT_EQ(events.size(), 1);
        EXPECT_EQ(events[0].name, "SMSG");
        EXPECT_EQ(events[0].argument, "Posted.");

        // Exactly one request must arrive. A retry or a second post would send the credentials
        // twice.
        ASSERT_EQ(server.requests.size(), 1);
        const LocalHttpServer::Request& request = server.requests[0];
        EXPECT_EQ(request.requestLine, "POST /cgi-bin/mw2.cgi HTTP/1.1");
        EXPECT_EQ(request.headers.value("content-type"), "application/x-www-form-urlencoded");
        // The announced length must match the encoded body's size, so nothing is cut off or padded
        // on the way.
        EXPECT_EQ(request.headers.value("content-length"), QByteArray::number(c.expectedBody.size()));
        EXPECT_EQ(request.body, c.expectedBody);
        // Both modes must start with the same form fields in this order, whatever encoding follows
        // the password.
        EXPECT_TRUE(request.body.startsWith("FORMMODE=POSTEXAM&VER=1.66&WWWNAME=TEACHER&WWWPASSWORD="));
    }
}

TEST(PostRequest, DirectModeCarriesTheCredentialsAsBytes)
{
    LocalHttpServer server;
    QNetworkAccessManager client;
    // This overload takes a plain QUrl instead of a ServerEndpoint.
    ASSERT_TRUE(PostRequest(client, Url(server), RequestText(), PostMode::Direct).Ok());
    ASSERT_EQ(server.requests.size(), 1);
    // "&" of the password travels as the byte 4, never as a form separator.
    EXPECT_TRUE(server.requests[0].body.contains("&WWWPASSWORD=S3CR\x04T&ToSend=a b\x03"
                                                 "c"))
        << server.requests[0].body.toStdString();
}

TEST(PostRequest, RefusesCredentialsToAPlainRemoteAddressWithoutConnecting)
{
    // The local server stands in as the proxy: a post that slipped through
    // would reach it instead of leaving the machine.
    LocalHttpServer proxy;
    // The proxy is set in the settings and applied with ConfigureHttpClient, so a refused post is
    // also kept from going through the proxy.
    globalsetuptype settings = Account();
    settings.proxyHost = QStringLiteral("127.0.0.1");
    settings.proxyPort = QString::number(proxy.Port());
    QNetworkAccessManager client;
    ConfigureHttpClient(client, settings);

    // Three addresses that must be refused before any connection: plain http to a remote address,
    // a non-http scheme, and https carrying user info.
    for (const char* address : {"http://192.0.2.1/cgi-bin/mw2.cgi", "ftp://127.0.0.1/x",
                                "https://user:pw@192.0.2.1/cgi-bin/mw2.cgi"}) {
        const PostResult result = PostRequest(client, QUrl(address), RequestText(), PostMode::Direct);
        EXPECT_EQ(result.outcome, Outcome::Refused) << address;
        EXPECT_FALSE(result.ToStatus().Ok());
        // The error text must not repeat the password from the address's user info.
        EXPECT_FALSE(result.error.contains("pw")) << result.error.toStdString();
    }
    // Running pending events gives any connection that did start a chance to reach the proxy
    // before the count is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(proxy.connections, 0);
}

TEST(PostRequest, SilentServerEndsWithTheTimeOut)
{
    LocalHttpServer server;
    server.silent = true;
    QNetworkAccessManager client;
    PostOptions options;
    // A short time-out keeps the test quick, because the silent server never answers.
    options.timeoutMs = 300;
    const PostResult result = PostRequest(client, Url(server), RequestText(), PostMode::Direct, options);
    EXPECT_EQ(result.outcome, Outcome::TimedOut);
    EXPECT_TRUE(result.body.isEmpty());
    EXPECT_EQ(server.requests.size(), 1); // the request did arrive
}

TEST(PostRequest, ProgressCallbackCancelsEvenWhileTheServerIsSilent)
{
    LocalHttpServer server;
    server.silent = true;
    QNetworkAccessManager client;
    PostOptions options;
    options.timeoutMs = 30'000;
    int calls = 0;
    // The callback returns false on its third call, so the post must stop after exactly three
    // reports.
    options.progress = [&](qint64, qint64) { return ++calls < 3; };
    QElapsedTimer clock;
    clock.start();
    const PostResult result = PostRequest(client, Url(server), RequestText(), PostMode::Direct, options);
    EXPECT_EQ(result.outcome, Outcome::Cancelled);
    EXPECT_EQ(calls, 3);
    // The bound is far below the 30 000 ms time-out, so passing shows that the cancel, not the
    // time-out, ended the post.
    EXPECT_LT(clock.elapsed(), 10'000);
}

TEST(PostRequest, ProgressReportsTheUploadAndTheReply)
{
    LocalHttpServer server;
    // A 5000-byte reply. Progress must report 5000 of 5000 at some point, which is the full reply
    // length.
    server.replyBody = QByteArray(5000, 'x');
    QNetworkAccessManager client;
    PostOptions options;
    QList<QPair<qint64, qint64>> seen;
    options.progress = [&](qint64 done, qint64 total) {
        seen.append({done, total});
        return true;
    };
    const PostResult result = PostRequest(client, Url(server), RequestText(), PostMode::Direct, options);
    ASSERT_TRUE(result.Ok());
    EXPECT_TRUE(seen.contains(QPair<qint64, qint64>(5000, 5000)));
}

TEST(PostRequest, AsynchronousTransferCanBeAborted)
{
    LocalHttpServer server;
    server.silent = true;
    QNetworkAccessManager client;
    // PostTransfer does not block. The test drives the event loop itself and reads Result() only
    // after finished.
    PostTransfer transfer(client, Url(server), RequestText(), PostMode::Direct, {});
    bool finished = false;
    QObject::connect(&transfer, &PostTransfer::finished, [&] { finished = true; });
    // The test waits until the server holds the request, so the abort hits an open connection
    // rather than one not yet made.
    while (server.requests.isEmpty())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    transfer.Abort();
    while (!finished)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(transfer.Result().outcome, Outcome::Cancelled);
    // The connection itself is closed, not merely forgotten.
    QElapsedTimer clock;
    clock.start();
    // The test polls for up to five seconds in 100 ms waits for the server to see the socket
    // close.
    while (server.disconnections == 0 && clock.elapsed() < 5'000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    EXPECT_EQ(server.disconnections, 1);
}

TEST(PostRequest, FailuresComeBackAsValues)
{
    // A port that was free a moment ago: nothing listens there.
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        // Port 0 lets the system choose a free port. The probe closes at the end of the block,
        // leaving nothing listening there.
        probe.listen(QHostAddress::LocalHost, 0);
        closedPort = probe.serverPort();
    }
    QNetworkAccessManager client;
    // Each scheme must end as Failed with a non-empty error that ToStatus passes on unchanged.
    for (const QString scheme : {"https", "http"}) {
        const QUrl address(QStringLiteral("%1://127.0.0.1:%2/cgi-bin/mw2.cgi").arg(scheme).arg(closedPort));
        const PostResult result = PostRequest(client, address, RequestText(), PostMode::Direct);
        EXPECT_EQ(result.outcome, Outcome::Failed) << scheme.toStdString();
        EXPECT_FALSE(result.error.isEmpty());
        EXPECT_EQ(result.ToStatus().Error(), result.error);
    }
}

TEST(PostRequest, RedirectsAndServerErrorsAreNotReplies)
{
    for (const QByteArray status :
         {QByteArray("307 Temporary Redirect"), QByteArray("500 Internal Server Error")}) {
        LocalHttpServer server;
        // A followed redirect would post the credentials a second time.
        server.reply = "HTTP/1.1 " + status + "\r\nLocation: " + server.Base() + "/elsewhere\r\n";
        server.replyBody = "\tSUCCESS\t";
        QNetworkAccessManager client;
        const PostResult result = PostRequest(client, Url(server), RequestText(), PostMode::Direct);
        EXPECT_EQ(result.outcome, Outcome::Failed) << status.toStdString();
        EXPECT_TRUE(result.body.isEmpty());
        // One request only: neither status led to another post.
        EXPECT_EQ(server.requests.size(), 1);
    }
}

TEST(PostRequest, RefusesAReplyAboveTheBound)
{
    LocalHttpServer server;
    server.replyBody = QByteArray(4096, 'x');
    QNetworkAccessManager client;
    PostOptions options;
    options.maxReplyBytes = 1024;
    // The 4096-byte reply is over the 1024 bound both when its length is announced in advance and
    // when it is not, so the bound must hold on the header and while reading.
    for (const bool announced : {true, false}) {
        server.announceLength = announced;
        const PostResult result = PostRequest(client, Url(server), RequestText(), PostMode::Direct, options);
        EXPECT_EQ(result.outcome, Outcome::TooLarge) << announced;
        EXPECT_TRUE(result.body.isEmpty());
    }

    // A bound equal to the reply size is accepted, so the limit is inclusive.
    options.maxReplyBytes = 4096;
    server.announceLength = true;
    EXPECT_TRUE(PostRequest(client, Url(server), RequestText(), PostMode::Direct, options).Ok());
}

TEST(ConfigureHttpClient, UsesTheProxyOnlyWhenHostAndPortAreSet)
{
    struct Case
    {
        const char* host;
        const char* port;
        bool expected;
    };
    // Host and port are trimmed. An empty or all-blank host or port, or port 0, gives no proxy.
    const Case cases[] = {
        {"proxy.local  ", "3128 ", true}, {"", "3128", false},    {"proxy.local", "", false},
        {"proxy.local", "   ", false},    {"   ", "3128", false}, {"proxy.local", "0", false},
    };
    for (const Case& c : cases) {
        globalsetuptype settings;
        settings.proxyHost = c.host;
        settings.proxyPort = c.port;
        const std::optional<QNetworkProxy> proxy = ProxyFromSettings(settings);
        ASSERT_EQ(proxy.has_value(), c.expected) << c.host << "|" << c.port;
        if (proxy) {
            // The trailing blanks of the first case are gone, and the port is read as the number
            // 3128.
            EXPECT_EQ(proxy->hostName(), "proxy.local");
            EXPECT_EQ(proxy->port(), 3128);
        }
    }
}

TEST(ConfigureHttpClient, PostsGoThroughTheProxy)
{
    LocalHttpServer proxy;
    proxy.replyBody = "\tSUCCESS\t";
    globalsetuptype settings = Account();
    settings.proxyHost = QStringLiteral("127.0.0.1");
    settings.proxyPort = QString::number(proxy.Port());
    QNetworkAccessManager client;
    ConfigureHttpClient(client, settings);
    // Nothing listens on port 9 here; only the proxy is ever contacted.
    const PostResult result =
        PostRequest(client, QUrl("http://127.0.0.1:9/cgibin/mw2.cgi"), RequestText(), PostMode::Direct);
    ASSERT_TRUE(result.Ok()) << result.error.toStdString();
    ASSERT_EQ(proxy.requests.size(), 1);
    // The request line carries the full target address, as a client sends it to a proxy.
    EXPECT_EQ(proxy.requests[0].requestLine, "POST http://127.0.0.1:9/cgibin/mw2.cgi HTTP/1.1");
}

} // namespace
