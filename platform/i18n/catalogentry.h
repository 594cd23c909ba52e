#pragma once

#include <optional>
#include <string>

// One translated message as a catalog file holds it.
struct TCatalogEntry
{
    std::optional<std::string> Context; // msgctxt, absent when the entry has none
    std::string Original;               // msgid; the singular form for a plural entry
    std::string Translated;             // msgstr; the first form for a plural entry
};
