#include "platform/i18n/pofile.h"

#include <gettext-po.h>
#include <memory>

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

void AppendDomain(po_file_t File, const char* Domain, std::vector<TCatalogEntry>& Entries)
{
    std::unique_ptr<struct po_message_iterator, TIteratorFree> Iterator(
        po_message_iterator(File, Domain));
    while (po_message_t Message = po_next_message(Iterator.get())) {
        if (po_message_is_fuzzy(Message) || po_message_is_obsolete(Message))
            continue;
        const char* Translated = po_message_msgid_plural(Message)
                                     ? po_message_msgstr_plural(Message, 0)
                                     : po_message_msgstr(Message);
        TCatalogEntry Entry;
        if (const char* Context = po_message_msgctxt(Message))
            Entry.Context = Context;
        Entry.Original = po_message_msgid(Message);
        Entry.Translated = Translated ? Translated : "";
        Entries.push_back(std::move(Entry));
    }
}

} // namespace

std::optional<std::vector<TCatalogEntry>> ReadPoFile(const std::string& Path)
{
    // The library takes "-" for standard input; a file of that name is meant here.
    const std::string FileName = Path == "-" ? "./-" : Path;
    ErrorCount = 0;
    std::unique_ptr<po_file, TPoFileFree> File(po_file_read(FileName.c_str(), &SilentHandler));
    if (!File || ErrorCount > 0)
        return std::nullopt;

    std::vector<TCatalogEntry> Entries;
    for (const char* const* Domain = po_file_domains(File.get()); *Domain; ++Domain)
        AppendDomain(File.get(), *Domain, Entries);
    return Entries;
}
