/*
 * Tests vxrtl::ConnectWithin against loopback ports whose outcome is known in advance: one
 * listening, one bound but not listening, and one from vxtest::UnansweredPort. ConnectTo opens a
 * fresh non-blocking client socket for each attempt and returns the error code that ConnectWithin
 * gives, 0 when the connect is accepted. The second test keeps a helper thread sending SIGUSR1 to
 * the waiting thread for the whole wait. It checks that the interruptions neither end the wait
 * early nor stretch it without limit.
 */
#include "platform/rtl/socketconnect.h"
#include "tests/support/loopback.h"
#include "tests/support/testserver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <pthread.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A socket bound to a port of 127.0.0.1; listening or not, as asked.
class LoopbackPort
{
public:
    // Binding to port 0 lets the system pick a free port, and getsockname reads back which one.
    // Any failing step throws with errno's text, so a test never runs against a port it does not
    // hold.
    explicit LoopbackPort(bool Listening) : FSocket(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        const sockaddr_in Any = vxtest::LoopbackAddress(0);
        sockaddr_in Bound{};
        socklen_t Size = sizeof Bound;
        if (FSocket.Get() < 0 ||
            bind(FSocket.Get(), reinterpret_cast<const sockaddr*>(&Any), sizeof Any) != 0 ||
            (Listening && listen(FSocket.Get(), 4) != 0) ||
            getsockname(FSocket.Get(), reinterpret_cast<sockaddr*>(&Bound), &Size) != 0)
            throw std::runtime_error(std::string("Cannot set up a loopback port: ") +
                                     std::strerror(errno));
        // sin_port is stored in network byte order.
        FPort = ntohs(Bound.sin_port);
    }

    std::uint16_t Port() const { return FPort; }

private:
    // Keeps the socket open for the object's whole life, so the port stays bound and no other
    // socket can take it during a test.
    vxrtl::OwnedSocket FSocket;
    std::uint16_t FPort = 0;
};

int ConnectTo(std::uint16_t Port, int TimeoutMs)
{
    // Non-blocking, so the connect can return before it completes and ConnectWithin decides how
    // long to wait.
    const vxrtl::OwnedSocket Client(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    const sockaddr_in Address = vxtest::LoopbackAddress(Port);
    return vxrtl::ConnectWithin(Client.Get(), reinterpret_cast<const sockaddr*>(&Address),
                                sizeof Address, TimeoutMs);
}

struct OutcomeCase
{
    const char* Name;
    std::function<std::uint16_t()> Port;
    int Error;
};

TEST(ConnectWithinTest, ReportsHowTheConnectEnded)
{
    const LoopbackPort Listening(true);
    const LoopbackPort Closed(false);
    const vxtest::UnansweredPort Unanswered;
    const OutcomeCase Cases[] = {
        {"accepted", [&] { return Listening.Port(); }, 0},
        {"refused", [&] { return Closed.Port(); }, ECONNREFUSED},
        {"still pending at the deadline", [&] { return Unanswered.Port(); }, ETIMEDOUT},
    };
    for (const OutcomeCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(ConnectTo(Case.Port(), 300), Case.Error);
    }
}

void IgnoreSignal(int) {}

// Signals arrive at the waiting thread again and again, for far longer than the timeout: a wait
// that gave up on one would end early with EINTR, one that began anew with the whole timeout
// after each would last as long as the signals do.
TEST(ConnectWithinTest, SignalsDuringTheWaitKeepTheDeadline)
{
    struct sigaction Handler
    {};
    Handler.sa_handler = IgnoreSignal; // without SA_RESTART: the wait is interrupted
    struct sigaction Previous
    {};
    ASSERT_EQ(sigaction(SIGUSR1, &Handler, &Previous), 0);

    const vxtest::UnansweredPort Unanswered;
    // Taken on the test's own thread, so pthread_kill hits the thread that will block inside
    // ConnectTo.
    const pthread_t Waiter = pthread_self();
    std::atomic<bool> Done{false};
    std::thread Signaller([&] {
        const auto GiveUp = Clock::now() + 15s;
        while (!Done && Clock::now() < GiveUp) {
            pthread_kill(Waiter, SIGUSR1);
            std::this_thread::sleep_for(20ms);
        }
    });

    constexpr int TimeoutMs = 500;
    const auto Start = Clock::now();
    const int Error = ConnectTo(Unanswered.Port(), TimeoutMs);
    const auto Took = Clock::now() - Start;
    // Done is set before join, so the loop ends within one 20 ms sleep. The old handler comes back
    // only after the signaller has stopped, so no SIGUSR1 meets the default action, which ends the
    // process.
    Done = true;
    Signaller.join();
    sigaction(SIGUSR1, &Previous, nullptr);

    EXPECT_EQ(Error, ETIMEDOUT) << std::strerror(Error);
    EXPECT_GE(Took, std::chrono::milliseconds(TimeoutMs));
    // 10 s lies well below the signaller's 15 s cap.
    EXPECT_LT(Took, 10s);
}

} // namespace
