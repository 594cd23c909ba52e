#pragma once

#include "platform/classes/component.h"

// A window's menu bar. It holds no items here; nothing of the program adds any.
class TMainMenu : public TComponent
{
public:
    explicit TMainMenu(TComponent* AOwner) : TComponent(AOwner) {}

    void SetProperty(const std::string& PropName, const vxclasses::PropValue& Value,
                     TReader& Reader) override;
};
