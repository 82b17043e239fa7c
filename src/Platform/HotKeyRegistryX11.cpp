#include "Platform/HotKeyRegistryX11.h"

#include <QGuiApplication>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {

constexpr quint16 numLockMask = XCB_MOD_MASK_2; // where every common X keymap puts Num Lock
constexpr quint16 lockVariants[] = {0, XCB_MOD_MASK_LOCK, numLockMask, XCB_MOD_MASK_LOCK | numLockMask};
constexpr quint16 ignoredMasks = XCB_MOD_MASK_LOCK | numLockMask;

} // namespace

HotKeyRegistryX11::HotKeyRegistryX11() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) {
        return;
    }
    m_connection = x11->connection();
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    if (screens.rem == 0) {
        m_connection = nullptr;
        return;
    }
    m_root = screens.data->root;
    qGuiApp->installNativeEventFilter(this);
}

HotKeyRegistryX11::~HotKeyRegistryX11() {
    // After the application object is gone its X connection is closed, and the server has
    // dropped our grabs with it.
    if (!m_connection || !qGuiApp) {
        return;
    }
    qGuiApp->removeNativeEventFilter(this);
    for (const HotKey& key : grabbedKeys()) {
        releaseKey(key);
    }
}

quint16 HotKeyRegistryX11::xModifiers(Qt::KeyboardModifiers modifiers) {
    quint16 mask = 0;
    if (modifiers & Qt::ShiftModifier) {
        mask |= XCB_MOD_MASK_SHIFT;
    }
    if (modifiers & Qt::ControlModifier) {
        mask |= XCB_MOD_MASK_CONTROL;
    }
    if (modifiers & Qt::AltModifier) {
        mask |= XCB_MOD_MASK_1;
    }
    if (modifiers & Qt::MetaModifier) {
        mask |= XCB_MOD_MASK_4;
    }
    return mask;
}

HotKeyGrab HotKeyRegistryX11::grabKey(const HotKey& key) {
    if (key.keyCode < 8 || key.keyCode > 255) {
        return HotKeyGrab::Taken;
    }
    const quint16 modifiers = xModifiers(key.modifiers);
    xcb_void_cookie_t cookies[std::size(lockVariants)];
    for (size_t i = 0; i < std::size(lockVariants); ++i) {
        // Not owner_events: the press always comes to the root window, even over our own windows.
        cookies[i] =
            xcb_grab_key_checked(m_connection, 0, m_root, modifiers | lockVariants[i],
                                 xcb_keycode_t(key.keyCode), XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    }
    // BadAccess: another client holds the combination.
    bool taken = false;
    for (const xcb_void_cookie_t cookie : cookies) {
        if (xcb_generic_error_t* error = xcb_request_check(m_connection, cookie)) {
            taken = true;
            std::free(error);
        }
    }
    if (taken) {
        // A half-held key would fire only with some lock states: give back what we got.
        releaseKey(key);
        return HotKeyGrab::Taken;
    }
    return HotKeyGrab::Grabbed;
}

void HotKeyRegistryX11::releaseKey(const HotKey& key) {
    const quint16 modifiers = xModifiers(key.modifiers);
    xcb_void_cookie_t last{};
    for (const quint16 variant : lockVariants) {
        last = xcb_ungrab_key_checked(m_connection, xcb_keycode_t(key.keyCode), m_root, modifiers | variant);
    }
    // Wait until the server has let go, so a program asking for the key next gets it.
    std::free(xcb_request_check(m_connection, last));
}

bool HotKeyRegistryX11::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    auto* event = static_cast<xcb_generic_event_t*>(message);
    const quint8 type = event->response_type & ~0x80;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) {
        return false;
    }
    auto* keyEvent = reinterpret_cast<xcb_key_press_event_t*>(event);
    if (keyEvent->event != m_root) {
        return false;
    }
    const quint16 state = keyEvent->state & ~ignoredMasks;
    for (const HotKey& key : grabbedKeys()) {
        if (key.keyCode == keyEvent->detail && xModifiers(key.modifiers) == (state & 0xff)) {
            if (type == XCB_KEY_PRESS) {
                announcePress(key);
            }
            return true;
        }
    }
    return false;
}
