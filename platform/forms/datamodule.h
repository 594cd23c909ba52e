#pragma once

#include "platform/classes/component.h"

// A non-visual container built from its form description.
class TDataModule : public TComponent
{
public:
    explicit TDataModule(TComponent* AOwner) : TComponent(AOwner) {}

    // The construction proper: reads the description, then runs OnCreate.
    void CreateFromDescription();

    void SetProperty(const std::string& PropName, const vxclasses::PropValue& Value,
                     TReader& Reader) override;

private:
    TNotifyEvent FOnCreate;
};
