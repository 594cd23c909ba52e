#include "platform/i18n/translationsearch.h"

#include "platform/i18n/language.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace vxi18n {

namespace fs = std::filesystem;

namespace {

struct TPlace
{
    fs::path Folder;
    std::string FileName;
};

using TGroup = std::vector<TPlace>;

std::vector<TGroup> PlacesFor(const fs::path& D, const std::string& Base, const std::string& L,
                              const std::string& C, const std::string& E)
{
    const std::string Plain = Base + E;
    const auto InLanguageFolders = [&](const std::string& Language) {
        return TGroup{{D / Language, Plain},
                      {D / "languages" / Language, Plain},
                      {D / "locale" / Language, Plain},
                      {D / "locale" / Language / "LC_MESSAGES", Plain}};
    };
    const auto NamedAfter = [&](const std::string& FileName) {
        return TGroup{{D, FileName}, {D / "locale", FileName}, {D / "languages", FileName}};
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

bool IsFile(const fs::path& Path)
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
                std::stable_partition(Group.begin(), Group.end(), [&](const TPlace& Place) {
                    return ComparableFolder(Place.Folder) == Preferred;
                });
            for (const TPlace& Place : Group) {
                const fs::path Path = Place.Folder / Place.FileName;
                if (IsFile(Path))
                    return Path.string();
            }
        }
    }
    return {};
}

} // namespace vxi18n
