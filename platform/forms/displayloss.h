#pragma once

#include <functional>

namespace vxforms {

// When the connection to the X display breaks (the X session has ended, often without any
// termination signal), Qt reports it and ends the process with exit(1) at once. Watching Qt's
// messages, OnLost runs in the main thread at that report, before Qt exits; it must not return.
// Does nothing on a platform other than X.
void WatchDisplayLoss(std::function<void()> OnLost);

} // namespace vxforms
