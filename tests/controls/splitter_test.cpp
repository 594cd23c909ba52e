/*
 * Tests TSplitter by dragging it with simulated mouse events between a left-aligned tree view and
 * a client memo in a shown 400 by 300 frame. SetUp places the three controls, and the tests check
 * the resulting widget geometries. They also check the 30-pixel minimum kept on each side and that
 * a move without a pressed button changes nothing.
 */
#include "platform/controls/memo.h"
#include "platform/controls/splitter.h"
#include "platform/controls/treeview.h"
#include "tests/controls/testframes.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A left tree, the splitter, and a client memo, in a 400 x 300 window.
class SplitterDrag : public testing::Test
{
protected:
    void SetUp() override
    {
        Frame.SetBounds(0, 0, 400, 300);
        // The height of 10 is overridden by alLeft to the frame's 300; the width of 100 is kept.
        Left.SetBounds(0, 0, 100, 10);
        Left.SetAlign(TAlign::alLeft);
        Left.SetParent(&Frame);
        Client.SetAlign(TAlign::alClient);
        Client.SetParent(&Frame);
        Splitter.SetWidth(6);
        // Parented after Left, so alignment puts the 6-pixel bar just right of it, at x 100.
        Splitter.SetParent(&Frame);
        Frame.Widget()->show();
        // Mapping between coordinates and the simulated mouse events both need a window that is
        // actually shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Frame.Widget()));
    }

    // The mouse as the user moves it: from the splitter's middle, by Delta pixels, in steps.
    void Drag(int Delta)
    {
        QWidget* Bar = Splitter.Widget();
        // x 3 is the middle of the 6-pixel bar and y 150 is half the height. Points are kept
        // global because the bar moves during the drag, so each point is mapped back into the
        // bar's current place.
        const QPoint Start = Bar->mapToGlobal(QPoint(3, 150));
        QTest::mousePress(Bar, Qt::LeftButton, {}, Bar->mapFromGlobal(Start));
        for (int Step = 1; Step <= 4; ++Step) {
            // Integer steps: a Delta of 50 moves to 12, 25, 37 and 50.
            const QPoint Now = Start + QPoint(Delta * Step / 4, 0);
            QTest::mouseMove(Bar, Bar->mapFromGlobal(Now));
        }
        // The release is at the full Delta even when the split was clamped earlier.
        QTest::mouseRelease(Bar, Qt::LeftButton, {}, Bar->mapFromGlobal(Start + QPoint(Delta, 0)));
        QApplication::processEvents();
    }

    TTestFrame Frame;
    TTreeView Left{&Frame};
    TMemo Client{&Frame};
    TSplitter Splitter{&Frame};
};

TEST_F(SplitterDrag, StartsAsAlignedToTheLeft)
{
    EXPECT_EQ(Placed(Left), QRect(0, 0, 100, 300));
    EXPECT_EQ(Placed(Splitter), QRect(100, 0, 6, 300));
    EXPECT_EQ(Placed(Client), QRect(106, 0, 294, 300));
}

TEST_F(SplitterDrag, ResizesTheLeftControlAndTheClientTakesTheRest)
{
    Drag(50);
    // 100 + 50 gives 150; the client starts at 156 after the bar and is 400 - 156 = 244 wide.
    EXPECT_EQ(Placed(Left), QRect(0, 0, 150, 300));
    EXPECT_EQ(Placed(Splitter), QRect(150, 0, 6, 300));
    EXPECT_EQ(Placed(Client), QRect(156, 0, 244, 300));
    Drag(-20);
    // The second drag starts from the new position: 150 - 20 = 130.
    EXPECT_EQ(Left.Width(), 130);
}

TEST_F(SplitterDrag, LeftControlKeepsAtLeastThirtyPixels)
{
    Drag(-300);
    // 100 - 300 would be negative, so the width is clamped to 30; the client then starts at 36 and
    // is 364 wide.
    EXPECT_EQ(Placed(Left), QRect(0, 0, 30, 300));
    EXPECT_EQ(Placed(Client), QRect(36, 0, 364, 300));
}

TEST_F(SplitterDrag, ClientControlKeepsAtLeastThirtyPixels)
{
    Drag(1000);
    // The client keeps 30 pixels at x 370, so the bar sits at 364 and Left is 364 wide.
    EXPECT_EQ(Placed(Client), QRect(370, 0, 30, 300));
    EXPECT_EQ(Left.Width(), 364);
}

TEST_F(SplitterDrag, MovingWithoutPressingDoesNothing)
{
    QWidget* Bar = Splitter.Widget();
    // No press comes first, so both moves must leave the width at 100.
    QTest::mouseMove(Bar, QPoint(3, 10));
    QTest::mouseMove(Bar, QPoint(60, 10));
    EXPECT_EQ(Left.Width(), 100);
}

} // namespace
