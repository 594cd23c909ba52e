/*
 * A page widget that keeps its tab caption and pushes each new caption to its tab while its parent
 * is a page control. Read client sizes set its bounds.
 */
#include "platform/controls/tabsheet.h"

#include "platform/classes/classregistry.h"
#include "platform/classes/reader.h"
#include "platform/controls/pagecontrol.h"

#include <QTabWidget>

static vxclasses::ComponentClassRegistration<TTabSheet> RegisterTTabSheet("TTabSheet");

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner, new QWidget) {}

void TTabSheet::SetCaption(const std::string& Value)
{
    // The caption is kept even without a page control parent, so Caption() returns it either way.
    FCaption = Value;
    if (auto* PageControl = dynamic_cast<TPageControl*>(Parent())) {
        QTabWidget& Tabs = PageControl->TabWidget();
        // The tab is found by the page's widget, not by the page's position among the parent's
        // controls.
        Tabs.setTabText(Tabs.indexOf(Widget()), QString::fromStdString(FCaption));
    }
}

void TTabSheet::SetProperty(const std::string& PropName, const vxclasses::PropValue& Value,
                            TReader& Reader)
{
    if (PropName == "Caption" && Value.Kind == vxclasses::PropValue::vaString)
        SetCaption(Value.Text);
    // The page control gives the page its size; the designed one is kept as the stored size.
    else if (PropName == "ClientWidth" && Value.Kind == vxclasses::PropValue::vaInt)
        SetBounds(Left(), Top(), static_cast<int>(Value.Integer), Height());
    else if (PropName == "ClientHeight" && Value.Kind == vxclasses::PropValue::vaInt)
        SetBounds(Left(), Top(), Width(), static_cast<int>(Value.Integer));
    else
        TWinControl::SetProperty(PropName, Value, Reader);
}
