/*
 * Implements the byte-wise text helpers declared with it. The two integer readers share
 * TryReadInteger, which returns the number's bit pattern, and each one narrows that pattern to its
 * own signed type.
 */
#include "platform/rtl/sysutils.h"

#include "platform/rtl/exception.h"

#include <algorithm>

namespace {

constexpr size_t MaxNumberLength = 255;

bool IsBlank(char C)
{
    // The cast makes bytes 128 and above count as non-blank, so UTF-8 sequences are never trimmed.
    return static_cast<unsigned char>(C) <= 32;
}

int DigitValue(char C)
{
    if (C >= '0' && C <= '9')
        return C - '0';
    if (C >= 'A' && C <= 'F')
        return C - 'A' + 10;
    if (C >= 'a' && C <= 'f')
        return C - 'a' + 10;
    return -1;
}

// Reads S as an integer of Bits bits (32 or 64) and returns its bit pattern in the low Bits
// bits of Value; false when S is no such number.
bool TryReadInteger(const std::string& S, unsigned Bits, uint64_t& Value)
{
    if (S.size() > MaxNumberLength)
        return false;

    size_t P = 0;
    bool Negative = false;
    if (P < S.size() && (S[P] == '+' || S[P] == '-')) {
        Negative = S[P] == '-';
        ++P;
    }

    unsigned Base = 10;
    if (P < S.size()) {
        switch (S[P]) {
        case '$':
        case 'x':
        case 'X':
            Base = 16;
            ++P;
            break;
        case '%':
            Base = 2;
            ++P;
            break;
        case '&':
            Base = 8;
            ++P;
            break;
        case '0':
            if (P + 1 < S.size() && (S[P + 1] == 'x' || S[P + 1] == 'X')) {
                Base = 16;
                P += 2;
            }
            break;
        default:
            break;
        }
    }

    // A negative number may reach one past the largest positive one; a non-decimal number
    // without "-" may fill every bit.
    const uint64_t SignBit = uint64_t{1} << (Bits - 1);
    // For 32 bits, the limit is 2147483647 for a decimal number without "-", 2147483648 for any
    // number with "-", and 4294967295 for a non-decimal number without "-".
    uint64_t Limit;
    if (Negative)
        Limit = SignBit;
    else if (Base == 10)
        Limit = SignBit - 1;
    else
        Limit = SignBit - 1 + SignBit;

    uint64_t Magnitude = 0;
    bool AnyDigit = false;
    for (; P < S.size() && S[P] != '\0'; ++P) {
        const int Digit = DigitValue(S[P]);
        // Letters beyond the base, such as "A" in a decimal number, are rejected here.
        if (Digit < 0 || static_cast<unsigned>(Digit) >= Base)
            return false;
        // Overflow is tested before multiplying, so Magnitude never wraps. For "2147483648" at 32
        // bits, the last step compares 214748364 with (2147483647 - 8) / 10 = 214748363 and fails,
        // while a final 7 compares it with 214748364 and passes.
        if (Magnitude > (Limit - static_cast<unsigned>(Digit)) / Base)
            return false;
        Magnitude = Magnitude * Base + static_cast<unsigned>(Digit);
        AnyDigit = true;
    }
    if (!AnyDigit)
        return false;

    // The negation wraps in uint64_t, so the low Bits bits hold the two's complement. For example,
    // "-1" gives all ones, which StrToIntDef turns into -1.
    Value = Negative ? 0 - Magnitude : Magnitude;
    return true;
}

} // namespace

std::string Trim(const std::string& S)
{
    const auto First = std::find_if_not(S.begin(), S.end(), IsBlank);
    const auto Last = std::find_if_not(S.rbegin(), std::make_reverse_iterator(First), IsBlank);
    // When S is all blanks, First is the end, the reverse search is empty and Last.base() equals
    // First, which gives an empty string.
    return std::string(First, Last.base());
}

std::string UpperCase(const std::string& S)
{
    std::string Result = S;
    for (char& C : Result)
        if (C >= 'a' && C <= 'z')
            C = static_cast<char>(C - 'a' + 'A');
    return Result;
}

std::string LowerCase(const std::string& S)
{
    std::string Result = S;
    for (char& C : Result)
        if (C >= 'A' && C <= 'Z')
            C = static_cast<char>(C - 'A' + 'a');
    return Result;
}

int32_t StrToIntDef(const std::string& S, int32_t Default)
{
    uint64_t Value;
    if (!TryReadInteger(S, 32, Value))
        return Default;
    return static_cast<int32_t>(static_cast<uint32_t>(Value));
}

int64_t StrToInt64Def(const std::string& S, int64_t Default)
{
    uint64_t Value;
    if (!TryReadInteger(S, 64, Value))
        return Default;
    return static_cast<int64_t>(Value);
}

std::string Format(const std::string& Template, const std::string& Arg)
{
    std::string Result;
    for (size_t P = 0; P < Template.size(); ++P) {
        if (Template[P] != '%') {
            Result += Template[P];
            continue;
        }
        // A "%" as the last byte reads as NUL here and so raises the Exception.
        const char Next = P + 1 < Template.size() ? Template[P + 1] : '\0';
        if (Next == 's')
            Result += Arg;
        else if (Next == '%')
            Result += '%';
        else
            throw Exception("Invalid format specifier in \"" + Template + "\"");
        // Skips the byte after "%", so "%%s" gives "%s" in the result, not Arg.
        ++P;
    }
    return Result;
}
