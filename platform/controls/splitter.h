#pragma once

#include "platform/controls/control.h"

// A bar that resizes, when dragged with the mouse, the control aligned on the same side just
// before it, then lets the parent lay out again. Neither that control nor the parent's client
// control gets smaller than MinSize.
class TSplitter : public TControl
{
public:
    static constexpr int MinSize = 30;

    explicit TSplitter(TComponent* AOwner);

private:
    friend class TSplitterBar;
    bool Horizontal() const;
    void BeginDrag(int GlobalPos);
    void DragTo(int GlobalPos);
    void EndDrag() { FResized = nullptr; }

    TControl* FResized = nullptr;
    int FStartPos = 0;
    int FStartSize = 0;
    int FMaxSize = 0;
};
