#pragma once

#include <string>

// Looks up the translation file LocaleFileName (".po", else ".mo") for the language Lang, or,
// when Lang is empty, for the language that the command line ("-l", "--lang") or else the
// system names; the search runs below the executable's folder (Dir, when given, is a folder
// below it). A file found translates the library's own texts (from "lclstrconsts" looked up
// the same way) and, with ForceUpdate, the texts of every form and data module that exists.
// Nothing found, or a file that cannot be read: nothing changes and nothing is reported; only
// a regular file of at most vxi18n::MaxTranslationFileSize bytes is read, and never waited for.
// The search does not go on past a file that it found but cannot read. Returns the language used.
std::string SetDefaultLang(const std::string& Lang, const std::string& Dir,
                           const std::string& LocaleFileName, bool ForceUpdate);
