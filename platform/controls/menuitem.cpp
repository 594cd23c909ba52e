/*
 * Registers TMenuItem and backs each item with a QAction of its own. Caption, Enabled and Visible
 * live on that action. Triggering the action dispatches OnClick. SetProperty reads these from a
 * description, and SetParentComponent places the action into a popup menu or into a parent item's
 * submenu.
 */
#include "platform/controls/menuitem.h"

#include "platform/classes/classregistry.h"
#include "platform/classes/eventdispatch.h"
#include "platform/classes/reader.h"
#include "platform/controls/popupmenu.h"
#include "platform/controls/propertyvalues.h"

#include <QAction>
#include <QMenu>

static vxclasses::ComponentClassRegistration<TMenuItem> RegisterTMenuItem("TMenuItem");

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), FAction(std::make_unique<QAction>())
{
    // The action itself is the connection's context, so the connection ends when the item's action
    // is destroyed.
    QObject::connect(FAction.get(), &QAction::triggered, FAction.get(),
                     [this] { vxclasses::DispatchEvent(OnClick, this); });
}

TMenuItem::~TMenuItem() = default;

void TMenuItem::SetCaption(const std::string& Value)
{
    FCaption = Value;
    // A separator shows no text, so the "-" is cleared from the action.
    FAction->setSeparator(FCaption == "-");
    FAction->setText(FCaption == "-" ? QString() : QString::fromStdString(FCaption));
}

bool TMenuItem::Enabled() const
{
    return FAction->isEnabled();
}

void TMenuItem::SetEnabled(bool Value)
{
    FAction->setEnabled(Value);
}

bool TMenuItem::Visible() const
{
    return FAction->isVisible();
}

void TMenuItem::SetVisible(bool Value)
{
    FAction->setVisible(Value);
}

void TMenuItem::Add(TMenuItem& Item)
{
    // The submenu is made the first time a child is added, so an item without children shows no
    // submenu.
    if (!FSubMenu) {
        FSubMenu = std::make_unique<QMenu>();
        FAction->setMenu(FSubMenu.get());
    }
    // The submenu refers to Item's action, but Item still owns it.
    FSubMenu->addAction(&Item.Action());
}

void TMenuItem::SetProperty(const std::string& PropName, const vxclasses::PropValue& Value,
                            TReader& Reader)
{
    if (PropName == "Caption" && Value.Kind == vxclasses::PropValue::vaString)
        SetCaption(Value.Text);
    else if (PropName == "OnClick" && Value.Kind == vxclasses::PropValue::vaIdent)
        OnClick = Reader.MethodByName(Value.Text);
    else if (PropName == "Enabled" && vxcontrols::IsBoolean(Value))
        SetEnabled(Value.IsTrue());
    else if (PropName == "Visible" && vxcontrols::IsBoolean(Value))
        SetVisible(Value.IsTrue());
    else
        TComponent::SetProperty(PropName, Value, Reader);
}

// Attaches the item to the menu of a TPopupMenu or of a parent TMenuItem. A parent of any other
// kind leaves the item unattached.
void TMenuItem::SetParentComponent(TComponent* AParent)
{
    if (auto* Popup = dynamic_cast<TPopupMenu*>(AParent))
        Popup->Menu().addAction(FAction.get());
    else if (auto* ParentItem = dynamic_cast<TMenuItem*>(AParent))
        ParentItem->Add(*this);
}
