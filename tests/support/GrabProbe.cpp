/*
 * Asks the X server who holds the pointer, the keyboard or a selection. Each question opens a
 * connection of its own and closes it again, so the server sees a separate client and even a grab
 * held by this same process shows up as taken. Without a display every answer is false.
 */
#include "support/GrabProbe.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace {

struct ServerConnection {
    ServerConnection() : connection(xcb_connect(nullptr, nullptr)) {
        // xcb_connect returns a connection object even on failure, so the error must be asked for.
        // The root then stays XCB_NONE, which is what isOpen() tests, and the destructor still has
        // an object to release.
        if (xcb_connection_has_error(connection) == 0) {
            root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        }
    }
    ~ServerConnection() { xcb_disconnect(connection); }
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;
    bool isOpen() const { return root != XCB_NONE; }

    xcb_connection_t* connection;
    xcb_window_t root = XCB_NONE;
};

// xcb allocates replies with malloc and leaves them to the caller, so they are released with free.
template <typename Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

} // namespace

// A grab that succeeds is let go in the same batch of requests, so a program that grabs at this
// moment still finds the device free.
bool pointerIsGrabbed() {
    ServerConnection display;
    if (!display.isOpen()) {
        return false;
    }
    const xcb_grab_pointer_cookie_t grab =
        xcb_grab_pointer(display.connection, 0, display.root, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                         XCB_NONE, XCB_NONE, XCB_CURRENT_TIME);
    // Sent before the reply is read. If the grab was refused, this client holds nothing and the
    // request has no effect on the holder.
    xcb_ungrab_pointer(display.connection, XCB_CURRENT_TIME);
    xcb_flush(display.connection);
    const Owned<xcb_grab_pointer_reply_t> reply(xcb_grab_pointer_reply(display.connection, grab, nullptr),
                                                &std::free);
    // Only this status means another client has the pointer; a missing reply or another refusal
    // counts as not grabbed.
    return reply && reply->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
}

bool keyboardIsGrabbed() {
    ServerConnection display;
    if (!display.isOpen()) {
        return false;
    }
    const xcb_grab_keyboard_cookie_t grab = xcb_grab_keyboard(
        display.connection, 0, display.root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    xcb_ungrab_keyboard(display.connection, XCB_CURRENT_TIME);
    xcb_flush(display.connection);
    const Owned<xcb_grab_keyboard_reply_t> reply(xcb_grab_keyboard_reply(display.connection, grab, nullptr),
                                                 &std::free);
    return reply && reply->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
}

bool selectionIsOwned(const char* name) {
    ServerConnection display;
    if (!display.isOpen()) {
        return false;
    }
    const Owned<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(display.connection,
                              xcb_intern_atom(display.connection, 1, std::strlen(name), name), nullptr),
        &std::free);
    if (!atom || atom->atom == XCB_NONE) {
        return false;
    }
    const Owned<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(display.connection,
                                      xcb_get_selection_owner(display.connection, atom->atom), nullptr),
        &std::free);
    return owner && owner->owner != XCB_NONE;
}

// Under the XDND protocol the source of a drag owns this selection, so an owner is taken as the
// sign of a drag.
bool dragIsUnderWay() {
    return selectionIsOwned("XdndSelection");
}
