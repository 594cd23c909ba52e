#include "platform/classes/reader.h"
#include "platform/forms/application.h"
#include "platform/forms/resourcestrings.h"
#include "platform/i18n/executablefolder.h"
#include "shell/udmsys.h"
#include "shell/ufrmmain.h"
#include "tests/shell/serveupdatecheck.h"
#include "tests/support/programglobals.h"
#include "tests/support/scopedenv.h"

#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <gtest/gtest.h>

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

} // namespace
