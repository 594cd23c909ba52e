#include "platform/controls/control.h"

#include "platform/classes/reader.h"
#include "platform/controls/propertyvalues.h"

#include <QEvent>
#include <QObject>

#include <algorithm>
#include <cstdint>
#include <optional>

// Re-aligns a container's children whenever its client widget changes size. While an alignment
// runs, children placed by it must not ask for another one.
class TAlignFilter : public QObject
{
public:
    explicit TAlignFilter(TWinControl& Container) : FContainer(Container) {}

    bool Aligning = false;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Resize && Watched == FContainer.ClientWidget())
            FContainer.AlignControls();
        return false;
    }

private:
    TWinControl& FContainer;
};

namespace {

std::optional<TAlign> AlignFromName(const std::string& Name)
{
    static const std::pair<const char*, TAlign> Names[] = {
        {"alNone", TAlign::alNone}, {"alTop", TAlign::alTop},     {"alBottom", TAlign::alBottom},
        {"alLeft", TAlign::alLeft}, {"alRight", TAlign::alRight}, {"alClient", TAlign::alClient},
    };
    for (const auto& [Text, Align] : Names)
        if (Name == Text)
            return Align;
    return std::nullopt;
}

// Hidden by the program (Visible = False), as opposed to not shown yet.
bool ExplicitlyHidden(const QWidget& Widget)
{
    return Widget.isHidden() && Widget.testAttribute(Qt::WA_WState_ExplicitShowHide);
}

// The Qt tab chain of the siblings follows their TabOrder; siblings without one keep their place.
void ApplyTabOrder(const TWinControl& Container)
{
    std::vector<TControl*> Ordered;
    for (int I = 0; I < Container.ControlCount(); ++I)
        if (Container.Controls(I)->TabOrder() >= 0 && Container.Controls(I)->Widget())
            Ordered.push_back(Container.Controls(I));
    std::stable_sort(Ordered.begin(), Ordered.end(),
                     [](TControl* A, TControl* B) { return A->TabOrder() < B->TabOrder(); });
    for (size_t I = 1; I < Ordered.size(); ++I)
        QWidget::setTabOrder(Ordered[I - 1]->Widget(), Ordered[I]->Widget());
}

} // namespace

TControl::TControl(TComponent* AOwner, QWidget* Widget) : TComponent(AOwner), FWidget(Widget) {}

TControl::~TControl()
{
    if (FParent)
        FParent->RemoveControl(this);
    delete FWidget.data();
}

void TControl::SetParent(TWinControl* AParent)
{
    if (AParent == FParent)
        return;
    if (FParent)
        FParent->RemoveControl(this);
    FParent = AParent;
    if (FParent)
        FParent->InsertControl(this);
}

void TControl::SetAlign(TAlign Value)
{
    if (Value == FAlign)
        return;
    FAlign = Value;
    SetBounds(FLeft, FTop, FWidth, FHeight);
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    if (!FWidget)
        return;
    if (FParent && FAlign != TAlign::alNone && !FParent->FAlignFilter->Aligning) {
        // The parent's alignment decides the place; while loading, its Loaded does that.
        if (!Loading() && !FParent->Loading())
            FParent->AlignControls();
        return;
    }
    if (FParent) {
        // A page of a page control is placed by the page control, not by its stored bounds.
        if (FWidget->parentWidget() == FParent->ClientWidget())
            FWidget->setGeometry(FLeft, FTop, FWidth, FHeight);
    } else if (FWidget->isWindow()) {
        // A window's Left and Top are those of its frame; Width and Height those of its client.
        FWidget->move(FLeft, FTop);
        FWidget->resize(FWidth, FHeight);
    }
}

void TControl::ScaleBy(int M, int D)
{
    FBorderSpacingAround = Scale(FBorderSpacingAround, M, D);
    SetBounds(Scale(FLeft, M, D), Scale(FTop, M, D), Scale(FWidth, M, D), Scale(FHeight, M, D));
}

int TControl::Scale(int Value, int M, int D)
{
    // As MulDiv: the exact quotient rounded to the nearest integer, halves away from zero.
    const int64_t Product = static_cast<int64_t>(Value) * M;
    const int64_t Divisor = D < 0 ? -static_cast<int64_t>(D) : D;
    const int64_t Magnitude = ((Product < 0 ? -Product : Product) + Divisor / 2) / Divisor;
    return static_cast<int>((Product < 0) != (D < 0) ? -Magnitude : Magnitude);
}

