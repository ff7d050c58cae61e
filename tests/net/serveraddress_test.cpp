// Where requests go: the two servers and their script paths, the checks on
// the server's own redirections (TEMPHOST, SERVERHTTP2), where credentials
// may travel, and the arguments of the server's commands.

#include "core/settings.h"
#include "net/serveraddress.h"
#include "net/servercommands.h"
#include "printers.h"

#include <gtest/gtest.h>

using namespace Net;

namespace {

// The endpoint takes its main address first and its alternate second, and a new endpoint starts on
// the main one.
TEST(ServerEndpoint, ChoiceSelectsBaseAndScriptPath)
{
    ServerEndpoint endpoint({"https://main.example.org/", "http://127.0.0.1:8080"});
    // The trailing slash of the main address is not doubled when the script path is appended.
    EXPECT_EQ(endpoint.FormHandlerUrl().toString(), "https://main.example.org/cgibin/mw2.cgi");
    // Choice 0 selects the alternate server and, with it, the "/cgi-bin/" spelling of the script
    // path instead of the main server's "/cgibin/".
    endpoint.ChooseServer(0);
    EXPECT_EQ(endpoint.FormHandlerUrl().toString(), "http://127.0.0.1:8080/cgi-bin/mw2.cgi");
    endpoint.ChooseServer(1);
    EXPECT_EQ(endpoint.FormHandlerUrl().toString(), "https://main.example.org/cgibin/mw2.cgi");

    // With no addresses given, the main server falls back to localhost on port 8443 with the
    // "/cgibin/" path.
    ServerEndpoint defaults;
    EXPECT_EQ(defaults.FormHandlerUrl().toString(), "https://localhost:8443/cgibin/mw2.cgi");
}

TEST(ServerEndpoint, AddressesComeFromTheSettingsAndBlankOnesKeepTheDefaults)
{
    globalsetuptype settings;
    settings.mainServer = " https://marks.hill-school.example ";
    settings.alternateServer = "  ";
    const ServerAddresses addresses = AddressesFromSettings(settings);
    EXPECT_EQ(addresses.main, "https://marks.hill-school.example");
    EXPECT_EQ(addresses.alternate, "http://127.0.0.1:8080");
}

TEST(ServerEndpoint, RedirectionsRebuildTheAddressOrChangeNothing)
{
    ServerEndpoint endpoint;
    // Both replacements return true when they change the endpoint. The base is accepted because
    // its host matches the default alternate's host; the scheme must be https, but the port may
    // differ.
    EXPECT_TRUE(endpoint.ReplaceBase("https://127.0.0.1:9443"));
    EXPECT_TRUE(endpoint.ReplaceScriptPath("/v2/handler.cgi"));
    EXPECT_EQ(endpoint.FormHandlerUrl().toString(), "https://127.0.0.1:9443/v2/handler.cgi");

    // A refused base or path returns false and leaves the earlier redirection in place, so the
    // address is unchanged.
    EXPECT_FALSE(endpoint.ReplaceBase("https://evil.example.com"));
    EXPECT_FALSE(endpoint.ReplaceScriptPath("//evil.example.com/x"));
    EXPECT_EQ(endpoint.FormHandlerUrl().toString(), "https://127.0.0.1:9443/v2/handler.cgi");
    // A new choice of server brings back its own script path.
    endpoint.ChooseServer(1);
    // The base also returns to the configured main address, so ChooseServer discards both
    // redirections.
    EXPECT_EQ(endpoint.FormHandlerUrl().toString(), "https://localhost:8443/cgibin/mw2.cgi");
}

TEST(AcceptTempHost, Table)
{
    // The result is the normalised base: trimmed, with the host lower-cased and no trailing slash.
    // Any other case yields nullopt. Only https is accepted, the host must equal a configured host
    // exactly (so a longer host that merely starts with it fails), any port is allowed, and user
    // info, path, query and fragment are refused. The http alternate is refused as given, yet its
    // host over https passes.
    const ServerAddresses configured{"https://school.example.org", "http://127.0.0.1:8080"};
    struct Case
    {
        const char* argument;
        std::optional<QString> base;
    };
    const Case cases[] = {
        {"https://school.example.org", "https://school.example.org"},
        {"https://School.Example.org/", "https://school.example.org"},
        {"https://school.example.org:9443", "https://school.example.org:9443"},
        {"https://127.0.0.1", "https://127.0.0.1"},
        {" https://school.example.org ", "https://school.example.org"},
        {"http://school.example.org", std::nullopt},
        {"http://127.0.0.1:8080", std::nullopt},
        {"https://other.example.org", std::nullopt},
        {"https://school.example.org.evil.com", std::nullopt},
        {"https://user:pw@school.example.org", std::nullopt},
        {"https://school.example.org/cgibin", std::nullopt},
        {"https://school.example.org?x=1", std::nullopt},
        {"https://school.example.org#top", std::nullopt},
        {"ftp://school.example.org", std::nullopt},
        {"school.example.org", std::nullopt},
        {"", std::nullopt},
    };
    // Streaming the argument names the failing row in the test output.
    for (const Case& c : cases)
        EXPECT_EQ(AcceptTempHost(c.argument, configured), c.base) << c.argument;
}

TEST(AcceptScriptPath, Table)
{
    struct Case
    {
        const char* argument;
        bool accepted;
    };
    // Only an absolute path beginning with a single slash passes; "/" alone is allowed. Empty
    // segments, "..", query, fragment, scheme, spaces, backslashes and percent escapes are all
    // refused, while tildes, hyphens and underscores are allowed.
    const Case cases[] = {
        {"/cgibin/mw2.cgi", true},
        {"/cgi-bin/mw_3.cgi", true},
        {"/~teacher/handler", true},
        {"/", true},
        {"cgibin/mw2.cgi", false},
        {"//evil.example.com/x", false},
        {"/cgibin//mw2.cgi", false},
        {"/cgibin/../admin", false},
        {"/mw2.cgi?mode=1", false},
        {"/mw2.cgi#x", false},
        {"https://evil.example.com/x", false},
        {"/a b", false},
        {"/a\\b", false},
        {"/a%2e%2e/b", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AcceptScriptPath(c.argument).has_value(), c.accepted) << c.argument;
}

TEST(MaySendCredentials, Table)
{
    struct Case
    {
        const char* address;
        bool allowed;
    };
    const Case cases[] = {
        {"https://school.example.org/cgibin/mw2.cgi", true},
        {"http://127.0.0.1:8080/cgi-bin/mw2.cgi", true},
        {"http://localhost/x", true},
        {"http://[::1]:8080/x", true},
        {"http://school.example.org/x", false},
        {"http://10.0.0.1/x", false},
        {"https://user:pw@school.example.org/x", false},
        {"ftp://127.0.0.1/x", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MaySendCredentials(QUrl(c.address)), c.allowed) << c.address;
}

TEST(ServerCommands, NamesAndArguments)
{
    // Command names are matched case-sensitively, so lower-case "smsg" is Unknown.
    EXPECT_EQ(ParseCommandName("TEMPHOST"), ServerCommandKind::TempHost);
    EXPECT_EQ(ParseCommandName("LMWV"), ServerCommandKind::LatestVersion);
    EXPECT_EQ(ParseCommandName("smsg"), ServerCommandKind::Unknown);
    EXPECT_EQ(ParseCommandName("NOSUCH"), ServerCommandKind::Unknown);

    // The split happens at the first slash only, so later slashes stay in the question. An
    // argument without a slash yields nothing.
    const std::optional<ModeQuestion> split = SplitModeQuestion("EDQ/Keep it? Yes/No");
    ASSERT_TRUE(split);
    EXPECT_EQ(split->mode, "EDQ");
    EXPECT_EQ(split->question, "Keep it? Yes/No");
    EXPECT_FALSE(SplitModeQuestion("no slash"));

    // Only "0" and "1" are server choices; anything else, the empty string included, yields
    // nullopt.
    EXPECT_EQ(ParseServerChoice("0"), 0);
    EXPECT_EQ(ParseServerChoice("1"), 1);
    EXPECT_EQ(ParseServerChoice("2"), std::nullopt);
    EXPECT_EQ(ParseServerChoice(""), std::nullopt);
}

TEST(ServerCommands, LatestVersionNotice)
{
    struct Case
    {
        const char* argument;
        bool oldLink;
        const char* supportLine;
    };
    // The last two digits come after the point, so "170" reads as v1.70 and "1000" as v10.00. Of
    // the listed values, 150 and 166 give no notice, 170 and 176 give only the Support line, and
    // 177 and above also show the old-version link. A non-number gives nothing.
    const Case cases[] = {
        {"166", false, ""},
        {"150", false, ""},
        {"170", false, "Latest version available is v1.70"},
        {"176", false, "Latest version available is v1.76"},
        {"177", true, "Latest version available is v1.77"},
        {"180", true, "Latest version available is v1.80"},
        {"1000", true, "Latest version available is v10.00"},
        {"junk", false, ""},
    };
    for (const Case& c : cases) {
        const VersionNotice notice = LatestVersionNotice(c.argument);
        EXPECT_EQ(notice.showOldVersionLink, c.oldLink) << c.argument;
        EXPECT_EQ(notice.supportLine, c.supportLine) << c.argument;
    }
}

} // namespace
