#pragma once

#include <string>

namespace vxi18n {

// Finds the translation file of Base for the language L (for example "de_AT") below the
// folder D, which is the executable's folder; the working directory is never consulted.
// C is the language code of L (see LanguageCode). The places are tried in this order, first
// with the extension E = ".po" and, only when none of them exists, again with E = ".mo":
//
//   group 1   D/L/Base.E, D/languages/L/Base.E, D/locale/L/Base.E,
//             D/locale/L/LC_MESSAGES/Base.E
//   group 2   the same four with C in place of L
//   group 3   D/Base.L.E, D/locale/Base.L.E, D/languages/Base.L.E
//   group 4   the same three with C in place of L
//   group 5   D/Base.pot, D/locale/Base.pot, D/languages/Base.pot in the ".po" round;
//             D/Base.mo, D/locale/Base.mo, D/languages/Base.mo in the ".mo" round
//
// The names are joined with "/" as they stand, so an absolute language names a place below D
// ("/tmp/x" gives D//tmp/x/Base.E, which the system reads as D/tmp/x/Base.E), while a
// language holding ".." leads wherever the system resolves it.
//
// PreferredFolder, when given, is the folder in which a companion file was found (the
// program's own translation, when the library's texts are looked up). Within each group the
// place whose file lies in that folder, if the group has one, is tried before the others; the
// other places keep their order. A preferred folder thus never adds a place and never lets a
// file without the language outrank one with it: it only settles, among files of the same
// kind, that the one beside the companion file wins.
//
// Only the existence of files is tested (folders do not count), 34 tests when nothing is
// found. Returns the path of the first file found, or "" when there is none or D is empty.
std::string FindTranslationFile(const std::string& D, const std::string& Base, const std::string& L,
                                const std::string& PreferredFolder = "");

} // namespace vxi18n
