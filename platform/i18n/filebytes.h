#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace vxi18n {

// The largest translation file that is read. A catalogue of this program and the one of the
// dialog buttons each hold a few hundred texts at most, some hundred KiB; 4 MiB leaves them
// room many times over, while reading and parsing such a file at start-up stays well under a
// second and some ten MiB.
constexpr std::size_t MaxTranslationFileSize = 4 * 1024 * 1024;

// The whole content of a regular file (also through a symbolic link) of at most
// MaxTranslationFileSize bytes; std::nullopt for anything else: a file that cannot be opened
// or read, a folder, a FIFO, a device, or a larger file, also one that grows past the limit
// while it is read. Opening never waits, whatever the path names.
std::optional<std::string> ReadFileBytes(const std::string& Path);

} // namespace vxi18n
