#pragma once

#include <string>

namespace vxipc {

// An exclusive lock on a file, shared by all processes of the user that use the same path. The
// system drops it when the holder's process ends in any way, so a start that dies while holding
// it leaves nothing stale behind. The file itself stays; removing it would let two processes
// lock two different files under one name.
class ChannelLock
{
public:
    // Waits at most TimeoutMs for the lock.
    ChannelLock(const std::string& Path, int TimeoutMs);
    ~ChannelLock();
    ChannelLock(const ChannelLock&) = delete;
    ChannelLock& operator=(const ChannelLock&) = delete;

    bool Locked() const { return FLocked; }
    // Why the lock was not had, when it was not.
    const std::string& Failure() const { return FFailure; }

private:
    int FFd = -1;
    bool FLocked = false;
    std::string FFailure;
};

} // namespace vxipc
