/*
 * Wraps a Qt menu that the component owns; when the menu is read, integer Left and Top are dropped
 * and every other property goes to the base component.
 */
#include "platform/controls/popupmenu.h"

#include "platform/classes/classregistry.h"
#include "platform/classes/reader.h"
#include "platform/controls/propertyvalues.h"

#include <QMenu>

static vxclasses::ComponentClassRegistration<TPopupMenu> RegisterTPopupMenu("TPopupMenu");

// The QMenu has no Qt parent, so the unique pointer alone frees it along with the component.
TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner), FMenu(std::make_unique<QMenu>()) {}

TPopupMenu::~TPopupMenu() = default;

void TPopupMenu::SetProperty(const std::string& PropName, const vxclasses::PropValue& Value,
                             TReader& Reader)
{
    if (!vxcontrols::IsDesignerPosition(PropName, Value))
        TComponent::SetProperty(PropName, Value, Reader);
}
