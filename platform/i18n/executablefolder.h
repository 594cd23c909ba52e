#pragma once

#include <string>

namespace vxi18n {

// The folder that holds the running program's executable file, resolved through
// /proc/self/exe, so independent of the working directory and of how the program was
// started. "" when the system does not tell.
std::string ExecutableFolder();

} // namespace vxi18n
