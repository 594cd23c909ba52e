/*
 * Checks CompareVersion against a table of expected results, checks that swapping the arguments
 * negates each of them, and checks that GetPlatformName gives "win64". The rows pin down how
 * versions are read: missing parts, trailing dots and blanks, leading letters, text after a dash,
 * parts beyond the int32 range, parts in other written forms and non-ASCII characters.
 */
#include "update/uupdate.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

namespace {

struct TVersionCase
{
    std::string A, B;
    // -1 when A is lower, 0 when equal, 1 when A is higher.
    int32_t Expected;
};

// For example, "0.1" against "0.1.0" is -1, because fewer parts count as lower, while
// "0.2147483648" counts lower than 0.1.0.
const TVersionCase VersionCases[] = {
    // against the running version, as the update check compares
    {"0.1.0", "0.1.0", 0},
    {"0.1.1", "0.1.0", 1},
    {"0.2", "0.1.0", 1},
    {"0.1", "0.1.0", -1},
    {"0.1.0.0", "0.1.0", 1},
    {"0.1.0.-1", "0.1.0", 1},
    {"0.1.0.", "0.1.0", 1},
    {".0.1.0", "0.1.0", -1},
    {"0..5", "0.1.0", -1},
    {"0.10.0", "0.1.0", 1},
    {"0.09", "0.1.0", 1},
    {"00.001.000", "0.1.0", 0},
    {"0.1.0\t", "0.1.0", 0},
    {"0 . 2", "0.1.0", 1},
    {"V1.0.0", "0.1.0", -1},
    {"0.1.0-beta", "0.1.0", 0},
    {"0.1.1-beta", "0.1.0", 0},
    {"0.2.0-rc1", "0.1.0", 1},
    {"0,2", "0.1.0", -1},
    {"0.0x2", "0.1.0", 1},
    {"0.-1.5", "0.1.0", -1},
    {"0.2147483647", "0.1.0", 1},
    {"0.2147483648", "0.1.0", -1},
    {"\xEF\xBC\x91.0", "0.1.0", -1}, // full-width digit one
    {"0.1.1\0009"s, "0.1.0", 1},
    // other pairs
    {"1.0", "1.0.0", -1},
    {"1.0.0", "1.0", 1},
    {"1.10", "1.9", 1},
    {"2", "10", -1},
    {"1.", "1", 1},
    {"a", "0", 0},
    {"", "", 0},
    {"", "0", 0},
    {"", "0.0", -1},
    // part values in the other written forms
    {"0.$FFFFFFFF", "0.0", -1},
    {"0.%10", "0.1", 1},
    {"0.&10", "0.7", 1},
    {"0.1\xE3\x80\x80", "0.1", -1}, // an ideographic space is not trimmed: the part counts 0
};

} // namespace

TEST(CompareVersion, OrdersDottedVersions)
{
    for (const auto& C : VersionCases)
        EXPECT_EQ(CompareVersion(C.A, C.B), C.Expected) << "A: " << C.A << "  B: " << C.B;
}

// Holds because every Expected is -1, 0 or 1, so its negation is the result for the swapped pair.
TEST(CompareVersion, SwappingTheArgumentsNegatesTheResult)
{
    for (const auto& C : VersionCases)
        EXPECT_EQ(CompareVersion(C.B, C.A), -C.Expected) << "A: " << C.A << "  B: " << C.B;
}

TEST(GetPlatformName, NamesTheBuildsTargetPlatform)
{
    EXPECT_EQ(GetPlatformName(), "win64");
}
