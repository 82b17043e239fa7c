/*
 * Builds a front-to-back list of the windows on the X display's first screen. Atoms are looked up
 * once per listing, the stacking order is fetched, and each window is then queried for its place,
 * names, process and kind. The answers come from separate requests, so windows may change or close
 * in between; one that can no longer be described is left out. Nothing is kept from one call to
 * the next.
 */
#include "Platform/DesktopWindowList.h"

#include "Platform/XcbProperties.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <xcb/xcb.h>

namespace {

// Reads a property as an array of T. The format is the item size in bits, so a 32-bit T needs
// format 32, and the length is in bytes: 12 bytes make 3 items. A missing reply or another format
// gives an empty list. The items are copied, so the result outlives the reply, which callers often
// hold only as a temporary.
template <typename T> QList<T> values(const xcb_get_property_reply_t* reply) {
    QList<T> list;
    if (!reply || reply->format != sizeof(T) * 8) {
        return list;
    }
    const T* data = static_cast<const T*>(xcb_get_property_value(reply));
    const int count = xcb_get_property_value_length(reply) / int(sizeof(T));
    for (int i = 0; i < count; ++i) {
        list.append(data[i]);
    }
    return list;
}

// The length is passed explicitly because property data need not end in a zero byte and may hold
// some inside, as WM_CLASS does.
QByteArray bytes(const xcb_get_property_reply_t* reply) {
    if (!reply || reply->format != 8) {
        return {};
    }
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                      xcb_get_property_value_length(reply));
}

// The atoms one listing needs, shared by all its windows so that names are not looked up again for
// each.
struct WindowAtoms {
    xcb_atom_t stacking, name, utf8, pid, type, state, hidden;
    QList<xcb_atom_t> desktopTypes;
};

WindowAtoms windowAtoms(xcb_connection_t* connection) {
    WindowAtoms atoms{xcbAtomNamed(connection, "_NET_CLIENT_LIST_STACKING"),
                      xcbAtomNamed(connection, "_NET_WM_NAME"),
                      xcbAtomNamed(connection, "UTF8_STRING"),
                      xcbAtomNamed(connection, "_NET_WM_PID"),
                      xcbAtomNamed(connection, "_NET_WM_WINDOW_TYPE"),
                      xcbAtomNamed(connection, "_NET_WM_STATE"),
                      xcbAtomNamed(connection, "_NET_WM_STATE_HIDDEN"),
                      {}};
    for (const char* type :
         {"_NET_WM_WINDOW_TYPE_DESKTOP", "_NET_WM_WINDOW_TYPE_DOCK", "_NET_WM_WINDOW_TYPE_MENU",
          "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU", "_NET_WM_WINDOW_TYPE_POPUP_MENU",
          "_NET_WM_WINDOW_TYPE_TOOLTIP", "_NET_WM_WINDOW_TYPE_NOTIFICATION", "_NET_WM_WINDOW_TYPE_SPLASH"}) {
        atoms.desktopTypes.append(xcbAtomNamed(connection, type));
    }
    return atoms;
}

// Bottom to top, as the server stacks them.
QList<xcb_window_t> stackedWindows(xcb_connection_t* connection, xcb_window_t root,
                                   const WindowAtoms& atoms) {
    const auto listed = xcbProperty(connection, root, atoms.stacking, XCB_ATOM_WINDOW, 65536);
    // An absent property comes back with no type and leads to the fallback below. A list that is
    // present but empty is taken as the answer.
    if (listed && listed->type == XCB_ATOM_WINDOW) {
        return values<xcb_window_t>(listed.get());
    }
    QList<xcb_window_t> children;
    const XcbReply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr));
    if (!tree) {
        return children;
    }
    const xcb_window_t* child = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const XcbReply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, child[i]), nullptr));
        // Without a window manager, menus and tooltips are the override-redirect windows.
        if (attributes && !attributes->override_redirect) {
            // Unmapped children are kept too; describe marks them as not visible.
            children.append(child[i]);
        }
    }
    return children;
}

// Gathers one window's details, or none when its attributes, geometry or position cannot be had,
// as when it closed after the list was fetched. Missing names, process or type only leave their
// fields at empty or default values.
std::optional<DesktopWindowInfo> describe(xcb_connection_t* connection, xcb_window_t root,
                                          xcb_window_t window, const WindowAtoms& atoms, double pixelRatio) {
    const XcbReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
    const XcbReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    // The geometry's own position is relative to the parent, which may be a window manager's
    // frame, so the window's corner is translated to root coordinates instead.
    const XcbReply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, root, 0, 0), nullptr));
    if (!attributes || !geometry || !origin) {
        return std::nullopt;
    }
    DesktopWindowInfo info;
    info.id = window;
    info.isVisible = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    // X reports device pixels. At a ratio of 1.5, a position of 301 becomes 201 and a width of
    // 1000 becomes 667.
    const auto logical = [pixelRatio](int value) { return int(std::lround(value / pixelRatio)); };
    info.frame = QRect(logical(origin->dst_x), logical(origin->dst_y), logical(geometry->width),
                       logical(geometry->height));
    QByteArray title = bytes(xcbProperty(connection, window, atoms.name, atoms.utf8).get());
    // Older programs may set only WM_NAME, whose type varies, so any type is accepted.
    if (title.isEmpty()) {
        title = bytes(xcbProperty(connection, window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY).get());
    }
    info.title = QString::fromUtf8(title);
    // WM_CLASS holds the instance and then the class name, each ending in a zero byte.
    const QList<QByteArray> classes =
        bytes(xcbProperty(connection, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING).get()).split('\0');
    // For "term", zero, "Terminal", zero the split gives "term", "Terminal" and an empty part, so
    // the class is at index 1. With a single part, that part is used.
    info.owner = QString::fromUtf8(classes.size() > 1 ? classes.at(1) : classes.value(0));
    const QList<quint32> pid =
        values<quint32>(xcbProperty(connection, window, atoms.pid, XCB_ATOM_CARDINAL).get());
    info.pid = pid.isEmpty() ? 0 : qint64(pid.first());
    for (const xcb_atom_t type :
         values<xcb_atom_t>(xcbProperty(connection, window, atoms.type, XCB_ATOM_ATOM).get())) {
        // A window may list several types; one match is enough.
        info.isDesktopElement = info.isDesktopElement || atoms.desktopTypes.contains(type);
    }
    // A minimized window can carry this state whatever its map state says, so it overrides the
    // value set above. It never makes an unmapped window visible.
    if (values<xcb_atom_t>(xcbProperty(connection, window, atoms.state, XCB_ATOM_ATOM).get())
            .contains(atoms.hidden)) {
        info.isVisible = false;
    }
    return info;
}

} // namespace

QList<DesktopWindowInfo> listDesktopWindows() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) {
        return {};
    }
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    if (screens.rem == 0) {
        return {};
    }
    const xcb_window_t root = screens.data->root;
    const WindowAtoms atoms = windowAtoms(connection);
    const QScreen* primary = QGuiApplication::primaryScreen();
    // One ratio, the primary screen's, scales the frames of all windows.
    const double pixelRatio = primary ? primary->devicePixelRatio() : 1.0;
    QList<DesktopWindowInfo> windows;
    const QList<xcb_window_t> stacked = stackedWindows(connection, root, atoms);
    // The stacking order runs bottom to top, so walking it backwards puts the front window first.
    for (auto it = stacked.rbegin(); it != stacked.rend(); ++it) {
        if (std::optional<DesktopWindowInfo> info = describe(connection, root, *it, atoms, pixelRatio)) {
            windows.append(*info);
        }
    }
    return windows;
}
