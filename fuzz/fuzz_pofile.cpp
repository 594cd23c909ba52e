// Reads arbitrary bytes as a PO file and checks what the reader promises for every file. The
// bytes go through a file in memory that the reader opens by its name in /proc/self/fd, as
// libgettextpo reads files by name only; a file on disk would be written out on every run.
//
// - It returns: libFuzzer reports a process that ends inside the reader.
// - It prints nothing. This check needs -close_fd_mask=3 (as fuzz/run passes it): libFuzzer
//   then keeps its own output apart, and this target sends stdout and stderr to a file in
//   memory that must stay empty. Without the flag, as when one input is tried by hand, the check
//   is off and nothing is hidden.
// - The same file gives the same entries every time, also after other files were read.
// - Fuzzy and obsolete entries are left out and all others taken, whatever comes before them:
//   when a file reads without error, the same file with known entries appended gives its own
//   entries followed by exactly the appended ones that count.
// - The reader hands libgettextpo an ASCII form of the file. When the library reads the file
//   itself without an error, the reader gives the same entries. Left out are the files on
//   which the library may end the process, in CP1255 or CP949.

#include "platform/i18n/asciipotext.h"
#include "platform/i18n/pofile.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gettext-po.h>
#include <optional>
#include <string>
#include <string_view>
#include <strings.h>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

using TEntries = std::optional<std::vector<vxi18n::CatalogEntry>>;

int InputFd = -1;
int AsciiFd = -1; // the ASCII form of the input, for the library's headers
bool CheckOutput = false;
int ReportFd = -1; // the stderr this target started with
int OutputFd = -1; // where stdout and stderr go while the output check is on

constexpr std::string_view Marker = "vx-fuzz-";

// Three line breaks first: a backslash at the end of the input joins the first to its line, a
// comment the input ends in takes the second, and only a line break of its own ends what a
// "#~|" before that comment began. The first entry then takes on whatever comment the input
// may end with, "#, fuzzy" for one.
constexpr std::string_view Appended = "\n\n\nmsgid \"vx-fuzz-catch\"\nmsgstr \"\"\n"
                                      "\n#, fuzzy\nmsgid \"vx-fuzz-fuzzy\"\nmsgstr \"x\"\n"
                                      "\n#~ msgid \"vx-fuzz-obsolete\"\n#~ msgstr \"x\"\n"
                                      "\nmsgctxt \"vx-fuzz-context\"\nmsgid \"vx-fuzz-plain\"\n"
                                      "msgstr \"vx-fuzz-translated\"\n"
                                      "\nmsgid \"vx-fuzz-one\"\nmsgid_plural \"vx-fuzz-many\"\n"
                                      "msgstr[0] \"vx-fuzz-first\"\nmsgstr[1] \"x\"\n";

void Require(bool Condition)
{
    if (!Condition)
        std::abort();
}

bool Same(const vxi18n::CatalogEntry& A, const vxi18n::CatalogEntry& B)
{
    return A.Context == B.Context && A.Original == B.Original && A.Translated == B.Translated;
}

bool SameEntries(const std::vector<vxi18n::CatalogEntry>& A,
                 const std::vector<vxi18n::CatalogEntry>& B)
{
    return std::equal(A.begin(), A.end(), B.begin(), B.end(), Same);
}

bool SameResult(const TEntries& A, const TEntries& B)
{
    return A.has_value() == B.has_value() && (!A || SameEntries(*A, *B));
}

bool IsMarked(const vxi18n::CatalogEntry& Entry)
{
    return std::string_view(Entry.Original).substr(0, Marker.size()) == Marker;
}

std::string WriteFile(int Fd, std::string_view Bytes)
{
    Require(::ftruncate(Fd, 0) == 0 &&
            ::pwrite(Fd, Bytes.data(), Bytes.size(), 0) == static_cast<ssize_t>(Bytes.size()));
    return "/proc/self/fd/" + std::to_string(Fd);
}

