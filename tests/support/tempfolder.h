#pragma once

#include <filesystem>

namespace vxtest {

// A new, empty folder in the temporary folder, removed with all it holds when the object goes.
class TempFolder
{
public:
    // Throws std::runtime_error when no folder can be made.
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return FPath; }
    std::filesystem::path operator/(const std::filesystem::path& Name) const
    {
        return FPath / Name;
    }

private:
    std::filesystem::path FPath;
};

} // namespace vxtest
