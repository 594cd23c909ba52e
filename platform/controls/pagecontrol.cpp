/*
 * Registers TPageControl, a container backed by a QTabWidget whose tabs are its TTabSheet
 * children. Inserting a TTabSheet adds its widget as a tab, and removing a control takes away its
 * tab. ActivePage and TabIndex read during loading are held until Loaded, when every page is
 * already a tab. There ActivePage wins over TabIndex.
 */
#include "platform/controls/pagecontrol.h"

#include "platform/classes/classregistry.h"
#include "platform/classes/reader.h"
#include "platform/controls/tabsheet.h"

#include <QTabWidget>

static vxclasses::ComponentClassRegistration<TPageControl> RegisterTPageControl("TPageControl");

TPageControl::TPageControl(TComponent* AOwner) : TWinControl(AOwner, new QTabWidget) {}

QTabWidget& TPageControl::TabWidget() const
{
    return *static_cast<QTabWidget*>(Widget());
}

int TPageControl::PageCount() const
{
    return TabWidget().count();
}

TTabSheet* TPageControl::ActivePage() const
{
    QWidget* Current = TabWidget().currentWidget();
    // There is no current widget while the control has no tabs.
    if (!Current)
        return nullptr;
    // Maps the current tab back to its child control. A matching child that is not a TTabSheet
    // yields null.
    for (int I = 0; I < ControlCount(); ++I)
        if (Controls(I)->Widget() == Current)
            return dynamic_cast<TTabSheet*>(Controls(I));
    return nullptr;
}

int TPageControl::TabIndex() const
{
    return TabWidget().currentIndex();
}

void TPageControl::SetActivePage(TTabSheet* Page)
{
    // While loading, only the last value is kept. Outside loading, a page that is not a child of
    // this control is ignored.
    if (Loading())
        FLoadedActivePage = Page;
    else if (Page && Page->Parent() == this)
        TabWidget().setCurrentWidget(Page->Widget());
}

void TPageControl::SetTabIndex(int Index)
{
    if (Loading())
        FLoadedTabIndex = Index;
    else
        TabWidget().setCurrentIndex(Index);
}

void TPageControl::SetProperty(const std::string& PropName, const vxclasses::PropValue& Value,
                               TReader& Reader)
{
    if (PropName == "ActivePage" && Value.Kind == vxclasses::PropValue::vaIdent) {
        // The named component is resolved by the reader, which calls back with it. The page is set
        // in that callback, not here.
        Reader.FixupReference(Value.Text, [this](TComponent* Target) {
            auto* Page = dynamic_cast<TTabSheet*>(Target);
            if (!Page)
                throw EReadError("Error reading " + Name + ".ActivePage: " + Target->Name +
                                 " is not a TTabSheet");
            SetActivePage(Page);
        });
    } else if (PropName == "TabIndex" && Value.Kind == vxclasses::PropValue::vaInt) {
        SetTabIndex(static_cast<int>(Value.Integer));
    } else {
        TWinControl::SetProperty(PropName, Value, Reader);
    }
}

void TPageControl::Loaded()
{
    // The base Loaded sets the tab order and alignment first. The held page or index is applied
    // after it.
    TWinControl::Loaded();
    if (FLoadedActivePage)
        SetActivePage(FLoadedActivePage);
    else if (FLoadedTabIndex >= 0)
        SetTabIndex(FLoadedTabIndex);
    // Cleared so that values from this load are not applied again by a later Loaded.
    FLoadedActivePage = nullptr;
    FLoadedTabIndex = -1;
}

void TPageControl::InsertControl(TControl* Control)
{
    TWinControl::InsertControl(Control);
    // The tab takes the page's Caption at the moment of insertion.
    if (auto* Page = dynamic_cast<TTabSheet*>(Control))
        TabWidget().addTab(Page->Widget(), QString::fromStdString(Page->Caption()));
}

void TPageControl::RemoveControl(TControl* Control)
{
    // Checked by widget: a page being destroyed is no longer a TTabSheet here.
    const int Index = TabWidget().indexOf(Control->Widget());
    if (Index >= 0)
        TabWidget().removeTab(Index);
    // The tab is removed before the base call detaches the widget from its parent.
    TWinControl::RemoveControl(Control);
}
