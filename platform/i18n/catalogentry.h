#pragma once

#include <optional>
#include <string>

namespace vxi18n {

// One translated message as a catalog file holds it.
struct CatalogEntry
{
    std::optional<std::string> Context; // msgctxt, absent when the entry has none
    std::string Original;               // msgid; the singular form for a plural entry
    std::string Translated;             // msgstr; the first form for a plural entry
};

} // namespace vxi18n
