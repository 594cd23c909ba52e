/*
 * Derives language names from the command line and from the locale environment, and reduces a name
 * to its language code. The functions share no state, and the environment is read again on each
 * call.
 */
#include "platform/i18n/language.h"

#include <cstdlib>
#include <strings.h>

namespace vxi18n {

namespace {

constexpr const char* FallbackLanguage = "en_US";

bool EqualsIgnoringCase(const std::string& Text, const char* Word)
{
    return strcasecmp(Text.c_str(), Word) == 0;
}

bool StartsWithIgnoringCase(const std::string& Text, const std::string& Prefix)
{
    return Text.size() >= Prefix.size() &&
           strncasecmp(Text.c_str(), Prefix.c_str(), Prefix.size()) == 0;
}

std::string LocaleFromEnvironment()
{
    // LC_ALL overrides LC_MESSAGES, which overrides LANG; a variable set to "" counts as unset.
    for (const char* Variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* Value = std::getenv(Variable);
        if (Value && *Value)
            return Value;
    }
    return {};
}

} // namespace

std::string LanguageFromCommandLine(const std::vector<std::string>& Args)
{
    const std::string AssignPrefix = "--lang=";
    std::string Language;
    for (size_t I = 0; I < Args.size(); ++I) {
        const std::string& Arg = Args[I];
        if (Arg == "-l" || EqualsIgnoringCase(Arg, "--lang")) {
            if (I + 1 < Args.size())
                Language = Args[I + 1];
        } else if (StartsWithIgnoringCase(Arg, AssignPrefix)) {
            Language = Arg.substr(AssignPrefix.size());
        }
    }
    return Language;
}

std::string SystemLanguage()
{
    const std::string Locale = LocaleFromEnvironment();
    const std::string Name = Locale.substr(0, Locale.find_first_of(".@"));
    // A name that begins with "_" has a territory but no language, as "_DE.UTF-8" gives "_DE".
    if (Name.empty() || Name.front() == '_' || Name == "C" || Name == "POSIX")
        return FallbackLanguage;
    return Name;
}

std::string LanguageCode(const std::string& Language)
{
    // "pt_BR.UTF-8" gives "pt"; "" and "_BR" both give "en".
    const std::string Code = Language.substr(0, Language.find_first_of("_.@"));
    return Code.empty() ? "en" : Code;
}

} // namespace vxi18n
