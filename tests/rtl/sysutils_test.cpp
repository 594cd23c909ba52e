/*
 * Tests string helpers: Trim, UpperCase and LowerCase, StrToIntDef and StrToInt64Def, and Format
 * with one argument. Each parsing table pairs an input with the value expected. Rejected input
 * expects the sentinel passed as the default, so a failed read shows as that value rather than as
 * 0. The Format tests check that %s and %% are filled and that each other template tried raises
 * Exception.
 */
#include "platform/rtl/exception.h"
#include "platform/rtl/sysutils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

using namespace std::string_literals;

TEST(Trim, RemovesOnlyBytesUpTo32AtBothEnds)
{
    const struct
    {
        std::string Input, Expected;
    } Cases[] = {
        {"", ""},
        {" \t\r\n ", ""},
        {"abc", "abc"},
        {"  a b  ", "a b"},
        {"\x01\x1F\x61\x20", "a"},
        {"\0a\0"s, "a"},
        {"\x7F\x61\x7F", "\x7F\x61\x7F"},
        {"\xC2\xA0\x61\xC2\xA0", "\xC2\xA0\x61\xC2\xA0"},                 // no-break space stays
        {"\xE3\x80\x80\x61\xE3\x80\x80", "\xE3\x80\x80\x61\xE3\x80\x80"}, // ideographic space
        {"\t\xE4\xB8\xAD\t", "\xE4\xB8\xAD"},
    };
    // Bytes 0 through 32 are stripped from both ends. 0x7F and the bytes above it in the table are
    // kept, so multi-byte space characters survive.
    for (const auto& C : Cases)
        EXPECT_EQ(Trim(C.Input), C.Expected) << "input: " << C.Input;
}

