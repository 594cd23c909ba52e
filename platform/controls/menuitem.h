#pragma once

#include "platform/classes/component.h"

#include <memory>
#include <string>

class QAction;
class QMenu;

// One entry of a menu. A Caption of "-" makes it a separator line. Choosing it runs OnClick with
// the item as Sender; an exception of the handler goes to the event exception handler.
class TMenuItem : public TComponent
{
public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;

    TNotifyEvent OnClick;

    QAction& Action() const { return *FAction; }
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    bool Enabled() const;
    void SetEnabled(bool Value);
    bool Visible() const;
    void SetVisible(bool Value);
    // Adds Item at the end of this item's submenu.
    void Add(TMenuItem& Item);

    void SetProperty(const std::string& PropName, const vxclasses::PropValue& Value,
                     TReader& Reader) override;
    // A TPopupMenu or another TMenuItem: the item is appended to its menu.
    void SetParentComponent(TComponent* AParent) override;

private:
    std::unique_ptr<QAction> FAction;
    std::unique_ptr<QMenu> FSubMenu;
    std::string FCaption;
};
