/*
 * Tests the control layer on frames read from descriptions registered under their class names. It
 * covers Align layout and how it adapts to resizing and ScaleBy, Scale's rounding, page controls,
 * control defaults, Showing, Tab order and the errors for bad property values. Controls are looked
 * up by name with Find, and a place is accepted only when both Placed and Stored match it.
 */
#include "platform/classes/published.h"
#include "platform/controls/htmlviewer.h"
#include "platform/controls/memo.h"
#include "platform/controls/pagecontrol.h"
#include "platform/controls/splitter.h"
#include "platform/controls/statusbar.h"
#include "platform/controls/tabsheet.h"
#include "platform/controls/treefilteredit.h"
#include "platform/controls/treeview.h"
#include "tests/controls/testframes.h"

#include <QApplication>
#include <QLineEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Built like the main window: status bar and log at the bottom, two page controls and a
// splitter between them.
class TFormFrame : public TTestFrame
{};
// Registered with no fields, so the tests reach every control through Find by name.
vxclasses::PublishedClassRegistration<TFormFrame> RegisterFormFrame("TFormFrame", {});

// The contents of the tree tabs, each in a sheet of the designed client size 242 x 496.
class TTabFrame : public TTestFrame
{};
vxclasses::PublishedClassRegistration<TTabFrame> RegisterTabFrame("TTabFrame", {});

class TBadPropertyFrame : public TTestFrame
{};
vxclasses::PublishedClassRegistration<TBadPropertyFrame>
    RegisterBadPropertyFrame("TBadPropertyFrame", {});

class TBadAlignFrame : public TTestFrame
{};
vxclasses::PublishedClassRegistration<TBadAlignFrame> RegisterBadAlignFrame("TBadAlignFrame", {});

// Errors from reading pass straight to the caller, which is how the bad-frame tests catch
// EReadError. The unique_ptr frees the half-read frame as the exception leaves.
template <class T> std::unique_ptr<T> ReadFrame()
{
    auto Frame = std::make_unique<T>();
    TReader::ReadRootComponent(*Frame);
    return Frame;
}

// Makes TControl's protected Scale public, so the rounding test can call it without an instance.
class TScaleAccess : public TControl
{
public:
    using TControl::Scale;
};

struct TExpectedPlace
{
    const char* Name;
    QRect Rect;
};

void ExpectPlaces(const TComponent& Root, std::initializer_list<TExpectedPlace> Places)
{
    for (const TExpectedPlace& Place : Places) {
        const auto& Control = Find<TControl>(Root, Place.Name);
        // The streamed name shows which control failed.
        EXPECT_EQ(Placed(Control), Place.Rect) << Place.Name;
        EXPECT_EQ(Stored(Control), Place.Rect) << Place.Name;
    }
}

void ShowAndSettle(TControl& Frame)
{
    Frame.Widget()->show();
    // Waits until the window system has shown the frame; processEvents then delivers the pending
    // resize and layout events.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Frame.Widget()));
    QApplication::processEvents();
}

// Frame 853 wide and 671 high: the status bar takes the bottom 29 rows (y 642), the memo the 113
// above it (y 529), pcdb the left 250 columns, the splitter the next 6, and pc the remaining 853 -
// 256 = 597.
TEST(AlignLayout, FormSizedFrameAsDesigned)
{
    auto Frame = ReadFrame<TFormFrame>();
    ExpectPlaces(*Frame, {
                             {"StatusBar1", {0, 642, 853, 29}},
                             {"mmolog", {0, 529, 853, 113}},
                             {"pcdb", {0, 0, 250, 529}},
                             {"Splitter1", {250, 0, 6, 529}},
                             {"pc", {256, 0, 597, 529}},
                         });
}

