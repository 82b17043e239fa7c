#include "Platform/WindowFrameExtents.h"

#include "Platform/XcbProperties.h"

#include <QtGlobal>
#include <memory>

namespace {

struct XcbDisconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};

QMargins readFrameExtents(xcb_connection_t* connection, xcb_window_t window) {
    const XcbReply<xcb_get_property_reply_t> reply =
        xcbProperty(connection, window, xcbAtomNamed(connection, "_GTK_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 4);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4 * 4) {
        return {};
    }
    const auto* side = static_cast<const quint32*>(xcb_get_property_value(reply.get()));
    // A margin wider than any window is no margin this program believes.
    constexpr quint32 largest = 4096;
    if (side[0] > largest || side[1] > largest || side[2] > largest || side[3] > largest) {
        return {};
    }
    return QMargins(int(side[0]), int(side[2]), int(side[1]), int(side[3]));
}

} // namespace

QMargins windowFrameExtents(quint32 windowID) {
    // A connection of its own: captures run on a worker thread, and the command line and the
    // offscreen platform have no X11 connection of Qt's to borrow.
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        return {};
    }
    const std::unique_ptr<xcb_connection_t, XcbDisconnect> own(xcb_connect(nullptr, nullptr));
    if (xcb_connection_has_error(own.get()) != 0) {
        return {};
    }
    return readFrameExtents(own.get(), windowID);
}

bool looksLikeShadow(const QSize& window, const QMargins& extents) {
    // A shadow is a thin band: a side that claims more than a quarter of the window is a property
    // set wrong (or on purpose), and trimming by it would leave a sliver of the window.
    const auto within = [](int side, int length) { return side >= 0 && qint64(side) * 4 <= length; };
    return within(extents.left(), window.width()) && within(extents.right(), window.width()) &&
           within(extents.top(), window.height()) && within(extents.bottom(), window.height());
}

QImage withoutFrameExtents(const QImage& windowPicture, const QMargins& extents) {
    if (extents.isNull() || !looksLikeShadow(windowPicture.size(), extents)) {
        return windowPicture;
    }
    return windowPicture.copy(windowPicture.rect().marginsRemoved(extents));
}
