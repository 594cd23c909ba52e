/*
 * Checks three language look-ups in vxi18n against tables of cases. They are the language named on
 * the command line, the bare language code of a locale name, and the system language taken from
 * the locale variables.
 */
#include "platform/i18n/language.h"
#include "tests/support/scopedenv.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

struct TCommandLineCase
{
    std::vector<std::string> Args;
    std::string Language;
};

TEST(LanguageTest, FromCommandLine)
{
    // -l (case-sensitive) and --lang (any letter case) take the next argument, and --lang also
    // takes an attached =value; the last one wins, an empty --lang= clears an earlier value, and a
    // trailing -l or --lang with nothing after it is ignored.
    const TCommandLineCase Cases[] = {
        {{"-l", "de"}, "de"},
        {{"--lang", "de"}, "de"},
        {{"--LANG", "de"}, "de"},
        {{"--Lang", "pt_BR"}, "pt_BR"},
        {{"--lang=de"}, "de"},
        {{"--LANG=de"}, "de"},
        {{"-L", "de"}, ""},
        {{"-lde"}, ""},
        {{"--language=de"}, ""},
        {{"other", "--lang=de", "more"}, "de"},
        {{"--lang=de", "-l", "fr"}, "fr"},
        {{"-l", "fr", "--lang=de"}, "de"},
        {{"--lang=de", "--lang="}, ""},
        {{"--lang=", "-l", "fr"}, "fr"},
        {{"--lang=de", "-l"}, "de"},
        {{"--lang"}, ""},
        {{}, ""},
        // The argument after "-l" is examined in its own right as well.
        {{"-l", "--lang=fr"}, "fr"},
        // A language is taken as it stands, also one that looks like a path; the look-up joins
        // it to the executable's folder as a string.
        {{"--lang=/tmp/x"}, "/tmp/x"},
        {{"-l", "../x"}, "../x"},
    };
    for (const TCommandLineCase& Case : Cases) {
        std::string Trace;
        for (const std::string& Arg : Case.Args)
            Trace += "[" + Arg + "]";
        SCOPED_TRACE(Trace);
        EXPECT_EQ(vxi18n::LanguageFromCommandLine(Case.Args), Case.Language);
    }
}

TEST(LanguageTest, Code)
{
    // The code is the part before the first _, . or @, and "en" when that part is empty, as for
    // "_DE" or "".
    const std::pair<std::string, std::string> Cases[] = {
        {"de_DE", "de"},       {"de", "de"},
        {"pt_BR.UTF-8", "pt"}, {"sr@latin", "sr"},
        {"zh.GBK", "zh"},      {"", "en"},
        {"_DE", "en"},         {"@euro", "en"},
        {".UTF-8", "en"},      {"ca_ES@valencia", "ca"},
    };
    for (const auto& [Language, Code] : Cases)
        EXPECT_EQ(vxi18n::LanguageCode(Language), Code) << Language;
}

struct TLocaleCase
{
    std::optional<std::string> All, Messages, Lang;
    std::string Language;
};

TEST(SystemLanguageTest, FromLocaleEnvironment)
{
    const std::nullopt_t Unset = std::nullopt;
    // LC_ALL outranks LC_MESSAGES, which outranks LANG, and an empty value counts as missing; C,
    // POSIX and their charset forms give en_US, as does a value with nothing before its _; a
    // .charset or @modifier suffix is cut off, so "sr_RS@latin" gives "sr_RS".
    const TLocaleCase Cases[] = {
        {Unset, Unset, "de_DE.UTF-8", "de_DE"},
        {"fr_FR.UTF-8", "it_IT", "de_DE.UTF-8", "fr_FR"},
        {Unset, "pt_BR", "de_DE", "pt_BR"},
        {"", "", "es_ES", "es_ES"},
        {Unset, Unset, Unset, "en_US"},
        {"", "", "", "en_US"},
        {"C", Unset, "de_DE", "en_US"},
        {"C.UTF-8", Unset, Unset, "en_US"},
        {Unset, "POSIX", "de_DE", "en_US"},
        {Unset, Unset, "sr_RS@latin", "sr_RS"},
        {Unset, Unset, "de", "de"},
        {Unset, Unset, "en_GB.ISO-8859-1", "en_GB"},
        {Unset, Unset, "_DE", "en_US"},
        // Taken as it stands, also when it looks like a path.
        {"/tmp/x", Unset, Unset, "/tmp/x"},
        {Unset, Unset, "/tmp/x.UTF-8", "/tmp/x"},
    };
    for (const TLocaleCase& Case : Cases) {
        const vxtest::ScopedEnv All("LC_ALL", Case.All);
        const vxtest::ScopedEnv Messages("LC_MESSAGES", Case.Messages);
        const vxtest::ScopedEnv Lang("LANG", Case.Lang);
        EXPECT_EQ(vxi18n::SystemLanguage(), Case.Language)
            << Case.All.value_or("-") << " " << Case.Messages.value_or("-") << " "
            << Case.Lang.value_or("-");
    }
}

} // namespace