// Sheet 242 x 496 with spacing 2: the filter box is 238 x 28 at (2, 2), and the tree starts at 2 +
// 28 + 2 = 32 and is 496 - 32 - 2 = 462 high. For tvfirst, y = 4 + 100 + 4 = 108, because the gap
// takes the larger spacing.
TEST(AlignLayout, TabSizedSheetsAsDesignedWhateverTheReadingOrder)
{
    auto Frame = ReadFrame<TTabFrame>();
    ExpectPlaces(*Frame, {
                             {"tfelist", {2, 2, 238, 28}},
                             {"tvlist", {2, 32, 238, 462}},
                             // read before its filter box, the tree still lies below it
                             {"tvdb", {2, 32, 238, 462}},
                             {"tfedb", {2, 2, 238, 28}},
                             {"mmoinfo", {2, 2, 238, 492}},
                             // neighbours share the larger spacing; a hidden control takes
                             // no room
                             {"tvsecond", {4, 4, 234, 100}},
                             {"tvfirst", {1, 108, 240, 387}},
                         });
}

TEST(AlignLayout, PagesFillTheirPageControlAndPlaceTheirControls)
{
    auto Frame = ReadFrame<TFormFrame>();
    ShowAndSettle(*Frame);
    // Each sheet is made current in turn, so each page has been shown at its real size before its
    // controls are checked.
    for (const char* SheetName : {"tslist", "tsdb", "TabSheet1"}) {
        auto& PageControl = Find<TPageControl>(*Frame, "pcdb");
        PageControl.TabWidget().setCurrentWidget(Find<TTabSheet>(*Frame, SheetName).Widget());
        QApplication::processEvents();
    }
    const QSize Page = Find<TTabSheet>(*Frame, "tsdb").Widget()->size();
    ASSERT_GT(Page.width(), 100);
    ASSERT_GT(Page.height(), 100);
    ExpectPlaces(*Frame, {
                             {"tfelist", {2, 2, Page.width() - 4, 28}},
                             {"tvlist", {2, 32, Page.width() - 4, Page.height() - 34}},
                             {"tfedb", {2, 2, Page.width() - 4, 28}},
                             {"tvdb", {2, 32, Page.width() - 4, Page.height() - 34}},
                             {"mmoinfo", {2, 2, Page.width() - 4, Page.height() - 4}},
                         });
    const QSize Welcome = Find<TTabSheet>(*Frame, "tsWelcome").Widget()->size();
    ExpectPlaces(*Frame, {{"HtmlViewer1", {0, 0, Welcome.width(), Welcome.height()}}});
}

TEST(AlignLayout, ResizingTheContainerAlignsAgain)
{
    auto Frame = ReadFrame<TFormFrame>();
    ShowAndSettle(*Frame);
    // Only the controls that stretch change: the status bar moves to 700 - 29 = 671, the memo to
    // 558, and pc grows to 1000 - 256 = 744, while pcdb and the splitter keep their widths.
    Frame->Widget()->resize(1000, 700);
    QApplication::processEvents();
    ExpectPlaces(*Frame, {
                             {"StatusBar1", {0, 671, 1000, 29}},
                             {"mmolog", {0, 558, 1000, 113}},
                             {"pcdb", {0, 0, 250, 558}},
                             {"Splitter1", {250, 0, 6, 558}},
                             {"pc", {256, 0, 744, 558}},
                         });
}

TEST(AlignLayout, ScaleByFourFifthsScalesSizesAndSpacings)
{
    auto Frame = ReadFrame<TFormFrame>();
    // 853 x 4 / 5 = 682.4 gives 682 and 671 gives 537. The status bar's 29 becomes 23 (y 514), the
    // memo's 113 becomes 90 (y 424), pcdb's 250 becomes 200, and the splitter's 6 becomes 5,
    // leaving pc 682 - 205 = 477.
    Frame->ScaleBy(4, 5);
    EXPECT_EQ(Frame->Widget()->size(), QSize(682, 537));
    ExpectPlaces(*Frame, {
                             {"StatusBar1", {0, 514, 682, 23}},
                             {"mmolog", {0, 424, 682, 90}},
                             {"pcdb", {0, 0, 200, 424}},
                             {"Splitter1", {200, 0, 5, 424}},
                             {"pc", {205, 0, 477, 424}},
                         });

    auto Tabs = ReadFrame<TTabFrame>();
    Tabs->ScaleBy(4, 5);
    // 242 x 496 sheets become 194 x 397; spacing 2 stays 2 (1.6), 28 becomes 22, 4 becomes 3
    ExpectPlaces(*Tabs, {
                            {"tslist", {0, 0, 194, 397}},
                            {"tfelist", {2, 2, 190, 22}},
                            {"tvlist", {2, 26, 190, 369}},
                            {"tvdb", {2, 26, 190, 369}},
                            {"tvsecond", {3, 3, 188, 80}},
                            {"tvfirst", {1, 86, 192, 310}},
                        });
    // The button width of 29 scales to 23.2, which rounds to 23, and the clear button is resized
    // to match.
    EXPECT_EQ(Find<TTreeFilterEdit>(*Tabs, "tfelist").ButtonWidth(), 23);
    EXPECT_EQ(Find<TTreeFilterEdit>(*Tabs, "tfelist").ClearButton().width(), 23);
    EXPECT_EQ(Find<TControl>(*Tabs, "tvlist").BorderSpacingAround(), 2);
}

