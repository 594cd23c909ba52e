#pragma once

#include "platform/classes/component.h"

#include <memory>
#include <string>

class QSystemTrayIcon;
class TPopupMenu;

// An icon in the notification area. Its popup menu opens from the icon; clicks have no handler.
// Without a notification area the program runs on without the icon. The icon leaves the area
// when the component is destroyed.
class TTrayIcon : public TComponent
{
public:
    explicit TTrayIcon(TComponent* AOwner);
    ~TTrayIcon() override;

    QSystemTrayIcon& Tray() const { return *FTray; }

    void SetPopUpMenu(TPopupMenu* Menu);
    // The bytes of an .ico file. Raises EReadError when they hold no image.
    void SetIconData(const std::string& IcoBytes);
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& Value);
    bool Visible() const { return FVisible; }
    // While the component is being read, only marks the icon; it is shown once loading is done.
    void SetVisible(bool Value);

    void SetProperty(const std::string& PropName, const vxclasses::PropValue& Value,
                     TReader& Reader) override;
    void Loaded() override;

private:
    std::unique_ptr<QSystemTrayIcon> FTray;
    std::string FHint;
    bool FVisible = false;
};
