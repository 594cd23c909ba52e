/*
 * Drives TFPHTTPClient against scripted TestServer instances to pin down how a GET reacts to the
 * status line and to redirects. Each TestServer is given its replies in order, and the tests read
 * back ConnectionCount and the raw Requests it saw to prove which hops the client made and what it
 * sent. Configure prepares the client before each Get; the one test that leaves it out expects a
 * redirect not to be followed. The checks cover which statuses succeed, the redirect codes and hop
 * limit, how Location is resolved, refusal of bytes that could split a request, and which schemes
 * may follow which.
 */
#include "tests/net/clientfixture.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>

using namespace vxtest;

namespace {

// Builds a redirect answer with the given status and headers and a short body, always with the
// reason phrase Moved.
std::string Redirect(int Status, const std::vector<std::string>& Headers)
{
    return HttpResponse("HTTP/1.1 " + std::to_string(Status) + " Moved", Headers, "moved away");
}

// Extracts the request target from a raw request head: the text between the first blank and the
// next one. For "GET /same?q=1 HTTP/1.1" Start is 4 and the next blank is at 13, so the 9 bytes
// "/same?q=1" come back.
std::string TargetOf(const std::string& RequestHead)
{
    const auto Start = RequestHead.find(' ') + 1;
    return RequestHead.substr(Start, RequestHead.find(' ', Start) - Start);
}

// A 200 with Content-Length 0 yields an empty string rather than an error, so an empty body alone
// is not treated as failure.
TEST(HttpClientStatus, EmptyBodyWithStatus200Succeeds)
{
    TestServer Server({{HttpResponse("HTTP/1.1 200 OK", {"Content-Length: 0"})}});
    TFPHTTPClient Client;
    Configure(Client);
    EXPECT_EQ(Client.Get(AddressOf(Server, "/")), "");
}

class FailingStatusTest : public testing::TestWithParam<int>
{};

// The answer announces a body that never comes: a client that read it would stall.
TEST_P(FailingStatusTest, FailsAtOnceWithoutReadingTheBody)
{
    TestServer Server({{HttpResponse("HTTP/1.1 " + std::to_string(GetParam()) + " No",
                                     {"Content-Length: 100"}, "partial"),
                        std::chrono::milliseconds(0), true}});
    TFPHTTPClient Client;
    Configure(Client);
    // StallTimeout is set high so that a stall limit cannot be what ends the call; staying under
    // the 10-second bound then shows the status alone stopped the request.
    Client.StallTimeout = 20000;

    const auto Start = std::chrono::steady_clock::now();
    EXPECT_THROW(Client.Get(AddressOf(Server, "/")), EHTTPClient);
    EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::seconds(10));
    // A single connection shows the client did not retry after the failing status.
    EXPECT_EQ(Server.ConnectionCount(), 1u);
}

// Only 200 counts as success: 201, 204 and 206 fail too, and 300, 304 and 305 fail because they
// are not among the redirect codes the client follows.
INSTANTIATE_TEST_SUITE_P(Statuses, FailingStatusTest,
                         testing::Values(201, 204, 206, 300, 304, 305, 401, 403, 404, 500, 503));

TEST(HttpClientStatus, MalformedOrMissingStatusLineFails)
{
    // Covers an answer with no HTTP status line, one whose status code is missing, and a server
    // that sends nothing at all.
    for (const std::string Answer : {"garbage\r\n\r\nbody", "HTTP/1.1 OK\r\n\r\n", ""}) {
        TestServer Server({{Answer}});
        TFPHTTPClient Client;
        Configure(Client);
        EXPECT_THROW(Client.Get(AddressOf(Server, "/")), EHTTPClient) << Answer;
    }
}

TEST(HttpClientStatus, StatusLineForms)
{
    // A missing reason phrase, HTTP/1.0, a lowercase protocol name and a reason of several words
    // are all accepted as long as the code is 200.
    for (const std::string StatusLine :
         {"HTTP/1.1 200", "HTTP/1.0 200 OK", "http/1.1 200 OK", "HTTP/1.1 200 Fine and dandy"}) {
        TestServer Server({{HttpResponse(StatusLine, {"Content-Length: 2"}, "ok")}});
        TFPHTTPClient Client;
        Configure(Client);
        EXPECT_EQ(Client.Get(AddressOf(Server, "/")), "ok") << StatusLine;
    }
}

class RedirectStatusTest : public testing::TestWithParam<int>
{};

