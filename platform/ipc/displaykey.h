#pragma once

#include <cstddef>
#include <string>

namespace vxipc {

// The display on which a process shows its windows, as a short text fit for a file name, so that
// a channel named with it is held once per display. Processes on different displays get different
// keys; processes on one display get the same key as long as they name it alike, up to what cannot
// change the display: a screen number, the host "unix".
//
// PlatformName is the name of Qt's platform plugin that the process runs on; the display is the
// one that plugin connects to, taken from this process's environment:
// - "xcb": "x11-" and $DISPLAY without its screen number, so ":0" and ":0.0" are one display. The
//   host "unix" names the same local socket as no host and is dropped; any other host is kept:
//   "localhost:10" reaches a display over TCP, such as one forwarded by SSH, which need not be the
//   local ":10".
// - a Wayland plugin ("wayland", "wayland-egl", ...): "wayland-" and $WAYLAND_DISPLAY, by default
//   "wayland-0".
// - any other plugin, which draws on no display server of a desktop ("offscreen", "eglfs", ...):
//   the plugin's name.
// Bytes other than ASCII letters, digits and "-_:" are written as "%" and two hexadecimal digits.
// "." is among them, so that no key ends in ".lock" and a socket named with one key can never
// take the name of the lock file that goes with another.
// A key that would grow longer than MaxDisplayKeyLength bytes keeps its "x11-" or "wayland-" and
// has "~" and a digest of the display's name in place of the name.
std::string DisplayKey(const std::string& PlatformName);

constexpr std::size_t MaxDisplayKeyLength = 48;

} // namespace vxipc
