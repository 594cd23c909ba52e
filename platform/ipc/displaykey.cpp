#include "platform/ipc/displaykey.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <cstdlib>

namespace vxipc {

namespace {

bool IsPlain(unsigned char Byte)
{
    return (Byte >= 'a' && Byte <= 'z') || (Byte >= 'A' && Byte <= 'Z') ||
           (Byte >= '0' && Byte <= '9') || Byte == '-' || Byte == '_' || Byte == ':';
}

std::string Encoded(const std::string& Text)
{
    static const char Hex[] = "0123456789ABCDEF";
    std::string Result;
    for (const unsigned char Byte : Text) {
        if (IsPlain(Byte)) {
            Result += static_cast<char>(Byte);
        } else {
            Result += '%';
            Result += Hex[Byte >> 4];
            Result += Hex[Byte & 0x0F];
        }
    }
    return Result;
}

// 128 bits of SHA-256: no two displays of one user meet by chance.
std::string Digest(const std::string& Text)
{
    const QByteArray Hash =
        QCryptographicHash::hash(QByteArray::fromStdString(Text), QCryptographicHash::Sha256);
    return Hash.toHex().left(32).toStdString();
}

// "~" is never part of an encoded name, so a digest cannot pass for a display's own name.
std::string Key(const std::string& Kind, const std::string& Display)
{
    std::string Plain = Kind + Encoded(Display);
    return Plain.size() <= MaxDisplayKeyLength ? Plain : Kind + "~" + Digest(Display);
}

std::string Environment(const char* Name, const char* Default)
{
    const char* Value = std::getenv(Name);
    return Value && Value[0] ? Value : Default;
}

// [protocol/][host]:number[.screen]. The screens of one display belong to one desktop.
std::string X11Display(std::string Display)
{
    const std::size_t Colon = Display.rfind(':');
    if (Colon == std::string::npos)
        return Display;
    const std::size_t Dot = Display.find('.', Colon);
    if (Dot != std::string::npos)
        Display.erase(Dot);
    if (Display.compare(0, Colon, "unix") == 0)
        Display.erase(0, Colon);
    return Display;
}

} // namespace

std::string DisplayKey(const std::string& PlatformName)
{
    if (PlatformName == "xcb")
        return Key("x11-", X11Display(Environment("DISPLAY", "")));
    if (PlatformName.rfind("wayland", 0) == 0)
        return Key("wayland-", Environment("WAYLAND_DISPLAY", "wayland-0"));
    return Key("", PlatformName);
}

} // namespace vxipc
