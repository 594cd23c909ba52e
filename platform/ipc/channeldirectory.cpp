#include "platform/ipc/channeldirectory.h"

#include "platform/rtl/exception.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace vxipc {

namespace {

// A directory of this user in which no other user can create, remove or replace a name.
bool IsUsableRuntimeDirectory(const char* Path)
{
    struct stat Info;
    return Path[0] == '/' && stat(Path, &Info) == 0 && S_ISDIR(Info.st_mode) &&
           Info.st_uid == geteuid() && (Info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::string TemporaryDirectory()
{
    const char* TmpDir = std::getenv("TMPDIR");
    std::string Path = TmpDir && TmpDir[0] == '/' ? TmpDir : "/tmp";
    while (Path.size() > 1 && Path.back() == '/')
        Path.pop_back();
    return Path;
}

[[noreturn]] void RefuseDirectory(const std::string& Path, const std::string& Reason)
{
    throw Exception("The private directory " + Path +
                    " cannot hold the single-instance channel: " + Reason);
}

// The temporary directory is shared by all users, so the private one is trusted only when it is
// a real directory (not a link that another user planted) that belongs to us and is closed to
// everybody else.
std::string PrivateDirectory()
{
    const std::string Path = TemporaryDirectory() + "/runtime-" + std::to_string(geteuid());
    if (mkdir(Path.c_str(), 0700) != 0 && errno != EEXIST)
        RefuseDirectory(Path, std::strerror(errno));
    struct stat Info;
    if (lstat(Path.c_str(), &Info) != 0)
        RefuseDirectory(Path, std::strerror(errno));
    if (S_ISLNK(Info.st_mode))
        RefuseDirectory(Path, "it is a symbolic link");
    if (!S_ISDIR(Info.st_mode))
        RefuseDirectory(Path, "it is not a directory");
    if (Info.st_uid != geteuid())
        RefuseDirectory(Path, "it belongs to another user");
    if ((Info.st_mode & 07777) != 0700)
        RefuseDirectory(Path, "its mode is not 0700");
    return Path;
}

} // namespace

std::string ChannelDirectory()
{
    const char* RuntimeDir = std::getenv("XDG_RUNTIME_DIR");
    if (RuntimeDir && IsUsableRuntimeDirectory(RuntimeDir))
        return RuntimeDir;
    return PrivateDirectory();
}

} // namespace vxipc
