/*
 * Tests a tray icon, its popup menu and the menu items, all read from the stored description of
 * TTrayModule, by driving the real Qt widgets with mouse clicks. SetUp reads a fresh module for
 * each TrayMenu test, and each test then finds components by name. The tests check the action
 * order, submenus, the Sender passed to OnClick, and how an exception thrown by a handler reaches
 * the event exception handler. They also check when the tray icon becomes visible, using
 * TTrayProbe, which records the icon's visibility at two moments of loading. The standalone
 * TrayIcon tests cover an icon made outside reading and icon data that fails to read.
 */
#include "platform/classes/classregistry.h"
#include "platform/classes/eventdispatch.h"
#include "platform/classes/published.h"
#include "platform/classes/reader.h"
#include "platform/controls/menuitem.h"
#include "platform/controls/popupmenu.h"
#include "platform/controls/trayicon.h"
#include "platform/rtl/exception.h"
#include "tests/controls/testframes.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A non-visual root like the data module: a tray icon with its menu, and the menu's handlers.
class TTrayModule : public TComponent
{
public:
    // A null owner: the fixture holds the module by value, and components read into it are found
    // through its FindComponent.
    TTrayModule() : TComponent(nullptr) {}

    // Records every Sender in order, so a test can check both how many clicks ran and which item
    // fired each one.
    void ItemClick(TObject* Sender) { Clicked.push_back(Sender); }
    // Throws before recording anything, so an unchanged Clicked list shows that nothing else ran
    // after the failure.
    void FailingClick(TObject*) { throw Exception("menu command failed"); }

    std::vector<TObject*> Clicked;
};
// Registers the class by name with ItemClick and FailingClick as published methods; the click
// tests show the menu items reaching these handlers after the module is read.
vxclasses::PublishedClassRegistration<TTrayModule> RegisterTrayModule(
    "TTrayModule", {},
    {PUBLISHED_METHOD(TTrayModule, ItemClick), PUBLISHED_METHOD(TTrayModule, FailingClick)});

// Has no members of its own; reading its stored description is expected to throw EReadError, as
// IconDataThatIsNoIconFailsToRead checks.
class TBadIconModule : public TComponent
{
public:
    TBadIconModule() : TComponent(nullptr) {}
};
vxclasses::PublishedClassRegistration<TBadIconModule> RegisterBadIconModule("TBadIconModule", {});

// Read after the tray icon: notes whether the icon was shown while reading and after loading.
class TTrayProbe : public TComponent
{
public:
    using TComponent::TComponent;

    void SetParentComponent(TComponent* Parent) override
    {
        // Runs during reading, before Loaded, and finds the icon through the parent. The field
        // starts true, so if this call never happens the test fails.
        ShownWhileReading = Find<TTrayIcon>(*Parent, "ti").Tray().isVisible();
    }
    void Loaded() override
    {
        TComponent::Loaded();
        // Owner() is the module here; Find throws std::runtime_error if no "ti" exists. The field
        // starts false, so if Loaded never runs the test fails.
        ShownAfterLoading = Find<TTrayIcon>(*Owner(), "ti").Tray().isVisible();
    }

    bool ShownWhileReading = true;
    bool ShownAfterLoading = false;
};
vxclasses::ComponentClassRegistration<TTrayProbe> RegisterTrayProbe("TTrayProbe");

class TrayMenu : public testing::Test
{
protected:
    void SetUp() override
    {
        // Reads the module before the exception handler is installed, so a reading error throws
        // out of SetUp and fails the test.
        TReader::ReadRootComponent(Module);
        // Collects the what() text of exceptions that event handlers throw, so tests can count
        // them instead of letting them leave the Qt event loop.
        vxclasses::SetEventExceptionHandler(
            [this](const std::exception& E) { HandledErrors.push_back(E.what()); });
    }
    // Resetting is needed because the lambda captures this; otherwise a later test's events would
    // write into a destroyed fixture.
    void TearDown() override { vxclasses::SetEventExceptionHandler(nullptr); }

    QMenu& Menu() { return Find<TPopupMenu>(Module, "pm").Menu(); }
    TMenuItem& Item(const char* Name) { return Find<TMenuItem>(Module, Name); }

    // Opens the menu and clicks the item with the mouse, as the user does.
    void Choose(QMenu& Popup, TMenuItem& Chosen)
    {
        // An ASSERT failure here only returns from Choose; callers then fail on the click count.
        // The window must be exposed before actionGeometry gives a usable point.
        Popup.popup(QPoint(20, 20));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Popup));
        QTest::mouseClick(&Popup, Qt::LeftButton, {},
                          Popup.actionGeometry(&Chosen.Action()).center());
        // Delivers the events the click queued, so the handler has run before the caller checks.
        QApplication::processEvents();
    }

    TTrayModule Module;
    std::vector<std::string> HandledErrors;
};

TEST_F(TrayMenu, ItemsInReadingOrderWithSeparators)
{
    const QList<QAction*> Actions = Menu().actions();
    // Seven entries means five items plus two separators in reading order; mi31 is missing because
    // it sits in mimore's submenu.
    ASSERT_EQ(Actions.size(), 7);
    const char* Names[] = {"mi11", "Separator1", "mi21", "mi98", "mimore", "Separator2", "mi99"};
    // Compares pointers, so each item must own exactly the QAction the menu shows.
    for (int I = 0; I < 7; ++I)
        EXPECT_EQ(Actions[I], &Item(Names[I]).Action()) << Names[I];
    EXPECT_EQ(Actions[0]->text(), "show main form");
    EXPECT_TRUE(Actions[1]->isSeparator());
    EXPECT_TRUE(Actions[5]->isSeparator());
    EXPECT_FALSE(Actions[6]->isSeparator());
    EXPECT_EQ(Actions[6]->text(), "exit application");
    for (QAction* Action : Actions) {
        EXPECT_TRUE(Action->isEnabled());
        EXPECT_TRUE(Action->isVisible());
    }
    // Tags come from the stored description; a separator without one keeps 0.
    EXPECT_EQ(Item("mi99").Tag, 99);
    EXPECT_EQ(Item("Separator1").Tag, 0);
}

