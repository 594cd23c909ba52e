/*
 * Checks ParseReleaseInfo against a table of texts, each paired with the result it must return and
 * the record it must leave behind. Each case parses into a fresh record, so a field the text never
 * sets must stay at its default. The record is compared even when the result is false: a rejected
 * text still keeps whatever its lines filled in. The groups cover the presence test on the whole
 * text, line breaks, a byte-order mark, key spelling, value trimming, repeated keys and the forms
 * SIZE accepts.
 */
#include "releaseinfo_printer.h"
#include "update/uupdate.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

namespace {

// One table row. Name only labels failures; Text, Result and Info are the input, the expected
// return and the expected record.
struct TParseCase
{
    const char* Name;
    // A std::string, so rows built with the s suffix keep their NUL bytes; a plain literal would
    // end at the first NUL.
    std::string Text;
    // True only when "VERSION=" occurs anywhere in the upper-cased text and the parsed Version and
    // URL are both non-empty.
    bool Result;
    // Compared with the operator== from releaseinfo_printer.h; {} stands for all strings empty and
    // Size 0.
    TReleaseInfo Info;
};

// For SIZE, "$FFFFFFFFFFFFFFFF" expects -1, the same 64 bits read as signed, while
// "9223372036854775808" (one past the largest int64) falls back to 0.
const TParseCase ParseCases[] = {
    {"every key",
     "VERSION=0.2.0\r\nURL=https://dl.example/v0.2.0\r\nSHA256=ABCdef0123\r\nSIZE=1048576\r\n"
     "NOTES=Bug fixes\r\n",
     true,
     {"0.2.0", "https://dl.example/v0.2.0", "abcdef0123", 1048576, "Bug fixes"}},
    {"version and url suffice", "VERSION=0.2.0\nURL=u", true, {"0.2.0", "u", "", 0, ""}},
    {"empty text", "", false, {}},
    {"no VERSION= anywhere", "URL=u\nNOTES=n", false, {}},
    // the presence test looks at the whole text, not at the keys
    {"blank before = fails the presence test", "VERSION =0.2.0\nURL=u", false, {}},
    {"tab before = fails the presence test", "VERSION\t=0.2.0\nURL=u", false, {}},
    {"blank before = with VERSION= in a value",
     "VERSION =0.2.0\nURL=u\nNOTES=see VERSION=x",
     true,
     {"0.2.0", "u", "", 0, "see VERSION=x"}},
    {"blank before = with VERSION= after other letters",
     "OLDVERSION=0.0.9\nVERSION =0.2.0\nURL=u",
     true,
     {"0.2.0", "u", "", 0, ""}},
    {"VERSION= only after other letters", "OLDVERSION=0.2.0\nURL=u", false, {"", "u", "", 0, ""}},
    {"VERSION= only inside a value",
     "NOTES=VERSION=0.2.0\nURL=u",
     false,
     {"", "u", "", 0, "VERSION=0.2.0"}},
    {"presence test ignores letter case", "version=0.2.0\nurl=u", true, {"0.2.0", "u", "", 0, ""}},
    // line breaks
    {"lone CRs", "VERSION=0.2.0\rURL=u\rNOTES=n", true, {"0.2.0", "u", "", 0, "n"}},
    {"lone LFs", "VERSION=0.2.0\nURL=u\nNOTES=n\n", true, {"0.2.0", "u", "", 0, "n"}},
    {"mixed breaks and empty lines",
     "\r\n\nVERSION=0.2.0\n\rURL=u\r\r\nNOTES=n\r\n\r\n",
     true,
     {"0.2.0", "u", "", 0, "n"}},
    // byte-order mark
    {"BOM stays in the first key", "\xEF\xBB\xBFVERSION=0.2.0\nURL=u", false, {"", "u", "", 0, ""}},
    {"BOM before another key",
     "\xEF\xBB\xBFNOTES=n\nVERSION=0.2.0\nURL=u",
     true,
     {"0.2.0", "u", "", 0, ""}},
    // keys
    {"mixed case keys with blanks and tabs",
     "version=0.2.0\n\tUrl\t= u \nSha256 =AB\n  sIzE  =7\nNoTeS\t=x",
     true,
     {"0.2.0", "u", "ab", 7, "x"}},
    {"line starting with = has an empty key", "=VERSION=0.2.0\nURL=u", false, {"", "u", "", 0, ""}},
    {"lines without = are ignored",
     "VERSION\n0.2.0\nVERSION=0.2.0\nURL=u\ngarbage",
     true,
     {"0.2.0", "u", "", 0, ""}},
    {"unknown keys are ignored",
     "VERSIONS=9\nVERSION=0.2.0\nURL=u\nMD5=x\nURL2=v",
     true,
     {"0.2.0", "u", "", 0, ""}},
    {"non-ASCII letters are not upper-cased",
     "VERSION=0.2.0\n\xEF\xBC\xB5RL=u\nurl\xC3\xA9=v",
     false,
     {"0.2.0", "", "", 0, ""}},
    // values
    {"value keeps every later =",
     "VERSION=0.2.0\nURL=https://h/p?a=1&b==2",
     true,
     {"0.2.0", "https://h/p?a=1&b==2", "", 0, ""}},
    {"value keeps letter case and inner blanks",
     "VERSION= 0.2.0 Beta \nURL=u\nNOTES=  A  b  ",
     true,
     {"0.2.0 Beta", "u", "", 0, "A  b"}},
    {"non-ASCII bytes at the ends stay",
     "VERSION=0.2.0\nURL=u\nNOTES= \xE4\xBF\xAE\xE5\xA4\x8D \xE9\x97\xAE\xE9\xA2\x98\xC2\xA0 ",
     true,
     {"0.2.0", "u", "", 0, "\xE4\xBF\xAE\xE5\xA4\x8D \xE9\x97\xAE\xE9\xA2\x98\xC2\xA0"}},
    {"blank version", "VERSION=   \nURL=u", false, {"", "u", "", 0, ""}},
    {"blank url", "VERSION=0.2.0\nURL=\t \x01", false, {"0.2.0", "", "", 0, ""}},
    {"notes of blanks only", "VERSION=0.2.0\nURL=u\nNOTES= \t ", true, {"0.2.0", "u", "", 0, ""}},
    {"NUL inside a line belongs to it",
     "VERSION=0.2.0\nURL=u\0x\0\nSIZE=12\0 MB"s,
     true,
     {"0.2.0", "u\0x"s, "", 12, ""}},
    {"upper-case SHA256 is stored lower-cased, other bytes unchanged",
     "VERSION=0.2.0\nURL=u\nSHA256= AbC-\xC3\x84z09 ",
     true,
     {"0.2.0", "u", "abc-\xC3\x84z09", 0, ""}},
    // repeated keys: the last line wins
    {"last url wins", "VERSION=0.2.0\nURL=u1\nURL=u2", true, {"0.2.0", "u2", "", 0, ""}},
    {"last empty url wins", "VERSION=0.2.0\nURL=u\nURL=", false, {"0.2.0", "", "", 0, ""}},
    {"last version wins", "VERSION=0.3.0\nURL=u\nversion=0.2.0", true, {"0.2.0", "u", "", 0, ""}},
    {"last bad size resets size",
     "VERSION=0.2.0\nURL=u\nSIZE=5\nSIZE=5 MB",
     true,
     {"0.2.0", "u", "", 0, ""}},
    // SIZE forms
    {"size hexadecimal $", "VERSION=1\nURL=u\nSIZE=$FF", true, {"1", "u", "", 255, ""}},
    {"size hexadecimal 0x", "VERSION=1\nURL=u\nSIZE=0x10", true, {"1", "u", "", 16, ""}},
    {"size above 32 bits",
     "VERSION=1\nURL=u\nSIZE=5000000000",
     true,
     {"1", "u", "", 5000000000, ""}},
    {"size all 64 bits", "VERSION=1\nURL=u\nSIZE=$FFFFFFFFFFFFFFFF", true, {"1", "u", "", -1, ""}},
    {"size negative", "VERSION=1\nURL=u\nSIZE=-5", true, {"1", "u", "", -5, ""}},
    {"size with a unit", "VERSION=1\nURL=u\nSIZE=10 KB", true, {"1", "u", "", 0, ""}},
    {"size beyond the range",
     "VERSION=1\nURL=u\nSIZE=9223372036854775808",
     true,
     {"1", "u", "", 0, ""}},
    {"size without digits", "VERSION=1\nURL=u\nSIZE=", true, {"1", "u", "", 0, ""}},
};

} // namespace

// A single test loops over the table; EXPECT rather than ASSERT lets every failing row report
// instead of stopping at the first.
TEST(ParseReleaseInfo, FillsTheRecordFromTheText)
{
    for (const auto& C : ParseCases) {
        // Fresh for each row: ParseReleaseInfo only overwrites the keys it meets, so a reused
        // record would carry fields from the row before.
        TReleaseInfo Info;
        EXPECT_EQ(ParseReleaseInfo(C.Text, Info), C.Result) << C.Name;
        // Checked after a false result too, since the rows also fix which fields a rejected text
        // leaves filled.
        EXPECT_EQ(Info, C.Info) << C.Name;
    }
}
