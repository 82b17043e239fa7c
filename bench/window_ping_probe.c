// Reads from outside whether a window answers, as a person meets it: sends the window the ping a
// window manager sends (_NET_WM_PING, which Qt answers on the GUI thread) every 15 ms through its
// own X connection, and times each answer. Whatever holds the GUI thread (its own work, or a wait
// on drawing threads) leaves the pings unanswered meanwhile. Runs until the file STOP exists, the
// window goes, or SECONDS pass; a ping still unanswered then counts until that moment.
//     cc -O2 -o window_ping_probe window_ping_probe.c -lX11
//     window_ping_probe WINDOW STOP SECONDS
//     # prints: longest_unanswered_ms pings_sent pings_answered
#include <X11/Xlib.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

enum { maxPings = 1 << 16 };
static double sentAt[maxPings];
static int answered[maxPings];

static double nowMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// A window gone meanwhile only ends the reading.
static int windowGone = 0;
static int ignoreErrors(Display* display, XErrorEvent* error) {
    (void)display;
    if (error->error_code == BadWindow) {
        windowGone = 1;
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc < 4) {
        fprintf(stderr, "usage: window_ping_probe WINDOW STOP SECONDS\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        return 1;
    }
    XSetErrorHandler(ignoreErrors);
    const Window window = strtoul(argv[1], NULL, 0);
    const char* stop = argv[2];
    const Window root = DefaultRootWindow(display);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    // The answer is sent to the root window for whoever listens there for structure events (of
    // the root itself, in some Qt versions, of its children in others).
    XSelectInput(display, root, StructureNotifyMask | SubstructureNotifyMask);
    XSelectInput(display, window, StructureNotifyMask);
    const double end = nowMs() + atof(argv[3]) * 1e3;
    double nextPing = nowMs(), longest = 0;
    int sent = 0, answers = 0;
    while (!windowGone && nowMs() < end && access(stop, F_OK) != 0 && sent < maxPings) {
        if (nowMs() >= nextPing) {
            XEvent event = {0};
            event.xclient.type = ClientMessage;
            event.xclient.window = window;
            event.xclient.message_type = protocols;
            event.xclient.format = 32;
            event.xclient.data.l[0] = (long)ping;
            event.xclient.data.l[1] = sent + 1; // the serial in place of a timestamp
            event.xclient.data.l[2] = (long)window;
            sentAt[sent++] = nowMs();
            XSendEvent(display, window, False, NoEventMask, &event);
            XFlush(display);
            nextPing += 15;
        }
        struct pollfd wait = {ConnectionNumber(display), POLLIN, 0};
        const double left = nextPing - nowMs();
        if (!XPending(display)) {
            poll(&wait, 1, left > 0 ? (int)left + 1 : 0);
        }
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == DestroyNotify || event.type == UnmapNotify) {
                if (event.xany.window == window) {
                    windowGone = 1;
                }
            } else if (event.type == ClientMessage && event.xclient.message_type == protocols &&
                       (Atom)event.xclient.data.l[0] == ping) {
                const long serial = event.xclient.data.l[1];
                if (serial >= 1 && serial <= sent && !answered[serial - 1]) {
                    answered[serial - 1] = 1;
                    ++answers;
                    const double waited = nowMs() - sentAt[serial - 1];
                    if (waited > longest) {
                        longest = waited;
                    }
                }
            }
        }
    }
    const double last = nowMs();
    for (int i = 0; i < sent; ++i) {
        if (!answered[i] && last - sentAt[i] > longest) {
            longest = last - sentAt[i];
        }
    }
    printf("%.0f %d %d\n", longest, sent, answers);
    return 0;
}