TEST_P(RedirectStatusTest, IsFollowedWithGet)
{
    // The first reply redirects to /next and the second answers it; the check on the second
    // request shows that each followed code, 307 and 308 included, is repeated as a GET.
    TestServer Server({{Redirect(GetParam(), {"Location: /next"})}, {Ok("arrived")}});
    TFPHTTPClient Client;
    Configure(Client);

    EXPECT_EQ(Client.Get(AddressOf(Server, "/start")), "arrived");
    ASSERT_EQ(Server.ConnectionCount(), 2u);
    EXPECT_TRUE(Server.Requests()[1].starts_with("GET /next HTTP/1.1\r\n"));
}

INSTANTIATE_TEST_SUITE_P(Codes, RedirectStatusTest, testing::Values(301, 302, 303, 307, 308));

TEST(HttpClientRedirect, NotFollowedUnlessAllowed)
{
    // Configure is not called here, so this client shows the default: a 302 ends the request with
    // a failure and no second connection is made.
    TestServer Server({{Redirect(302, {"Location: /next"})}, {Ok("arrived")}});
    TFPHTTPClient Client;
    EXPECT_THROW(Client.Get(AddressOf(Server, "/")), EHTTPClient);
    EXPECT_EQ(Server.ConnectionCount(), 1u);
}

TEST(HttpClientRedirect, SixteenRedirectsThenSuccess)
{
    // Sixteen redirects plus the final answer make 17 connections, so 16 hops are within the
    // limit.
    std::vector<ScriptedReply> Script(16, {Redirect(302, {"Location: /again"})});
    Script.push_back({Ok("the end")});
    TestServer Server(Script);
    TFPHTTPClient Client;
    Configure(Client);

    EXPECT_EQ(Client.Get(AddressOf(Server, "/")), "the end");
    EXPECT_EQ(Server.ConnectionCount(), 17u);
}

TEST(HttpClientRedirect, SeventeenthRedirectFails)
{
    // The seventeenth redirect is received but not followed: the client fails after 17 connections
    // and the eighteenth reply is never asked for.
    std::vector<ScriptedReply> Script(17, {Redirect(307, {"Location: /again"})});
    Script.push_back({Ok("never reached")});
    TestServer Server(Script);
    TFPHTTPClient Client;
    Configure(Client);

    EXPECT_THROW(Client.Get(AddressOf(Server, "/")), EHTTPClient);
    EXPECT_EQ(Server.ConnectionCount(), 17u);
}

TEST(HttpClientRedirect, MissingLocationRequestsTheSameAddressUntilTheLimit)
{
    // A redirect with no Location header repeats the same target, query included; of 18 scripted
    // redirects only 17 are served before the hop limit stops the client, the same count as with
    // distinct targets.
    TestServer Server(std::vector<ScriptedReply>(18, {Redirect(302, {})}));
    TFPHTTPClient Client;
    Configure(Client);

    EXPECT_THROW(Client.Get(AddressOf(Server, "/same?q=1")), EHTTPClient);
    ASSERT_EQ(Server.ConnectionCount(), 17u);
    for (const std::string& Request : Server.Requests())
        EXPECT_EQ(TargetOf(Request), "/same?q=1");
}

// One Location scenario: the headers of the 302 and the target the follow-up request must carry,
// given a first request for /dir/sub/page?q=1.
struct LocationCase
{
    const char* Name;
    std::vector<std::string> Headers; // of the redirect answer
    std::string ExpectedTarget;       // of the next request
};

class LocationTest : public testing::TestWithParam<LocationCase>
{};

TEST_P(LocationTest, ResolvedAgainstTheAddressJustRequested)
{
    TestServer Server({{Redirect(302, GetParam().Headers)}, {Ok("here")}});
    TFPHTTPClient Client;
    Configure(Client);

    // Relative forms resolve against /dir/sub/page?q=1: x replaces the last segment to give
    // /dir/sub/x, ../y climbs to /dir/y, a query alone keeps the path, and an empty or missing
    // Location repeats the address.
    EXPECT_EQ(Client.Get(AddressOf(Server, "/dir/sub/page?q=1")), "here");
    ASSERT_EQ(Server.ConnectionCount(), 2u);
    const std::string Request = Server.Requests()[1];
    EXPECT_EQ(Request.substr(0, Request.find("\r\n")),
              "GET " + GetParam().ExpectedTarget + " HTTP/1.1");
}

