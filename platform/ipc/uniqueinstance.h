#pragma once

#include "platform/classes/component.h"

#include <string>

// Guards against a second instance of the user on the same display. At its Loaded, with Enabled,
// it claims the channel "tuniqueinstance_" + Identifier for the display that the application shows
// its windows on; when another instance holds it, this start shows no main form and ends once its
// start-up is over. The running instance is not told. Instances on other displays do not meet.
// The channel is held until the program's finalisation.
class TUniqueInstance : public TComponent
{
public:
    using TComponent::TComponent;

    bool Enabled = false;
    std::string Identifier;
    int UpdateInterval = 1000;

    void Loaded() override;
    void SetProperty(const std::string& PropName, const vxclasses::PropValue& Value,
                     TReader& Reader) override;
};
