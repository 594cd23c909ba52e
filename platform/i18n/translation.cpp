/*
 * Turns the entries of a PO or MO catalog into lookup tables for the program's texts. Load picks
 * the reader by the path's ending. The constructor sorts the entries into one map keyed by
 * lower-cased context and one keyed by original wording. Translate asks the context map first.
 */
#include "platform/i18n/translation.h"

#include "platform/i18n/mofile.h"
#include "platform/i18n/pofile.h"

#include <algorithm>

namespace vxi18n {

namespace {

std::string AsciiLower(std::string Text)
{
    std::transform(Text.begin(), Text.end(), Text.begin(), [](char C) {
        // Only ASCII A to Z is lowered; other bytes, UTF-8 included, pass unchanged, so
        // "TFrmMain.Caption" gives "tfrmmain.caption".
        return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C;
    });
    return Text;
}

bool EndsWith(const std::string& Text, const std::string& Suffix)
{
    return Text.size() >= Suffix.size() &&
           Text.compare(Text.size() - Suffix.size(), Suffix.size(), Suffix) == 0;
}

} // namespace

std::optional<Translation> Translation::Load(const std::string& Path)
{
    const std::optional<std::vector<CatalogEntry>> Entries =
        EndsWith(Path, ".mo") ? ReadMoFile(Path) : ReadPoFile(Path);
    if (!Entries)
        return std::nullopt;
    return Translation(*Entries);
}

Translation::Translation(const std::vector<CatalogEntry>& Entries)
{
    for (const CatalogEntry& Entry : Entries) {
        if (Entry.Translated.empty())
            continue;
        // emplace never replaces an existing key, so among duplicates the first entry wins; an
        // entry with an empty msgid and no context, such as the header, is skipped.
        if (Entry.Context)
            FByContext.emplace(AsciiLower(*Entry.Context), Entry.Translated);
        else if (!Entry.Original.empty())
            FByOriginal.emplace(Entry.Original, Entry.Translated);
    }
}

std::optional<std::string> Translation::Translate(const std::string& Context,
                                                  const std::string& Original) const
{
    if (const auto Found = FByContext.find(AsciiLower(Context)); Found != FByContext.end())
        return Found->second;
    if (const auto Found = FByOriginal.find(Original); Found != FByOriginal.end())
        return Found->second;
    return std::nullopt;
}

} // namespace vxi18n