TEntries ReadAsFile(std::string_view Bytes)
{
    return vxi18n::ReadPoFile(WriteFile(InputFd, Bytes));
}

unsigned LibraryErrors = 0;

void CountLibraryError(int Severity, po_message_t, const char*, size_t, size_t, int, const char*)
{
    LibraryErrors += Severity != PO_SEVERITY_WARNING;
}

void CountLibraryErrorPair(int Severity, po_message_t, const char*, size_t, size_t, int,
                           const char*, po_message_t, const char*, size_t, size_t, int, const char*)
{
    LibraryErrors += Severity != PO_SEVERITY_WARNING;
}

const po_xerror_handler LibraryHandler = {CountLibraryError, CountLibraryErrorPair};

// The file as libgettextpo reads it, without error, or nullptr.
po_file_t ReadWithLibrary(const std::string& Path)
{
    LibraryErrors = 0;
    po_file_t File = po_file_read(Path.c_str(), &LibraryHandler);
    if (File && LibraryErrors > 0) {
        po_file_free(File);
        File = nullptr;
    }
    return File;
}

// Whether libgettextpo may end the process on the file itself: it does so where the converter
// of the charset that a header names takes bytes without giving a character. In glibc the one
// for CP1255 takes these letters in case a point follows, and the one for CP949 these two
// bytes.
bool LibraryMayAbort(std::string_view Bytes, const std::string& AsciiForm, bool ReaderTookIt)
{
    const bool Held = Bytes.find("\xa2\xe8") != std::string_view::npos ||
                      std::any_of(Bytes.begin(), Bytes.end(), [](char C) {
                          const auto Byte = static_cast<unsigned char>(C);
                          return (Byte >= 0xd4 && Byte <= 0xd6) || (Byte >= 0xe0 && Byte <= 0xfa);
                      });
    if (!Held)
        return false;
    // The headers of a file that the reader took, fuzzy ones too, are those of its ASCII form.
    if (!ReaderTookIt)
        return true;
    po_file_t File = ReadWithLibrary(WriteFile(AsciiFd, AsciiForm));
    Require(File != nullptr);
    bool Aborting = false;
    for (const char* const* Domain = po_file_domains(File); *Domain; ++Domain) {
        // A copy for the caller to free, though declared const.
        const char* Header = po_file_domain_header(File, *Domain);
        const char* Charset = Header ? std::strstr(Header, "charset=") : nullptr;
        if (Charset) {
            const std::string_view Name(Charset + 8, std::strcspn(Charset + 8, " \t\n"));
            for (const std::string_view Bad : {"CP1255", "CP949"})
                Aborting |= Name.size() == Bad.size() &&
                            ::strncasecmp(Name.data(), Bad.data(), Bad.size()) == 0;
        }
        std::free(const_cast<char*>(Header));
    }
    po_file_free(File);
    return Aborting;
}

// The entries that the reader must give for the file as libgettextpo reads it.
std::vector<vxi18n::CatalogEntry> LibraryEntries(po_file_t File)
{
    std::vector<vxi18n::CatalogEntry> Entries;
    for (const char* const* Domain = po_file_domains(File); *Domain; ++Domain) {
        po_message_iterator_t Iterator = po_message_iterator(File, *Domain);
        while (po_message_t Message = po_next_message(Iterator)) {
            if (po_message_is_fuzzy(Message) || po_message_is_obsolete(Message))
                continue;
            const char* Context = po_message_msgctxt(Message);
            const char* Translated = po_message_msgid_plural(Message)
                                         ? po_message_msgstr_plural(Message, 0)
                                         : po_message_msgstr(Message);
            Entries.push_back({Context ? std::optional<std::string>(Context) : std::nullopt,
                               po_message_msgid(Message), Translated ? Translated : ""});
        }
        po_message_iterator_free(Iterator);
    }
    return Entries;
}

