#pragma once

#include <memory>
#include <string>

class QSocketNotifier;

namespace vxipc {

// A named channel that at most one process of a user holds at a time on each display: a local
// socket "<ChannelName>@<DisplayKey>" in ChannelDirectory(), next to its lock file of the same name
// and ".lock". The holder accepts connections and closes them at once; nothing is exchanged. Lives
// in the main thread, whose event loop serves the socket.
class InstanceChannel
{
public:
    // Listens on the channel for the display that DisplayKey (see displaykey.h) names and returns
    // it, or returns nullptr when a running instance already holds it. Raises Exception, whose
    // message names ChannelName alone, when the channel can be neither found nor set up.
    static std::unique_ptr<InstanceChannel> Claim(const std::string& ChannelName,
                                                  const std::string& DisplayKey);

    // Stops listening and removes the socket file.
    ~InstanceChannel();
    InstanceChannel(const InstanceChannel&) = delete;
    InstanceChannel& operator=(const InstanceChannel&) = delete;

private:
    InstanceChannel(int ListenerFd, std::string SocketPath, std::string LockPath);

    int FListenerFd;
    std::unique_ptr<QSocketNotifier> FIncoming;
    std::string FSocketPath;
    std::string FLockPath;
};

} // namespace vxipc
