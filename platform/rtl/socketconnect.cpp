/*
 * Implements the scope guard that closes a socket descriptor, and a connect that waits on poll
 * with a fixed deadline.
 */
#include "platform/rtl/socketconnect.h"

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <unistd.h>
#include <utility>

namespace vxrtl {

OwnedSocket::~OwnedSocket()
{
    if (FFd >= 0)
        close(FFd);
}

int OwnedSocket::Release()
{
    // Afterwards FFd is -1, so the destructor closes nothing.
    return std::exchange(FFd, -1);
}

int ConnectWithin(int Socket, const sockaddr* Address, socklen_t Length, int TimeoutMs)
{
    using Clock = std::chrono::steady_clock;
    if (connect(Socket, Address, Length) == 0)
        return 0;
    // EINPROGRESS is what a non-blocking socket gives while the connection is still being made.
    if (errno != EINPROGRESS)
        return errno;
    const auto Deadline = Clock::now() + std::chrono::milliseconds(TimeoutMs);
    for (;;) {
        // Rounded up: a wait that ends with nothing ready has then reached the deadline.
        const auto Left = std::chrono::ceil<std::chrono::milliseconds>(Deadline - Clock::now());
        if (Left.count() <= 0)
            return ETIMEDOUT;
        pollfd Wait{Socket, POLLOUT, 0};
        const int Ready = poll(&Wait, 1, static_cast<int>(Left.count()));
        if (Ready < 0 && errno == EINTR)
            continue;
        if (Ready < 0)
            return errno;
        if (Ready == 0)
            return ETIMEDOUT;
        // POLLOUT says the attempt has finished, not that it succeeded; SO_ERROR gives its
        // outcome, 0 on success.
        int Error = 0;
        socklen_t Size = sizeof Error;
        return getsockopt(Socket, SOL_SOCKET, SO_ERROR, &Error, &Size) == 0 ? Error : errno;
    }
}

} // namespace vxrtl
