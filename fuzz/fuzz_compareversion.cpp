// Compares two arbitrary strings as versions and checks that the order is consistent. The
// first input byte gives the length of the first string; the rest of the input after it is
// the second.

#include "update/uupdate.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Require(bool Condition)
{
    if (!Condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size == 0)
        return 0;
    const std::string Rest(reinterpret_cast<const char*>(Data) + 1, Size - 1);
    const size_t LengthA = std::min<size_t>(Data[0], Rest.size());
    const std::string A = Rest.substr(0, LengthA);
    const std::string B = Rest.substr(LengthA);

    const int32_t Result = CompareVersion(A, B);
    Require(Result == -1 || Result == 0 || Result == 1);
    Require(CompareVersion(B, A) == -Result);
    Require(CompareVersion(A, A) == 0);
    // An extra empty part makes a version greater than itself.
    Require(CompareVersion(A + ".", A) == 1);
    return 0;
}
