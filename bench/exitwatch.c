/* exitwatch key PID KEY TIMEOUT_MS
 *     Presses and releases KEY (an X keysym name such as Return) through the XTest
 *     extension, as a keyboard would, and waits for process PID to end. Prints
 *         exit_ms=<milliseconds from the key press to the end of PID>
 *     The clock starts just before the press is sent to the X server and stops when the
 *     kernel reports the process gone (a pidfd becoming readable), so neither polling nor
 *     the start-up of a helper program lies inside the figure.
 * exitwatch wait PID TIMEOUT_MS
 *     Waits for process PID to end.
 *
 * PID need not be a child: a pidfd reports the end of any process, also when nobody
 * reaps it. Exits with 0 when PID ended in time, 1 when it did not (or could not be
 * watched), 2 on a usage error. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <errno.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec * 1000.0 + (double)ts.tv_nsec / 1.0e6;
}

static int parse_positive(const char* text, long* value)
{
    char* end = NULL;
    errno = 0;
    *value = strtol(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && *value > 0;
}

static int open_pidfd(long pid)
{
    int fd = (int)syscall(SYS_pidfd_open, (pid_t)pid, 0);
    if (fd < 0)
        fprintf(stderr, "exitwatch: cannot watch process %ld: %s\n", pid, strerror(errno));
    return fd;
}

/* Returns 1 once the process behind pidfd has ended, 0 when timeout_ms passed first. */
static int wait_end(int pidfd, double deadline)
{
    struct pollfd end = {.fd = pidfd, .events = POLLIN};
    for (;;) {
        double left = deadline - now_ms();
        if (left <= 0)
            return 0;
        int ready = poll(&end, 1, (int)left + 1);
        if (ready > 0)
            return 1;
        if (ready < 0 && errno != EINTR)
            return 0;
    }
}

static int press_and_time(long pid, const char* key_name, long timeout_ms)
{
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "exitwatch: cannot open display\n");
        return 1;
    }
    int event_base, error_base, major, minor;
    if (!XTestQueryExtension(display, &event_base, &error_base, &major, &minor)) {
        fprintf(stderr, "exitwatch: the X server has no XTest extension\n");
        return 1;
    }
    KeySym keysym = XStringToKeysym(key_name);
    KeyCode keycode = keysym == NoSymbol ? 0 : XKeysymToKeycode(display, keysym);
    if (keycode == 0) {
        fprintf(stderr, "exitwatch: no key %s\n", key_name);
        return 2;
    }
    int pidfd = open_pidfd(pid);
    if (pidfd < 0)
        return 1;

    double pressed = now_ms();
    XTestFakeKeyEvent(display, keycode, True, CurrentTime);
    XTestFakeKeyEvent(display, keycode, False, CurrentTime);
    XFlush(display);
    if (!wait_end(pidfd, pressed + (double)timeout_ms)) {
        fprintf(stderr, "exitwatch: process %ld still runs %ld ms after %s\n", pid, timeout_ms,
                key_name);
        return 1;
    }
    printf("exit_ms=%.1f\n", now_ms() - pressed);
    return 0;
}

int main(int argc, char** argv)
{
    long pid = 0;
    long timeout_ms = 0;
    if (argc == 5 && strcmp(argv[1], "key") == 0 && parse_positive(argv[2], &pid) &&
        parse_positive(argv[4], &timeout_ms))
        return press_and_time(pid, argv[3], timeout_ms);
    if (argc == 4 && strcmp(argv[1], "wait") == 0 && parse_positive(argv[2], &pid) &&
        parse_positive(argv[3], &timeout_ms)) {
        int pidfd = (int)syscall(SYS_pidfd_open, (pid_t)pid, 0);
        if (pidfd < 0)
            return errno == ESRCH ? 0 : 1; /* already gone */
        return wait_end(pidfd, now_ms() + (double)timeout_ms) ? 0 : 1;
    }
    fprintf(stderr, "usage: exitwatch key PID KEY TIMEOUT_MS | exitwatch wait PID TIMEOUT_MS\n");
    return 2;
}
