#pragma once

#include "platform/classes/component.h"

#include <QPointer>
#include <QWidget>

#include <string>
#include <vector>

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

class TWinControl;

// A visible control: it stands for one Qt widget, which it deletes with itself.
// Sizes are stored as the description gives them and scaled by ScaleBy.
class TControl : public TComponent
{
public:
    TControl(TComponent* AOwner, QWidget* Widget);
    ~TControl() override;

    QWidget* Widget() const { return FWidget; }
    TWinControl* Parent() const { return FParent; }
    void SetParent(TWinControl* AParent);

    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign Value);
    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
    int BorderSpacingAround() const { return FBorderSpacingAround; }
    int TabOrder() const { return FTabOrder; }

    // Multiplies every stored size by M / D, rounding to the nearest pixel.
    virtual void ScaleBy(int M, int D);

    void SetProperty(const std::string& PropName, const vxclasses::PropValue& Value,
                     TReader& Reader) override;
    void SetParentComponent(TComponent* AParent) override;

protected:
    static int Scale(int Value, int M, int D);

private:
    QPointer<QWidget> FWidget;
    TWinControl* FParent = nullptr;
    TAlign FAlign = TAlign::alNone;
    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    int FBorderSpacingAround = 0;
    int FTabOrder = -1;
};

// A control that holds other controls and places them by their Align.
class TWinControl : public TControl
{
public:
    TWinControl(TComponent* AOwner, QWidget* Widget);
    ~TWinControl() override;

    // The widget that child controls are placed in.
    virtual QWidget* ClientWidget() const { return Widget(); }
    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* Controls(int Index) const { return FControls.at(Index); }

    // TWinControl.Showing: visible on screen, whatever its window state.
    bool Showing() const;

    // Lays out the aligned children: top and bottom ones first, then left and right, then the
    // client one, each group in the order the children were added. Neighbours share the larger
    // of their two spacings.
    void AlignControls();
    void ScaleBy(int M, int D) override;
    void Loaded() override;

protected:
    virtual void InsertControl(TControl* Control);
    virtual void RemoveControl(TControl* Control);
    friend class TControl;

private:
    std::vector<TControl*> FControls;
    class TAlignFilter* FAlignFilter = nullptr;
};
