#pragma once

#include <optional>
#include <string>

namespace vxi18n {

// The whole content of a file; std::nullopt when it cannot be opened or read (a folder, for
// one).
std::optional<std::string> ReadFileBytes(const std::string& Path);

} // namespace vxi18n
