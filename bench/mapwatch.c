/* mapwatch NAME TIMEOUT_MS -- PROGRAM ARGS...
 *
 * Starts PROGRAM and waits until it maps a top-level window whose WM_NAME or
 * _NET_WM_NAME is NAME. Then prints
 *     map_ms=<milliseconds from the start of PROGRAM to the mapping, one decimal>
 *          vmhwm_kb=<peak resident memory of PROGRAM at that moment>   (one line)
 *     pid=<process id of PROGRAM>
 * and exits with 0, leaving PROGRAM running (the caller ends it). Exits with 1,
 * after killing PROGRAM, when no such window is mapped within TIMEOUT_MS, and
 * with 1 when PROGRAM ends first; 2 on a usage error.
 *
 * The output of PROGRAM goes to standard error, so that standard output holds
 * only the report and a command substitution does not wait for PROGRAM.
 *
 * Windows are expected to be mapped as children of the root window, which is
 * how they appear when no window manager runs. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { poll_slice_ms = 20 };

static double now_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec * 1000.0 + (double)ts.tv_nsec / 1.0e6;
}

/* A window can vanish between its MapNotify and our look at its name. */
static int ignore_x_error(Display* display, XErrorEvent* error)
{
    (void)display;
    (void)error;
    return 0;
}

static int bytes_equal(const unsigned char* value, unsigned long length, const char* name)
{
    return value != NULL && length == strlen(name) && memcmp(value, name, length) == 0;
}

static int has_net_wm_name(Display* display, Window window, const char* name)
{
    Atom net_wm_name = XInternAtom(display, "_NET_WM_NAME", False);
    Atom utf8_string = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long length = 0;
    unsigned long remaining = 0;
    unsigned char* value = NULL;
    if (XGetWindowProperty(display, window, net_wm_name, 0, 4096, False, utf8_string, &type,
                           &format, &length, &remaining, &value) != Success)
        return 0;
    int match = type == utf8_string && format == 8 && bytes_equal(value, length, name);
    if (value != NULL)
        XFree(value);
    return match;
}

static int has_wm_name(Display* display, Window window, const char* name)
{
    XTextProperty text = {0};
    if (XGetTextProperty(display, window, &text, XA_WM_NAME) == 0)
        return 0;
    int match = text.format == 8 && bytes_equal(text.value, text.nitems, name);
    if (text.value != NULL)
        XFree(text.value);
    return match;
}

static long peak_rss_kb(pid_t pid)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%ld/status", (long)pid);
    FILE* status = fopen(path, "r");
    if (status == NULL)
        return -1;
    char line[256];
    long kb = -1;
    while (fgets(line, sizeof line, status) != NULL) {
        if (sscanf(line, "VmHWM: %ld kB", &kb) == 1)
            break;
    }
    fclose(status);
    return kb;
}

static int parse_timeout(const char* text, long* timeout_ms)
{
    char* end = NULL;
    errno = 0;
    *timeout_ms = strtol(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && *timeout_ms > 0;
}

static pid_t start_program(Display* display, char** argv)
{
    pid_t pid = fork();
    if (pid == 0) {
        close(ConnectionNumber(display));
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(argv[0], argv);
        fprintf(stderr, "mapwatch: cannot run %s: %s\n", argv[0], strerror(errno));
        _exit(127);
    }
    return pid;
}

/* Returns 1 once the named window is mapped, 0 otherwise. */
static int take_events(Display* display, Window root, const char* name)
{
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && event.xmap.event == root &&
            (has_net_wm_name(display, event.xmap.window, name) ||
             has_wm_name(display, event.xmap.window, name)))
            return 1;
    }
    return 0;
}

int main(int argc, char** argv)
{
    long timeout_ms = 0;
    if (argc < 5 || strcmp(argv[3], "--") != 0 || !parse_timeout(argv[2], &timeout_ms)) {
        fprintf(stderr, "usage: mapwatch NAME TIMEOUT_MS -- PROGRAM ARGS...\n");
        return 2;
    }
    const char* name = argv[1];

    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "mapwatch: cannot open display\n");
        return 2;
    }
    XSetErrorHandler(ignore_x_error);
    Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    double start = now_ms();
    pid_t pid = start_program(display, argv + 4);
    if (pid < 0) {
        fprintf(stderr, "mapwatch: fork failed: %s\n", strerror(errno));
        return 1;
    }
    double deadline = start + (double)timeout_ms;
    struct pollfd x_connection = {.fd = ConnectionNumber(display), .events = POLLIN};

    for (;;) {
        if (take_events(display, root, name)) {
            double mapped = now_ms();
            printf("map_ms=%.1f vmhwm_kb=%ld\npid=%ld\n", mapped - start, peak_rss_kb(pid),
                   (long)pid);
            XCloseDisplay(display);
            return 0;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            fprintf(stderr, "mapwatch: %s ended (status %d) before mapping \"%s\"\n", argv[4],
                    WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), name);
            return 1;
        }
        double left = deadline - now_ms();
        if (left <= 0) {
            fprintf(stderr, "mapwatch: no window \"%s\" within %ld ms\n", name, timeout_ms);
            kill(pid, SIGKILL);
            waitpid(pid, NULL, 0);
            return 1;
        }
        poll(&x_connection, 1, left < poll_slice_ms ? (int)left + 1 : poll_slice_ms);
    }
}
