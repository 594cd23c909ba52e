/*
 * Checks that HTTPS requests verify both the certificate chain and the host name. Each case picks
 * a server identity, the host written in the address, and whether the client keeps the test CA as
 * its trust file or falls back to the system store.
 */
#include "tests/net/clientfixture.h"

#include <gtest/gtest.h>

using namespace vxtest;

namespace {

struct TlsCase
{
    const char* Name;
    std::string Identity; // of the server
    std::string Host;     // in the address
    bool TrustTestCa;     // else the system's trust store
    bool Succeeds;
};

class TlsVerificationTest : public testing::TestWithParam<TlsCase>
{};

TEST_P(TlsVerificationTest, ChecksChainAndName)
{
    const TlsCase& Case = GetParam();
    TestServer Server({{Ok("secret")}}, ServerIdentity(Case.Identity));
    TFPHTTPClient Client;
    Configure(Client);
    // Clearing TrustedCAFile leaves the system's trust store, which does not hold the test CA, so
    // a certificate the test CA signed must be refused.
    if (!Case.TrustTestCa)
        Client.TrustedCAFile.clear();
    const std::string Address = AddressOf(Server, "/", "https", Case.Host);

    if (Case.Succeeds) {
        EXPECT_EQ(Client.Get(Address), "secret");
    } else {
        EXPECT_THROW(Client.Get(Address), EHTTPClient);
        // The request never goes out over an unverified connection.
        for (const std::string& Request : Server.Requests())
            EXPECT_EQ(Request, "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Certificates, TlsVerificationTest,
    testing::Values(TlsCase{"TrustedCaAndName", "server", "localhost", true, true},
                    TlsCase{"TrustedCaAndIpAddress", "server", "127.0.0.1", true, true},
                    TlsCase{"WrongName", "wrongname", "localhost", true, false},
                    TlsCase{"UnknownCa", "selfsigned", "localhost", true, false},
                    TlsCase{"TestCaNotInSystemStore", "server", "localhost", false, false}),
    [](const testing::TestParamInfo<TlsCase>& Info) { return Info.param.Name; });

TEST(HttpClientTls, MissingTrustFileFails)
{
    TestServer Server({{Ok("x")}}, ServerIdentity());
    TFPHTTPClient Client;
    Configure(Client);
    // Naming a trust file that does not exist makes the HTTPS request throw.
    Client.TrustedCAFile = TestCaFile("does-not-exist.pem");
    EXPECT_THROW(Client.Get(AddressOf(Server, "/", "https", "localhost")), EHTTPClient);
}

} // namespace
