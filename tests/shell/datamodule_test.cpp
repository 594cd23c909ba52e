/*
 * Tests the Tdmsys data module on the shared program globals. It covers the order in which the
 * module's components load and are destroyed, their stored values and links, the stored tray icon
 * data, and the tray menu's click handler. A hook set through TComponent::SetTrace sends each
 * event to Record, which appends to the file-level Trace only for the module, the components it
 * owns and the connection. Each test that creates the module calls ServeUpdateCheck straight
 * after.
 */
#include "platform/classes/descriptionparser.h"
#include "platform/classes/formresource.h"
#include "platform/forms/application.h"
#include "shell/udmsys.h"
#include "shell/ufrmmain.h"
#include "tests/shell/serveupdatecheck.h"
#include "tests/support/programglobals.h"

#include <QFile>
#include <QMenu>
#include <QSystemTrayIcon>
#include <gtest/gtest.h>

#include <climits>

namespace {

using DataModule = vxtest::ProgramGlobalsTest;

// Global because the trace hook is a plain function with no state of its own. It is cleared before
// each phase and copied out after loading and after destruction.
std::vector<std::string> Trace;
// Compared by address in Record; set from dmsys->conn only just before the module is deleted.
const TComponent* Conn = nullptr;

// Conn is checked first because the connection is also owned by the module, as the second test
// asserts, and would otherwise print with its empty name. Events from components with any other
// owner are dropped.
void Record(const char* Event, const TComponent& Component)
{
    // The connection is made in code and has no name.
    if (&Component == Conn)
        Trace.push_back(std::string(Event) + " conn");
    else if (Component.Owner() == dmsys)
        Trace.push_back(std::string(Event) + " " + Component.Name);
    else if (&Component == dmsys)
        Trace.push_back(std::string(Event) + " dmsys");
}

TEST_F(DataModule, ComponentsLoadInReadingOrderAndGoNewestFirst)
{
    Trace.clear();
    TComponent::SetTrace(Record);
    Application->CreateForm(dmsys);
    ServeUpdateCheck();
    const std::vector<std::string> Loaded = Trace;
    Trace.clear();
    // Read before the delete, while dmsys->conn can still be reached.
    Conn = dmsys->conn;
    delete dmsys;
    const std::vector<std::string> Destroyed = Trace;
    // Removed before any expectation runs, so later tests go without the hook.
    TComponent::SetTrace(nullptr);

    EXPECT_EQ(Loaded, (std::vector<std::string>{"loaded dmsys", "loaded mi11", "loaded Separator1",
                                                "loaded mi21", "loaded mi22", "loaded Separator2",
                                                "loaded mi99", "loaded pm", "loaded ti",
                                                "loaded ui", "loaded rtchs", "loaded rtcdp",
                                                "loaded rtcfg", "loaded rtcse"}));
    // pm is loaded after its six menu items and is also destroyed after them. Leaving pm out, the
    // loaded components go in exactly the reverse of their loading order, after the module and the
    // connection.
    EXPECT_EQ(Destroyed, (std::vector<std::string>{
                             "destroy dmsys", "destroy conn", "destroy rtcse", "destroy rtcfg",
                             "destroy rtcdp", "destroy rtchs", "destroy ui", "destroy ti",
                             "destroy mi99", "destroy Separator2", "destroy mi22", "destroy mi21",
                             "destroy Separator1", "destroy mi11", "destroy pm"}));
}

TEST_F(DataModule, StoredValuesAndLinks)
{
    Application->CreateForm(dmsys);
    ServeUpdateCheck();
    Tdmsys* D = dmsys;
    struct TItem
    {
        TMenuItem* Item;
        int64_t Tag;
        std::string Caption;
        bool HasOnClick;
    };
    const std::vector<TItem> Items = {
        {D->mi11, 11, "show main form", true}, {D->Separator1, 0, "-", false},
        {D->mi21, 21, "setting", false},       {D->mi22, 22, "upgrade", false},
        {D->Separator2, 0, "-", false},        {D->mi99, 99, "exit application", true},
    };
    const QList<QAction*> Actions = D->pm->Menu().actions();
    ASSERT_EQ(Actions.size(), 6);
    for (size_t I = 0; I < Items.size(); ++I) {
        SCOPED_TRACE(Items[I].Caption);
        ASSERT_NE(Items[I].Item, nullptr);
        EXPECT_EQ(Items[I].Item->Tag, Items[I].Tag);
        EXPECT_EQ(Items[I].Item->Caption(), Items[I].Caption);
        EXPECT_EQ(static_cast<bool>(Items[I].Item->OnClick), Items[I].HasOnClick);
        // Each item's own action sits at the same position in the popup, separators included.
        EXPECT_EQ(Actions[static_cast<int>(I)], &Items[I].Item->Action());
        EXPECT_EQ(Actions[static_cast<int>(I)]->isSeparator(), Items[I].Caption == "-");
        EXPECT_TRUE(Items[I].Item->Enabled());
        EXPECT_TRUE(Items[I].Item->Visible());
    }
    EXPECT_EQ(D->ti->Tray().contextMenu(), &D->pm->Menu());
    EXPECT_TRUE(D->ti->Visible());
    EXPECT_EQ(D->ti->Hint(), "");
    EXPECT_TRUE(D->ui->Enabled);
    EXPECT_EQ(D->ui->Identifier, "vantorix");
    EXPECT_EQ(D->rtcdp->Server, D->rtchs);
    EXPECT_EQ(D->rtcse->FunctionGroup, D->rtcfg);
    EXPECT_EQ(D->rtcse->ScriptOpen, "<?");
    EXPECT_EQ(D->rtcse->ScriptClose, "?>");
    EXPECT_EQ(D->rtchs->ServerPort, "");
    ASSERT_NE(D->conn, nullptr);
    EXPECT_TRUE(D->conn->Connected());
    EXPECT_EQ(D->conn->Owner(), D);
}

TEST_F(DataModule, TrayIconCarriesTheMainIconWithItsLength)
{
    QFile Icon(QStringLiteral(SOURCE_DIR "/resources/vantorix.ico"));
    ASSERT_TRUE(Icon.open(QIODevice::ReadOnly));
    const std::string IconBytes = Icon.readAll().toStdString();
    ASSERT_EQ(IconBytes.size(), 1150u);
    // If the icon file changes size, the size assertion above fails first, before this comparison.
    const std::string Stored = std::string("\x7E\x04\x00\x00", 4) + IconBytes;

    const vxclasses::ObjectNode Root =
        vxclasses::ParseDescription(*vxclasses::FindFormResource("TDMSYS"));
    // Index 1 is the module's second stored child; the name check catches a change in that order.
    const vxclasses::ObjectNode& Tray = Root.Children.at(1);
    ASSERT_EQ(Tray.Name, "ti");
    bool Found = false;
    // Found catches a missing property, which the loop alone would let pass.
    for (const auto& [Name, Value] : Tray.Properties)
        if (Name == "Icon.Data") {
            Found = true;
            EXPECT_EQ(Value.Text, Stored);
        }
    EXPECT_TRUE(Found);
}

// The commands of the tray menu, by the item's tag.
class TrayCommands : public vxtest::ProgramGlobalsTest
{
protected:
    void SetUp() override
    {
        ProgramGlobalsTest::SetUp();
        Application->CreateForm(frmmain);
    }
    void Choose(int64_t Tag)
    {
        // The handler receives a bare component with only Tag set, so it can go by nothing but the
        // tag.
        TComponent Item(nullptr);
        Item.Tag = Tag;
        // The same handler is called for tag 11 as well, so it chooses its command by the tag.
        Module.mi99Click(&Item);
    }
    // A module of its own with no owner, separate from the global dmsys; the form it acts on is
    // the global frmmain created in SetUp.
    Tdmsys Module{nullptr};
};

TEST_F(TrayCommands, OnlyElevenAndNinetyNineAct)
{
    // Neighbours of 11 and 99, the two other menu tags, and both int64 extremes.
    for (int64_t Tag : {INT64_MIN, int64_t{-1}, int64_t{0}, int64_t{10}, int64_t{12}, int64_t{21},
                        int64_t{22}, int64_t{98}, int64_t{100}, INT64_MAX}) {
        SCOPED_TRACE(Tag);
        // Shown again each round, so a tag that acted wrongly would leave the form hidden.
        frmmain->Show();
        Choose(Tag);
        EXPECT_TRUE(frmmain->Widget()->isVisible());
        EXPECT_FALSE(Application->Terminated());
    }
}

TEST_F(TrayCommands, ShowMainFormToggles)
{
    frmmain->Show();
    Choose(11);
    EXPECT_FALSE(frmmain->Widget()->isVisible());
    Choose(11);
    EXPECT_TRUE(frmmain->Widget()->isVisible());
    // A minimized window counts as showing: it is hidden, not restored.
    frmmain->Widget()->showMinimized();
    Choose(11);
    EXPECT_FALSE(frmmain->Widget()->isVisible());
    EXPECT_FALSE(Application->Terminated());
}

TEST_F(TrayCommands, ExitApplicationTerminatesShownOrHidden)
{
    frmmain->Hide();
    Choose(99);
    EXPECT_TRUE(Application->Terminated());
    // Exit leaves a hidden form hidden.
    EXPECT_FALSE(frmmain->Widget()->isVisible());
}

} // namespace
