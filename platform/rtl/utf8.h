#pragma once

#include <string>

namespace vxrtl {

// Conversion between UTF-8 and UTF-16 that never fails: what cannot be converted becomes the
// replacement character U+FFFD.

// Each maximal subpart of an ill-formed sequence gives one U+FFFD, as the Unicode Standard
// recommends: a byte that cannot begin a sequence is one subpart; a valid start followed by too
// few valid continuation bytes is one subpart up to (not including) the first byte that does
// not fit, and that byte is read afresh. Overlong forms, surrogate code points (ED A0..BF) and
// code points above U+10FFFF are ill-formed this way.
std::u16string Utf8ToUtf16(const std::string& S);

// A surrogate without its partner becomes U+FFFD (EF BF BD).
std::string Utf16ToUtf8(const std::u16string& S);

// Appends the UTF-8 form of one code point (at most U+10FFFF).
void AppendUtf8(std::string& Out, char32_t CodePoint);

} // namespace vxrtl
