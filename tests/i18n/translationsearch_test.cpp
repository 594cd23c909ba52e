#include "platform/i18n/executablefolder.h"
#include "platform/i18n/translationsearch.h"
#include "tests/support/tempfolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>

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
    void MakeFile(const std::string& Relative) { MakeFileAt(D / Relative); }
    static void MakeFileAt(const fs::path& Path)
    {
        fs::create_directories(Path.parent_path());
        std::ofstream(Path) << "";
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

// A folder outside D whose path holds none of "_", "." and "@", so that "<folder>/de_AT" is a
// language with the code "<folder>/de".
class TOutsideFolder
{
public:
    TOutsideFolder()
    {
        std::string Template = (fs::temp_directory_path() / "vxoutsideXXXXXX").string();
        if (Template.find_first_of("_.@") != std::string::npos || !mkdtemp(Template.data()))
            throw std::runtime_error("no folder outside for " + Template);
        FPath = Template;
    }
    ~TOutsideFolder()
    {
        std::error_code Ignored;
        fs::remove_all(FPath, Ignored);
    }
    TOutsideFolder(const TOutsideFolder&) = delete;
    TOutsideFolder& operator=(const TOutsideFolder&) = delete;

    const std::string& Path() const { return FPath; }

private:
    std::string FPath;
};

struct TAbsoluteCase
{
    std::string Inside;  // appended to D
    std::string Outside; // where a join that drops D before an absolute name led; "" for none
};

// An absolute language ("/tmp/x" from LANG, LC_ALL or --lang) still names places below D:
// D, the folders and the language are joined as strings, so "D" + "/" + "/tmp/x" + "/..."
// stays below D, in its language folders and in names such as "vantorix.<language>.po" alike.
TEST_F(TranslationSearchTest, AbsoluteLanguageNamesPlacesBelowTheExecutablesFolder)
{
    const TOutsideFolder Outside;
    const std::string L = Outside.Path() + "/de_AT";
    const std::string C = Outside.Path() + "/de";
    std::vector<TAbsoluteCase> Cases;
    for (const std::string& Language : {L, C}) {
        Cases.push_back({"/" + Language + "/vantorix.po", Language + "/vantorix.po"});
        Cases.push_back({"/languages/" + Language + "/vantorix.po", Language + "/vantorix.po"});
        Cases.push_back({"/locale/" + Language + "/vantorix.po", Language + "/vantorix.po"});
        Cases.push_back({"/locale/" + Language + "/LC_MESSAGES/vantorix.po",
                         Language + "/LC_MESSAGES/vantorix.po"});
        Cases.push_back({"/locale/" + Language + "/LC_MESSAGES/vantorix.mo",
                         Language + "/LC_MESSAGES/vantorix.mo"});
        Cases.push_back({"/vantorix." + Language + ".po", ""});
        Cases.push_back({"/locale/vantorix." + Language + ".po", ""});
        Cases.push_back({"/languages/vantorix." + Language + ".mo", ""});
    }
    for (const TAbsoluteCase& Case : Cases) {
        SCOPED_TRACE(Case.Inside);
        fs::remove_all(D.Path());
        fs::create_directory(D.Path());
        fs::remove_all(Outside.Path() + "/de_AT");
        fs::remove_all(Outside.Path() + "/de");
        if (!Case.Outside.empty())
            MakeFileAt(Case.Outside);
        EXPECT_EQ(vxi18n::FindTranslationFile(D.Path().string(), "vantorix", L), "");
        const std::string Inside = D.Path().string() + Case.Inside;
        MakeFileAt(Inside);
        EXPECT_EQ(vxi18n::FindTranslationFile(D.Path().string(), "vantorix", L), Inside);
    }
}

// The folder of the program's file, found through an absolute language, is compared with the
// folder that each place of the library's file lies in.
TEST_F(TranslationSearchTest, PreferredFolderWithAnAbsoluteLanguage)
{
    const std::string L = "/x/de_AT";
    const std::string Root = D.Path().string();
    const TPreferredCase Cases[] = {
        {{"/" + L + "/lclstrconsts.po", "/languages/" + L + "/lclstrconsts.po"},
         "/languages/" + L,
         "/languages/" + L + "/lclstrconsts.po"},
        {{"/" + L + "/lclstrconsts.po", "/languages/" + L + "/lclstrconsts.po"},
         "/" + L,
         "/" + L + "/lclstrconsts.po"},
        // "lclstrconsts./x/de_AT.po" lies in a folder "lclstrconsts./x" of its own, not beside
        // a program's file in "locale".
        {{"/lclstrconsts." + L + ".po", "/locale/lclstrconsts." + L + ".po"},
         "/locale",
         "/lclstrconsts." + L + ".po"},
        {{"/lclstrconsts." + L + ".po", "/locale/lclstrconsts." + L + ".po"},
         "/locale/lclstrconsts./x",
         "/locale/lclstrconsts." + L + ".po"},
    };
    for (const TPreferredCase& Case : Cases) {
        SCOPED_TRACE(Case.Preferred + " -> " + Case.Found);
        fs::remove_all(D.Path());
        fs::create_directory(D.Path());
        for (const std::string& File : Case.Files)
            MakeFileAt(Root + File);
        EXPECT_EQ(vxi18n::FindTranslationFile(Root, "lclstrconsts", L, Root + Case.Preferred),
                  Root + Case.Found);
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
