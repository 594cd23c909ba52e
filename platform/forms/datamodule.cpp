#include "platform/forms/datamodule.h"

#include "platform/classes/reader.h"

void TDataModule::CreateFromDescription()
{
    TReader::ReadRootComponent(*this);
    if (FOnCreate)
        FOnCreate(this);
}

void TDataModule::SetProperty(const std::string& PropName, const vxclasses::PropValue& Value,
                              TReader& Reader)
{
    if (PropName == "OnCreate" && Value.Kind == vxclasses::PropValue::vaIdent)
        FOnCreate = Reader.MethodByName(Value.Text);
    else if (Value.Kind == vxclasses::PropValue::vaInt &&
             (PropName == "Height" || PropName == "Width" || PropName == "HorizontalOffset" ||
              PropName == "VerticalOffset"))
        ; // where a designer showed the module; nothing at run time
    else if (PropName == "OldCreateOrder" && Value.Kind == vxclasses::PropValue::vaIdent)
        ; // OnCreate runs after every component has loaded either way here
    else
        TComponent::SetProperty(PropName, Value, Reader);
}
