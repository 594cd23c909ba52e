#pragma once

#include <memory>
#include <string>

class QSocketNotifier;

// A named channel that at most one process of a user holds at a time on each display: a local
// socket "<ChannelName>@<DisplayKey>" in ChannelDirectory(), next to its lock file of the same name
// and ".lock". The holder accepts connections and closes them at once; nothing is exchanged. Lives
// in the main thread, whose event loop serves the socket.
class TInstanceChannel
{
public:
    // Listens on the channel for the display that DisplayKey (see displaykey.h) names and returns
    // it, or returns nullptr when a running instance already holds it. Raises Exception, whose
    // message names ChannelName alone, when the channel can be neither found nor set up.
    static std::unique_ptr<TInstanceChannel> Claim(const std::string& ChannelName,
                                                   const std::string& DisplayKey);

    // Stops listening and removes the socket file.
    ~TInstanceChannel();
    TInstanceChannel(const TInstanceChannel&) = delete;
    TInstanceChannel& operator=(const TInstanceChannel&) = delete;

private:
    TInstanceChannel(int ListenerFd, std::string SocketPath, std::string LockPath);

    int FListenerFd;
    std::unique_ptr<QSocketNotifier> FIncoming;
    std::string FSocketPath;
    std::string FLockPath;
};
