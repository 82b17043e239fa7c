/*
 * Each call sends one request, waits for the server's reply and hands it over in a pointer that
 * frees it; error details are dropped.
 */
#include "Platform/XcbProperties.h"

#include <cstring>

xcb_atom_t xcbAtomNamed(xcb_connection_t* connection, const char* name) {
    const XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, quint16(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

XcbReply<xcb_get_property_reply_t> xcbProperty(xcb_connection_t* connection, xcb_window_t window,
                                               xcb_atom_t name, xcb_atom_t type, quint32 longLength) {
    // Lets a caller pass what xcbAtomNamed returned without testing it first.
    if (name == XCB_ATOM_NONE) {
        return {};
    }
    return XcbReply<xcb_get_property_reply_t>(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, name, type, 0, longLength), nullptr));
}
