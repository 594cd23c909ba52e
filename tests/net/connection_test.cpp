/*
 * Tests how TFPHTTPClient::Get opens and times connections: a refused port, a host name the
 * resolver rejects, proxy variables that must be ignored, a fresh connection for each call, and
 * the connect and stall limits against servers that stay silent or send slowly. The *Slow suites
 * wait seconds on purpose. They set ConnectTimeout and StallTimeout in milliseconds, as the
 * measured times assume. They check both that a stalled exchange fails within 10 s and that a slow
 * exchange never pausing past the limit still succeeds.
 */
#include "tests/net/clientfixture.h"
#include "tests/support/slowrelay.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace vxtest;
using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;

// A loopback port on which nothing listens.
std::uint16_t ClosedPort()
{
    const int Socket = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in Address{};
    Address.sin_family = AF_INET;
    Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t Length = sizeof Address;
    // Binding to port 0 on loopback lets the kernel pick a free port, which getsockname reads
    // back. Once the socket is closed, nothing listens there.
    bind(Socket, reinterpret_cast<sockaddr*>(&Address), sizeof Address);
    getsockname(Socket, reinterpret_cast<sockaddr*>(&Address), &Length);
    close(Socket);
    return ntohs(Address.sin_port);
}

// Sets environment variables for the life of the object and restores them afterwards.
class ScopedEnvironment
{
public:
    // Each old value, or its absence, is saved before being overwritten. The destructor puts back
    // exactly that, so a variable that was unset is unset again.
    explicit ScopedEnvironment(const std::vector<std::pair<std::string, std::string>>& Values)
    {
        for (const auto& [Name, Value] : Values) {
            const char* Old = std::getenv(Name.c_str());
            FSaved.emplace_back(Name, Old ? std::optional<std::string>(Old) : std::nullopt);
            setenv(Name.c_str(), Value.c_str(), 1);
        }
    }
    ~ScopedEnvironment()
    {
        for (const auto& [Name, Old] : FSaved) {
            if (Old)
                setenv(Name.c_str(), Old->c_str(), 1);
            else
                unsetenv(Name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> FSaved;
};

TEST(HttpClientConnection, RefusedConnectionFails)
{
    TFPHTTPClient Client;
    Configure(Client);
    EXPECT_THROW(Client.Get("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/"), EHTTPClient);
}

// A label longer than 63 bytes cannot be put into a DNS query, so the look-up fails on this
// machine without any packet leaving it.
TEST(HttpClientConnection, UnresolvableHostFails)
{
    TFPHTTPClient Client;
    Configure(Client);
    EXPECT_THROW(Client.Get("http://" + std::string(70, 'x') + ".invalid/"), EHTTPClient);
}

TEST(HttpClientConnection, ProxyEnvironmentIsIgnored)
{
    const std::string Dead = "http://127.0.0.1:" + std::to_string(ClosedPort());
    // Every proxy variable points at a closed port, and the empty NO_PROXY exempts no host, so a
    // client honouring them would fail.
    ScopedEnvironment Proxies({{"http_proxy", Dead},
                               {"HTTP_PROXY", Dead},
                               {"https_proxy", Dead},
                               {"HTTPS_PROXY", Dead},
                               {"ALL_PROXY", Dead},
                               {"all_proxy", Dead},
                               {"NO_PROXY", ""},
                               {"no_proxy", ""}});
    TestServer Plain({{Ok("direct")}});
    TestServer Secure({{Ok("direct too")}}, ServerIdentity());
    TFPHTTPClient Client;
    Configure(Client);

    EXPECT_EQ(Client.Get(AddressOf(Plain, "/")), "direct");
    EXPECT_EQ(Client.Get(AddressOf(Secure, "/", "https", "localhost")), "direct too");
    // Through a proxy the request line would carry the whole URL. "GET / " shows that the plain
    // server was asked directly.
    EXPECT_TRUE(Plain.Requests()[0].starts_with("GET / HTTP/1.1\r\n"));
}

TEST(HttpClientConnection, EachCallStartsAfresh)
{
    TestServer Server({{Ok("one")}, {Ok("two")}});
    TFPHTTPClient Client;
    Configure(Client);
    EXPECT_EQ(Client.Get(AddressOf(Server, "/")), "one");
    EXPECT_EQ(Client.Get(AddressOf(Server, "/")), "two");
    // Two scripted answers and a count of two connections show that the second Get opened its own
    // connection.
    EXPECT_EQ(Server.ConnectionCount(), 2u);
}

TEST(HttpClientConnectionSlow, ConnectThatNeverCompletesFailsAfterTheConnectTimeout)
{
    UnansweredPort Port;
    TFPHTTPClient Client;
    Configure(Client);

    const auto Start = Clock::now();
    EXPECT_THROW(Client.Get("http://127.0.0.1:" + std::to_string(Port.Port()) + "/"), EHTTPClient);
    const auto Took = Clock::now() - Start;
    EXPECT_GT(Took, 2500ms);
    EXPECT_LT(Took, 10s);
}

struct SilenceCase
{
    const char* Name;
    ScriptedReply Reply; // kept open after its bytes
    bool Tls;
};

void PrintTo(const SilenceCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

class ServerFallsSilentSlowTest : public testing::TestWithParam<SilenceCase>
{};

TEST_P(ServerFallsSilentSlowTest, TransferEndsAtTheStallLimit)
{
    const SilenceCase& Case = GetParam();
    TestServer Server({Case.Reply},
                      Case.Tls ? std::optional<TlsIdentity>(ServerIdentity()) : std::nullopt);
    TFPHTTPClient Client;
    Configure(Client);
    // In milliseconds: a one-second stall limit, well inside the 10 s bound checked below.
    Client.StallTimeout = 1000;

    const auto Start = Clock::now();
    EXPECT_THROW(Client.Get(AddressOf(Server, "/", Case.Tls ? "https" : "http", "localhost")),
                 EHTTPClient);
    EXPECT_LT(Clock::now() - Start, 10s);
    // A single connection shows that the client did not retry after the stall.
    EXPECT_EQ(Server.ConnectionCount(), 1u);
}

// "HeadStopsMidLine" sends 25 bytes at 100 ms each, about 2.5 s, which is longer than the 1000 ms
// limit. The limit must therefore count from the last byte, not from the start.
INSTANTIATE_TEST_SUITE_P(
    Silences, ServerFallsSilentSlowTest,
    testing::Values(
        SilenceCase{"NothingSent", {"", 0ms, true}, false},
        SilenceCase{"BodyStopsFlowing",
                    {HttpResponse("HTTP/1.1 200 OK", {}, "start of a body"), 0ms, true},
                    true},
        // Bytes came in for longer than the limit, then no more.
        SilenceCase{"HeadStopsMidLine", {"HTTP/1.0 200 OK\r\nX-Half: ", 0ms, true, 100ms}, true}),
    [](const testing::TestParamInfo<SilenceCase>& Info) { return Info.param.Name; });

// The TCP connection opens, but the TLS handshake never gets an answer.
TEST(HttpClientConnectionSlow, SilentTlsHandshakeEndsAtTheStallLimit)
{
    TestServer Server({{"", 0ms, true}});
    TFPHTTPClient Client;
    Configure(Client);
    Client.ConnectTimeout = 500;
    Client.StallTimeout = 1000;

    const auto Start = Clock::now();
    EXPECT_THROW(Client.Get(AddressOf(Server, "/", "https", "localhost")), EHTTPClient);
    const auto Took = Clock::now() - Start;
    // ConnectTimeout is 500 ms, so a failure after more than 1000 ms shows that the silent
    // handshake is bounded by the stall limit, not the connect limit.
    EXPECT_GT(Took, 1000ms);
    EXPECT_LT(Took, 10s);
}

// About two seconds in all, but never a second without a byte.
TEST(HttpClientConnectionSlow, TrickledAnswerLongerThanTheStallLimitSucceeds)
{
    const std::string Body(30, 'z');
    TestServer Server({{Ok(Body), 0ms, false, 30ms}}, ServerIdentity());
    TFPHTTPClient Client;
    Configure(Client);
    Client.StallTimeout = 1000;
    EXPECT_EQ(Client.Get(AddressOf(Server, "/", "https", "localhost")), Body);
}

// Every byte counts, not only whole header lines: the status line alone takes about 2.5 s here.
TEST(HttpClientConnectionSlow, HeadTrickledLongerThanTheStallLimitSucceeds)
{
    // The 17-byte status line at 150 ms a byte takes about 2.55 s, yet no gap comes near the 1000
    // ms limit.
    TestServer Server({{"HTTP/1.0 200 OK\r\n\r\nz", 0ms, false, 150ms}}, ServerIdentity());
    TFPHTTPClient Client;
    Configure(Client);
    Client.StallTimeout = 1000;
    EXPECT_EQ(Client.Get(AddressOf(Server, "/", "https", "localhost")), "z");
}

// The server's side of the TLS handshake comes in pieces, each well within the stall limit, the
// whole handshake several times longer.
TEST(HttpClientConnectionSlow, HandshakeTrickledLongerThanTheStallLimitSucceeds)
{
    TestServer Server({{Ok("after a slow handshake")}}, ServerIdentity());
    SlowRelay Relay(Server.Port(), 100, 250ms);
    TFPHTTPClient Client;
    Configure(Client);
    Client.StallTimeout = 800;

    const auto Start = Clock::now();
    EXPECT_EQ(Client.Get("https://localhost:" + std::to_string(Relay.Port()) + "/"),
              "after a slow handshake");
    // Over 1600 ms in all, with no piece late enough to reach the 800 ms limit. A shorter exchange
    // would mean the relay did not test the limit.
    EXPECT_GT(Clock::now() - Start, 2 * 800ms) << "the relay did not stretch the exchange";
}

TEST(HttpClientConnectionSlow, SlowButSteadyAnswerIsNotCutOff)
{
    // The answer comes after 1500 ms of silence, within the 5000 ms limit, so it must not be cut
    // off.
    TestServer Server({{Ok("late but fine"), 1500ms}});
    TFPHTTPClient Client;
    Configure(Client);
    Client.StallTimeout = 5000;
    EXPECT_EQ(Client.Get(AddressOf(Server, "/")), "late but fine");
}

} // namespace