TEST(AlignLayout, ScaleRoundsToTheNearestPixelLikeMulDiv)
{
    struct TCase
    {
        int Value, M, D, Expected;
    };
    // Halves round away from zero: 1/2 gives 1, 3/2 gives 2, -3/2 gives -2, and 250 x 5 / 4 =
    // 312.5 gives 313. -4/5 = -0.8 gives -1.
    const TCase Cases[] = {
        {853, 4, 5, 682}, {671, 4, 5, 537}, {6, 4, 5, 5},   {2, 4, 5, 2},     {1, 1, 2, 1},
        {3, 1, 2, 2},     {-3, 1, 2, -2},   {-1, 4, 5, -1}, {250, 5, 4, 313}, {0, 4, 5, 0},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(TScaleAccess::Scale(Case.Value, Case.M, Case.D), Case.Expected)
            << Case.Value << " * " << Case.M << " / " << Case.D;
}

TEST(AlignLayout, ChildAddedInCodeIsAlignedAtOnce)
{
    TTestFrame Frame;
    Frame.SetBounds(0, 0, 300, 200);
    TMemo Bottom(&Frame), Client(&Frame);
    Client.SetAlign(TAlign::alClient);
    Client.SetParent(&Frame);
    Bottom.SetBounds(0, 0, 10, 50);
    Bottom.SetAlign(TAlign::alBottom);
    // Setting the parent is what aligns the control: Bottom keeps its height of 50 and takes the
    // full width of 300, and Client gets the 150 rows left above it.
    Bottom.SetParent(&Frame);
    EXPECT_EQ(Placed(Bottom), QRect(0, 150, 300, 50));
    EXPECT_EQ(Placed(Client), QRect(0, 0, 300, 150));

    // Removing Bottom from the frame re-aligns Client to the full 200 rows.
    Bottom.SetParent(nullptr);
    EXPECT_EQ(Frame.ControlCount(), 1);
    EXPECT_EQ(Placed(Client), QRect(0, 0, 300, 200));
}

TEST(PageControl, PagesInReadingOrderWithTheStoredActivePage)
{
    auto Frame = ReadFrame<TFormFrame>();
    auto& Left = Find<TPageControl>(*Frame, "pcdb");
    // Pages come in reading order, and the active page is the one stored in the description, so
    // tsdb is at tab index 1.
    ASSERT_EQ(Left.PageCount(), 3);
    EXPECT_EQ(Left.TabWidget().tabText(0), "list");
    EXPECT_EQ(Left.TabWidget().tabText(1), "db");
    EXPECT_EQ(Left.TabWidget().tabText(2), "info");
    EXPECT_EQ(Left.ActivePage(), &Find<TTabSheet>(*Frame, "tsdb"));
    EXPECT_EQ(Left.TabIndex(), 1);

    auto& Right = Find<TPageControl>(*Frame, "pc");
    ASSERT_EQ(Right.PageCount(), 1);
    EXPECT_EQ(Right.TabWidget().tabText(0), "tsWelcome");
    EXPECT_EQ(Right.ActivePage(), &Find<TTabSheet>(*Frame, "tsWelcome"));
}

TEST(PageControl, DestroyingAPageRemovesItsTab)
{
    auto Frame = ReadFrame<TFormFrame>();
    auto& Left = Find<TPageControl>(*Frame, "pcdb");
    // The sheet is deleted through its owner's list. Its tab and its control go with it, and "db"
    // moves to index 0.
    delete &Find<TTabSheet>(*Frame, "tslist");
    ASSERT_EQ(Left.PageCount(), 2);
    EXPECT_EQ(Left.TabWidget().tabText(0), "db");
    EXPECT_EQ(Left.ControlCount(), 2);
}

TEST(Controls, DefaultsOfTheFormFrame)
{
    auto Frame = ReadFrame<TFormFrame>();
    auto& Status = Find<TStatusBar>(*Frame, "StatusBar1");
    EXPECT_EQ(Status.Align(), TAlign::alBottom);
    EXPECT_TRUE(Status.Bar().isSizeGripEnabled());
    EXPECT_TRUE(Status.Bar().currentMessage().isEmpty());
    EXPECT_EQ(Find<TSplitter>(*Frame, "Splitter1").Align(), TAlign::alLeft);

    auto& Viewer = Find<THtmlViewer>(*Frame, "HtmlViewer1");
    EXPECT_TRUE(Viewer.Browser().document()->isEmpty());
    EXPECT_EQ(Viewer.BorderStyle, "htFocused");
    EXPECT_EQ(Viewer.DefFontColor, "clForm");
    EXPECT_EQ(Viewer.PrintMarginLeft, 2);
    EXPECT_EQ(Viewer.PrintScale, 1);
    EXPECT_TRUE(Viewer.AutoSize);
    EXPECT_FALSE(Viewer.NoSelect());

    auto& Filter = Find<TTreeFilterEdit>(*Frame, "tfelist");
    EXPECT_EQ(Filter.ButtonWidth(), 29);
    EXPECT_EQ(Filter.NumGlyphs(), 1);
    // MaxLength 0 is taken as no limit: the inner Qt edit gets a limit of over a million
    // characters.
    EXPECT_EQ(Filter.MaxLength(), 0);
    EXPECT_GT(Filter.Edit().maxLength(), 1000000);
}

TEST(Controls, ShowingFollowsTheWindowEvenMinimized)
{
    TTestFrame Frame;
    Frame.SetBounds(10, 10, 200, 100);
    EXPECT_FALSE(Frame.Showing());
    ShowAndSettle(Frame);
    EXPECT_TRUE(Frame.Showing());
    Frame.Widget()->showMinimized();
    QApplication::processEvents();
    // Minimizing does not make Showing false; hiding the widget does.
    EXPECT_TRUE(Frame.Showing());
    Frame.Widget()->hide();
    EXPECT_FALSE(Frame.Showing());
}

TEST(Controls, TabKeyFollowsTabOrderNotReadingOrder)
{
    auto Frame = ReadFrame<TTabFrame>();
    ShowAndSettle(*Frame);
    // Qt delivers keyboard focus only inside the active window, so the frame is made active before
    // any Tab key is sent.
    QApplication::setActiveWindow(Frame->Widget());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame->Widget()));

    struct TStep
    {
        const char* From;
        QWidget* To;
    };
    // Each step expects the next control in tab order, not in reading order. Tabbing onto a filter
    // box lands in its inner line edit.
    const TStep Steps[] = {
        {"tvfirst", Find<TControl>(*Frame, "tvsecond").Widget()},
        {"tvdb", &Find<TTreeFilterEdit>(*Frame, "tfedb").Edit()},
        {"tvlist", Find<TControl>(*Frame, "tvdb").Widget()},
    };
    for (const TStep& Step : Steps) {
        QWidget* From = Find<TControl>(*Frame, Step.From).Widget();
        From->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), From) << Step.From;
        QTest::keyClick(From, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), Step.To) << "Tab from " << Step.From;
    }
}

TEST(Controls, BadDescriptionsFailNamingTheProperty)
{
    // Each description is read in its own try block, so both errors are checked, and each message
    // must name the component and the bad property.
    try {
        ReadFrame<TBadPropertyFrame>();
        FAIL() << "unknown property accepted";
    } catch (const EReadError& E) {
        EXPECT_NE(std::string(E.what()).find("mmo.Colour"), std::string::npos) << E.what();
    }
    try {
        ReadFrame<TBadAlignFrame>();
        FAIL() << "unknown alignment accepted";
    } catch (const EReadError& E) {
        EXPECT_NE(std::string(E.what()).find("mmo.Align"), std::string::npos) << E.what();
    }
}

} // namespace
