#pragma once

#include "platform/i18n/catalogentry.h"

#include <optional>
#include <string>
#include <vector>

namespace vxi18n {

// The entries of a gettext PO file, read with libgettextpo; fuzzy and obsolete entries are
// left out. The texts are the bytes of the file's strings, whatever charset the file declares.
// std::nullopt when the file cannot be read (see ReadFileBytes for the files that are read) or
// holds any syntax error; nothing is printed and the program is never ended on bad input.
std::optional<std::vector<CatalogEntry>> ReadPoFile(const std::string& Path);

} // namespace vxi18n
