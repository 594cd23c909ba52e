// The update check against a TLS server on the loopback address and port that this build of
// the update check names (https://localhost:47443/update/), trusting the test CA.

#include "releaseinfo_printer.h"
#include "tests/support/testserver.h"
#include "update/uupdate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;
using vxtest::HttpResponse;
using vxtest::ScriptedReply;
using vxtest::TestServer;

namespace {

// Must match the port and prefix of the address the update check uses, or no request reaches the
// server.
constexpr std::uint16_t UpdatePort = 47443;
const std::string UpdatePrefix = "https://localhost:47443/update/";

// Content-Length is taken from the body's size, so the reply is complete.
std::string Ok(const std::string& Body)
{
    return HttpResponse("HTTP/1.1 200 OK", {"Content-Length: " + std::to_string(Body.size())},
                        Body);
}

std::string NotFound(const std::string& Body)
{
    return HttpResponse("HTTP/1.1 404 Not Found",
                        {"Content-Length: " + std::to_string(Body.size())}, Body);
}

// A server on the update port that answers the given replies in turn.
class UpdateServer : public TestServer
{
public:
    // A fixed port is rebound with SO_REUSEADDR, so tests can create one server after another on
    // it.
    explicit UpdateServer(std::vector<ScriptedReply> Script)
        : TestServer(std::move(Script), vxtest::ServerIdentity(), UpdatePort)
    {}

    // The request line of the N-th connection.
    std::string RequestLine(size_t Index) const
    {
        // An index past the last connection yields "", so a missing request fails the comparison
        // instead of reading out of range.
        const std::vector<std::string> All = Requests();
        if (Index >= All.size())
            return "";
        // Cut at the first CR LF, e.g. "GET /update/win64.txt HTTP/1.1\r\nHost: ..." gives "GET
        // /update/win64.txt HTTP/1.1".
        return All[Index].substr(0, All[Index].find("\r\n"));
    }
};

// Holds values no reply supplies, so a test sees whether every field is overwritten or cleared.
const TReleaseInfo Stale{"9.9.9", "stale", "stale", 99, "stale"};

} // namespace

TEST(FetchReleaseInfo, RequestsThePlatformsTextAndParsesIt)
{
    UpdateServer Server({{Ok("VERSION=0.2.0\r\nURL=https://dl.example/v0.2.0\r\nSHA256=AB\r\n"
                             "SIZE=42\r\nNOTES=Fixes\r\n")}});
    TReleaseInfo Info = Stale;
    EXPECT_TRUE(FetchReleaseInfo(Info, "win64"));
    // SHA256 "AB" is expected back as "ab" and SIZE as the number 42.
    EXPECT_EQ(Info, (TReleaseInfo{"0.2.0", "https://dl.example/v0.2.0", "ab", 42, "Fixes"}));
    EXPECT_EQ(Server.RequestLine(0), "GET /update/win64.txt HTTP/1.1");
}

TEST(FetchReleaseInfo, JoinsThePlatformNameWithoutChange)
{
    // Two entries, because each fetch opens its own connection.
    UpdateServer Server({{Ok("VERSION=1\nURL=u")}, {Ok("VERSION=1\nURL=u")}});
    TReleaseInfo Info;
    EXPECT_TRUE(FetchReleaseInfo(Info, ""));
    EXPECT_TRUE(FetchReleaseInfo(Info, "Linux-x86_64"));
    EXPECT_EQ(Server.RequestLine(0), "GET /update/.txt HTTP/1.1");
    EXPECT_EQ(Server.RequestLine(1), "GET /update/Linux-x86_64.txt HTTP/1.1");
}

TEST(FetchReleaseInfo, FollowsRedirects)
{
    // The redirect costs a second connection: index 0 answers 302 and index 1 gives the text.
    UpdateServer Server(
        {{HttpResponse("HTTP/1.1 302 Found", {"Location: /update/moved.txt", "Content-Length: 0"})},
         {Ok("VERSION=0.3.0\nURL=u")}});
    TReleaseInfo Info;
    EXPECT_TRUE(FetchReleaseInfo(Info, "win64"));
    EXPECT_EQ(Info.Version, "0.3.0");
    EXPECT_EQ(Server.RequestLine(1), "GET /update/moved.txt HTTP/1.1");
}

