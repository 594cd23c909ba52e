#include "platform/classes/reader.h"
#include "platform/forms/application.h"
#include "platform/forms/resourcestrings.h"
#include "platform/i18n/executablefolder.h"
#include "platform/i18n/filebytes.h"
#include "shell/udmsys.h"
#include "shell/ufrmmain.h"
#include "tests/shell/serveupdatecheck.h"
#include "tests/support/pocomments.h"
#include "tests/support/programglobals.h"
#include "tests/support/scopedenv.h"
#include "tests/support/tempfolder.h"

#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Writes a file below the test program's folder, where translations are looked up, and
// removes it again.
class TFileBesideProgram
{
public:
    TFileBesideProgram(const std::string& RelativePath, const std::string& Text)
        : FPath(QString::fromStdString(vxi18n::ExecutableFolder() + "/" + RelativePath))
    {
        QDir().mkpath(QFileInfo(FPath).path());
        QFile File(FPath);
        File.open(QIODevice::WriteOnly);
        File.write(Text.data(), static_cast<qint64>(Text.size()));
    }
    ~TFileBesideProgram() { QFile::remove(FPath); }

private:
    QString FPath;
};

// The program starts in German, and its start-up work looks the translation up.
class TranslationAtStart : public vxtest::ProgramGlobalsTest
{
protected:
    void StartProgram()
    {
        Application->CreateForm(frmmain);
        Application->CreateForm(dmsys);
        ServeUpdateCheck();
    }
    void TearDown() override
    {
        vxforms::SetResourceStringTranslator({});
        ProgramGlobalsTest::TearDown();
    }

private:
    const vxtest::ScopedEnv FLang{"LANG", "de_DE.UTF-8"};
    const vxtest::ScopedEnv FAll{"LC_ALL", std::nullopt};
    const vxtest::ScopedEnv FMessages{"LC_MESSAGES", std::nullopt};
};

TEST_F(TranslationAtStart, TheFoundFileTranslatesTheFormsAndTheLibraryTexts)
{
    const TFileBesideProgram Program("languages/vantorix.de.po", R"po(
msgid ""
msgstr "Content-Type: text/plain; charset=UTF-8\n"

msgctxt "tfrmmain.tslist.caption"
msgid "list"
msgstr "Liste"

msgctxt "tfrmmain.caption"
msgid "frmmain"
msgstr "Hauptfenster"

msgid "exit application"
msgstr "Programm beenden"
)po");
    const TFileBesideProgram Library("languages/lclstrconsts.de.po", R"po(
msgctxt "lclstrconsts.rsmbyes"
msgid "是(&Y)"
msgstr "&Ja"
)po");
    StartProgram();

    EXPECT_EQ(frmmain->tslist->Caption(), "Liste");
    EXPECT_EQ(frmmain->pcdb->TabWidget().tabText(0), "Liste");
    EXPECT_EQ(frmmain->tsdb->Caption(), "db");
    EXPECT_EQ(frmmain->Widget()->windowTitle(), "Hauptfenster");
    EXPECT_EQ(dmsys->mi99->Caption(), "Programm beenden");
    EXPECT_EQ(dmsys->mi11->Caption(), "show main form");
    EXPECT_EQ(rsMbYes(), "&Ja");
    EXPECT_EQ(rsMbNo(), "否(&N)");
    EXPECT_FALSE(frmmain->Widget()->isVisible()); // all before the window is first shown
}

// After "#~|" a comment that ends in a backslash takes the next line break with it; the one
// after that ends the "#~|", and the entry after it counts as gettext reads it.
TEST_F(TranslationAtStart, AnEntryAfterAnObsoletePreviousCommentTranslatesTheCaption)
{
    const TFileBesideProgram Program("languages/vantorix.de.po", R"po(msgid ""
msgstr "Content-Type: text/plain; charset=UTF-8\n"

#~|##\\


msgctxt "tfrmmain.caption"
msgid "frmmain"
msgstr "Hauptfenster"
)po");

    StartProgram();

    EXPECT_EQ(frmmain->Widget()->windowTitle(), "Hauptfenster");
}

// An absolute language names a place below the program's folder: joined to it as it stands, it
// never leaves that folder for the place that it names by itself.
TEST_F(TranslationAtStart, AnAbsoluteLanguageIsLookedUpBelowTheProgramsFolder)
{
    const vxtest::TempFolder Outside;
    const auto CaptionFile = [](const std::string& Caption) {
        return R"po(msgctxt "tfrmmain.caption"
msgid "frmmain"
msgstr ")po" + Caption +
               "\"\n";
    };
    std::ofstream(Outside / "vantorix.po") << CaptionFile("Outside");
    const TFileBesideProgram Inside(Outside.Path().string() + "/vantorix.po",
                                    CaptionFile("Inside"));
    const vxtest::ScopedEnv Lang("LANG", Outside.Path().string());

    StartProgram();

    EXPECT_EQ(frmmain->Widget()->windowTitle(), "Inside");
}

const std::string ProgramText = R"po(
msgctxt "tfrmmain.tslist.caption"
msgid "list"
msgstr "Liste"
)po";

const std::string LibraryText = R"po(
msgctxt "lclstrconsts.rsmbyes"
msgid "是(&Y)"
msgstr "&Ja"
)po";

enum class TKind {
    File,
    FileOfTheLimit,
    FileOverTheLimit,
    Fifo,
    LinkToDevZero,
};

struct TPlaced
{
    std::string RelativePath;
    TKind Kind;
};

