#pragma once

#include <string>

namespace vxipc {

// The per-user directory that holds the channel: $XDG_RUNTIME_DIR when it is a directory of this
// user that nobody else can write to, otherwise a private directory "runtime-<uid>" (mode 0700)
// under the temporary directory ($TMPDIR or /tmp). Raises Exception when no safe one can be had.
std::string ChannelDirectory();

} // namespace vxipc