void TControl::SetProperty(const std::string& PropName, const vxclasses::PropValue& Value,
                           TReader& Reader)
{
    if (Value.Kind == vxclasses::PropValue::vaInt) {
        const int Number = static_cast<int>(Value.Integer);
        if (PropName == "Left")
            return SetBounds(Number, FTop, FWidth, FHeight);
        if (PropName == "Top")
            return SetBounds(FLeft, Number, FWidth, FHeight);
        if (PropName == "Width")
            return SetBounds(FLeft, FTop, Number, FHeight);
        if (PropName == "Height")
            return SetBounds(FLeft, FTop, FWidth, Number);
        if (PropName == "BorderSpacing.Around") {
            FBorderSpacingAround = Number;
            return SetBounds(FLeft, FTop, FWidth, FHeight);
        }
        if (PropName == "TabOrder") {
            FTabOrder = Number;
            return;
        }
    } else if (Value.Kind == vxclasses::PropValue::vaIdent) {
        if (PropName == "Align") {
            const std::optional<TAlign> Align = AlignFromName(Value.Text);
            if (!Align)
                throw EReadError("Error reading " + Name + ".Align: Invalid property value");
            return SetAlign(*Align);
        }
        if (PropName == "Visible" && vxcontrols::IsBoolean(Value)) {
            // A widget without a parent would become a window of its own if shown now; it is
            // shown when it gets its parent.
            if (FWidget && (!Value.IsTrue() || FWidget->parentWidget()))
                FWidget->setVisible(Value.IsTrue());
            return;
        }
    }
    TComponent::SetProperty(PropName, Value, Reader);
}

void TControl::SetParentComponent(TComponent* AParent)
{
    if (auto* Container = dynamic_cast<TWinControl*>(AParent))
        SetParent(Container);
}

TWinControl::TWinControl(TComponent* AOwner, QWidget* Widget)
    : TControl(AOwner, Widget), FAlignFilter(new TAlignFilter(*this))
{}

TWinControl::~TWinControl()
{
    // Nothing is left to place once the container goes.
    FAlignFilter->Aligning = true;
    while (!FControls.empty())
        FControls.back()->SetParent(nullptr);
    delete FAlignFilter;
}

bool TWinControl::Showing() const
{
    return Widget() && Widget()->isVisible();
}

void TWinControl::AlignControls()
{
    QWidget* Client = ClientWidget();
    if (!Client || FAlignFilter->Aligning)
        return;
    FAlignFilter->Aligning = true;

    // The space still free, and the spacing of the last control placed against each of its sides
    // (none yet: against the container's edge a control keeps its own spacing).
    int FreeLeft = 0, FreeTop = 0, FreeRight = Client->width(), FreeBottom = Client->height();
    int SpacingLeft = 0, SpacingTop = 0, SpacingRight = 0, SpacingBottom = 0;

    for (TAlign Side :
         {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient}) {
        for (TControl* Control : FControls) {
            if (Control->Align() != Side || !Control->Widget() || Control->Widget()->isHidden())
                continue;
            const int Own = Control->BorderSpacingAround();
            const int Left = FreeLeft + std::max(Own, SpacingLeft);
            const int Top = FreeTop + std::max(Own, SpacingTop);
            const int Right = FreeRight - std::max(Own, SpacingRight);
            const int Bottom = FreeBottom - std::max(Own, SpacingBottom);
            const int Width = std::max(0, Right - Left), Height = std::max(0, Bottom - Top);
            switch (Side) {
            case TAlign::alTop:
                Control->SetBounds(Left, Top, Width, Control->Height());
                FreeTop = Top + Control->Height();
                SpacingTop = Own;
                break;
            case TAlign::alBottom:
                Control->SetBounds(Left, Bottom - Control->Height(), Width, Control->Height());
                FreeBottom = Bottom - Control->Height();
                SpacingBottom = Own;
                break;
            case TAlign::alLeft:
                Control->SetBounds(Left, Top, Control->Width(), Height);
                FreeLeft = Left + Control->Width();
                SpacingLeft = Own;
                break;
            case TAlign::alRight:
                Control->SetBounds(Right - Control->Width(), Top, Control->Width(), Height);
                FreeRight = Right - Control->Width();
                SpacingRight = Own;
                break;
            case TAlign::alClient:
                Control->SetBounds(Left, Top, Width, Height);
                break;
            case TAlign::alNone:
                break;
            }
        }
    }
    FAlignFilter->Aligning = false;
}

void TWinControl::ScaleBy(int M, int D)
{
    TControl::ScaleBy(M, D);
    // The children are placed once, after all of them have their new sizes.
    FAlignFilter->Aligning = true;
    for (TControl* Control : FControls)
        Control->ScaleBy(M, D);
    FAlignFilter->Aligning = false;
    AlignControls();
}

void TWinControl::Loaded()
{
    TControl::Loaded();
    ApplyTabOrder(*this);
    AlignControls();
}

void TWinControl::InsertControl(TControl* Control)
{
    FControls.push_back(Control);
    QWidget* Child = Control->Widget();
    if (!Child)
        return;
    const bool Hidden = ExplicitlyHidden(*Child);
    Child->setParent(ClientWidget());
    Child->setVisible(!Hidden);
    ClientWidget()->installEventFilter(FAlignFilter);
    Control->SetBounds(Control->Left(), Control->Top(), Control->Width(), Control->Height());
}

void TWinControl::RemoveControl(TControl* Control)
{
    FControls.erase(std::remove(FControls.begin(), FControls.end(), Control), FControls.end());
    if (QWidget* Child = Control->Widget())
        Child->setParent(nullptr);
    if (Control->Align() != TAlign::alNone && !Loading())
        AlignControls();
}
