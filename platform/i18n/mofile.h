#pragma once

#include "platform/i18n/catalogentry.h"

#include <optional>
#include <string>
#include <vector>

namespace vxi18n {

// The entries of a gettext MO file, in either byte order. std::nullopt when the file cannot
// be read (see ReadFileBytes for the files that are read), is not an MO file, or any table or
// string lies outside the file.
std::optional<std::vector<CatalogEntry>> ReadMoFile(const std::string& Path);

// The same for the bytes of an MO file already in memory.
std::optional<std::vector<CatalogEntry>> ParseMoImage(std::string Bytes);

} // namespace vxi18n
