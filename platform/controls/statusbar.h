#pragma once

#include "platform/controls/control.h"

#include <string>

class QStatusBar;

// The bar at the bottom of a window, with a size grip. Only the simple panel is supported: one
// text across the whole bar.
class TStatusBar : public TControl
{
public:
    explicit TStatusBar(TComponent* AOwner);

    QStatusBar& Bar() const;
    void SetSimpleText(const std::string& Value);

    void SetProperty(const std::string& PropName, const vxclasses::PropValue& Value,
                     TReader& Reader) override;
};
