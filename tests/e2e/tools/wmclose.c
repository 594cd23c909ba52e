/* wmclose WINDOWID: asks a top-level window to close the way a window
 * manager's close box does, with a WM_DELETE_WINDOW client message. */
#include <X11/Xlib.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: wmclose WINDOWID\n");
        return 2;
    }
    char* end = NULL;
    errno = 0;
    /* Base 0 takes hex with a 0x prefix, as selowner prints it, octal with a leading 0, or
       decimal; the check below refuses overflow (errno set), no digits, trailing characters and
       the id 0. */
    unsigned long id = strtoul(argv[1], &end, 0);
    if (errno != 0 || end == argv[1] || *end != '\0' || id == 0) {
        fprintf(stderr, "wmclose: not a window id: %s\n", argv[1]);
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "wmclose: cannot open display\n");
        return 1;
    }
    XEvent event = {0};
    event.xclient.type = ClientMessage;
    event.xclient.window = (Window)id;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    /* Under the ICCCM, a WM_PROTOCOLS message carries the protocol atom in its first long and a
       timestamp in its second. */
    event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    /* With no event mask and no propagation, the server delivers the event to the client that
       created the window. */
    Status sent = XSendEvent(display, (Window)id, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    if (sent == 0) {
        fprintf(stderr, "wmclose: could not send to window 0x%lx\n", id);
        return 1;
    }
    return 0;
}