// Blanks around the value are trimmed, the header name matches in any case, the last of several
// Location headers wins, and a fragment never reaches the request line.
INSTANTIATE_TEST_SUITE_P(
    Forms, LocationTest,
    testing::Values(LocationCase{"AbsolutePath", {"Location: /x"}, "/x"},
                    LocationCase{"RelativePath", {"Location: x"}, "/dir/sub/x"},
                    LocationCase{"ParentPath", {"Location: ../y"}, "/dir/y"},
                    LocationCase{"QueryOnly", {"Location: ?z=2"}, "/dir/sub/page?z=2"},
                    LocationCase{"Empty", {"Location:"}, "/dir/sub/page?q=1"},
                    LocationCase{"Missing", {}, "/dir/sub/page?q=1"},
                    LocationCase{"LastOfSeveralWins",
                                 {"Location: /first", "X-Other: 1", "Location: /second"},
                                 "/second"},
                    LocationCase{"LeadingBlanks", {"Location:    \t/lead"}, "/lead"},
                    LocationCase{"TrailingBlanks", {"Location: /trail \t "}, "/trail"},
                    LocationCase{"NameInAnyCase", {"lOcAtIoN: /case"}, "/case"},
                    LocationCase{"FragmentDropped", {"Location: /f?a#frag"}, "/f?a"}),
    [](const testing::TestParamInfo<LocationCase>& Info) { return Info.param.Name; });

// Whoever answers one hop must not be able to add lines to the request for the next one.
TEST(HttpClientRedirect, TargetWithBlankOrControlByteFailsWithoutConnecting)
{
    // Next is a second server that the absolute forms below point at; its connection count at the
    // end shows none of them was reached.
    TestServer Next({{Ok("must not be fetched")}});
    const std::string NextAddress = AddressOf(Next, "");
    // Each Location carries a CR, tab, blank or DEL in a relative path, a query, an absolute
    // address or the authority of a network-path reference, and each must fail after the first
    // connection.
    for (const std::string& Location :
         std::vector<std::string>{"/a\rX-Injected: yes", "/a\tb", "/a b", "a b", "?q=a b", "/a\x7f",
                                  NextAddress + "/a\rX-Injected: yes", NextAddress + "/a b",
                                  "//127.0.0.1 :" + std::to_string(Next.Port()) + "/"}) {
        TestServer Server(
            {{Redirect(302, {"Location: " + Location})}, {Ok("must not be fetched")}});
        TFPHTTPClient Client;
        Configure(Client);
        EXPECT_THROW(Client.Get(AddressOf(Server, "/")), EHTTPClient) << Location;
        EXPECT_EQ(Server.ConnectionCount(), 1u) << Location;
    }
    EXPECT_EQ(Next.ConnectionCount(), 0u);
}

TEST(HttpClientRedirect, FirstAddressWithBlankOrControlByteFailsWithoutConnecting)
{
    TestServer Server({{Ok("must not be fetched")}});
    // The same byte rule applies to the address passed to Get: no connection is opened for a
    // target with a blank, CR LF or another control byte.
    for (const std::string Target : {"/a b", "/a\r\nX-Injected: yes", "/\x01"}) {
        TFPHTTPClient Client;
        Configure(Client);
        EXPECT_THROW(Client.Get(AddressOf(Server, Target)), EHTTPClient) << Target;
    }
    EXPECT_EQ(Server.ConnectionCount(), 0u);
}

TEST(HttpClientRedirect, AbsoluteAndNetworkPathTargets)
{
    // Target answers both hops in order; First redirects once to an absolute address with an
    // uppercase scheme and once to a network-path reference that keeps First's scheme.
    TestServer Target({{Ok("one")}, {Ok("two")}});
    const std::string HostPort = "127.0.0.1:" + std::to_string(Target.Port());
    TestServer First({{Redirect(301, {"Location: HTTP://" + HostPort + "/abs/../kept"})},
                      {Redirect(301, {"Location: //" + HostPort + "/net"})}});
    TFPHTTPClient Client;
    Configure(Client);

    EXPECT_EQ(Client.Get(AddressOf(First, "/")), "one");
    EXPECT_EQ(Client.Get(AddressOf(First, "/")), "two");
    ASSERT_EQ(Target.ConnectionCount(), 2u);
    // The dot segments in the absolute target are sent as written, not removed.
    EXPECT_EQ(TargetOf(Target.Requests()[0]), "/abs/../kept");
    EXPECT_EQ(TargetOf(Target.Requests()[1]), "/net");
}

// One chain of hops, each plain or TLS, with the number of connections each hop's server must see;
// a 0 marks a hop the client must refuse to reach.
struct SchemeChainCase
{
    const char* Name;
    std::vector<bool> Tls;                // per hop, in request order
    std::vector<std::size_t> Connections; // that each hop's server must see
};