// A translation file of the given kind below the test program's folder, removed again with
// the object; its text is the program's or the dialog buttons', by its name, grown by comments
// to the size its kind asks for.
class TPlacedFile
{
public:
    explicit TPlacedFile(const TPlaced& Placed)
        : FPath(fs::path(vxi18n::ExecutableFolder()) / Placed.RelativePath)
    {
        fs::create_directories(FPath.parent_path());
        fs::remove(FPath); // what a run that was ended may have left
        const bool Library = FPath.filename().string().rfind("lclstrconsts", 0) == 0;
        const std::string Text = Library ? LibraryText : ProgramText;
        switch (Placed.Kind) {
        case TKind::File:
            Write(Text);
            break;
        case TKind::FileOfTheLimit:
            Write(vxtest::GrownWithComments(Text, vxi18n::MaxTranslationFileSize));
            break;
        case TKind::FileOverTheLimit:
            Write(vxtest::GrownWithComments(Text, vxi18n::MaxTranslationFileSize + 1));
            break;
        case TKind::Fifo:
            EXPECT_EQ(mkfifo(FPath.c_str(), 0600), 0);
            break;
        case TKind::LinkToDevZero:
            fs::create_symlink("/dev/zero", FPath);
            break;
        }
    }
    ~TPlacedFile()
    {
        std::error_code Ignored;
        fs::remove(FPath, Ignored);
    }
    TPlacedFile(const TPlacedFile&) = delete;
    TPlacedFile& operator=(const TPlacedFile&) = delete;

private:
    void Write(const std::string& Text) const { std::ofstream(FPath, std::ios::binary) << Text; }

    fs::path FPath;
};

struct TPlacedCase
{
    const char* What;
    std::vector<TPlaced> Files;
    bool ProgramTranslated;
    bool ButtonsTranslated;
};

void PrintTo(const TPlacedCase& Case, std::ostream* Out)
{
    *Out << Case.What;
}

// "buttons' file a FIFO" gives ButtonsFileAFIFO.
std::string CaseName(const ::testing::TestParamInfo<TPlacedCase>& Info)
{
    std::string Name;
    bool WordStart = true;
    for (const char* C = Info.param.What; *C; ++C) {
        if (!std::isalnum(static_cast<unsigned char>(*C))) {
            WordStart = true;
            continue;
        }
        Name += WordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(*C))) : *C;
        WordStart = false;
    }
    return Name;
}

class TranslationFileKinds : public vxtest::ProgramGlobalsTest,
                             public ::testing::WithParamInterface<TPlacedCase>
{};

// Only a regular file of at most MaxTranslationFileSize bytes is read, the program's and the
// dialog buttons' alike; anything else is dropped at once, as a file that cannot be read, and the
// start goes on. A FIFO blocked the start for good, /dev/zero was read until memory ran out.
TEST_P(TranslationFileKinds, OnlyRegularFilesUpToTheLimitTranslate)
{
    std::vector<std::unique_ptr<TPlacedFile>> Files;
    for (const TPlaced& Placed : GetParam().Files)
        Files.push_back(std::make_unique<TPlacedFile>(Placed));
    const vxtest::ScopedEnv Lang("LANG", "xx");
    const vxtest::ScopedEnv All("LC_ALL", std::nullopt);
    const vxtest::ScopedEnv Messages("LC_MESSAGES", std::nullopt);

    Application->CreateForm(frmmain);
    Application->CreateForm(dmsys);
    ServeUpdateCheck();

    EXPECT_EQ(frmmain->tslist->Caption(), GetParam().ProgramTranslated ? "Liste" : "list");
    EXPECT_EQ(rsMbYes(), GetParam().ButtonsTranslated ? "&Ja" : "是(&Y)");

    vxforms::SetResourceStringTranslator({});
}

const TPlacedCase PlacedCases[] = {
    {"both regular files",
     {{"vantorix.xx.po", TKind::File}, {"lclstrconsts.xx.po", TKind::File}},
     true,
     true},
    {"FIFO beside the program", {{"vantorix.xx.po", TKind::Fifo}}, false, false},
    {"FIFO in locale", {{"locale/xx/vantorix.po", TKind::Fifo}}, false, false},
    {"/dev/zero beside the program", {{"vantorix.xx.po", TKind::LinkToDevZero}}, false, false},
    {"/dev/zero in locale", {{"locale/xx/vantorix.po", TKind::LinkToDevZero}}, false, false},
    // The search ends at the first file found, whether it can be read or not.
    {"FIFO found before a regular file",
     {{"locale/xx/vantorix.po", TKind::Fifo}, {"vantorix.xx.po", TKind::File}},
     false,
     false},
    {"file of exactly the limit", {{"vantorix.xx.po", TKind::FileOfTheLimit}}, true, false},
    {"file one byte over the limit", {{"vantorix.xx.po", TKind::FileOverTheLimit}}, false, false},
    {"buttons' file a FIFO",
     {{"vantorix.xx.po", TKind::File}, {"lclstrconsts.xx.po", TKind::Fifo}},
     true,
     false},
    {"buttons' file /dev/zero",
     {{"vantorix.xx.po", TKind::File}, {"lclstrconsts.xx.po", TKind::LinkToDevZero}},
     true,
     false},
    {"buttons' file over the limit",
     {{"vantorix.xx.po", TKind::File}, {"lclstrconsts.xx.po", TKind::FileOverTheLimit}},
     true,
     false},
};

INSTANTIATE_TEST_SUITE_P(Cases, TranslationFileKinds, ::testing::ValuesIn(PlacedCases), CaseName);

} // namespace
