#include "platform/forms/displaycheck.h"

#include "platform/rtl/exception.h"

#include <cstdlib>
#include <string>
#include <strings.h>
#include <xcb/xcb.h>

namespace vxforms {

namespace {

// Qt's own choice: QT_QPA_PLATFORM when it is set, a list of names tried in turn (separated by
// ";", each with its options after ":"); otherwise Wayland first in what looks like a Wayland
// session, then X. Only where X is the one choice does a missing display end the start.
bool QtUsesXOnly()
{
    const char* Requested = std::getenv("QT_QPA_PLATFORM");
    if (Requested && *Requested) {
        const std::string List = Requested;
        const std::string Name = List.substr(0, List.find(':'));
        return List.find(';') == std::string::npos && strcasecmp(Name.c_str(), "xcb") == 0;
    }
    const char* Session = std::getenv("XDG_SESSION_TYPE");
    return !std::getenv("WAYLAND_DISPLAY") && !(Session && std::string(Session) == "wayland");
}

std::string CannotConnect()
{
    const char* Display = std::getenv("DISPLAY");
    if (!Display || !*Display)
        return "cannot connect to the display: DISPLAY is not set";
    return "cannot connect to the display \"" + std::string(Display) + "\"";
}

// The screen that DISPLAY names (":0.1") must be one the server has: Qt aborts on any other.
bool HasScreen(xcb_connection_t* Connection, int Screen)
{
    return Screen >= 0 && Screen < xcb_setup_roots_length(xcb_get_setup(Connection));
}

} // namespace

DisplayCheck::DisplayCheck()
{
    if (!QtUsesXOnly())
        return;
    int Screen = 0;
    xcb_connection_t* Connection = xcb_connect(nullptr, &Screen);
    if (xcb_connection_has_error(Connection) || !HasScreen(Connection, Screen)) {
        xcb_disconnect(Connection);
        throw Exception(CannotConnect());
    }
    FConnection = Connection;
}

DisplayCheck::~DisplayCheck()
{
    if (FConnection)
        xcb_disconnect(FConnection);
}

} // namespace vxforms
