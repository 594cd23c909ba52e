/*
 * Tests for vxipc::DisplayKey, which turns a Qt platform name and the DISPLAY or WAYLAND_DISPLAY
 * variable into a string fit for a file name. X11 keys drop the screen number and a "unix" host
 * prefix, Wayland keys fall back to wayland-0, and platforms without a display server give just
 * their own name. Bytes outside a small set are percent-encoded, "%" included. A key longer than
 * MaxDisplayKeyLength becomes a prefix with "~" and a hex digest of the normalised display.
 */
#include "platform/ipc/displaykey.h"
#include "tests/support/scopedenv.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

using vxtest::ScopedEnv;

namespace {

struct TDisplayCase
{
    const char* Platform;
    std::optional<std::string> X11Display;
    std::optional<std::string> WaylandDisplay;
    std::string Key;
};

// Sets or unsets both variables around a single DisplayKey call, so each case sees exactly its own
// environment and never the one the test runs in.
std::string KeyWith(const TDisplayCase& Case)
{
    ScopedEnv X11("DISPLAY", Case.X11Display);
    ScopedEnv Wayland("WAYLAND_DISPLAY", Case.WaylandDisplay);
    return vxipc::DisplayKey(Case.Platform);
}

TEST(DisplayKeyTest, NamesTheDisplayThatThePlatformShowsWindowsOn)
{
    const std::optional<std::string> Unset;
    // Encoding "%" itself ("%3A" becomes "%253A") keeps an encoded byte and a literal sequence
    // from sharing a key. Encoding "." keeps ".." and names such as "display.0" from reading as
    // path parts or screen numbers.
    const TDisplayCase Cases[] = {
        // One X11 display, however it is written.
        {"xcb", ":0", Unset, "x11-:0"},
        {"xcb", ":0.0", Unset, "x11-:0"},
        {"xcb", ":0.1", Unset, "x11-:0"},
        {"xcb", "unix:0", Unset, "x11-:0"},
        {"xcb", "unix:0.0", Unset, "x11-:0"},
        // Other displays.
        {"xcb", ":1", Unset, "x11-:1"},
        {"xcb", ":10.0", Unset, "x11-:10"},
        {"xcb", ":01", Unset, "x11-:01"},
        {"xcb", "localhost:10.0", Unset, "x11-localhost:10"},
        {"xcb", "unixbox:0", Unset, "x11-unixbox:0"},
        {"xcb", "[::1]:0", Unset, "x11-%5B::1%5D:0"},
        // Bytes that a file name cannot hold, or that would make it ambiguous, are encoded.
        {"xcb", "host.example.org:0.0", Unset, "x11-host%2Eexample%2Eorg:0"},
        {"xcb", "tcp/host:0", Unset, "x11-tcp%2Fhost:0"},
        {"xcb", "/tmp/launch-Ab1/org.x:0", Unset, "x11-%2Ftmp%2Flaunch-Ab1%2Forg%2Ex:0"},
        {"xcb", "h\xC3\xA9 \t\x01\x7F\xFF:0", Unset, "x11-h%C3%A9%20%09%01%7F%FF:0"},
        {"xcb", "%3A:0", Unset, "x11-%253A:0"},
        {"xcb", "~:0", Unset, "x11-%7E:0"},
        {"xcb", "..:0", Unset, "x11-%2E%2E:0"},
        // Without a screen number to drop, the name stays whole.
        {"xcb", "display.0", Unset, "x11-display%2E0"},
        {"xcb", Unset, Unset, "x11-"},
        {"xcb", "", Unset, "x11-"},
        // X11 programs do not look at the Wayland display, nor Wayland programs at the X11 one.
        {"xcb", ":2", "wayland-1", "x11-:2"},
        {"wayland", ":2", "wayland-1", "wayland-wayland-1"},
        {"wayland-egl", Unset, "wayland-1", "wayland-wayland-1"},
        {"wayland", Unset, Unset, "wayland-wayland-0"},
        {"wayland", Unset, "", "wayland-wayland-0"},
        {"wayland", Unset, "/run/user/1000/wayland-0", "wayland-%2Frun%2Fuser%2F1000%2Fwayland-0"},
        {"wayland", Unset, "wayland-0.lock", "wayland-wayland-0%2Elock"},
        // No display server: every process of the platform shares one.
        {"offscreen", ":3", "wayland-3", "offscreen"},
        {"minimal", Unset, Unset, "minimal"},
        {"", ":3", Unset, ""},
    };
    for (const TDisplayCase& Case : Cases) {
        // value_or prints "(unset)" so that an unset variable and an empty one tell apart in the
        // trace.
        SCOPED_TRACE(std::string(Case.Platform) + " " + Case.X11Display.value_or("(unset)") + " " +
                     Case.WaylandDisplay.value_or("(unset)"));
        EXPECT_EQ(KeyWith(Case), Case.Key);
    }
}

TEST(DisplayKeyTest, ALongNameGivesWayToADigestOfTheDisplay)
{
    // Room is the limit minus the six bytes of "x11-:0": with a limit of 64, Room is 58 and Fits +
    // ":0" yields a key of exactly 64 bytes, while one more "h" overflows it.
    const std::size_t Room = vxipc::MaxDisplayKeyLength - std::string("x11-:0").size();
    const std::string Fits(Room, 'h');
    EXPECT_EQ(KeyWith({"xcb", Fits + ":0", {}, ""}), "x11-" + Fits + ":0");
    // The ":0.0" form fits too, since the screen number is dropped before the length counts.
    EXPECT_EQ(KeyWith({"xcb", Fits + ":0.0", {}, ""}), "x11-" + Fits + ":0");

    const std::string TooLong = Fits + "h:0";
    const std::string Key = KeyWith({"xcb", TooLong, {}, ""});
    // rfind with position 0 matches only at the start, so this checks that the key begins with
    // "x11-~".
    EXPECT_EQ(Key.rfind("x11-~", 0), 0u) << Key;
    EXPECT_LE(Key.size(), vxipc::MaxDisplayKeyLength);
    // Position 5 is just past the five bytes of "x11-~", so everything after it must be lowercase
    // hex.
    EXPECT_EQ(Key.find_first_not_of("0123456789abcdef", 5), std::string::npos) << Key;

    // The digest is of the display, not of the name as written.
    EXPECT_EQ(KeyWith({"xcb", Fits + "h:0.1", {}, ""}), Key);
    // "unix:" and ".0" both normalise away, so these two spellings name one display and must share
    // a digest.
    EXPECT_EQ(KeyWith({"xcb", "unix:" + std::string(60, '9'), {}, ""}),
              KeyWith({"xcb", ":" + std::string(60, '9') + ".0", {}, ""}));
    // Displays that differ, even only in their last byte, keep different keys.
    const std::set<std::string> Keys{
        Key,
        KeyWith({"xcb", Fits + "h:1", {}, ""}),
        KeyWith({"xcb", Fits + "i:0", {}, ""}),
        KeyWith({"wayland", {}, TooLong, ""}),
        KeyWith({"wayland", {}, std::string(vxipc::MaxDisplayKeyLength, '/'), ""}),
        KeyWith({"wayland", {}, std::string(vxipc::MaxDisplayKeyLength, '.'), ""}),
    };
    // Six distinct keys: a one-byte change, a different platform, or long names made of a single
    // repeated byte that encode differently all keep apart.
    EXPECT_EQ(Keys.size(), 6u);
    for (const std::string& Each : Keys)
        EXPECT_LE(Each.size(), vxipc::MaxDisplayKeyLength) << Each;
}

TEST(DisplayKeyTest, EveryByteLeavesAKeyFitForAFileName)
{
    std::set<std::string> Keys;
    // Byte 0 is left out, since an environment value cannot hold a NUL.
    for (int Byte = 1; Byte < 256; ++Byte) {
        const std::string Key = KeyWith({"wayland", {}, std::string(1, char(Byte)), ""});
        EXPECT_EQ(Key.find_first_not_of("abcdefghijklmnopqrstuvwxyz"
                                        "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_:%"),
                  std::string::npos)
            << Key;
        Keys.insert(Key);
    }
    // 255 keys for 255 bytes proves that no two single bytes encode alike.
    EXPECT_EQ(Keys.size(), 255u) << "two bytes share a key";
}

} // namespace
