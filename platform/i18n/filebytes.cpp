#include "platform/i18n/filebytes.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vxi18n {

namespace {

class TReadOnlyFile
{
public:
    // O_NONBLOCK: opening a FIFO would otherwise wait for a writer, for good. O_NOCTTY: a
    // terminal named here must not become the program's controlling terminal.
    explicit TReadOnlyFile(const std::string& Path)
        : FFd(::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC))
    {}
    ~TReadOnlyFile()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    TReadOnlyFile(const TReadOnlyFile&) = delete;
    TReadOnlyFile& operator=(const TReadOnlyFile&) = delete;

    int Fd() const { return FFd; }

private:
    int FFd;
};

} // namespace

// The kind and size are taken from the opened descriptor, not from the path, so that the file
// read is the file checked. The size is only a first answer: a file may grow while it is read,
// so reading stops one byte past the limit in any case.
std::optional<std::string> ReadFileBytes(const std::string& Path)
{
    const TReadOnlyFile File(Path);
    struct stat Status;
    if (File.Fd() < 0 || ::fstat(File.Fd(), &Status) != 0 || !S_ISREG(Status.st_mode) ||
        static_cast<std::size_t>(Status.st_size) > MaxTranslationFileSize)
        return std::nullopt;
    std::string Bytes;
    Bytes.reserve(static_cast<std::size_t>(Status.st_size));
    char Buffer[65536];
    while (Bytes.size() <= MaxTranslationFileSize) {
        const std::size_t Wanted =
            std::min(sizeof Buffer, MaxTranslationFileSize + 1 - Bytes.size());
        const ssize_t Count = ::read(File.Fd(), Buffer, Wanted);
        if (Count == 0)
            return Bytes;
        if (Count < 0 && errno != EINTR)
            return std::nullopt;
        if (Count > 0)
            Bytes.append(Buffer, static_cast<std::size_t>(Count));
    }
    return std::nullopt;
}

} // namespace vxi18n
