#include "platform/i18n/filebytes.h"

#include <cstdio>
#include <memory>

namespace vxi18n {

namespace {

struct TFileClose
{
    void operator()(std::FILE* File) const { std::fclose(File); }
};

} // namespace

// C streams report a read error through ferror; the C++ stream iterators would throw
// instead, for example on a folder.
std::optional<std::string> ReadFileBytes(const std::string& Path)
{
    std::unique_ptr<std::FILE, TFileClose> File(std::fopen(Path.c_str(), "rb"));
    if (!File)
        return std::nullopt;
    std::string Bytes;
    char Buffer[65536];
    size_t Count = 0;
    while ((Count = std::fread(Buffer, 1, sizeof Buffer, File.get())) > 0)
        Bytes.append(Buffer, Count);
    if (std::ferror(File.get()))
        return std::nullopt;
    return Bytes;
}

} // namespace vxi18n
