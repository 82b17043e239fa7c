/*
 * Raises and focuses a window, first through Qt and then, where Qt runs on X11, with requests of
 * its own. A window manager found on the root window is sent a message; otherwise the server is
 * told directly to restack and focus.
 */
#include "Platform/WindowActivation.h"

#include "Platform/XcbProperties.h"

#include <QGuiApplication>
#include <QWindow>

void activateWindowOnRequest(QWindow* window) {
    if (!window) {
        return;
    }
    window->requestActivate();
    // Null on platforms other than X11, where Qt's request above is all that happens.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) {
        return;
    }
    const xcb_window_t target = xcb_window_t(window->winId());
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t root = screen->root;
    const xcb_atom_t supportingCheck = xcbAtomNamed(connection, "_NET_SUPPORTING_WM_CHECK");
    const XcbReply<xcb_get_property_reply_t> check =
        xcbProperty(connection, root, supportingCheck, XCB_ATOM_WINDOW, 1);
    // One 32-bit window id takes 4 bytes; a shorter or absent property counts as no window
    // manager.
    const bool managed = check && check->format == 32 && xcb_get_property_value_length(check.get()) >= 4;
    if (managed) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = target;
        message.type = xcbAtomNamed(connection, "_NET_ACTIVE_WINDOW");
        message.data.data32[0] = 2; // the request comes from the user's own tool
        message.data.data32[1] = XCB_CURRENT_TIME;
        // Goes to the root window with the substructure masks, which is where a window manager
        // listens.
        xcb_send_event(connection, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
    } else {
        const quint32 above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(connection, target, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, target, XCB_CURRENT_TIME);
    }
    // xcb buffers requests, so they might otherwise wait unsent.
    xcb_flush(connection);
}
