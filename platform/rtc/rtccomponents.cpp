/*
 * Registers the four network component classes under their names and gives each one a SetProperty
 * that reads its own properties from a component description. Each override takes a property it
 * knows only when the value has the expected kind. Integer Left and Top values are dropped, and
 * every other property, including a known name with an unexpected kind, goes on to
 * TComponent::SetProperty.
 */
#include "platform/rtc/rtccomponents.h"

#include "platform/classes/classregistry.h"
#include "platform/classes/reader.h"

namespace {

const vxclasses::ComponentClassRegistration<TRtcHttpServer> RegisterHttpServer("TRtcHttpServer");
const vxclasses::ComponentClassRegistration<TRtcDataProvider>
    RegisterDataProvider("TRtcDataProvider");
const vxclasses::ComponentClassRegistration<TRtcFunctionGroup>
    RegisterFunctionGroup("TRtcFunctionGroup");
const vxclasses::ComponentClassRegistration<TRtcScriptEngine>
    RegisterScriptEngine("TRtcScriptEngine");

// Where a designer showed the component; nothing at run time.
bool IsDesignerPosition(const std::string& PropName, const vxclasses::PropValue& Value)
{
    // Only integer values are dropped, so a Left or Top of another kind still reaches
    // TComponent::SetProperty.
    return Value.Kind == vxclasses::PropValue::vaInt && (PropName == "Left" || PropName == "Top");
}

} // namespace

void TRtcHttpServer::SetProperty(const std::string& PropName, const vxclasses::PropValue& Value,
                                 TReader& Reader)
{
    if (PropName == "ServerPort" && Value.Kind == vxclasses::PropValue::vaString)
        ServerPort = Value.Text;
    else if (!IsDesignerPosition(PropName, Value))
        TComponent::SetProperty(PropName, Value, Reader);
}

void TRtcDataProvider::SetProperty(const std::string& PropName, const vxclasses::PropValue& Value,
                                   TReader& Reader)
{
    if (PropName == "Server" && Value.Kind == vxclasses::PropValue::vaIdent)
        Reader.FixupReference(Value.Text, [this](TComponent* Target) {
            Server = dynamic_cast<TRtcHttpServer*>(Target);
        });
    else if (!IsDesignerPosition(PropName, Value))
        TComponent::SetProperty(PropName, Value, Reader);
}

void TRtcFunctionGroup::SetProperty(const std::string& PropName, const vxclasses::PropValue& Value,
                                    TReader& Reader)
{
    if (!IsDesignerPosition(PropName, Value))
        TComponent::SetProperty(PropName, Value, Reader);
}

void TRtcScriptEngine::SetProperty(const std::string& PropName, const vxclasses::PropValue& Value,
                                   TReader& Reader)
{
    if (PropName == "FunctionGroup" && Value.Kind == vxclasses::PropValue::vaIdent)
        Reader.FixupReference(Value.Text, [this](TComponent* Target) {
            // This is the same deferred link as Server above; a target that is not a
            // TRtcFunctionGroup gives nullptr.
            FunctionGroup = dynamic_cast<TRtcFunctionGroup*>(Target);
        });
    else if (PropName == "ScriptOpen" && Value.Kind == vxclasses::PropValue::vaString)
        ScriptOpen = Value.Text;
    else if (PropName == "ScriptClose" && Value.Kind == vxclasses::PropValue::vaString)
        ScriptClose = Value.Text;
    else if (!IsDesignerPosition(PropName, Value))
        TComponent::SetProperty(PropName, Value, Reader);
}
