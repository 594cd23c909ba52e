/*
 * Checks the exact bytes TFPHTTPClient sends for a GET, over plain TCP and TLS, by comparing the
 * whole request the TestServer recorded with a form made only of the request line, Host and
 * Connection: close. The target keeps path and query exactly as written, gains a leading slash
 * when the path is missing and loses any fragment.
 */
#include "tests/net/clientfixture.h"

#include <gtest/gtest.h>

using namespace vxtest;

namespace {

struct RequestCase
{
    const char* Name;
    bool Tls;
    // The host is sent in the Host header unchanged with the port appended, so its case and form
    // must survive as written.
    std::string Host;   // as written in the address
    std::string Suffix; // what follows host and port in the address
    std::string Target; // the request target that must go out
};

class RequestBytesTest : public testing::TestWithParam<RequestCase>
{};

TEST_P(RequestBytesTest, ServerReceivesExactlyTheMinimalRequest)
{
    const RequestCase& Case = GetParam();
    TestServer Server({{Ok("fine")}},
                      Case.Tls ? std::optional<TlsIdentity>(ServerIdentity()) : std::nullopt);
    const std::string HostPort = Case.Host + ":" + std::to_string(Server.Port());
    TFPHTTPClient Client;
    Configure(Client);

    EXPECT_EQ(Client.Get(std::string(Case.Tls ? "https" : "http") + "://" + HostPort + Case.Suffix),
              "fine");

    ASSERT_EQ(Server.ConnectionCount(), 1u);
    // The whole request is compared byte for byte, so any extra header, reordering or changed
    // escape fails the test.
    EXPECT_EQ(Server.Requests()[0], "GET " + Case.Target + " HTTP/1.1\r\nHost: " + HostPort +
                                        "\r\nConnection: close\r\n\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, RequestBytesTest,
    testing::Values(
        RequestCase{"Path", false, "127.0.0.1", "/update/win64.txt", "/update/win64.txt"},
        RequestCase{"NoPath", false, "localhost", "", "/"},
        RequestCase{"Query", false, "127.0.0.1", "/p?a=1&b=%2F&c", "/p?a=1&b=%2F&c"},
        RequestCase{"QueryWithoutPath", false, "127.0.0.1", "?x=y", "/?x=y"},
        RequestCase{"FragmentNeverSent", false, "127.0.0.1", "/p?q=1#frag", "/p?q=1"},
        RequestCase{"DotSegmentsAndEscapesKept", false, "127.0.0.1", "/a/../b%20c", "/a/../b%20c"},
        RequestCase{"OddPathKept", false, "127.0.0.1", "/./x//y/%7e?%41", "/./x//y/%7e?%41"},
        RequestCase{"HostCaseKept", false, "LocalHost", "/X", "/X"},
        RequestCase{"Tls", true, "localhost", "/update/win64.txt?v=1#f", "/update/win64.txt?v=1"}),
    [](const testing::TestParamInfo<RequestCase>& Info) { return Info.param.Name; });

TEST(RequestBytes, EveryRedirectHopSendsTheSameMinimalForm)
{
    TestServer Server(
        {{HttpResponse("HTTP/1.1 302 Found", {"Location: /second?x"})}, {Ok("done")}});
    TFPHTTPClient Client;
    Configure(Client);

    EXPECT_EQ(Client.Get(AddressOf(Server, "/first")), "done");

    // Both hops carry the same Host, because the Location is relative and stays on the same
    // server.
    const std::string Host = "Host: 127.0.0.1:" + std::to_string(Server.Port()) + "\r\n";
    ASSERT_EQ(Server.ConnectionCount(), 2u);
    EXPECT_EQ(Server.Requests()[0], "GET /first HTTP/1.1\r\n" + Host + "Connection: close\r\n\r\n");
    EXPECT_EQ(Server.Requests()[1],
              "GET /second?x HTTP/1.1\r\n" + Host + "Connection: close\r\n\r\n");
}

TEST(RequestBytes, TlsClientNamesTheServer)
{
    TestServer Server({{Ok("")}}, ServerIdentity());
    TFPHTTPClient Client;
    Configure(Client);

    Client.Get(AddressOf(Server, "/", "https", "localhost"));

    ASSERT_EQ(Server.ConnectionCount(), 1u);
    // The server records the name the client sent in the TLS handshake, which must be the host
    // from the address.
    EXPECT_EQ(Server.ServerNames()[0], "localhost");
}

} // namespace
