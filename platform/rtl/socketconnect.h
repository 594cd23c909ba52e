#pragma once

#include <sys/socket.h>

namespace vxrtl {

// Closes a socket on every way out of a scope, unless it is handed on.
class OwnedSocket
{
public:
    explicit OwnedSocket(int Fd) : FFd(Fd) {}
    ~OwnedSocket();
    OwnedSocket(const OwnedSocket&) = delete;
    OwnedSocket& operator=(const OwnedSocket&) = delete;

    int Get() const { return FFd; }
    // Hands the socket on: it is no longer closed here.
    int Release();

private:
    int FFd;
};

// Connects the non-blocking Socket to Address and waits at most TimeoutMs for the connection.
// Returns 0 once it is made, otherwise the error number that ended it: ETIMEDOUT when it is
// still pending at the deadline. A signal that arrives meanwhile neither ends the wait nor
// moves the deadline.
int ConnectWithin(int Socket, const sockaddr* Address, socklen_t Length, int TimeoutMs);

} // namespace vxrtl
