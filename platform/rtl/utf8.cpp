/*
 * Converts between UTF-8 and UTF-16 one sequence at a time. Utf8ToUtf16 asks ClassifyLead how long
 * a sequence may be and which second bytes it allows, gathers the continuation bits, and hands the
 * code point to AppendUtf16. Utf16ToUtf8 pairs surrogates and writes through AppendUtf8.
 */
#include "platform/rtl/utf8.h"

namespace vxrtl {

namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

struct TLeadByte
{
    int Length;              // bytes of the whole sequence; 0 when the byte cannot begin one
    unsigned char SecondMin; // the second byte's range, narrower than 80..BF after some leads
    unsigned char SecondMax;
};

// Continuation bytes 80..BF, C0, C1 and F5..FF fall through to length 0. E0 and ED must be tested
// before the E1..EF range, which also covers them.
TLeadByte ClassifyLead(unsigned char B)
{
    if (B <= 0x7F)
        return {1, 0, 0};
    if (B >= 0xC2 && B <= 0xDF)
        return {2, 0x80, 0xBF};
    if (B == 0xE0)
        return {3, 0xA0, 0xBF}; // no overlong forms
    if (B == 0xED)
        return {3, 0x80, 0x9F}; // no surrogates
    if (B >= 0xE1 && B <= 0xEF)
        return {3, 0x80, 0xBF};
    if (B == 0xF0)
        return {4, 0x90, 0xBF}; // no overlong forms
    if (B == 0xF4)
        return {4, 0x80, 0x8F}; // nothing above U+10FFFF
    if (B >= 0xF1 && B <= 0xF3)
        return {4, 0x80, 0xBF};
    return {0, 0, 0};
}

void AppendUtf16(std::u16string& Out, char32_t CodePoint)
{
    if (CodePoint < 0x10000) {
        Out += static_cast<char16_t>(CodePoint);
        return;
    }
    CodePoint -= 0x10000;
    // Example: U+1F600 less 0x10000 is 0xF600, which gives D800 + 0x3D = D83D and DC00 + 0x200 =
    // DE00.
    Out += static_cast<char16_t>(0xD800 + (CodePoint >> 10));
    Out += static_cast<char16_t>(0xDC00 + (CodePoint & 0x3FF));
}

bool IsHighSurrogate(char16_t C)
{
    return C >= 0xD800 && C <= 0xDBFF;
}

bool IsLowSurrogate(char16_t C)
{
    return C >= 0xDC00 && C <= 0xDFFF;
}

} // namespace

void AppendUtf8(std::string& Out, char32_t CodePoint)
{
    if (CodePoint < 0x80) {
        Out += static_cast<char>(CodePoint);
    } else if (CodePoint < 0x800) {
        Out += static_cast<char>(0xC0 | (CodePoint >> 6));
        Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
    } else if (CodePoint < 0x10000) {
        Out += static_cast<char>(0xE0 | (CodePoint >> 12));
        Out += static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
    } else {
        Out += static_cast<char>(0xF0 | (CodePoint >> 18));
        Out += static_cast<char>(0x80 | ((CodePoint >> 12) & 0x3F));
        Out += static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
    }
}

std::u16string Utf8ToUtf16(const std::string& S)
{
    std::u16string Result;
    // UTF-16 never needs more units than UTF-8 has bytes, so this reservation is enough.
    Result.reserve(S.size());
    size_t P = 0;
    while (P < S.size()) {
        const unsigned char Lead = static_cast<unsigned char>(S[P]);
        const TLeadByte Kind = ClassifyLead(Lead);
        ++P;
        if (Kind.Length == 0) {
            Result += static_cast<char16_t>(ReplacementCharacter);
            continue;
        }
        if (Kind.Length == 1) {
            Result += static_cast<char16_t>(Lead);
            continue;
        }
        // Keeps the payload bits of the lead, masking with 1F, 0F or 07 for lengths 2, 3 or 4.
        // Example: E2 82 AC gives 2, then 0x82, then 0x20AC.
        char32_t CodePoint = Lead & (0xFF >> (Kind.Length + 1));
        int Taken = 1;
        while (Taken < Kind.Length && P < S.size()) {
            const unsigned char B = static_cast<unsigned char>(S[P]);
            // Only the second byte has a narrowed range; later ones always take 80..BF.
            const unsigned char Min = Taken == 1 ? Kind.SecondMin : 0x80;
            const unsigned char Max = Taken == 1 ? Kind.SecondMax : 0xBF;
            if (B < Min || B > Max)
                break;
            CodePoint = (CodePoint << 6) | (B & 0x3F);
            ++Taken;
            ++P;
        }
        if (Taken == Kind.Length)
            AppendUtf16(Result, CodePoint);
        else
            Result += static_cast<char16_t>(ReplacementCharacter);
    }
    return Result;
}

std::string Utf16ToUtf8(const std::u16string& S)
{
    std::string Result;
    Result.reserve(S.size());
    for (size_t P = 0; P < S.size(); ++P) {
        const char16_t C = S[P];
        if (IsHighSurrogate(C) && P + 1 < S.size() && IsLowSurrogate(S[P + 1])) {
            // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            AppendUtf8(Result, 0x10000 + ((char32_t(C) - 0xD800) << 10) + (S[P + 1] - 0xDC00));
            ++P;
        } else if (IsHighSurrogate(C) || IsLowSurrogate(C)) {
            AppendUtf8(Result, ReplacementCharacter);
        } else {
            AppendUtf8(Result, C);
        }
    }
    return Result;
}

} // namespace vxrtl
