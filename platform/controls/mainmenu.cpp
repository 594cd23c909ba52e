/*
 * Registers TMainMenu for reading. A property that IsDesignerPosition accepts is dropped, and
 * every other property goes to TComponent.
 */
#include "platform/controls/mainmenu.h"

#include "platform/classes/classregistry.h"
#include "platform/classes/reader.h"
#include "platform/controls/propertyvalues.h"

static vxclasses::ComponentClassRegistration<TMainMenu> RegisterTMainMenu("TMainMenu");

void TMainMenu::SetProperty(const std::string& PropName, const vxclasses::PropValue& Value,
                            TReader& Reader)
{
    if (!vxcontrols::IsDesignerPosition(PropName, Value))
        TComponent::SetProperty(PropName, Value, Reader);
}
