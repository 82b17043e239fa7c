#pragma once

#include "Platform/XcbProperties.h"
#include "support/ScreenColor.h"
#include "support/WaitingAssertions.h"

#include <QGuiApplication>
#include <QMargins>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <xcb/xcb.h>

// A top-level window that draws its own frame as a client-side decorated (GTK) window does: its
// shadow in margins of its own window, named by `_GTK_FRAME_EXTENTS`, around a solid frame.
class ShadowedWindow : public QWidget {
public:
    static inline const QColor frameColor{250, 20, 140};
    static inline const QColor shadowColor{60, 60, 60};
    // Left 20, top 12, right 24, bottom 32: every side its own, so a mix-up shows.
    static inline const QMargins extents{20, 12, 24, 32};

    // Shown at `geometry` with the property set; true once it is on screen.
    bool showAt(const QRect& geometry) {
        setGeometry(geometry);
        show();
        if (!QTest::qWaitForWindowExposed(this, stateBoundMs)) {
            return false;
        }
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!x11) {
            return false;
        }
        xcb_connection_t* connection = x11->connection();
        // Left, right, top, bottom.
        const quint32 sides[] = {quint32(extents.left()), quint32(extents.right()), quint32(extents.top()),
                                 quint32(extents.bottom())};
        // Interned here, not only looked up: on a fresh server no program has named it yet.
        const char name[] = "_GTK_FRAME_EXTENTS";
        const XcbReply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr));
        if (!atom) {
            return false;
        }
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(winId()), atom->atom,
                            XCB_ATOM_CARDINAL, 32, 4, sides);
        // A round trip: once answered, the server holds the property for every other client too.
        const XcbReply<xcb_get_input_focus_reply_t> roundTrip(
            xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        // Painted on the screen, where a screenshot takes it from: the shadow's corner and the frame.
        return roundTrip && QTest::qWaitFor(
                                [&] {
                                    return screenColorAt(geometry.topLeft()) == shadowColor &&
                                           screenColorAt(geometry.center()) == frameColor;
                                },
                                60000);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), shadowColor);
        painter.fillRect(rect().marginsRemoved(extents), frameColor);
    }
};
