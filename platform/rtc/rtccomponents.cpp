#include "platform/rtc/rtccomponents.h"

#include "platform/classes/classregistry.h"
#include "platform/classes/reader.h"

namespace {

const TRegisterComponentClass<TRtcHttpServer> RegisterHttpServer("TRtcHttpServer");
const TRegisterComponentClass<TRtcDataProvider> RegisterDataProvider("TRtcDataProvider");
const TRegisterComponentClass<TRtcFunctionGroup> RegisterFunctionGroup("TRtcFunctionGroup");
const TRegisterComponentClass<TRtcScriptEngine> RegisterScriptEngine("TRtcScriptEngine");

// Where a designer showed the component; nothing at run time.
bool IsDesignerPosition(const std::string& PropName, const TPropValue& Value)
{
    return Value.Kind == TPropValue::vaInt && (PropName == "Left" || PropName == "Top");
}

} // namespace

void TRtcHttpServer::SetProperty(const std::string& PropName, const TPropValue& Value,
                                 TReader& Reader)
{
    if (PropName == "ServerPort" && Value.Kind == TPropValue::vaString)
        ServerPort = Value.Text;
    else if (!IsDesignerPosition(PropName, Value))
        TComponent::SetProperty(PropName, Value, Reader);
}

void TRtcDataProvider::SetProperty(const std::string& PropName, const TPropValue& Value,
                                   TReader& Reader)
{
    if (PropName == "Server" && Value.Kind == TPropValue::vaIdent)
        Reader.FixupReference(Value.Text, [this](TComponent* Target) {
            Server = dynamic_cast<TRtcHttpServer*>(Target);
        });
    else if (!IsDesignerPosition(PropName, Value))
        TComponent::SetProperty(PropName, Value, Reader);
}

void TRtcFunctionGroup::SetProperty(const std::string& PropName, const TPropValue& Value,
                                    TReader& Reader)
{
    if (!IsDesignerPosition(PropName, Value))
        TComponent::SetProperty(PropName, Value, Reader);
}

void TRtcScriptEngine::SetProperty(const std::string& PropName, const TPropValue& Value,
                                   TReader& Reader)
{
    if (PropName == "FunctionGroup" && Value.Kind == TPropValue::vaIdent)
        Reader.FixupReference(Value.Text, [this](TComponent* Target) {
            FunctionGroup = dynamic_cast<TRtcFunctionGroup*>(Target);
        });
    else if (PropName == "ScriptOpen" && Value.Kind == TPropValue::vaString)
        ScriptOpen = Value.Text;
    else if (PropName == "ScriptClose" && Value.Kind == TPropValue::vaString)
        ScriptClose = Value.Text;
    else if (!IsDesignerPosition(PropName, Value))
        TComponent::SetProperty(PropName, Value, Reader);
}