void PrintTo(const SchemeChainCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

class SchemeChainTest : public testing::TestWithParam<SchemeChainCase>
{};

TEST_P(SchemeChainTest, PlainHttpIsNeverRequestedOnceHttpsWasUsed)
{
    const std::vector<bool>& Tls = GetParam().Tls;
    // Built from the last hop back, so that each hop can name the next one.
    std::vector<std::unique_ptr<TestServer>> Hops(Tls.size());
    std::string Next;
    // I-- > 0 tests before decrementing, so the body runs for every index from the last down to 0
    // and stops without wrapping. After the loop Next holds the address of hop 0, where the chain
    // starts.
    for (std::size_t I = Tls.size(); I-- > 0;) {
        const std::string Reply =
            Next.empty() ? Ok("end of the chain") : Redirect(302, {"Location: " + Next});
        Hops[I] = std::make_unique<TestServer>(std::vector<ScriptedReply>{{Reply}},
                                               Tls[I] ? std::optional<TlsIdentity>(ServerIdentity())
                                                      : std::nullopt);
        // Each hop is addressed as localhost with the scheme that matches its server.
        Next = AddressOf(*Hops[I], "/hop", Tls[I] ? "https" : "http", "localhost");
    }
    TFPHTTPClient Client;
    Configure(Client);

    // Whether the last hop expects one connection decides the outcome: in HttpsToHttp it expects
    // 0, so Get must throw and hop 1 must never be reached.
    const bool Complete = GetParam().Connections.back() == 1;
    if (Complete)
        EXPECT_EQ(Client.Get(Next), "end of the chain");
    else
        EXPECT_THROW(Client.Get(Next), EHTTPClient);
    for (std::size_t I = 0; I < Hops.size(); ++I)
        EXPECT_EQ(Hops[I]->ConnectionCount(), GetParam().Connections[I]) << "hop " << I;
}

// Plain http may lead to https, but once any hop used https no later hop may be plain, as the
// final 0 of HttpToHttpsToHttp shows.
INSTANTIATE_TEST_SUITE_P(
    Chains, SchemeChainTest,
    testing::Values(SchemeChainCase{"HttpToHttp", {false, false}, {1, 1}},
                    SchemeChainCase{"HttpToHttps", {false, true}, {1, 1}},
                    SchemeChainCase{"HttpsToHttps", {true, true}, {1, 1}},
                    SchemeChainCase{"HttpsToHttp", {true, false}, {1, 0}},
                    SchemeChainCase{"HttpToHttpsToHttp", {false, true, false}, {1, 1, 0}}),
    [](const testing::TestParamInfo<SchemeChainCase>& Info) { return Info.param.Name; });

TEST(HttpClientRedirect, OtherSchemeTargetFailsWithoutConnecting)
{
    TestServer Elsewhere({{Ok("must not be fetched")}});
    // Redirect targets in other schemes, named in either case, are refused before any connection
    // to Elsewhere.
    for (const std::string Scheme : {"ftp", "FTP", "file", "gopher", "ws"}) {
        TestServer Server({{Redirect(302, {"Location: " + AddressOf(Elsewhere, "/x", Scheme)})}});
        TFPHTTPClient Client;
        Configure(Client);
        EXPECT_THROW(Client.Get(AddressOf(Server, "/")), EHTTPClient) << Scheme;
    }
    EXPECT_EQ(Elsewhere.ConnectionCount(), 0u);
}

TEST(HttpClientRedirect, FirstAddressWithOtherSchemeFailsWithoutConnecting)
{
    TestServer Server({{Ok("must not be fetched")}});
    // The address given to Get obeys the same scheme rule: none of these opens a connection.
    for (const std::string Scheme : {"ftp", "FTP", "ftps", "file", "telnet", "dict", "ws"}) {
        TFPHTTPClient Client;
        Configure(Client);
        EXPECT_THROW(Client.Get(AddressOf(Server, "/x", Scheme)), EHTTPClient) << Scheme;
    }
    EXPECT_EQ(Server.ConnectionCount(), 0u);
}

TEST(HttpClientRedirect, SchemeInAnyCaseIsAccepted)
{
    // The scheme name matches in any case, so HtTp is read as http.
    TestServer Server({{Ok("case")}});
    TFPHTTPClient Client;
    Configure(Client);
    EXPECT_EQ(Client.Get(AddressOf(Server, "/", "HtTp")), "case");
}

} // namespace
