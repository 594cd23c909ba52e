#include "platform/ipc/instancechannel.h"

#include "platform/ipc/channeldirectory.h"
#include "platform/ipc/channellock.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/socketconnect.h"

#include <QSocketNotifier>
#include <QtGlobal>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace vxipc {

namespace {

// A local connect is answered at once, accepted into the kernel's queue or refused, even while
// the holder's main thread is busy. Only where the system reports a connect as still in progress
// does a start wait, and no longer than this for a live holder to take it.
constexpr int ConnectTimeoutMs = 1000;

// Other starts hold the lock only around one connect and one listen, a few milliseconds; only a
// process that hangs in the middle of its start keeps it longer.
constexpr int LockTimeoutMs = 5000;

// Starts that reach the channel at the same moment are few, and the holder empties its queue
// whenever its event loop runs. A start that finds the queue full still learns that it is held.
constexpr int ListenBacklog = 16;

// The error text is the one users of the program know; the cause goes to the log.
[[noreturn]] void FailToSetUp(const std::string& ChannelName, const std::string& Cause)
{
    qWarning("Single-instance channel %s: %s", ChannelName.c_str(), Cause.c_str());
    throw Exception("Failed to create message window " + ChannelName);
}

std::string CallFailure(const std::string& Path, const char* Call, int Error)
{
    return Path + ": " + Call + ": " + std::strerror(Error);
}

int OpenStreamSocket(const std::string& ChannelName, const std::string& SocketPath)
{
    const int Fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (Fd < 0)
        FailToSetUp(ChannelName, CallFailure(SocketPath, "socket", errno));
    return Fd;
}

sockaddr_un SocketAddress(const std::string& ChannelName, const std::string& SocketPath)
{
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    // The path must leave room for its terminating zero.
    if (SocketPath.size() >= sizeof Address.sun_path)
        FailToSetUp(ChannelName, SocketPath + ": longer than the " +
                                     std::to_string(sizeof Address.sun_path - 1) +
                                     " bytes a local socket address holds");
    std::memcpy(Address.sun_path, SocketPath.c_str(), SocketPath.size() + 1);
    return Address;
}

const sockaddr* AsGeneric(const sockaddr_un& Address)
{
    return reinterpret_cast<const sockaddr*>(&Address);
}

enum class TChannelState { Held, Free };

TChannelState LookUp(const std::string& ChannelName, const std::string& SocketPath,
                     const sockaddr_un& Address)
{
    const vxrtl::OwnedSocket Probe(OpenStreamSocket(ChannelName, SocketPath));
    const int Error =
        vxrtl::ConnectWithin(Probe.Get(), AsGeneric(Address), sizeof Address, ConnectTimeoutMs);
    switch (Error) {
    case 0:         // accepted into the holder's queue
    case EAGAIN:    // the holder's queue is full: it is alive, only slow to empty it
    case ETIMEDOUT: // likewise, still pending after the bound
        return TChannelState::Held;
    case ENOENT:
    case ECONNREFUSED: // a socket file that nobody listens on any more
        return TChannelState::Free;
    default:
        FailToSetUp(ChannelName, CallFailure(SocketPath, "connect", Error));
    }
}

void RemoveStale(const std::string& ChannelName, const std::string& SocketPath)
{
    if (unlink(SocketPath.c_str()) != 0 && errno != ENOENT)
        FailToSetUp(ChannelName, CallFailure(SocketPath, "unlink", errno));
}

int Listen(const std::string& ChannelName, const std::string& SocketPath,
           const sockaddr_un& Address)
{
    vxrtl::OwnedSocket Listener(OpenStreamSocket(ChannelName, SocketPath));
    if (bind(Listener.Get(), AsGeneric(Address), sizeof Address) != 0)
        FailToSetUp(ChannelName, CallFailure(SocketPath, "bind", errno));
    const auto FailAfterBind = [&](const char* Call) {
        const int Error = errno;
        unlink(SocketPath.c_str());
        FailToSetUp(ChannelName, CallFailure(SocketPath, Call, Error));
    };
    // The new file has the mode the umask leaves, which may let others connect (connecting
    // needs write permission on it). It is narrowed to the user alone (0700) before listen: until
    // then every connect is refused, so nobody gets in between bind and chmod. Setting the umask
    // around bind instead would change it for the whole process, for files other threads create
    // meanwhile.
    if (chmod(SocketPath.c_str(), S_IRWXU) != 0)
        FailAfterBind("chmod");
    if (listen(Listener.Get(), ListenBacklog) != 0)
        FailAfterBind("listen");
    return Listener.Release();
}

// Nothing is exchanged over the channel: a start that finds it held only needs to reach it.
void CloseIncoming(int ListenerFd)
{
    for (;;) {
        const int Incoming = accept4(ListenerFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (Incoming >= 0)
            close(Incoming);
        else if (errno != EINTR && errno != ECONNABORTED)
            return; // the queue is empty
    }
}

} // namespace

std::unique_ptr<InstanceChannel> InstanceChannel::Claim(const std::string& ChannelName,
                                                        const std::string& DisplayKey)
{
    std::string Directory;
    try {
        Directory = ChannelDirectory();
    } catch (const Exception& E) {
        FailToSetUp(ChannelName, E.Message());
    }
    const std::string SocketPath = Directory + "/" + ChannelName + "@" + DisplayKey;
    const std::string LockPath = SocketPath + ".lock";
    const sockaddr_un Address = SocketAddress(ChannelName, SocketPath);

    // Starts at the same moment would otherwise each find the channel free, and each would put
    // its own socket in place of the other's: the look-up, the removal of a socket left behind
    // and the listen happen as one step.
    const ChannelLock Lock(LockPath, LockTimeoutMs);
    if (!Lock.Locked())
        FailToSetUp(ChannelName, Lock.Failure());

    if (LookUp(ChannelName, SocketPath, Address) == TChannelState::Held)
        return nullptr;
    RemoveStale(ChannelName, SocketPath);
    const int ListenerFd = Listen(ChannelName, SocketPath, Address);
    return std::unique_ptr<InstanceChannel>(new InstanceChannel(ListenerFd, SocketPath, LockPath));
}

InstanceChannel::InstanceChannel(int ListenerFd, std::string SocketPath, std::string LockPath)
    : FListenerFd(ListenerFd),
      FIncoming(std::make_unique<QSocketNotifier>(ListenerFd, QSocketNotifier::Read)),
      FSocketPath(std::move(SocketPath)), FLockPath(std::move(LockPath))
{
    QObject::connect(FIncoming.get(), &QSocketNotifier::activated, FIncoming.get(),
                     [ListenerFd] { CloseIncoming(ListenerFd); });
}

InstanceChannel::~InstanceChannel()
{
    // Under the lock: a start that has just found the channel unanswered and put its own socket
    // in place must not lose it to this removal of ours. Without the lock the channel is released
    // all the same; the program is ending.
    const ChannelLock Lock(FLockPath, LockTimeoutMs);
    FIncoming.reset(); // the notifier must not outlive the descriptor it watches
    close(FListenerFd);
    unlink(FSocketPath.c_str());
}

} // namespace vxipc