TEST_F(TrayMenu, ChoosingAnItemRunsItsOnClickWithTheItemAsSender)
{
    Choose(Menu(), Item("mi99"));
    ASSERT_EQ(Module.Clicked.size(), 1u);
    EXPECT_EQ(Module.Clicked[0], &Item("mi99"));
    // Sender is the TMenuItem itself, so its Tag identifies the command.
    EXPECT_EQ(dynamic_cast<TComponent&>(*Module.Clicked[0]).Tag, 99);

    // A second choice appends to the list, so the first record is still there.
    Choose(Menu(), Item("mi11"));
    ASSERT_EQ(Module.Clicked.size(), 2u);
    EXPECT_EQ(Module.Clicked[1], &Item("mi11"));
}

TEST_F(TrayMenu, ItemWithoutOnClickDoesNothing)
{
    // mi21 has no OnClick: nothing is recorded and no error is reported.
    Choose(Menu(), Item("mi21"));
    EXPECT_TRUE(Module.Clicked.empty());
    EXPECT_TRUE(HandledErrors.empty());
}

TEST_F(TrayMenu, ExceptionOfAHandlerGoesToTheEventExceptionHandlerOnly)
{
    Choose(Menu(), Item("mi98"));
    ASSERT_EQ(HandledErrors.size(), 1u);
    // FailingClick's message reaches the handler exactly once.
    EXPECT_EQ(HandledErrors[0], "menu command failed");
    // The loop goes on: the next command still runs.
    Item("mi11").Action().trigger();
    // trigger() bypasses the popup; a count of 1 means mi11 ran and the failed mi98 added nothing.
    EXPECT_EQ(Module.Clicked.size(), 1u);
}

TEST_F(TrayMenu, ItemsNestedInAnItemFormItsSubmenu)
{
    // Gives the action's submenu, or null if it has none.
    QMenu* Submenu = Item("mimore").Action().menu<QMenu*>();
    ASSERT_NE(Submenu, nullptr);
    ASSERT_EQ(Submenu->actions().size(), 1);
    EXPECT_EQ(Submenu->actions()[0], &Item("mi31").Action());
    // Opens the submenu on its own as a popup and clicks inside it.
    Choose(*Submenu, Item("mi31"));
    ASSERT_EQ(Module.Clicked.size(), 1u);
    EXPECT_EQ(Module.Clicked[0], &Item("mi31"));
}

TEST_F(TrayMenu, TrayIconShownOnlyOnceLoadedWithMenuIconAndNoToolTip)
{
    const auto& Probe = Find<TTrayProbe>(Module, "probe");
    // The icon stays hidden while the module is read and is shown only once loading ends.
    EXPECT_FALSE(Probe.ShownWhileReading);
    EXPECT_TRUE(Probe.ShownAfterLoading);

    QSystemTrayIcon& Tray = Find<TTrayIcon>(Module, "ti").Tray();
    EXPECT_TRUE(Tray.isVisible());
    EXPECT_EQ(Tray.contextMenu(), &Menu());
    EXPECT_TRUE(Tray.toolTip().isEmpty());
    // Checks for one 16 by 16 size, a white centre pixel and a fixed colour in the corner.
    ASSERT_FALSE(Tray.icon().isNull());
    EXPECT_EQ(Tray.icon().availableSizes().value(0), QSize(16, 16));
    const QImage Image = Tray.icon().pixmap(16, 16).toImage();
    EXPECT_EQ(Image.pixelColor(8, 8), QColor(Qt::white));
    EXPECT_EQ(Image.pixelColor(0, 0), QColor(30, 80, 200));
}

TEST_F(TrayMenu, DestroyingTheTrayIconRemovesIt)
{
    auto* Icon = &Find<TTrayIcon>(Module, "ti");
    QPointer<QSystemTrayIcon> Tray = &Icon->Tray();
    // Deleting the component also deletes its QSystemTrayIcon, which nulls the QPointer, and
    // removes "ti" from the module's components.
    delete Icon;
    EXPECT_TRUE(Tray.isNull());
    EXPECT_EQ(Module.FindComponent("ti"), nullptr);
}

TEST(TrayIcon, VisibleOutsideReadingShowsAtOnce)
{
    // With no owner and no reading in progress, SetVisible takes effect at once.
    TTrayIcon Icon(nullptr);
    Icon.SetVisible(true);
    EXPECT_TRUE(Icon.Tray().isVisible());
    Icon.SetVisible(false);
    EXPECT_FALSE(Icon.Tray().isVisible());
}

TEST(TrayIcon, IconDataThatIsNoIconFailsToRead)
{
    TTrayIcon Icon(nullptr);
    // SetIconData throws EReadError right away for bytes that do not form an icon.
    EXPECT_THROW(Icon.SetIconData("not an icon"), EReadError);
    TBadIconModule Module;
    EXPECT_THROW(TReader::ReadRootComponent(Module), EReadError);
}

} // namespace
