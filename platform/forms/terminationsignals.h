#pragma once

#include <functional>

namespace vxforms {

// SIGTERM, SIGINT and SIGHUP (the session ending, Ctrl-C, the terminal closing) stand in for
// the quit message of other systems: each calls OnRequest in the main thread's message loop.
void WatchTerminationSignals(std::function<void()> OnRequest);

} // namespace vxforms
