#pragma once

// A loaded gettext translation (PO or MO file) and how its entries name the texts they
// translate.
//
// A text of the program is asked for with its context and its original wording:
//   - the context names where the text lives, in lower case: for a form's text the form's
//     class, the component and the property joined by points ("tfrmmain.tslist.caption"),
//     for a text of the class library its unit and identifier ("lclstrconsts.rsmbyes");
//   - an entry whose msgctxt equals the context (compared without regard to ASCII letter
//     case) translates that text, whatever its msgid says;
//   - otherwise an entry without msgctxt whose msgid equals the original wording translates
//     it, wherever the text lives.
// Fuzzy and obsolete entries, entries with an empty msgstr and the header entry translate
// nothing. When several entries qualify, the first in the file wins. A plural entry counts
// with its singular msgid and its first msgstr. Texts are taken as UTF-8, as they stand.

#include "platform/i18n/catalogentry.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vxi18n {

class Translation
{
public:
    // A file whose name ends in ".mo" is read as an MO file, any other as a PO file.
    // std::nullopt when the file cannot be read or is malformed.
    static std::optional<Translation> Load(const std::string& Path);

    std::optional<std::string> Translate(const std::string& Context,
                                         const std::string& Original) const;

private:
    explicit Translation(const std::vector<CatalogEntry>& Entries);

    std::unordered_map<std::string, std::string> FByContext;
    std::unordered_map<std::string, std::string> FByOriginal;
};

} // namespace vxi18n
