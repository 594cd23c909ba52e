#pragma once

#include "platform/classes/component.h"

#include <memory>

class QMenu;

// A context menu; its TMenuItem children are its items, in the order they were added.
class TPopupMenu : public TComponent
{
public:
    explicit TPopupMenu(TComponent* AOwner);
    ~TPopupMenu() override;

    QMenu& Menu() const { return *FMenu; }

    void SetProperty(const std::string& PropName, const vxclasses::PropValue& Value,
                     TReader& Reader) override;

private:
    std::unique_ptr<QMenu> FMenu;
};
