/* xgrabbed keyboard|pointer|any: exits with 0 while another client holds a
 * grab of the keyboard, of the pointer or of either (an open popup menu holds
 * both), and with 1 when it is free. Lets a test send keys to a menu only once
 * the menu receives them, and click again only once a closed menu has let go. */
#include <X11/Xlib.h>
#include <stdio.h>
#include <string.h>

static int keyboard_grabbed(Display* display)
{
    int result = XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync,
                               GrabModeAsync, CurrentTime);
    if (result == GrabSuccess)
        XUngrabKeyboard(display, CurrentTime);
    return result == AlreadyGrabbed;
}

static int pointer_grabbed(Display* display)
{
    int result = XGrabPointer(display, DefaultRootWindow(display), False, 0, GrabModeAsync,
                              GrabModeAsync, None, None, CurrentTime);
    if (result == GrabSuccess)
        XUngrabPointer(display, CurrentTime);
    return result == AlreadyGrabbed;
}

int main(int argc, char** argv)
{
    int keyboard = argc == 2 && strcmp(argv[1], "keyboard") == 0;
    int pointer = argc == 2 && strcmp(argv[1], "pointer") == 0;
    int any = argc == 2 && strcmp(argv[1], "any") == 0;
    if (!keyboard && !pointer && !any) {
        fprintf(stderr, "usage: xgrabbed keyboard|pointer|any\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "xgrabbed: cannot open display\n");
        return 2;
    }
    int grabbed = ((keyboard || any) && keyboard_grabbed(display)) ||
                  ((pointer || any) && pointer_grabbed(display));
    XCloseDisplay(display);
    return grabbed ? 0 : 1;
}
