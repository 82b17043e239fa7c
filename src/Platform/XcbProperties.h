#pragma once

#include <QtGlobal>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

// Small helpers over xcb for the X11 layers: replies that free themselves, atoms by name and
// window properties.
struct XcbFreeDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <typename T> using XcbReply = std::unique_ptr<T, XcbFreeDeleter>;

// The atom of this name, made when missing; XCB_ATOM_NONE when the server does not answer.
xcb_atom_t xcbAtomNamed(xcb_connection_t* connection, const char* name);

// The window's property, up to `longLength` 32-bit units; empty when absent or unreadable.
XcbReply<xcb_get_property_reply_t> xcbProperty(xcb_connection_t* connection, xcb_window_t window,
                                               xcb_atom_t name, xcb_atom_t type, quint32 longLength = 4096);
