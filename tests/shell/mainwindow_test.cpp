/*
 * Tests the main window Tfrmmain as built from its stored description. It covers the bound fields,
 * the tab pages, the layout at two screen densities, tab order, the filter box's case conversion
 * and the splitter's drag limit. Every test builds the form through MainWindowTest::Build, which
 * deletes any earlier form, sets the density and has the application create a new one. RectOf
 * reads the layout back from the Qt widgets, and NextTabStop walks Qt's focus chain the way the
 * Tab key moves.
 */
#include "platform/classes/reader.h"
#include "platform/forms/application.h"
#include "platform/forms/screen.h"
#include "shell/ufrmmain.h"
#include "tests/support/programglobals.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct TRect
{
    int Left, Top, Width, Height;
    // The defaulted comparison lets EXPECT_EQ compare whole rectangles, and operator<< below
    // prints them on a failure.
    bool operator==(const TRect&) const = default;
};

std::ostream& operator<<(std::ostream& Out, const TRect& R)
{
    return Out << R.Left << "," << R.Top << "," << R.Width << "," << R.Height;
}

TRect RectOf(const TControl* Control)
{
    // geometry() is relative to the parent widget, or to the screen for a window.
    const QRect G = Control->Widget()->geometry();
    return {G.x(), G.y(), G.width(), G.height()};
}

QWidget* NextTabStop(QWidget* From)
{
    QWidget* Next = From->nextInFocusChain();
    // Skips widgets that take no Tab focus and stops if the chain comes back round to the start.
    while (Next != From && !(Next->focusPolicy() & Qt::TabFocus))
        Next = Next->nextInFocusChain();
    // Follows focus proxies, so a control that forwards its focus is compared by the widget that
    // really receives it.
    while (Next->focusProxy())
        Next = Next->focusProxy();
    return Next;
}

// Builds the main window for a screen of the given density, in place of one built before.
class MainWindowTest : public vxtest::ProgramGlobalsTest
{
protected:
    Tfrmmain* Build(int PixelsPerInch)
    {
        // frmmain may still hold a form from an earlier Build in the same test.
        delete frmmain;
        Screen.PixelsPerInch = PixelsPerInch;
        Application->Scaled = true;
        Application->CreateForm(frmmain);
        return frmmain;
    }
};

TEST_F(MainWindowTest, EveryPublishedFieldIsBoundToItsComponent)
{
    Tfrmmain* F = Build(120);
    const std::vector<std::pair<TComponent*, std::string>> Fields = {
        {F->HtmlViewer1, "HtmlViewer1"},
        {F->mmolog, "mmolog"},
        {F->mmoinfo, "mmoinfo"},
        {F->mm, "mm"},
        {F->pcdb, "pcdb"},
        {F->pc, "pc"},
        {F->Splitter1, "Splitter1"},
        {F->StatusBar1, "StatusBar1"},
        {F->TabSheet1, "TabSheet1"},
        {F->tsWelcome, "tsWelcome"},
        {F->tfedb, "tfedb"},
        {F->tsdb, "tsdb"},
        {F->tfelist, "tfelist"},
        {F->tvlist, "tvlist"},
        {F->tslist, "tslist"},
        {F->tvdb, "tvdb"},
    };
    for (const auto& [Component, Name] : Fields) {
        ASSERT_NE(Component, nullptr) << Name;
        EXPECT_EQ(Component->Name, Name);
        EXPECT_EQ(Component->Owner(), F);
    }
    // Sixteen matches the field list, so the form owns no component beyond its published fields.
    EXPECT_EQ(F->ComponentCount(), 16);
    EXPECT_EQ(F->Menu(), F->mm);
    EXPECT_EQ(F->Caption(), "frmmain");
    EXPECT_EQ(F->Widget()->windowTitle(), "frmmain");
    // Created hidden; nothing is shown until a test calls show().
    EXPECT_FALSE(F->Widget()->isVisible());
    EXPECT_EQ(Application->MainForm(), F);
}

TEST_F(MainWindowTest, TabsAndActivePages)
{
    Tfrmmain* F = Build(120);
    QTabWidget& Left = F->pcdb->TabWidget();
    ASSERT_EQ(Left.count(), 3);
    EXPECT_EQ(Left.tabText(0), "list");
    EXPECT_EQ(Left.tabText(1), "db");
    EXPECT_EQ(Left.tabText(2), "info");
    // The stored active page is the second tab, not the first.
    EXPECT_EQ(F->pcdb->ActivePage(), F->tsdb);
    EXPECT_EQ(F->pcdb->TabIndex(), 1);
    QTabWidget& Right = F->pc->TabWidget();
    ASSERT_EQ(Right.count(), 1);
    EXPECT_EQ(Right.tabText(0), "tsWelcome");
    EXPECT_EQ(F->pc->ActivePage(), F->tsWelcome);
    EXPECT_EQ(F->mmolog->Lines.Count(), 0);
    EXPECT_EQ(F->mmoinfo->Lines.Count(), 0);
}

