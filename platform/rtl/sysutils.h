#pragma once

#include <cstdint>
#include <string>

// Byte-wise text routines. Strings hold UTF-8, but these routines look at single bytes only:
// bytes of 128 and above are never changed or removed.

// S without the bytes 0 to 32 (control characters and space) at its start and end.
std::string Trim(const std::string& S);

// S with the ASCII letters a to z (UpperCase) or A to Z (LowerCase) changed; every other byte
// stays as it is.
std::string UpperCase(const std::string& S);
std::string LowerCase(const std::string& S);

// The integer that S writes, or Default when S writes none. Accepted: an optional sign "+" or
// "-", then an optional base prefix ("$", "x", "X", "0x", "0X" hexadecimal, "%" binary, "&"
// octal, none decimal), then at least one digit of that base; leading zeros are free. A NUL
// byte ends the number early; any other byte after the digits, or more than 255 bytes in S,
// gives Default. Decimal numbers must fit the signed result type. Hexadecimal, binary and
// octal numbers without "-" may use every bit of the result and are taken as that bit pattern
// ("$FFFFFFFF" is -1 for StrToIntDef); with "-" their magnitude may reach 2^31 resp. 2^63.
int32_t StrToIntDef(const std::string& S, int32_t Default);
int64_t StrToInt64Def(const std::string& S, int64_t Default);

// Template with every "%s" replaced by Arg and every "%%" by "%". Any other "%" sequence is a
// fault of the caller and raises an Exception.
std::string Format(const std::string& Template, const std::string& Arg);
