#pragma once

#include <string>
#include <string_view>

namespace vxi18n {

// The text of a PO file with nothing beyond ASCII, for libgettextpo to read. Every byte beyond
// ASCII inside a string becomes an octal escape for the same byte, any other one (in a comment,
// or stray) a question mark; the lines that a backslash joins stay as they are. The library
// then finds the same entries with the same bytes, which the program takes as UTF-8, as they
// stand, but never decodes a character of more than one byte itself. It would do so in the
// charset that the file declares, and with CP1255, whose converter in glibc holds back each
// letter in case a point follows, libgettextpo ends the process with abort(). The one
// difference: in SHIFT_JIS, BIG5 or GBK, a byte of a character that equals a backslash or a
// quote now counts as that, as it does for a program that takes the texts as UTF-8.
std::string AsciiPoText(std::string_view Text);

} // namespace vxi18n
