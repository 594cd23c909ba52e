#pragma once

namespace vxnet {

// Initialises libcurl once per process, on first use, so that programs that never make a
// request never pay for it. Safe to call from any thread.
void EnsureCurlInitialised();

} // namespace vxnet
