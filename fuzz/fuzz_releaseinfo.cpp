// Parses arbitrary bytes as release information and checks what must hold for every text.

#include "platform/rtl/sysutils.h"
#include "update/uupdate.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Aborting instead of throwing makes the fuzzer record the input as a crash.
void Require(bool Condition)
{
    if (!Condition)
        std::abort();
}

bool IsTrimmed(const std::string& S)
{
    return Trim(S) == S;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    // The length is passed explicitly, so the bytes are taken as they are, including embedded zero
    // bytes.
    const std::string Text(reinterpret_cast<const char*>(Data), Size);
    TReleaseInfo Info;
    const bool Result = ParseReleaseInfo(Text, Info);

    // Success must coincide exactly with both Version and URL being non-empty.
    Require(Result == (!Info.Version.empty() && !Info.URL.empty()));
    Require(IsTrimmed(Info.Version) && IsTrimmed(Info.URL) && IsTrimmed(Info.SHA256) &&
            IsTrimmed(Info.Notes));
    Require(LowerCase(Info.SHA256) == Info.SHA256);
    // Upper-casing the whole text makes the key search case-insensitive. Without any such key,
    // parsing must fail and leave every field at its default value.
    if (UpperCase(Text).find("VERSION=") == std::string::npos)
        Require(!Result && Info.Version.empty() && Info.URL.empty() && Info.SHA256.empty() &&
                Info.Size == 0 && Info.Notes.empty());
    return 0;
}