TEST(CaseConversion, ChangesAsciiLettersOnly)
{
    // Only a-z and A-Z change. The ASCII neighbours of both letter ranges (@ [ ` {) stay as they
    // are, and so do the bytes of UTF-8 letters.
    const std::string Mixed = "aZ09-_{@[`\xC3\xA4\xC3\x84\xFF";
    EXPECT_EQ(UpperCase(Mixed), "AZ09-_{@[`\xC3\xA4\xC3\x84\xFF");
    EXPECT_EQ(LowerCase(Mixed), "az09-_{@[`\xC3\xA4\xC3\x84\xFF");
    EXPECT_EQ(UpperCase("abcdefghijklmnopqrstuvwxyz"), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(LowerCase("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), "abcdefghijklmnopqrstuvwxyz");
}

namespace {

// Distinct from every value that the tables expect, so a failed read cannot pass as a number.
constexpr int32_t Fails32 = 424242;
constexpr int64_t Fails64 = 4242424242424242;

// Builds binary digit strings of a given width for the limit cases. For example, % followed by
// Ones(32) sets all 32 bits and reads as -1, while Ones(33) is one bit too wide and fails.
std::string Ones(size_t Count)
{
    return std::string(Count, '1');
}

} // namespace

TEST(StrToIntDef, ReadsEveryFormAndRejectsTheRest)
{
    constexpr int32_t Min = std::numeric_limits<int32_t>::min();
    constexpr int32_t Max = std::numeric_limits<int32_t>::max();
    const struct
    {
        std::string Input;
        int32_t Expected;
    } Cases[] = {
        // decimal, signs, leading zeros
        {"0", 0},
        {"123", 123},
        {"+123", 123},
        {"-123", -123},
        {"-0", 0},
        {"007", 7},
        {"2147483647", Max},
        {"-2147483648", Min},
        {"000000000000002147483647", Max},
        {"2147483648", Fails32},
        {"-2147483649", Fails32},
        {"99999999999999999999999", Fails32},
        // hexadecimal with each prefix, either letter case
        {"$FF", 255},
        {"$ff", 255},
        {"xFF", 255},
        {"XfF", 255},
        {"0x1A", 26},
        {"0X1a", 26},
        {"+$10", 16},
        {"-$10", -16},
        {"-0x10", -16},
        {"$FFFFFFFF", -1},
        {"$80000000", Min},
        {"$7FFFFFFF", Max},
        {"$0000000000FFFFFFFF", -1},
        {"$100000000", Fails32},
        {"-$80000000", Min},
        {"-$80000001", Fails32},
        {"-$FFFFFFFF", Fails32},
        {"$G", Fails32},
        // binary and octal
        {"%101", 5},
        {"-%101", -5},
        {"%" + Ones(32), -1},
        {"%" + Ones(33), Fails32},
        {"%2", Fails32},
        {"&17", 15},
        {"&37777777777", -1},
        {"&40000000000", Fails32},
        {"&8", Fails32},
        // no digits
        {"", Fails32},
        {"+", Fails32},
        {"-", Fails32},
        {"$", Fails32},
        {"x", Fails32},
        {"0x", Fails32},
        {"-$", Fails32},
        {"%", Fails32},
        // a prefix or sign in the wrong place
        {"+-1", Fails32},
        {"--1", Fails32},
        {"$-1", Fails32},
        {"00x10", Fails32},
        {"0$1", Fails32},
        {"1$", Fails32},
        // other bytes around or inside the digits
        {"12a", Fails32},
        {"1A", Fails32},
        {"1 2", Fails32},
        {"1 ", Fails32},
        {" 1", Fails32},
        {"1,5", Fails32},
        {"1-", Fails32},
        {"1+", Fails32},
        {"\xEF\xBC\x91", Fails32}, // full-width digit one
        // a NUL ends the number early
        {"1\0009"s, 1},
        {"12\0abc"s, 12},
        {"$1F\0zz"s, 31},
        {"\0001"s, Fails32},
        {"-\0001"s, Fails32},
        {"$\0"s, Fails32},
        // at most 255 bytes, NULs and leading zeros included
        {std::string(254, '0') + "7", 7},
        {std::string(255, '0') + "7", Fails32},
        {"1\0"s + std::string(253, 'x'), 1},
        {"1\0"s + std::string(254, 'x'), Fails32},
    };
    // Hex, binary and octal read as unsigned bit patterns of the type's width: $FFFFFFFF gives -1
    // and $80000000 gives Min, while anything wider than 32 bits fails. With a minus sign the
    // magnitude may reach only 2^31, so -$80000000 is Min and -$80000001 fails. The byte cap
    // counts the whole input: 254 zeros plus "7" is 255 bytes and reads 7, and one more zero
    // fails.
    for (const auto& C : Cases)
        EXPECT_EQ(StrToIntDef(C.Input, Fails32), C.Expected) << "input: " << C.Input;
}

TEST(StrToInt64Def, ReadsEveryFormAndRejectsTheRest)
{
    constexpr int64_t Min = std::numeric_limits<int64_t>::min();
    constexpr int64_t Max = std::numeric_limits<int64_t>::max();
    const struct
    {
        std::string Input;
        int64_t Expected;
    } Cases[] = {
        {"1024", 1024},
        {"+1024", 1024},
        {"-1024", -1024},
        {"2147483648", 2147483648},
        {"9223372036854775807", Max},
        {"-9223372036854775808", Min},
        {"00000000000000000000009223372036854775807", Max},
        {"9223372036854775808", Fails64},
        {"-9223372036854775809", Fails64},
        {"18446744073709551616", Fails64}, // beyond 64 bits altogether
        {"$FFFFFFFF", 4294967295},
        {"0x10", 16},
        {"X10", 16},
        {"$FFFFFFFFFFFFFFFF", -1},
        {"0x8000000000000000", Min},
        {"$7FFFFFFFFFFFFFFF", Max},
        {"$10000000000000000", Fails64},
        {"-$8000000000000000", Min},
        {"-$8000000000000001", Fails64},
        {"-$FFFFFFFFFFFFFFFF", Fails64},
        {"%" + Ones(64), -1},
        {"%" + Ones(65), Fails64},
        {"&1777777777777777777777", -1},
        {"&2000000000000000000000", Fails64},
        {"&19", Fails64},
        {"", Fails64},
        {"-", Fails64},
        {"0x", Fails64},
        {"1 KB", Fails64},
        {"12MB", Fails64},
        {"12\0MB"s, 12},
        {std::string(254, '0') + "9", 9},
        {std::string(255, '0') + "9", Fails64},
    };
    // The same rules at twice the width. A 1 followed by 21 sevens fills exactly 64 bits, so it
    // reads -1, and a 2 followed by 21 zeros needs 65 bits and fails. $FFFFFFFF is no longer
    // negative, and the 255-byte cap stays.
    for (const auto& C : Cases)
        EXPECT_EQ(StrToInt64Def(C.Input, Fails64), C.Expected) << "input: " << C.Input;
}

TEST(Format, FillsEveryPercentSWithTheArgument)
{
    const struct
    {
        std::string Template, Arg, Expected;
    } Cases[] = {
        {"Provider Name=SQLite;Direct=True;Database=%s;Force Create Database=True", "system.dat",
         "Provider Name=SQLite;Direct=True;Database=system.dat;Force Create Database=True"},
        {"Thread creation error: %s", "no memory", "Thread creation error: no memory"},
        {"%s", "", ""},
        {"no placeholder", "x", "no placeholder"},
        {"100%% of %s", "it", "100% of it"},
        {"%s and %s", "a", "a and a"},
        {"%s", "%s%%", "%s%%"}, // the argument is not read as a template
    };
    // The argument goes in unchanged, every %s takes the same argument, and %% becomes a single %.
    for (const auto& C : Cases)
        EXPECT_EQ(Format(C.Template, C.Arg), C.Expected) << "template: " << C.Template;
}

TEST(Format, RaisesOnATemplateItCannotFill)
{
    // Each template holds a specifier other than %s or %%, or a % with nothing valid after it,
    // including a % at the very end. "%x%s" shows that one bad specifier fails the whole template
    // even when a %s follows.
    for (const std::string Template : {"%d", "50%", "%x%s", "a % b"})
        EXPECT_THROW(Format(Template, "x"), Exception) << "template: " << Template;
}
