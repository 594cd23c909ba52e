/* selowner SELECTION: prints the window that owns an X selection (for
 * example _NET_SYSTEM_TRAY_S0, held by a running tray host) in hex, or
 * exits with 1 when nobody owns it. */
#include <X11/Xlib.h>
#include <stdio.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: selowner SELECTION\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "selowner: cannot open display\n");
        return 2;
    }
    Window owner = XGetSelectionOwner(display, XInternAtom(display, argv[1], False));
    XCloseDisplay(display);
    if (owner == None)
        return 1;
    printf("0x%lx\n", (unsigned long)owner);
    return 0;
}
