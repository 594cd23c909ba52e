/*
 * Checks the TestServer helper itself rather than the client: that a server can take a fixed port
 * just freed by an earlier one, and that destroying a server does not wait out a scripted reply
 * delay.
 */
#include "tests/net/clientfixture.h"

#include <chrono>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace vxtest;
using namespace std::chrono_literals;

namespace {

// Opens a loopback TCP connection to Port and records a test failure if connect fails; the caller
// owns the returned descriptor and must close it.
int ConnectTo(std::uint16_t Port)
{
    const int Socket = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in Address{};
    Address.sin_family = AF_INET;
    Address.sin_port = htons(Port);
    Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(connect(Socket, reinterpret_cast<sockaddr*>(&Address), sizeof Address), 0);
    return Socket;
}

// The update-thread tests bind a fixed port again and again; a connection of the previous
// server left in TIME_WAIT must not block the next one.
TEST(TestServerSupport, FixedPortCanBeBoundAgainRightAway)
{
    std::uint16_t Port = 0;
    {
        TestServer First({{Ok("first")}});
        Port = First.Port();
        TFPHTTPClient Client;
        EXPECT_EQ(Client.Get(AddressOf(First, "/")), "first");
    }
    // The second server asks for the first one's port and adds TLS; Port() must report that same
    // port.
    TestServer Second({{Ok("second")}}, ServerIdentity(), Port);
    ASSERT_EQ(Second.Port(), Port);
    TFPHTTPClient Client;
    Configure(Client);
    EXPECT_EQ(Client.Get(AddressOf(Second, "/", "https", "localhost")), "second");
}

TEST(TestServerSupport, StopsPromptlyWhileAClientWaits)
{
    const auto Start = std::chrono::steady_clock::now();
    int Socket = -1;
    {
        // The second scripted reply is held back for 10 seconds, longer than the 5-second bound,
        // so the bound holds only if the server's destructor does not wait for it.
        TestServer Server({{"", 0ms, true}, {"", 10s}});
        Socket = ConnectTo(Server.Port());
        const std::string Request = "GET / HTTP/1.1\r\n\r\n";
        ASSERT_EQ(write(Socket, Request.data(), Request.size()),
                  static_cast<ssize_t>(Request.size()));
        const int Second = ConnectTo(Server.Port());
        ASSERT_EQ(write(Second, Request.data(), Request.size()),
                  static_cast<ssize_t>(Request.size()));
        // The pause gives the server time to take both requests before the second socket is closed
        // and the server is destroyed.
        std::this_thread::sleep_for(100ms);
        close(Second);
    }
    close(Socket);
    EXPECT_LT(std::chrono::steady_clock::now() - Start, 5s);
}

} // namespace
