/*
 * Finds the folder of the running executable by reading the /proc/self/exe link, or "" on failure.
 */
#include "platform/i18n/executablefolder.h"

#include <filesystem>

namespace vxi18n {

std::string ExecutableFolder()
{
    std::error_code Error;
    const std::filesystem::path Executable = std::filesystem::read_symlink("/proc/self/exe", Error);
    if (Error)
        return {};
    return Executable.parent_path().string();
}

} // namespace vxi18n
