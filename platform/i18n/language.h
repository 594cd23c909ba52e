#pragma once

#include <string>
#include <vector>

namespace vxi18n {

// The language that the command line asks for, or "" when it names none. Args are the
// arguments without the program name. Recognised, each wherever it stands:
//   "-l" (exactly this case) or "--lang" (any case) followed by the language as the next
//   argument; a trailing "-l" or "--lang" with nothing after it is ignored;
//   "--lang=<language>" with the prefix in any case; a bare "--lang=" clears what was
//   taken so far.
// Every argument is examined, including one that follows "-l" or "--lang", so the last
// argument that names a language wins.
std::string LanguageFromCommandLine(const std::vector<std::string>& Args);

// The user's language as the POSIX locale environment reports it: the first non-empty
// value of LC_ALL, LC_MESSAGES and LANG, in that order, reduced to its ISO 639 language
// code and, when present, an underscore and its ISO 3166 territory; the code set after "."
// and the modifier after "@" are dropped ("de_DE.UTF-8" gives "de_DE", "sr_RS@latin" gives
// "sr_RS", "de" stays "de"). "en_US" when no locale is set or it is "C" or "POSIX" (with or
// without a code set), which name no language.
std::string SystemLanguage();

// The language code of a language: the part before its first "_", "." or "@"; "en" when
// that part is empty.
std::string LanguageCode(const std::string& Language);

} // namespace vxi18n
