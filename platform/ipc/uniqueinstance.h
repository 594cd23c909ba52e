#pragma once

#include "platform/classes/component.h"

#include <string>

// Guards against a second instance in the user's session. At its Loaded, with Enabled, it
// claims the channel "tuniqueinstance_" + Identifier; when another instance holds it, this start
// shows no main form and ends once its start-up is over. The running instance is not told.
// The channel is held until the program's finalisation.
class TUniqueInstance : public TComponent
{
public:
    using TComponent::TComponent;

    bool Enabled = false;
    std::string Identifier;
    int UpdateInterval = 1000;

    void Loaded() override;
    void SetProperty(const std::string& PropName, const TPropValue& Value,
                     TReader& Reader) override;
};
