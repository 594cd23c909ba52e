/*
 * A one-connection TCP relay: the constructor binds a listener on a loopback port picked by the
 * kernel, records that port, then starts a thread running Run. Run accepts one client, connects to
 * the target port and calls Relay. Relay forwards client bytes at once but reads the target at
 * most FPieceSize bytes at a time, each read allowed only FPause after the previous piece was
 * sent. A byte written to FStopPipe by the destructor wakes every poll, so the thread returns and
 * can be joined before the descriptors are closed.
 */
#include "tests/support/slowrelay.h"

#include "tests/support/loopback.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace vxtest {

namespace {

using Clock = std::chrono::steady_clock;

bool SendAll(int Socket, const char* Data, std::size_t Size)
{
    while (Size > 0) {
        // MSG_NOSIGNAL makes a closed peer give an error instead of SIGPIPE; a short send
        // continues with the rest and EINTR retries.
        const long Sent = send(Socket, Data, Size, MSG_NOSIGNAL);
        if (Sent < 0 && errno == EINTR)
            continue;
        if (Sent <= 0)
            return false;
        Data += Sent;
        Size -= static_cast<std::size_t>(Sent);
    }
    return true;
}

// Passes on what one read of From gives, at most Size bytes, or its end of stream (Open turns
// false). False when either socket fails.
bool Forward(int From, int To, std::vector<char>& Buffer, std::size_t Size, bool& Open)
{
    const long Count = recv(From, Buffer.data(), Size, 0);
    if (Count < 0)
        return false;
    // The sender's end of stream is passed on as a half-close, so the other side still sends its
    // remaining data.
    if (Count == 0) {
        Open = false;
        return shutdown(To, SHUT_WR) == 0;
    }
    return SendAll(To, Buffer.data(), static_cast<std::size_t>(Count));
}

} // namespace

SlowRelay::SlowRelay(std::uint16_t TargetPort, std::size_t PieceSize,
                     std::chrono::milliseconds Pause)
    : FTargetPort(TargetPort), FPieceSize(PieceSize), FPause(Pause)
{
    if (pipe2(FStopPipe, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("pipe2: ") + std::strerror(errno));
    FListener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Port 0 lets the kernel choose a free port, which getsockname then reads back into Bound.
    const sockaddr_in Any = LoopbackAddress(0);
    socklen_t Length = sizeof Any;
    sockaddr_in Bound{};
    if (FListener < 0 || bind(FListener, reinterpret_cast<const sockaddr*>(&Any), Length) != 0 ||
        listen(FListener, 1) != 0 ||
        getsockname(FListener, reinterpret_cast<sockaddr*>(&Bound), &Length) != 0) {
        const std::string What = std::string("Cannot set up the relay: ") + std::strerror(errno);
        close(FListener);
        close(FStopPipe[0]);
        close(FStopPipe[1]);
        throw std::runtime_error(What);
    }
    FPort = ntohs(Bound.sin_port);
    FThread = std::thread([this] { Run(); });
}

SlowRelay::~SlowRelay()
{
    const char Stop = 's';
    [[maybe_unused]] const auto Written = write(FStopPipe[1], &Stop, 1);
    FThread.join();
    close(FListener);
    close(FStopPipe[0]);
    close(FStopPipe[1]);
}

void SlowRelay::Run()
{
    pollfd Wait[2] = {{FListener, POLLIN, 0}, {FStopPipe[0], POLLIN, 0}};
    while (poll(Wait, 2, -1) < 0 && errno == EINTR) {
    }
    // A stop that arrives before any client returns without accepting.
    if ((Wait[1].revents & POLLIN) != 0)
        return;
    const int Client = accept4(FListener, nullptr, nullptr, SOCK_CLOEXEC);
    const int Server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in Target = LoopbackAddress(FTargetPort);
    // If the target cannot be reached, both sockets are closed and the client only sees the
    // connection end.
    if (Client >= 0 && Server >= 0 &&
        connect(Server, reinterpret_cast<const sockaddr*>(&Target), sizeof Target) == 0)
        Relay(Client, Server);
    close(Server);
    close(Client);
}

// Until both directions have ended or the relay stops. A direction ends with its sender's end
// of stream, which is passed on.
void SlowRelay::Relay(int Client, int Server)
{
    bool ClientOpen = true;
    bool ServerOpen = true;
    // The first piece from the target also waits one full FPause.
    auto NextPiece = Clock::now() + FPause;
    // At least 4096 bytes, so client data is read in large reads even when FPieceSize is tiny.
    std::vector<char> Buffer(std::max<std::size_t>(FPieceSize, 4096));
    while (ClientOpen || ServerOpen) {
        const auto Now = Clock::now();
        // The target socket is polled only once its pause has passed, so its data waits in the
        // kernel until then.
        const bool ServerDue = ServerOpen && Now >= NextPiece;
        // A negative descriptor is left out of the poll.
        pollfd Fds[3] = {{FStopPipe[0], POLLIN, 0},
                         {ClientOpen ? Client : -1, POLLIN, 0},
                         {ServerDue ? Server : -1, POLLIN, 0}};
        // duration_cast truncates, so 1 ms is added to avoid waking just before the piece is due:
        // 49.6 ms remaining gives 49 + 1 = 50. When the target is closed or already due, -1 waits
        // without limit.
        const auto Wait =
            ServerOpen && !ServerDue
                ? std::chrono::duration_cast<std::chrono::milliseconds>(NextPiece - Now).count() + 1
                : -1;
        if (poll(Fds, 3, static_cast<int>(Wait)) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if ((Fds[0].revents & POLLIN) != 0)
            return;
        // POLLHUP and POLLERR are read too, so recv reports the end or the failure and the loop
        // ends.
        const short Readable = POLLIN | POLLHUP | POLLERR;
        if ((Fds[1].revents & Readable) != 0 &&
            !Forward(Client, Server, Buffer, Buffer.size(), ClientOpen))
            return;
        if ((Fds[2].revents & Readable) != 0) {
            if (!Forward(Server, Client, Buffer, FPieceSize, ServerOpen))
                return;
            // The pause counts from after the piece was sent, so send time is not counted in it.
            NextPiece = Clock::now() + FPause;
        }
    }
}

} // namespace vxtest