TEST(FetchReleaseInfo, FailedDownloadOrTextWithoutVersionLeavesAnEmptyRecord)
{
    const struct
    {
        const char* Name;
        std::string Reply;
    } Cases[] = {
        {"status 404, even with release information in its body", NotFound("VERSION=0.2.0\nURL=u")},
        {"connection closed without an answer", ""},
        {"status 200 without VERSION=", Ok("URL=u\nNOTES=n")},
        {"status 200 with an empty body", Ok("")},
    };
    for (const auto& C : Cases) {
        UpdateServer Server({{C.Reply}});
        TReleaseInfo Info = Stale;
        EXPECT_FALSE(FetchReleaseInfo(Info, "win64")) << C.Name;
        // Failure resets the record to its default instead of leaving the stale values.
        EXPECT_EQ(Info, TReleaseInfo{}) << C.Name;
    }
}

// No server exists here, so the connection to the update port is refused.
TEST(FetchReleaseInfo, NoServerListeningFails)
{
    TReleaseInfo Info = Stale;
    EXPECT_FALSE(FetchReleaseInfo(Info, "win64"));
    EXPECT_EQ(Info, TReleaseInfo{});
}

TEST(HttpGet, HandsBackTheBodyByteForByte)
{
    // Non-ASCII bytes and an embedded NUL, kept by the s suffix, must come back unchanged.
    const std::string Body = "\xEF\xBB\xBFVERSION=1\0\xFF\xC3\r\n"s;
    // The second empty body checks that success replaces the old text even with nothing.
    UpdateServer Server({{Ok(Body)}, {Ok("")}});
    std::string Text = "old";
    EXPECT_TRUE(HttpGet(UpdatePrefix + "a.txt", Text));
    EXPECT_EQ(Text, Body);
    EXPECT_TRUE(HttpGet(UpdatePrefix + "b.txt", Text));
    EXPECT_EQ(Text, "");
}

TEST(HttpGet, FailureEmptiesTheText)
{
    const struct
    {
        const char* Name;
        std::string Address;
    } Cases[] = {
        {"nothing listens", UpdatePrefix + "win64.txt"},
        {"unsupported scheme", "ftp://localhost:47443/update/win64.txt"},
    };
    // The unsupported scheme fails without any server running.
    for (const auto& C : Cases) {
        std::string Text = "old content";
        EXPECT_FALSE(HttpGet(C.Address, Text)) << C.Name;
        EXPECT_EQ(Text, "") << C.Name;
    }
}

TEST(CheckForUpdate, ReportsOnlyAPublishedNewerVersion)
{
    const struct
    {
        std::string Reply;
        bool Expected;
        std::string Version;
    } Cases[] = {
        {Ok("VERSION=0.2.0\nURL=u"), true, "0.2.0"},
        {Ok("VERSION=0.1.0.1\nURL=u"), true, "0.1.0.1"},
        {Ok("VERSION=0.1.0\nURL=u"), false, "0.1.0"},
        {Ok("VERSION=0.0.9\nURL=u"), false, "0.0.9"},
        {Ok("VERSION=0.1.1-beta\nURL=u"), false, "0.1.1-beta"},
        {Ok("VERSION=0.2.0\n"), false, "0.2.0"}, // no URL
        {NotFound("VERSION=0.2.0\nURL=u"), false, ""},
    };
    for (const auto& C : Cases) {
        UpdateServer Server({{C.Reply}});
        TReleaseInfo Info = Stale;
        // Version is stored even when no update is reported; a 404 leaves it empty.
        EXPECT_EQ(CheckForUpdate(Info), C.Expected) << C.Reply;
        EXPECT_EQ(Info.Version, C.Version) << C.Reply;
        // Every case sends exactly one request, for the win64 text.
        EXPECT_EQ(Server.RequestLine(0), "GET /update/win64.txt HTTP/1.1");
    }
}
