#pragma once

#include "platform/controls/control.h"

#include <string>

// One page of a TPageControl; its Caption is the text of its tab.
class TTabSheet : public TWinControl
{
public:
    explicit TTabSheet(TComponent* AOwner);

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);

    void SetProperty(const std::string& PropName, const vxclasses::PropValue& Value,
                     TReader& Reader) override;

private:
    std::string FCaption;
};
