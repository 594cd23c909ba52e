#include "platform/i18n/pofile.h"

#include "platform/i18n/asciipotext.h"
#include "platform/i18n/filebytes.h"

#include <gettext-po.h>
#include <memory>
#include <sys/mman.h>
#include <unistd.h>

namespace vxi18n {

namespace {

// libgettextpo reports through plain function pointers without user data, so a count per
// thread carries the outcome of a read back to its caller.
thread_local unsigned ErrorCount = 0;

// Counts every error instead of printing it; the library's own handler would print and end
// the process. The library asks a handler not to return from a fatal error, but reading a
// file reports its faults as plain errors; should a fatal one come, returning lets the read
// finish and the count rejects the file all the same.
void CountError(int Severity, po_message_t, const char*, size_t, size_t, int, const char*)
{
    if (Severity != PO_SEVERITY_WARNING)
        ++ErrorCount;
}

void CountErrorPair(int Severity, po_message_t, const char*, size_t, size_t, int, const char*,
                    po_message_t, const char*, size_t, size_t, int, const char*)
{
    if (Severity != PO_SEVERITY_WARNING)
        ++ErrorCount;
}

const po_xerror_handler SilentHandler = {CountError, CountErrorPair};

struct TPoFileFree
{
    void operator()(po_file_t File) const { po_file_free(File); }
};

struct TIteratorFree
{
    void operator()(po_message_iterator_t Iterator) const { po_message_iterator_free(Iterator); }
};

// Bytes in a file that lives in memory only; libgettextpo reads files by name alone, and this
// one has a name in /proc/self/fd.
class TMemoryFile
{
public:
    explicit TMemoryFile(const std::string& Bytes) : FFd(::memfd_create("po", MFD_CLOEXEC))
    {
        for (size_t Done = 0; FFd >= 0 && Done < Bytes.size();) {
            const ssize_t Count = ::write(FFd, Bytes.data() + Done, Bytes.size() - Done);
            if (Count <= 0)
                Close();
            else
                Done += Count;
        }
    }
    ~TMemoryFile() { Close(); }
    TMemoryFile(const TMemoryFile&) = delete;
    TMemoryFile& operator=(const TMemoryFile&) = delete;

    bool IsOpen() const { return FFd >= 0; }
    std::string Name() const { return "/proc/self/fd/" + std::to_string(FFd); }

private:
    void Close()
    {
        if (FFd >= 0)
            ::close(FFd);
        FFd = -1;
    }

    int FFd;
};

void AppendDomain(po_file_t File, const char* Domain, std::vector<CatalogEntry>& Entries)
{
    std::unique_ptr<struct po_message_iterator, TIteratorFree> Iterator(
        po_message_iterator(File, Domain));
    while (po_message_t Message = po_next_message(Iterator.get())) {
        if (po_message_is_fuzzy(Message) || po_message_is_obsolete(Message))
            continue;
        const char* Translated = po_message_msgid_plural(Message)
                                     ? po_message_msgstr_plural(Message, 0)
                                     : po_message_msgstr(Message);
        CatalogEntry Entry;
        if (const char* Context = po_message_msgctxt(Message))
            Entry.Context = Context;
        Entry.Original = po_message_msgid(Message);
        Entry.Translated = Translated ? Translated : "";
        Entries.push_back(std::move(Entry));
    }
}

} // namespace

std::optional<std::vector<CatalogEntry>> ReadPoFile(const std::string& Path)
{
    const std::optional<std::string> Bytes = ReadFileBytes(Path);
    if (!Bytes)
        return std::nullopt;
    const TMemoryFile Ascii(AsciiPoText(*Bytes));
    if (!Ascii.IsOpen())
        return std::nullopt;
    ErrorCount = 0;
    std::unique_ptr<po_file, TPoFileFree> File(po_file_read(Ascii.Name().c_str(), &SilentHandler));
    if (!File || ErrorCount > 0)
        return std::nullopt;

    std::vector<CatalogEntry> Entries;
    for (const char* const* Domain = po_file_domains(File.get()); *Domain; ++Domain)
        AppendDomain(File.get(), *Domain, Entries);
    return Entries;
}

} // namespace vxi18n
