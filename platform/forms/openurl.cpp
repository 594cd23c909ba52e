#include "platform/forms/openurl.h"

#include <QProcess>

#include <algorithm>
#include <cctype>

namespace {

// The scheme of an absolute address (RFC 3986: a letter, then letters, digits, "+", "-", "."),
// lower-cased; empty when the text has none.
std::string SchemeOf(const std::string& URL)
{
    const size_t Colon = URL.find(':');
    if (Colon == std::string::npos || Colon == 0 ||
        !std::isalpha(static_cast<unsigned char>(URL[0])))
        return "";
    std::string Scheme;
    for (size_t I = 0; I < Colon; ++I) {
        const unsigned char C = static_cast<unsigned char>(URL[I]);
        if (!std::isalnum(C) && C != '+' && C != '-' && C != '.')
            return "";
        Scheme += static_cast<char>(std::tolower(C));
    }
    return Scheme;
}

// A NUL would cut the argument short of what the log shows, and the other control bytes are
// not what the log shows either; an address never holds one.
bool HoldsControlByte(const std::string& URL)
{
    return std::any_of(URL.begin(), URL.end(), [](char C) {
        const auto Byte = static_cast<unsigned char>(C);
        return Byte < 0x20 || Byte == 0x7F;
    });
}

} // namespace

bool OpenURL(const std::string& URL)
{
    // The address comes from the network: only web addresses may reach the desktop's handler,
    // never a local file or another program's scheme, and only as the log pane shows them.
    const std::string Scheme = SchemeOf(URL);
    if ((Scheme != "http" && Scheme != "https") || HoldsControlByte(URL))
        return false;
    return QProcess::startDetached(QStringLiteral("xdg-open"), {QString::fromStdString(URL)});
}
