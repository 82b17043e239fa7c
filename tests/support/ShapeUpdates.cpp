/*
 * Opens its own X connection, finds a top-level window by class and asks the server for its shape
 * events. These queue up on the connection until count() drains them into m_count, so nothing is
 * counted before watch() has found the window. Without a display or the shape extension, watch()
 * stays false and count() stays 0.
 */
#include "support/ShapeUpdates.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <cstring>

namespace {

// A window that goes away while it is asked about is not a failure of the test. Errors come back
// only while a call here waits on the server, so the handler is ours only meanwhile.
int ignoreError(Display*, XErrorEvent*) {
    // Xlib ignores this value; what matters is returning, as its default handler ends the process.
    return 0;
}

struct ErrorsIgnored {
    ErrorsIgnored() : previous(XSetErrorHandler(ignoreError)) {}
    ~ErrorsIgnored() { XSetErrorHandler(previous); }
    ErrorsIgnored(const ErrorsIgnored&) = delete;
    ErrorsIgnored& operator=(const ErrorsIgnored&) = delete;
    XErrorHandler previous;
};

} // namespace

struct ShapeUpdates::Connection {
    Display* display = XOpenDisplay(nullptr);
    int shapeEventBase = 0;
    Window watched = 0;

    ~Connection() {
        if (display) {
            // Closing still waits on the server, so late errors can come in here too.
            const ErrorsIgnored errors;
            XCloseDisplay(display);
        }
    }

    // Looks only at direct children of the root window, so one that a window manager has put
    // inside a frame is not found. The first match wins; 0 means none.
    Window topLevelOfClass(const char* windowClass) const {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int childCount = 0;
        if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &childCount)) {
            return 0;
        }
        Window found = 0;
        for (unsigned int i = 0; i < childCount && !found; ++i) {
            XClassHint hint{};
            if (XGetClassHint(display, children[i], &hint)) {
                if (hint.res_class && std::strcmp(hint.res_class, windowClass) == 0) {
                    found = children[i];
                }
                XFree(hint.res_name);
                XFree(hint.res_class);
            }
        }
        if (children) {
            XFree(children);
        }
        return found;
    }
};

ShapeUpdates::ShapeUpdates() : m_connection(std::make_unique<Connection>()) {
    int errorBase = 0;
    if (m_connection->display &&
        !XShapeQueryExtension(m_connection->display, &m_connection->shapeEventBase, &errorBase)) {
        // A null display stands for both failures, so the other methods need just one check.
        XCloseDisplay(m_connection->display);
        m_connection->display = nullptr;
    }
}

ShapeUpdates::~ShapeUpdates() = default;

bool ShapeUpdates::watch(const char* windowClass) {
    Connection& connection = *m_connection;
    if (!connection.display) {
        return false;
    }
    // Once a window is found, later calls keep it and do not search again, so a caller can repeat
    // watch() until it is true.
    if (!connection.watched) {
        const ErrorsIgnored errors;
        connection.watched = connection.topLevelOfClass(windowClass);
        if (connection.watched) {
            XShapeSelectInput(connection.display, connection.watched, ShapeNotifyMask);
            countFromNow();
        }
    }
    return connection.watched != 0;
}

void ShapeUpdates::countFromNow() {
    if (!m_connection->display) {
        return;
    }
    const ErrorsIgnored errors;
    // Once the round trip is back, every update made before it is in the queue, to be dropped.
    XSync(m_connection->display, False);
    // Called to empty the queue; the total it reaches is thrown away.
    count();
    m_count = 0;
}

int ShapeUpdates::count() {
    Display* display = m_connection->display;
    if (!display) {
        return 0;
    }
    const ErrorsIgnored errors;
    // XPending takes in what has arrived without blocking, whereas XNextEvent would wait on an
    // empty queue.
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        // ShapeNotify is only an offset; the server chooses the extension's first event number.
        if (event.type == m_connection->shapeEventBase + ShapeNotify) {
            ++m_count;
        }
    }
    return m_count;
}
