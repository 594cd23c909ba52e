#pragma once

struct xcb_connection_t;

namespace vxforms {

// Qt's X platform aborts the process when it cannot reach the display. Made right before Qt
// starts, this reaches the display first, when Qt is going to use X and nothing else, and
// raises Exception "cannot connect to the display ..." when it cannot, or when the display has
// no screen of the number that DISPLAY names. Its connection is held
// until it is destroyed, after Qt has made its own: an X server whose last client leaves
// resets and meanwhile turns new clients away.
class DisplayCheck
{
public:
    DisplayCheck();
    ~DisplayCheck();
    DisplayCheck(const DisplayCheck&) = delete;
    DisplayCheck& operator=(const DisplayCheck&) = delete;

private:
    xcb_connection_t* FConnection = nullptr;
};

} // namespace vxforms
