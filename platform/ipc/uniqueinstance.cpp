#include "platform/ipc/uniqueinstance.h"

#include "platform/classes/classregistry.h"
#include "platform/classes/finalization.h"
#include "platform/classes/reader.h"
#include "platform/forms/application.h"
#include "platform/ipc/displaykey.h"
#include "platform/ipc/instancechannel.h"

#include <QGuiApplication>

#include <memory>

namespace {
const vxclasses::ComponentClassRegistration<TUniqueInstance>
    RegisterUniqueInstance("TUniqueInstance");
}

void TUniqueInstance::Loaded()
{
    TComponent::Loaded();
    if (!Enabled)
        return;
    // The display is the one that the application's platform plugin has connected to by now.
    std::unique_ptr<vxipc::InstanceChannel> Channel = vxipc::InstanceChannel::Claim(
        "tuniqueinstance_" + Identifier,
        vxipc::DisplayKey(QGuiApplication::platformName().toStdString()));
    if (!Channel) {
        Application->ShowMainForm = false;
        Application->Terminate();
        return;
    }
    // The channel outlives this component: it is released when the program finalises.
    vxclasses::AddFinalization([Held = std::shared_ptr<vxipc::InstanceChannel>(
                                    std::move(Channel))]() mutable { Held.reset(); });
}

void TUniqueInstance::SetProperty(const std::string& PropName, const vxclasses::PropValue& Value,
                                  TReader& Reader)
{
    if (PropName == "Enabled" && Value.Kind == vxclasses::PropValue::vaIdent)
        Enabled = Value.IsTrue();
    else if (PropName == "Identifier" && Value.Kind == vxclasses::PropValue::vaString)
        Identifier = Value.Text;
    else if (PropName == "UpdateInterval" && Value.Kind == vxclasses::PropValue::vaInt)
        UpdateInterval = static_cast<int>(Value.Integer);
    else if ((PropName == "Left" || PropName == "Top") && Value.Kind == vxclasses::PropValue::vaInt)
        ; // where a designer showed the component; nothing at run time
    else
        TComponent::SetProperty(PropName, Value, Reader);
}
