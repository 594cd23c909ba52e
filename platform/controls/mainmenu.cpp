#include "platform/controls/mainmenu.h"

#include "platform/classes/classregistry.h"
#include "platform/classes/reader.h"
#include "platform/controls/propertyvalues.h"

static TRegisterComponentClass<TMainMenu> RegisterTMainMenu("TMainMenu");

void TMainMenu::SetProperty(const std::string& PropName, const TPropValue& Value, TReader& Reader)
{
    if (!vxcontrols::IsDesignerPosition(PropName, Value))
        TComponent::SetProperty(PropName, Value, Reader);
}
