#include "platform/i18n/translationsearch.h"

#include "platform/i18n/language.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <vector>

namespace vxi18n {

namespace fs = std::filesystem;

namespace {

using TGroup = std::vector<std::string>;

// The names joined with "/", as they stand. std::filesystem's "/" would drop the executable's
// folder before an absolute language such as "/tmp/x"; joined as strings, the language names a
// place below that folder ("D//tmp/x/...").
std::string Join(std::initializer_list<std::string> Names)
{
    std::string Path;
    for (const std::string& Name : Names)
        Path += (Path.empty() ? "" : "/") + Name;
    return Path;
}

std::vector<TGroup> PlacesFor(const std::string& D, const std::string& Base, const std::string& L,
                              const std::string& C, const std::string& E)
{
    const std::string Plain = Base + E;
    const auto InLanguageFolders = [&](const std::string& Language) {
        return TGroup{Join({D, Language, Plain}), Join({D, "languages", Language, Plain}),
                      Join({D, "locale", Language, Plain}),
                      Join({D, "locale", Language, "LC_MESSAGES", Plain})};
    };
    const auto NamedAfter = [&](const std::string& FileName) {
        return TGroup{Join({D, FileName}), Join({D, "locale", FileName}),
                      Join({D, "languages", FileName})};
    };
    return {InLanguageFolders(L), InLanguageFolders(C), NamedAfter(Base + "." + L + E),
            NamedAfter(Base + "." + C + E), NamedAfter(E == ".po" ? Base + ".pot" : Plain)};
}

std::string ComparableFolder(const fs::path& Folder)
{
    std::string Text = Folder.lexically_normal().string();
    while (Text.size() > 1 && Text.back() == '/')
        Text.pop_back();
    return Text;
}

// The folder that holds the file Path names; a language with a "/" in a file name such as
// "vantorix.<language>.po" puts that file into a folder of its own.
std::string FolderOf(const std::string& Path)
{
    return ComparableFolder(Path.substr(0, Path.find_last_of('/')));
}

bool IsFile(const std::string& Path)
{
    std::error_code Error;
    const fs::file_status Status = fs::status(Path, Error);
    return fs::exists(Status) && !fs::is_directory(Status);
}

} // namespace

std::string FindTranslationFile(const std::string& D, const std::string& Base, const std::string& L,
                                const std::string& PreferredFolder)
{
    if (D.empty())
        return {};
    const std::string C = LanguageCode(L);
    const std::string Preferred = PreferredFolder.empty() ? "" : ComparableFolder(PreferredFolder);
    for (const char* E : {".po", ".mo"}) {
        for (TGroup& Group : PlacesFor(D, Base, L, C, E)) {
            if (!Preferred.empty())
                std::stable_partition(Group.begin(), Group.end(), [&](const std::string& Path) {
                    return FolderOf(Path) == Preferred;
                });
            for (const std::string& Path : Group)
                if (IsFile(Path))
                    return Path;
        }
    }
    return {};
}

} // namespace vxi18n
