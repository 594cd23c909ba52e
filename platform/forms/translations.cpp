/*
 * Picks a language, looks for its catalogue below the executable's folder, and installs
 * translators built from the catalogues it loads. One translator is for the library's resource
 * strings. When asked, another is applied to each existing form and data module. Each translator
 * keeps its own shared copy of a catalogue, so it stays usable after the loaded optional is gone.
 */
#include "platform/forms/translations.h"

#include "platform/classes/reader.h"
#include "platform/forms/application.h"
#include "platform/forms/customform.h"
#include "platform/forms/datamodule.h"
#include "platform/forms/resourcestrings.h"
#include "platform/forms/runtime.h"
#include "platform/i18n/executablefolder.h"
#include "platform/i18n/language.h"
#include "platform/i18n/translation.h"
#include "platform/i18n/translationsearch.h"

#include <memory>

namespace {

std::string FolderOf(const std::string& Path)
{
    // A path without a slash gives "": "/opt/app/de/app.po" gives "/opt/app/de", "app.po" gives
    // "".
    const size_t Slash = Path.find_last_of('/');
    return Slash == std::string::npos ? "" : Path.substr(0, Slash);
}

vxforms::TextTranslator TranslatorOf(const vxi18n::Translation& Translation)
{
    // Every copy of the returned function shares this one catalogue, so copying the translator
    // does not copy its texts.
    auto Shared = std::make_shared<vxi18n::Translation>(Translation);
    return [Shared](const std::string& Context, const std::string& Original) {
        return Shared->Translate(Context, Original);
    };
}

} // namespace

std::string SetDefaultLang(const std::string& Lang, const std::string& Dir,
                           const std::string& LocaleFileName, bool ForceUpdate)
{
    std::string Language = Lang;
    if (Language.empty())
        Language = vxi18n::LanguageFromCommandLine(vxforms::ProgramArguments());
    if (Language.empty())
        Language = vxi18n::SystemLanguage();

    std::string Folder = vxi18n::ExecutableFolder();
    // When the executable's folder is unknown, Dir is dropped and the search gets an empty folder.
    if (!Folder.empty() && !Dir.empty())
        Folder += "/" + Dir;
    const std::string Found = vxi18n::FindTranslationFile(Folder, LocaleFileName, Language);
    if (Found.empty())
        return Language;
    const std::optional<vxi18n::Translation> Translation = vxi18n::Translation::Load(Found);
    if (!Translation)
        return Language;

    // The folder where the program's own catalogue was found is passed along as well.
    const std::string LibraryFile =
        vxi18n::FindTranslationFile(Folder, "lclstrconsts", Language, FolderOf(Found));
    if (!LibraryFile.empty())
        if (const std::optional<vxi18n::Translation> LibraryTexts =
                vxi18n::Translation::Load(LibraryFile))
            vxforms::SetResourceStringTranslator(TranslatorOf(*LibraryTexts));

    // Without an Application, existing components stay untranslated.
    if (ForceUpdate && Application) {
        const vxforms::TextTranslator Translate = TranslatorOf(*Translation);
        for (int I = 0; I < Application->ComponentCount(); ++I) {
            TComponent* Component = Application->Components(I);
            // Other components owned by Application are left as they are.
            if (dynamic_cast<TCustomForm*>(Component) || dynamic_cast<TDataModule*>(Component))
                TReader::TranslateRootComponent(*Component, Translate);
        }
    }
    return Language;
}
