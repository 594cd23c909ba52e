#pragma once

#include <string>
#include <string_view>

namespace vxi18n {

// The text of a PO file with nothing beyond ASCII, from which libgettextpo reads the entries
// that it reads from the file itself, with the same bytes, which the program takes as UTF-8,
// as they stand. The library then never decodes a character of more than one byte, which it
// would do in the charset that the file declares: with CP1255 or CP949, whose converters in
// glibc take some letters without giving a character, it ends the process with abort().
//
// The text is split into characters as the library's lexer splits it: byte by byte, but after
// a header entry that names Shift_JIS, CP932, BIG5, CP950, BIG5-HKSCS, GBK, GB18030 or JOHAB,
// whose characters can go on with ASCII bytes (a backslash as the second byte of 表 in
// Shift_JIS), as that charset's converter ends them. Inside a string every byte of a character
// beyond ASCII becomes an octal escape for the same byte; elsewhere a question mark. Lines
// that a backslash joins stay as they are. The one difference: bytes that make no character
// in the declared charset are an error for the library inside a string, and are taken here as
// they stand.
std::string AsciiPoText(std::string_view Text);

} // namespace vxi18n
