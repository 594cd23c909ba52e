#include "platform/ipc/channellock.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace vxipc {

ChannelLock::ChannelLock(const std::string& Path, int TimeoutMs)
{
    FFd = open(Path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (FFd < 0) {
        FFailure = "cannot open " + Path + ": " + std::strerror(errno);
        return;
    }
    // Holders keep the lock for one connect and one listen, a few milliseconds, so a short poll
    // hands it on almost at once without risking an endless wait on a holder that hangs.
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
    while (flock(FFd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            FFailure = "cannot lock " + Path + ": " + std::strerror(errno);
            return;
        }
        if (std::chrono::steady_clock::now() >= Deadline) {
            FFailure = "another process keeps " + Path + " locked";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    FLocked = true;
}

ChannelLock::~ChannelLock()
{
    if (FFd >= 0)
        close(FFd); // drops the lock with the last descriptor of this open file
}

} // namespace vxipc
