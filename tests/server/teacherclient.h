/*
 * Acts as a test-side teacher that talks to a ServerProcess. ServerTest starts one server per test
 * and skips PostgreSQL runs when PostgreSQL is not installed. NewTeacher registers a TeacherClient
 * and stores the account number the server sends back. Every request carries the client's current
 * settings as credentials, so a test that changes a password must also update settings. The inline
 * helpers pick out commands, messages, data-zone lines and separator groups from a reply body.
 */
#pragma once

// A teacher's side of the exchange, built from the program's own request
// layer: the requests are framed by Net::FormRequest, posted by
// Net::PostRequest and read with the program's reply parsers.

#include "core/settings.h"
#include "net/encoding.h"
#include "net/reply.h"
#include "net/serveraddress.h"
#include "net/transport.h"
#include "serverprocess.h"

#include <QNetworkAccessManager>
#include <gtest/gtest.h>
#include <memory>

struct TeacherClient
{
    // Holds the credentials that every request sends; NewTeacher fills in accountNumber after
    // registration.
    globalsetuptype settings;
    Net::ServerEndpoint endpoint;
    QNetworkAccessManager client;

    // Both server addresses point at the same test server, so serverChoice only changes which
    // entry is used.
    TeacherClient(const ServerProcess& server, const QString& name, const QString& password,
                  int serverChoice = 0)
        : endpoint(Net::ServerAddresses{server.Base(), server.Base()})
    {
        settings.accountName = name;
        settings.accountPassword = password;
        settings.fullName = QStringLiteral("Full ") + name;
        settings.email = name.toLower() + QStringLiteral("@school.example");
        endpoint.ChooseServer(serverChoice);
    }

    Net::FormRequest Request(const QString& mode) const
    {
        Net::FormRequest request(mode);
        request.AddCredentials(settings);
        return request;
    }
    // A failed post is recorded as a test failure, but the body the result holds is still returned
    // so the test can go on.
    QByteArray Post(const Net::FormRequest& request, Net::PostMode mode = Net::PostMode::File)
    {
        const Net::PostResult result = Net::PostRequest(client, endpoint, request.Text(), mode);
        EXPECT_TRUE(result.Ok()) << result.error.toStdString();
        return result.body;
    }
    // Builds the request text with GenericRequestText from the settings and a payload, instead of
    // a FormRequest, and always posts it Direct.
    QByteArray Generic(const QString& mode, const QString& payload = QString())
    {
        const Net::PostResult result = Net::PostRequest(
            client, endpoint, Net::GenericRequestText(mode, settings, payload), Net::PostMode::Direct);
        EXPECT_TRUE(result.Ok()) << result.error.toStdString();
        return result.body;
    }
    QByteArray Register()
    {
        // Uses the client's name, password, full name and email, plus fixed address, school and
        // security question fields.
        Net::FormRequest request = Request(QStringLiteral("REGUSER"));
        request.Add(QStringLiteral("FULLNAME"), settings.fullName)
            .Add(QStringLiteral("EMAILADDR"), settings.email)
            .Add(QStringLiteral("ADDR1"), QStringLiteral("1 School Road"))
            .Add(QStringLiteral("ADDR2"), QString())
            .Add(QStringLiteral("ADDR3"), QStringLiteral("Springfield"))
            .Add(QStringLiteral("ADDR4"), QStringLiteral("Nowhere"))
            .Add(QStringLiteral("SCHN"), QStringLiteral("Springfield High"))
            .Add(QStringLiteral("SCHL"), QStringLiteral("Springfield"))
            .Add(QStringLiteral("VERQ"), QStringLiteral("First pet?"))
            .Add(QStringLiteral("VERA"), QStringLiteral("REX"));
        return Post(request, Net::PostMode::Direct);
    }
    // "FORMMODE=STARTUP&LELNUM=" + number + "&" + the credentials.
    QByteArray Startup(const QString& lastExamNumber)
    {
        Net::FormRequest request(QStringLiteral("STARTUP"));
        request.AddEncoded(QStringLiteral("LELNUM"), lastExamNumber).AddCredentials(settings);
        return Post(request, Net::PostMode::Direct);
    }
};

// The commands of a reply as "NAME argument", in order.
inline QStringList Commands(const QByteArray& body)
{
    QStringList commands;
    // A command with no argument shows as its bare name; CLASSID with argument 12 shows as
    // "CLASSID 12".
    for (const Net::ReplyEvent& event : Net::ParseReply(body))
        if (event.kind == Net::ReplyEvent::Kind::Command)
            commands << (event.argument.isEmpty() ? event.name
                                                  : event.name + QLatin1Char(' ') + event.argument);
    return commands;
}

inline QStringList Messages(const QByteArray& body)
{
    QStringList messages;
    for (const Net::ReplyEvent& event : Net::ParseReply(body))
        if (event.kind == Net::ReplyEvent::Kind::Message)
            messages << event.lines.join(QLatin1Char('\n'));
    return messages;
}

inline QStringList ZoneLines(const QByteArray& body)
{
    QStringList lines;
    // Each data-zone line is decoded as Latin-1; the result is empty when the reply has no zone.
    for (const QByteArray& line : Net::ReadReplyData(body).lines)
        lines << QString::fromLatin1(line);
    return lines;
}

// Lines grouped after each "-------------" separator.
inline QList<QStringList> Groups(const QStringList& lines)
{
    QList<QStringList> groups;
    // Lines before the first separator are dropped. For example, {"x", "-------------", "a", "b",
    // "-------------", "c"} gives {{"a", "b"}, {"c"}}.
    for (const QString& line : lines) {
        if (line == QLatin1String("-------------"))
            groups.append(QStringList());
        else if (!groups.isEmpty())
            groups.last().append(line);
    }
    return groups;
}

class ServerTest : public ::testing::TestWithParam<Backend>
{
protected:
    void SetUp() override
    {
        // GTEST_SKIP ends SetUp and marks the test skipped. If the server does not start, the
        // ASSERT stops the test with the reason.
        if (GetParam() == Backend::Postgres && PostgresBinFolder().isEmpty())
            GTEST_SKIP() << "PostgreSQL is not installed";
        server = std::make_unique<ServerProcess>(GetParam(), ExtraArguments());
        ASSERT_TRUE(server->Error().isEmpty()) << server->Error().toStdString();
    }
    // Fixtures override this hook to start the server with extra command-line options.
    virtual QStringList ExtraArguments() const { return {}; }

    // A registered teacher; its account number comes from the CLASSID command.
    std::unique_ptr<TeacherClient> NewTeacher(const QString& name, const QString& password, int choice = 0)
    {
        auto teacher = std::make_unique<TeacherClient>(*server, name, password, choice);
        const QStringList commands = Commands(teacher->Register());
        for (const QString& command : commands)
            if (command.startsWith(QLatin1String("CLASSID ")))
                teacher->settings.accountNumber = command.mid(8).toInt();
        EXPECT_GT(teacher->settings.accountNumber, 0) << commands.join(", ").toStdString();
        return teacher;
    }

    std::unique_ptr<ServerProcess> server;
};

// Adds "Sqlite" or "Postgres" to the names of the instantiated tests.
inline std::string BackendName(const ::testing::TestParamInfo<Backend>& info)
{
    return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}
