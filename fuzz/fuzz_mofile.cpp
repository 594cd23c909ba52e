// Parses arbitrary bytes as an MO file and checks the result against the file's own tables,
// read here a second time in the plainest way: an image is taken exactly when its header and
// every string it names are sound, and then each entry is the bytes its table entries point at.

#include "platform/i18n/mofile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

void Require(bool Condition)
{
    if (!Condition)
        std::abort();
}

class TTables
{
public:
    TTables(const uint8_t* Data, size_t Size) : FData(Data), FSize(Size) {}

    // False unless the image starts with the magic number in one of the two byte orders.
    bool FindByteOrder()
    {
        if (FSize < 28)
            return false;
        const uint32_t Magic = 0x950412de;
        if (Word(0) == Magic)
            return true;
        FSwap = true;
        return Word(0) == Magic;
    }

    uint32_t Word(size_t Offset) const
    {
        uint32_t Value;
        std::memcpy(&Value, FData + Offset, sizeof Value);
        return FSwap ? __builtin_bswap32(Value) : Value;
    }

    // The string that the table entry at Entry names, or nothing when the entry lies outside
    // the image or the string does not end in a NUL byte inside it.
    std::optional<std::string> String(uint64_t Entry) const
    {
        if (Entry + 8 > FSize)
            return std::nullopt;
        const uint64_t Length = Word(Entry);
        const uint64_t Start = Word(Entry + 4);
        if (Start > FSize || Length >= FSize - Start || FData[Start + Length] != 0)
            return std::nullopt;
        return std::string(reinterpret_cast<const char*>(FData) + Start, Length);
    }

private:
    const uint8_t* FData;
    size_t FSize;
    bool FSwap = false;
};

// What the reader must make of the two strings of one table row.
vxi18n::CatalogEntry Expected(const std::string& Key, const std::string& Value)
{
    vxi18n::CatalogEntry Entry;
    const std::string Singular = Key.substr(0, Key.find('\0'));
    const size_t Separator = Singular.find('\x04');
    if (Separator == std::string::npos) {
        Entry.Original = Singular;
    } else {
        Entry.Context = Singular.substr(0, Separator);
        Entry.Original = Singular.substr(Separator + 1);
    }
    Entry.Translated = Value.substr(0, Value.find('\0'));
    return Entry;
}

// The entries that a sound image holds, or nothing when it must be refused.
std::optional<std::vector<vxi18n::CatalogEntry>> Model(const uint8_t* Data, size_t Size)
{
    TTables Tables(Data, Size);
    if (!Tables.FindByteOrder() || Tables.Word(4) >> 16 > 1)
        return std::nullopt;
    const uint64_t Count = Tables.Word(8);
    const uint64_t Keys = Tables.Word(12);
    const uint64_t Values = Tables.Word(16);
    // Both tables lie inside the image, even when they are empty.
    if (std::max(Keys, Values) + Count * 8 > Size)
        return std::nullopt;
    std::vector<vxi18n::CatalogEntry> Entries;
    for (uint64_t I = 0; I < Count; ++I) {
        const auto Key = Tables.String(Keys + I * 8);
        const auto Value = Tables.String(Values + I * 8);
        if (!Key || !Value)
            return std::nullopt;
        Entries.push_back(Expected(*Key, *Value));
    }
    return Entries;
}

bool SameEntries(const std::vector<vxi18n::CatalogEntry>& A,
                 const std::vector<vxi18n::CatalogEntry>& B)
{
    return std::equal(A.begin(), A.end(), B.begin(), B.end(), [](const auto& X, const auto& Y) {
        return X.Context == Y.Context && X.Original == Y.Original && X.Translated == Y.Translated;
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const auto Entries =
        vxi18n::ParseMoImage(std::string(reinterpret_cast<const char*>(Data), Size));
    const auto Want = Model(Data, Size);

    Require(Entries.has_value() == Want.has_value());
    if (!Entries)
        return 0;
    // A row takes eight bytes in each table, and the two tables may share their bytes, so no
    // more rows fit into the image; the reader must not have made up rows either.
    Require(Entries->size() * 8 <= Size);
    Require(SameEntries(*Entries, *Want));
    return 0;
}
