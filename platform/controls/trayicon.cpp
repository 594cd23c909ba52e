/*
 * Wraps a Qt tray icon that the component owns. Read properties set its menu, icon, tooltip and
 * visibility. Visibility is held back until Loaded, so the icon appears only once the whole
 * component has been read.
 */
#include "platform/controls/trayicon.h"

#include "platform/controls/icoimage.h"

#include "platform/classes/classregistry.h"
#include "platform/classes/reader.h"
#include "platform/controls/popupmenu.h"
#include "platform/controls/propertyvalues.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSystemTrayIcon>

#include <cstdint>

static vxclasses::ComponentClassRegistration<TTrayIcon> RegisterTTrayIcon("TTrayIcon");

namespace {

// Icon.Data: the length of the .ico file as 4 bytes, little-endian, then the file itself.
std::string IcoFromStoredData(const std::string& Data, const std::string& ComponentName)
{
    // Fewer than 4 bytes cannot hold the length, so such data falls through to the error.
    if (Data.size() >= 4) {
        uint32_t Length = 0;
        // The bytes are taken from the fourth down to the first, so the first ends up lowest:
        // bytes 16, 0, 0, 0 give 16.
        for (int I = 3; I >= 0; --I)
            Length = Length << 8 | static_cast<unsigned char>(Data[static_cast<size_t>(I)]);
        // Data.size() is at least 4 here, so the subtraction cannot wrap; any bytes after the
        // stated length are ignored.
        if (Length <= Data.size() - 4)
            return Data.substr(4, Length);
    }
    throw EReadError("Error reading " + ComponentName + ".Icon.Data: stream read error");
}

} // namespace

TTrayIcon::TTrayIcon(TComponent* AOwner)
    : TComponent(AOwner), FTray(std::make_unique<QSystemTrayIcon>())
{}

TTrayIcon::~TTrayIcon()
{
    // The icon is hidden before the unique pointer frees it.
    FTray->hide();
}

void TTrayIcon::SetPopUpMenu(TPopupMenu* Menu)
{
    // Qt opens the context menu when the button goes down over the icon.
    FTray->setContextMenu(Menu ? &Menu->Menu() : nullptr);
}

void TTrayIcon::SetIconData(const std::string& IcoBytes)
{
    const QImage Image = vxcontrols::ReadIcoImage(IcoBytes);
    // An image that cannot be read raises an error instead of leaving the icon blank.
    if (Image.isNull())
        throw EReadError("Error reading " + Name + ".Icon: invalid icon data");
    FTray->setIcon(QIcon(QPixmap::fromImage(Image)));
}

void TTrayIcon::SetHint(const std::string& Value)
{
    FHint = Value;
    FTray->setToolTip(QString::fromStdString(FHint));
}

void TTrayIcon::SetVisible(bool Value)
{
    FVisible = Value;
    if (!Loading())
        FTray->setVisible(FVisible);
}

void TTrayIcon::SetProperty(const std::string& PropName, const vxclasses::PropValue& Value,
                            TReader& Reader)
{
    // The callback receives the component that the identifier names and accepts only a TPopupMenu.
    if (PropName == "PopUpMenu" && Value.Kind == vxclasses::PropValue::vaIdent)
        Reader.FixupReference(Value.Text, [this](TComponent* Target) {
            auto* Menu = dynamic_cast<TPopupMenu*>(Target);
            if (!Menu)
                throw EReadError("Error reading " + Name + ".PopUpMenu: " + Target->Name +
                                 " is not a TPopupMenu");
            SetPopUpMenu(Menu);
        });
    else if (PropName == "Icon.Data" && Value.Kind == vxclasses::PropValue::vaBinary)
        SetIconData(IcoFromStoredData(Value.Text, Name));
    else if (PropName == "Hint" && Value.Kind == vxclasses::PropValue::vaString)
        SetHint(Value.Text);
    else if (PropName == "Visible" && vxcontrols::IsBoolean(Value))
        SetVisible(Value.IsTrue());
    else if (!vxcontrols::IsDesignerPosition(PropName, Value))
        TComponent::SetProperty(PropName, Value, Reader);
}

void TTrayIcon::Loaded()
{
    // Base loading runs first, then the visibility recorded while reading is applied.
    TComponent::Loaded();
    FTray->setVisible(FVisible);
}
