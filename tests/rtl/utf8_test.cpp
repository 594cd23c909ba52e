#include "platform/rtl/utf8.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

namespace {

constexpr char16_t R = u'\uFFFD';

std::string Hex(const std::string& S)
{
    std::string Out;
    for (unsigned char C : S) {
        static const char Digits[] = "0123456789ABCDEF";
        Out += Digits[C >> 4];
        Out += Digits[C & 15];
        Out += ' ';
    }
    return Out;
}

} // namespace

TEST(Utf8ToUtf16, ConvertsWellFormedText)
{
    const struct
    {
        std::string Utf8;
        std::u16string Utf16;
    } Cases[] = {
        {"", u""},
        {"abc", u"abc"},
        {"\0"s, u"\0"s},
        {"\x7F", u"\x7F"},
        {"\xC2\x80", u"\u0080"},
        {"\xC3\xA4", u"\u00E4"},
        {"\xDF\xBF", u"\u07FF"},
        {"\xE0\xA0\x80", u"\u0800"},
        {"\xE4\xB8\xAD\xE6\x96\x87", u"\u4E2D\u6587"},
        {"\xED\x9F\xBF", u"\uD7FF"},
        {"\xEE\x80\x80", u"\uE000"},
        {"\xEF\xBB\xBF", u"\uFEFF"},
        {"\xEF\xBF\xBD", u"\uFFFD"},
        {"\xEF\xBF\xBF", u"\uFFFF"},
        {"\xF0\x90\x80\x80", u"\U00010000"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    };
    for (const auto& C : Cases) {
        EXPECT_EQ(vxrtl::Utf8ToUtf16(C.Utf8), C.Utf16) << "bytes: " << Hex(C.Utf8);
        EXPECT_EQ(vxrtl::Utf16ToUtf8(C.Utf16), C.Utf8) << "bytes: " << Hex(C.Utf8);
    }
}

// One U+FFFD for each maximal subpart of an ill-formed sequence.
TEST(Utf8ToUtf16, ReplacesEachMaximalInvalidSubpart)
{
    const struct
    {
        std::string Utf8;
        std::u16string Utf16;
    } Cases[] = {
        {"\x80", {R}},
        {"\xBF\x80", {R, R}}, // stray continuation bytes, one each
        {"\xC0\xAF", {R, R}}, // C0 and C1 never begin a sequence
        {"\xC1\xBF", {R, R}},
        {"\xE0\x80\xAF", {R, R, R}},        // overlong: E0 needs A0..BF next
        {"\xF0\x8F\xBF\xBF", {R, R, R, R}}, // overlong: F0 needs 90..BF next
        {"\xED\xA0\x80", {R, R, R}},        // a surrogate code point
        {"\xED\xBF\xBF", {R, R, R}},
        {"\xF4\x90\x80\x80", {R, R, R, R}}, // above U+10FFFF
        {"\xF5\x80\x80\x80", {R, R, R, R}},
        {"\xF8\x88\x80\x80\x80", {R, R, R, R, R}},
        {"\xFE\xFF", {R, R}},
        {"\xC3", {R}}, // cut short at the end of the text
        {"\xE4\xB8", {R}},
        {"\xF0\x9F\x98", {R}},
        {"\xE4\xB8\x61", {R, u'a'}}, // cut short by a byte that is read afresh
        {"a\xE4\x62", {u'a', R, u'b'}},
        {"\xC3\xC3\xA4", {R, u'\u00E4'}},
        {"\xF0\x9F\xF0\x9F\x98\x80", {R, u'\xD83D', u'\xDE00'}},
        {"\xE4\xB8\xAD\xB8", {u'\u4E2D', R}},
        // the Unicode Standard's own example of maximal subparts
        {"\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
         {u'a', R, R, R, u'b', R, u'c', R, R, u'd'}},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(vxrtl::Utf8ToUtf16(C.Utf8), C.Utf16) << "bytes: " << Hex(C.Utf8);
}

TEST(Utf16ToUtf8, ReplacesLoneSurrogates)
{
    const struct
    {
        std::u16string Utf16;
        std::string Utf8;
    } Cases[] = {
        {{u'\xD800'}, "\xEF\xBF\xBD"},
        {{u'\xDC00'}, "\xEF\xBF\xBD"},
        {{u'\xD83D', u'a'}, "\xEF\xBF\xBD\x61"},
        {{u'a', u'\xDBFF'}, "a\xEF\xBF\xBD"},
        {{u'\xDE00', u'\xD83D'}, "\xEF\xBF\xBD\xEF\xBF\xBD"}, // a pair in the wrong order
        {{u'\xD83D', u'\xD83D', u'\xDE00'}, "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(vxrtl::Utf16ToUtf8(C.Utf16), C.Utf8) << "expected: " << Hex(C.Utf8);
}