// Stored sizes are at 120 pixels per inch; at 96 they shrink to four fifths.
TEST_F(MainWindowTest, LayoutAtDesignDensityAndAtFourFifths)
{
    struct TCase
    {
        int PixelsPerInch;
        TRect Client, StatusBar, Log, Left, Splitter, Right;
    };
    // At 96 each stored size is scaled by 4/5 and rounded: 853 gives 682, 29 gives 23, 113 gives
    // 90 and 6 gives 5. The last pane takes what is left after rounding. The right pane gets 682 −
    // 200 − 5 = 477 rather than 478, and the left pane gets 537 − 23 − 90 = 424 rather than 423.
    const std::vector<TCase> Cases = {
        {120,
         {314, 145, 853, 671},
         {0, 642, 853, 29},
         {0, 529, 853, 113},
         {0, 0, 250, 529},
         {250, 0, 6, 529},
         {256, 0, 597, 529}},
        {96,
         {314, 145, 682, 537},
         {0, 514, 682, 23},
         {0, 424, 682, 90},
         {0, 0, 200, 424},
         {200, 0, 5, 424},
         {205, 0, 477, 424}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.PixelsPerInch);
        Tfrmmain* F = Build(Case.PixelsPerInch);
        EXPECT_EQ(RectOf(F), Case.Client);
        EXPECT_EQ(RectOf(F->StatusBar1), Case.StatusBar);
        EXPECT_EQ(RectOf(F->mmolog), Case.Log);
        EXPECT_EQ(RectOf(F->pcdb), Case.Left);
        EXPECT_EQ(RectOf(F->Splitter1), Case.Splitter);
        EXPECT_EQ(RectOf(F->pc), Case.Right);
        if (Case.PixelsPerInch == 120) {
            // At the design density the stored sizes tile the client exactly, in both height and
            // width.
            EXPECT_EQ(Case.Log.Height + Case.StatusBar.Height + Case.Left.Height, 671);
            EXPECT_EQ(Case.Left.Width + Case.Splitter.Width + Case.Right.Width, 853);
        }
        // Inside each tree tab the filter box lies on top, the tree below it, 2 px apart.
        // The page control sizes a page when it is shown.
        F->Widget()->show();
        const int Spacing = 2; // 2 * 4/5 rounds to 2 as well
        // 28 × 4/5 = 22.4 rounds to 22.
        const int FilterHeight = Case.PixelsPerInch == 120 ? 28 : 22;
        for (auto [Sheet, Filter, Tree] :
             {std::tuple{F->tslist, F->tfelist, F->tvlist}, {F->tsdb, F->tfedb, F->tvdb}}) {
            F->pcdb->SetActivePage(Sheet);
            // Lets the page control handle the switch, so the page has its final size before it is
            // measured.
            QCoreApplication::processEvents();
            const QSize Page = Sheet->Widget()->size();
            EXPECT_EQ(RectOf(Filter),
                      (TRect{Spacing, Spacing, Page.width() - 2 * Spacing, FilterHeight}));
            // The tree fills the rest of the page: it starts 2 px below the filter and ends 2 px
            // above the bottom, since its top plus its height comes to Page.height() − Spacing.
            EXPECT_EQ(RectOf(Tree),
                      (TRect{Spacing, 2 * Spacing + FilterHeight, Page.width() - 2 * Spacing,
                             Page.height() - 3 * Spacing - FilterHeight}));
        }
    }
}

TEST_F(MainWindowTest, TabOrderFollowsTheStoredOrderOfEachTreeTab)
{
    Tfrmmain* F = Build(120);
    EXPECT_EQ(F->tfelist->TabOrder(), 0);
    EXPECT_EQ(F->tvlist->TabOrder(), 1);
    EXPECT_EQ(F->tvdb->TabOrder(), 0);
    EXPECT_EQ(F->tfedb->TabOrder(), 1);
    // Tab moves on "list" from the filter box to the tree, on "db" from the tree to the box.
    EXPECT_EQ(NextTabStop(&F->tfelist->Edit()), F->tvlist->Widget());
    EXPECT_EQ(NextTabStop(F->tvdb->Widget()), &F->tfedb->Edit());
}

TEST_F(MainWindowTest, FilterBoxTurnsTypedTextIntoLowerCase)
{
    Tfrmmain* F = Build(120);
    EXPECT_EQ(F->tfedb->Edit().placeholderText(), "(过滤)");
    QTest::keyClicks(&F->tfedb->Edit(), "Users ÄB");
    // The non-ASCII Ä is lowered as well, unlike with LowerCase, which changes ASCII letters only.
    EXPECT_EQ(F->tfedb->Edit().text(), "users äb");
}

TEST_F(MainWindowTest, SplitterResizesTheLeftPaneDownToThirtyPixels)
{
    Tfrmmain* F = Build(120);
    F->Widget()->show();
    QWidget* Bar = F->Splitter1->Widget();
    // The grip is the bar's centre in its own coordinates, and each move is taken from it.
    const QPoint Grip(Bar->width() / 2, Bar->height() / 2);
    QTest::mousePress(Bar, Qt::LeftButton, {}, Grip);
    QTest::mouseMove(Bar, Grip + QPoint(-100, 0));
    QTest::mouseRelease(Bar, Qt::LeftButton, {}, Grip + QPoint(-100, 0));
    EXPECT_EQ(F->pcdb->Widget()->width(), 150);
    // The right pane gains what the left gives up: 853 − 150 − 6 = 697, up from 597.
    EXPECT_EQ(F->pc->Widget()->width(), 853 - 150 - 6);

    // A move of 400 px from 150 would take the left pane to −250, so the result shows the 30 px
    // floor; the splitter bar sits at the same x.
    const QPoint Now(Bar->width() / 2, Bar->height() / 2);
    QTest::mousePress(Bar, Qt::LeftButton, {}, Now);
    QTest::mouseMove(Bar, Now + QPoint(-400, 0));
    QTest::mouseRelease(Bar, Qt::LeftButton, {}, Now + QPoint(-400, 0));
    EXPECT_EQ(F->pcdb->Widget()->width(), 30);
    EXPECT_EQ(F->Splitter1->Widget()->x(), 30);
    // Hidden again, so the window is not left showing after the test.
    F->Widget()->hide();
}

} // namespace
