#include "platform/i18n/executablefolder.h"
#include "platform/i18n/translationsearch.h"
#include "tests/support/tempfolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// The places of the look-up for base "vantorix" and language "de_AT" (code "de"), relative
// to the executable's folder, in the order in which they are tried.
std::vector<std::string> Places(const std::string& E)
{
    return {
        "de_AT/vantorix" + E,
        "languages/de_AT/vantorix" + E,
        "locale/de_AT/vantorix" + E,
        "locale/de_AT/LC_MESSAGES/vantorix" + E,
        "de/vantorix" + E,
        "languages/de/vantorix" + E,
        "locale/de/vantorix" + E,
        "locale/de/LC_MESSAGES/vantorix" + E,
        "vantorix.de_AT" + E,
        "locale/vantorix.de_AT" + E,
        "languages/vantorix.de_AT" + E,
        "vantorix.de" + E,
        "locale/vantorix.de" + E,
        "languages/vantorix.de" + E,
        E == ".po" ? "vantorix.pot" : "vantorix.mo",
        E == ".po" ? "locale/vantorix.pot" : "locale/vantorix.mo",
        E == ".po" ? "languages/vantorix.pot" : "languages/vantorix.mo",
    };
}

class TranslationSearchTest : public ::testing::Test
{
protected:
    void MakeFile(const std::string& Relative)
    {
        fs::create_directories((D / Relative).parent_path());
        std::ofstream(D / Relative) << "";
    }
    std::string Find(const std::string& Base = "vantorix", const std::string& Preferred = "")
    {
        return vxi18n::FindTranslationFile(D.Path().string(), Base, "de_AT", Preferred);
    }
    std::string At(const std::string& Relative) const { return (D / Relative).string(); }

    const vxtest::TempFolder D;
};

// Filling the places from the last to the first, each new file must be the one found: it
// outranks every place after it, and its path is the one of the table.
TEST_F(TranslationSearchTest, PlacesAreTriedInTableOrder)
{
    for (const std::string E : {".po", ".mo"}) {
        SCOPED_TRACE(E);
        fs::remove_all(D.Path());
        fs::create_directory(D.Path());
        EXPECT_EQ(Find(), "");
        const std::vector<std::string> Table = Places(E);
        for (auto Place = Table.rbegin(); Place != Table.rend(); ++Place) {
            MakeFile(*Place);
            EXPECT_EQ(Find(), At(*Place));
        }
    }
}

TEST_F(TranslationSearchTest, AnyPoFileOutranksEveryMoFile)
{
    for (const std::string& Place : Places(".mo"))
        MakeFile(Place);
    MakeFile("languages/vantorix.pot");
    EXPECT_EQ(Find(), At("languages/vantorix.pot"));
}

TEST_F(TranslationSearchTest, NamesOutsideTheTableAreNotFound)
{
    // A plain "vantorix.po" belongs in a language folder, not beside the executable; a
    // folder with a file's name is no file; other languages and bases do not count.
    MakeFile("vantorix.po");
    MakeFile("languages/vantorix.po");
    fs::create_directories(D / "vantorix.de.po");
    MakeFile("vantorix.fr.po");
    MakeFile("de_AT/other.po");
    MakeFile("de_AT/vantorix.txt");
    EXPECT_EQ(Find(), "");
}

TEST_F(TranslationSearchTest, WorkingDirectoryIsNeverSearched)
{
    const fs::path Previous = fs::current_path();
    fs::current_path(D.Path());
    MakeFile("vantorix.de.po");
    const fs::path Empty = D / "empty";
    fs::create_directory(Empty);
    EXPECT_EQ(vxi18n::FindTranslationFile(Empty.string(), "vantorix", "de_AT"), "");
    EXPECT_EQ(vxi18n::FindTranslationFile("", "vantorix", "de_AT"), "");
    fs::current_path(Previous);
}

struct TPreferredCase
{
    std::vector<std::string> Files;
    std::string Preferred; // relative to D
    std::string Found;
};

TEST_F(TranslationSearchTest, PreferredFolderIsTriedFirstWithinEachGroup)
{
    const TPreferredCase Cases[] = {
        // No preference: the table order.
        {{"lclstrconsts.de_AT.po", "languages/lclstrconsts.de_AT.po"}, "", "lclstrconsts.de_AT.po"},
        // Within the group of names with the language, the preferred folder goes first.
        {{"lclstrconsts.de_AT.po", "languages/lclstrconsts.de_AT.po"},
         "languages",
         "languages/lclstrconsts.de_AT.po"},
        {{"lclstrconsts.de_AT.po", "languages/lclstrconsts.de_AT.po"},
         "languages/",
         "languages/lclstrconsts.de_AT.po"},
        {{"lclstrconsts.de.po", "locale/lclstrconsts.de.po"},
         "locale",
         "locale/lclstrconsts.de.po"},
        {{"lclstrconsts.pot", "languages/lclstrconsts.pot"},
         "languages",
         "languages/lclstrconsts.pot"},
        {{"de/lclstrconsts.po", "locale/de/LC_MESSAGES/lclstrconsts.po"},
         "locale/de/LC_MESSAGES",
         "locale/de/LC_MESSAGES/lclstrconsts.po"},
        // An earlier group still wins over the preferred folder in a later one.
        {{"de_AT/lclstrconsts.po", "languages/lclstrconsts.de_AT.po"},
         "languages",
         "de_AT/lclstrconsts.po"},
        {{"lclstrconsts.de_AT.po", "languages/lclstrconsts.de.po"},
         "languages",
         "lclstrconsts.de_AT.po"},
        // A preferred folder adds no place of its own.
        {{"languages/lclstrconsts.po"}, "languages", ""},
        // The ".po" round still comes before the ".mo" round.
        {{"lclstrconsts.de_AT.po", "languages/lclstrconsts.de_AT.mo"},
         "languages",
         "lclstrconsts.de_AT.po"},
        {{"lclstrconsts.de_AT.mo", "languages/lclstrconsts.de_AT.mo"},
         "languages",
         "languages/lclstrconsts.de_AT.mo"},
    };
    for (const TPreferredCase& Case : Cases) {
        SCOPED_TRACE(Case.Preferred + " -> " + Case.Found);
        fs::remove_all(D.Path());
        fs::create_directory(D.Path());
        for (const std::string& File : Case.Files)
            MakeFile(File);
        const std::string Preferred = Case.Preferred.empty() ? "" : At(Case.Preferred);
        EXPECT_EQ(Find("lclstrconsts", Preferred), Case.Found.empty() ? "" : At(Case.Found));
    }
}

TEST(ExecutableFolderTest, IsTheFolderOfTheRunningProgramWhateverTheWorkingDirectory)
{
    const fs::path Previous = fs::current_path();
    fs::current_path("/");
    const std::string Folder = vxi18n::ExecutableFolder();
    fs::current_path(Previous);
    EXPECT_EQ(fs::canonical(Folder), fs::canonical(TEST_BINARY_DIR));
}

} // namespace
