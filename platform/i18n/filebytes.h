#pragma once

#include <optional>
#include <string>

// The whole content of a file; std::nullopt when it cannot be opened or read (a folder, for
// one).
std::optional<std::string> ReadFileBytes(const std::string& Path);