void CheckAgainstLibrary(std::string_view Bytes, const TEntries& Read)
{
    // The library reads an ASCII file, its own ASCII form, as the reader does.
    const std::string AsciiForm = vxi18n::AsciiPoText(Bytes);
    if (AsciiForm == Bytes || LibraryMayAbort(Bytes, AsciiForm, Read.has_value()))
        return;
    if (po_file_t Original = ReadWithLibrary(WriteFile(InputFd, Bytes))) {
        Require(Read && SameEntries(LibraryEntries(Original), *Read));
        po_file_free(Original);
    }
}

void StartOutputCheck()
{
    OutputFd = ::memfd_create("output", 0);
    Require(OutputFd >= 0 && ::dup2(OutputFd, 1) == 1 && ::dup2(OutputFd, 2) == 2);
}

// Shows what was printed on the stderr this target started with, then fails.
void RequireNothingPrinted()
{
    std::fflush(stdout);
    std::fflush(stderr);
    const off_t Printed = ::lseek(OutputFd, 0, SEEK_END);
    if (Printed == 0)
        return;
    const std::string Note = "fuzz_pofile: the reader printed this:\n";
    Require(::write(ReportFd, Note.data(), Note.size()) >= 0);
    char Buffer[4096];
    const ssize_t Count = ::pread(OutputFd, Buffer, sizeof Buffer, 0);
    Require(Count > 0 && ::write(ReportFd, Buffer, Count) >= 0);
    std::abort();
}

void CheckAppendedEntries(const std::vector<vxi18n::CatalogEntry>& Plain,
                          const std::vector<vxi18n::CatalogEntry>& Extended)
{
    std::vector<vxi18n::CatalogEntry> Own;
    std::vector<vxi18n::CatalogEntry> Added;
    for (const vxi18n::CatalogEntry& Entry : Extended) {
        // The catch entry is fuzzy when the input ends in a fuzzy flag, so either way is right.
        if (Entry.Original != "vx-fuzz-catch")
            (IsMarked(Entry) ? Added : Own).push_back(Entry);
    }
    Require(SameEntries(Own, Plain));
    Require(SameEntries(Added, {
                                   {"vx-fuzz-context", "vx-fuzz-plain", "vx-fuzz-translated"},
                                   {std::nullopt, "vx-fuzz-one", "vx-fuzz-first"},
                               }));
}

} // namespace

// libgettextpo keeps some memory of a read (a copy of the file name, for one); it is the
// library's, and its stacks end in the library, so only the library's name can tell it apart.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libgettextpo\n";
}

extern "C" int LLVMFuzzerInitialize(int* Argc, char*** Argv)
{
    for (int I = 1; I < *Argc; ++I) {
        const std::string_view Flag = (*Argv)[I];
        const std::string_view Name = "-close_fd_mask=";
        if (Flag.substr(0, Name.size()) == Name)
            CheckOutput = (std::atoi((*Argv)[I] + Name.size()) & 3) == 3;
    }
    InputFd = ::memfd_create("vantorix.po", 0);
    AsciiFd = ::memfd_create("ascii.po", 0);
    ReportFd = ::dup(2);
    Require(InputFd >= 0 && AsciiFd >= 0 && ReportFd >= 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    // libFuzzer has set its own output apart only once the first input comes.
    if (CheckOutput && OutputFd < 0)
        StartOutputCheck();

    const std::string_view Bytes(reinterpret_cast<const char*>(Data), Size);
    const TEntries Plain = ReadAsFile(Bytes);
    const TEntries Extended = ReadAsFile(std::string(Bytes) + std::string(Appended));
    Require(SameResult(ReadAsFile(Bytes), Plain));
    if (CheckOutput)
        RequireNothingPrinted();

    CheckAgainstLibrary(Bytes, Plain);

    // The check of the appended entries needs a file whose own entries cannot be taken for
    // them.
    if (!Plain || Bytes.find(Marker) != std::string_view::npos ||
        std::any_of(Plain->begin(), Plain->end(), IsMarked))
        return 0;
    Require(Extended.has_value());
    CheckAppendedEntries(*Plain, *Extended);
    return 0;
}
