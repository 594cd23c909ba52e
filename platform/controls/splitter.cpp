/*
 * A thin bar whose widget passes left-button presses, mouse moves and releases to the splitter. A
 * press finds the sibling to resize and the size limits, each move sets that sibling's size, and a
 * release ends the drag.
 */
#include "platform/controls/splitter.h"

#include "platform/classes/classregistry.h"

#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <limits>

static vxclasses::ComponentClassRegistration<TSplitter> RegisterTSplitter("TSplitter");

// The widget of a TSplitter: hands the mouse drag to it.
class TSplitterBar : public QWidget
{
public:
    explicit TSplitterBar(TSplitter& Splitter) : FSplitter(Splitter) {}

protected:
    void enterEvent(QEnterEvent*) override
    {
        setCursor(FSplitter.Horizontal() ? Qt::SplitHCursor : Qt::SplitVCursor);
    }
    void mousePressEvent(QMouseEvent* Event) override
    {
        if (Event->button() == Qt::LeftButton)
            FSplitter.BeginDrag(Along(*Event));
    }
    void mouseMoveEvent(QMouseEvent* Event) override { FSplitter.DragTo(Along(*Event)); }
    void mouseReleaseEvent(QMouseEvent* Event) override
    {
        if (Event->button() == Qt::LeftButton)
            FSplitter.EndDrag();
    }

private:
    // Screen coordinates: the bar itself moves while it is dragged.
    int Along(const QMouseEvent& Event) const
    {
        const QPoint Pos = Event.globalPosition().toPoint();
        return FSplitter.Horizontal() ? Pos.x() : Pos.y();
    }

    TSplitter& FSplitter;
};

// The bar widget only stores the reference here and calls back only on mouse events. By default
// the splitter is 5 pixels wide and aligned left.
TSplitter::TSplitter(TComponent* AOwner) : TControl(AOwner, new TSplitterBar(*this))
{
    SetAlign(TAlign::alLeft);
    SetWidth(5);
}

bool TSplitter::Horizontal() const
{
    return Align() == TAlign::alLeft || Align() == TAlign::alRight;
}

void TSplitter::BeginDrag(int GlobalPos)
{
    FResized = nullptr;
    TWinControl* Container = Parent();
    // A splitter that is unaligned or client-aligned has no side, so a press on it starts no drag.
    if (!Container || Align() == TAlign::alNone || Align() == TAlign::alClient)
        return;
    TControl* Client = nullptr;
    bool BeforeSplitter = true;
    // Among the visible siblings, the last one before the splitter in control order with the same
    // alignment is resized. The first client-aligned sibling anywhere bounds the size.
    for (int I = 0; I < Container->ControlCount(); ++I) {
        TControl* Sibling = Container->Controls(I);
        if (Sibling == this) {
            BeforeSplitter = false;
            continue;
        }
        if (!Sibling->Widget() || Sibling->Widget()->isHidden())
            continue;
        if (BeforeSplitter && Sibling->Align() == Align())
            FResized = Sibling;
        if (!Client && Sibling->Align() == TAlign::alClient)
            Client = Sibling;
    }
    if (!FResized)
        return;
    const auto SizeOf = [this](const TControl& Control) {
        return Horizontal() ? Control.Width() : Control.Height();
    };
    FStartPos = GlobalPos;
    FStartSize = SizeOf(*FResized);
    // The client may give up all but MinSize of its space: a start size of 100, a client of 400
    // and MinSize 30 give a limit of 470. The max keeps the limit at MinSize or more, so the clamp
    // range stays valid.
    FMaxSize = Client ? std::max(MinSize, FStartSize + SizeOf(*Client) - MinSize)
                      : std::numeric_limits<int>::max();
}

void TSplitter::DragTo(int GlobalPos)
{
    if (!FResized)
        return;
    int Delta = GlobalPos - FStartPos;
    // Right- and bottom-aligned controls grow as the mouse moves toward the left or top, so the
    // offset is turned around.
    if (Align() == TAlign::alRight || Align() == TAlign::alBottom)
        Delta = -Delta;
    const int NewSize = std::clamp(FStartSize + Delta, MinSize, FMaxSize);
    if (Horizontal())
        FResized->SetWidth(NewSize);
    else
        FResized->SetBounds(FResized->Left(), FResized->Top(), FResized->Width(), NewSize);
}
