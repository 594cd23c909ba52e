#include "platform/ipc/instancechannel.h"

#include "platform/ipc/channellock.h"
#include "platform/rtl/exception.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QtGlobal>

namespace {

// A local connect is answered at once, accepted into the kernel's queue or refused, even while
// the holder's main thread is busy. Only a holder whose queue is full keeps a start waiting; such
// a holder is alive, and a second is long enough for its event loop to drain the queue.
constexpr int ConnectTimeoutMs = 1000;

// Other starts hold the lock only around one connect and one listen, a few milliseconds; only a
// process that hangs in the middle of its start keeps it longer.
constexpr int LockTimeoutMs = 5000;

QString ToQString(const std::string& Text)
{
    return QString::fromStdString(Text);
}

// The error text is the one users of the program know; the cause goes to the log.
[[noreturn]] void FailToSetUp(const std::string& ChannelName, const QString& Cause)
{
    qWarning("Single-instance channel %s: %s", ChannelName.c_str(), qUtf8Printable(Cause));
    throw Exception("Failed to create message window " + ChannelName);
}

enum class TChannelState { Held, Free };

TChannelState LookUp(const std::string& ChannelName, const QString& SocketPath)
{
    QLocalSocket Probe;
    Probe.connectToServer(SocketPath);
    const bool Connected = Probe.waitForConnected(ConnectTimeoutMs);
    // Still waiting after the bound: a live holder whose queue of connections is full.
    if (Connected || Probe.state() == QLocalSocket::ConnectingState) {
        Probe.abort();
        return TChannelState::Held;
    }
    switch (Probe.error()) {
    case QLocalSocket::ServerNotFoundError:
    case QLocalSocket::ConnectionRefusedError: // a socket file that nobody listens on any more
        return TChannelState::Free;
    default:
        FailToSetUp(ChannelName, SocketPath + ": " + Probe.errorString());
    }
}

// Nothing is exchanged over the channel: a start that finds it held only needs to reach it.
void CloseIncoming(QLocalServer& Server)
{
    while (QLocalSocket* Incoming = Server.nextPendingConnection())
        delete Incoming;
}

} // namespace

std::unique_ptr<TInstanceChannel> TInstanceChannel::Claim(const std::string& ChannelName)
{
    std::string Directory;
    try {
        Directory = ChannelDirectory();
    } catch (const Exception& E) {
        FailToSetUp(ChannelName, ToQString(E.Message()));
    }
    const QString SocketPath = ToQString(Directory + "/" + ChannelName);
    const std::string LockPath = Directory + "/" + ChannelName + ".lock";

    // Starts at the same moment would otherwise each find the channel free, and each would put
    // its own socket in place of the other's: the look-up, the removal of a socket left behind
    // and the listen happen as one step.
    const TChannelLock Lock(LockPath, LockTimeoutMs);
    if (!Lock.Locked())
        FailToSetUp(ChannelName, ToQString(Lock.Failure()));

    if (LookUp(ChannelName, SocketPath) == TChannelState::Held)
        return nullptr;

    QLocalServer::removeServer(SocketPath);
    auto Server = std::make_unique<QLocalServer>();
    Server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!Server->listen(SocketPath))
        FailToSetUp(ChannelName, SocketPath + ": " + Server->errorString());
    QLocalServer* Listener = Server.get();
    QObject::connect(Listener, &QLocalServer::newConnection, Listener,
                     [Listener] { CloseIncoming(*Listener); });
    return std::unique_ptr<TInstanceChannel>(new TInstanceChannel(std::move(Server), LockPath));
}

TInstanceChannel::TInstanceChannel(std::unique_ptr<QLocalServer> Server, std::string LockPath)
    : FServer(std::move(Server)), FLockPath(std::move(LockPath))
{}

TInstanceChannel::~TInstanceChannel()
{
    // Under the lock: a start that has just found the channel unanswered and put its own socket
    // in place must not lose it to this removal of ours. Without the lock the channel is released
    // all the same; the program is ending.
    const TChannelLock Lock(FLockPath, LockTimeoutMs);
    FServer->close();
}
