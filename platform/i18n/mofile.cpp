#include "platform/i18n/mofile.h"

#include "platform/i18n/filebytes.h"

#include <cstdint>

namespace vxi18n {

namespace {

constexpr uint32_t Magic = 0x950412de;
constexpr uint64_t HeaderSize = 28;
constexpr uint64_t TableEntrySize = 8; // length, then offset
constexpr char ContextSeparator = '\x04';

class TMoImage
{
public:
    explicit TMoImage(std::string Bytes) : FBytes(std::move(Bytes)) {}

    uint64_t Size() const { return FBytes.size(); }

    // Decides the byte order from the magic number; false when neither order matches.
    bool DetectByteOrder()
    {
        if (Size() < HeaderSize)
            return false;
        FBigEndian = false;
        if (Word(0) == Magic)
            return true;
        FBigEndian = true;
        return Word(0) == Magic;
    }

    // Only for Offset + 4 <= Size().
    uint32_t Word(uint64_t Offset) const
    {
        uint32_t Value = 0;
        for (int I = 0; I < 4; ++I) {
            const auto Byte = static_cast<uint8_t>(FBytes[Offset + (FBigEndian ? I : 3 - I)]);
            Value = (Value << 8) | Byte;
        }
        return Value;
    }

    // The string that the table entry at EntryOffset describes; it must lie inside the file
    // and end in the NUL byte that follows every string.
    std::optional<std::string> String(uint64_t EntryOffset) const
    {
        const uint64_t Length = Word(EntryOffset);
        const uint64_t Offset = Word(EntryOffset + 4);
        if (Offset + Length >= Size() || FBytes[Offset + Length] != '\0')
            return std::nullopt;
        return FBytes.substr(Offset, Length);
    }

private:
    std::string FBytes;
    bool FBigEndian = false;
};

std::string FirstForm(const std::string& Forms)
{
    return Forms.substr(0, Forms.find('\0'));
}

} // namespace

std::optional<std::vector<CatalogEntry>> ReadMoFile(const std::string& Path)
{
    std::optional<std::string> Bytes = ReadFileBytes(Path);
    if (!Bytes)
        return std::nullopt;
    return ParseMoImage(std::move(*Bytes));
}

std::optional<std::vector<CatalogEntry>> ParseMoImage(std::string Bytes)
{
    TMoImage Image(std::move(Bytes));
    if (!Image.DetectByteOrder())
        return std::nullopt;

    // Revision 1 adds strings that depend on the system in extra tables; the ordinary tables
    // read here are laid out as in revision 0.
    const uint32_t MajorRevision = Image.Word(4) >> 16;
    if (MajorRevision > 1)
        return std::nullopt;
    const uint64_t Count = Image.Word(8);
    const uint64_t OriginalsOffset = Image.Word(12);
    const uint64_t TranslationsOffset = Image.Word(16);
    const uint64_t TableSize = Count * TableEntrySize;
    if (OriginalsOffset + TableSize > Image.Size() || TranslationsOffset + TableSize > Image.Size())
        return std::nullopt;

    std::vector<CatalogEntry> Entries;
    Entries.reserve(Count);
    for (uint64_t I = 0; I < Count; ++I) {
        const std::optional<std::string> Key = Image.String(OriginalsOffset + I * TableEntrySize);
        const std::optional<std::string> Value =
            Image.String(TranslationsOffset + I * TableEntrySize);
        if (!Key || !Value)
            return std::nullopt;

        CatalogEntry Entry;
        std::string Original = FirstForm(*Key);
        const auto Separator = Original.find(ContextSeparator);
        if (Separator != std::string::npos) {
            Entry.Context = Original.substr(0, Separator);
            Original.erase(0, Separator + 1);
        }
        Entry.Original = std::move(Original);
        Entry.Translated = FirstForm(*Value);
        Entries.push_back(std::move(Entry));
    }
    return Entries;
}

} // namespace vxi18n
