#include "Platform/HotKeyLayout.h"
#include "Platform/HotKeyRegistryX11.h"
#include "support/WaitingAssertions.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

namespace {

// Keycodes of a US keyboard under Xvfb.
constexpr quint32 key3 = 12;
constexpr quint32 key4 = 13;
constexpr quint32 keyY = 29;
const Qt::KeyboardModifiers ctrlAltShift = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier;

bool xdotool(const QStringList& arguments) {
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// Another X client on the same display, as another program holding keys would be.
class OtherClient {
public:
    OtherClient() : m_connection(xcb_connect(nullptr, nullptr)) {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    ~OtherClient() { xcb_disconnect(m_connection); }
    OtherClient(const OtherClient&) = delete;
    OtherClient& operator=(const OtherClient&) = delete;

    bool isConnected() const { return xcb_connection_has_error(m_connection) == 0; }

    // True when the grab succeeded, false on an X error such as BadAccess.
    bool grab(const HotKey& key) {
        xcb_void_cookie_t cookie =
            xcb_grab_key_checked(m_connection, 0, m_root, HotKeyRegistryX11::xModifiers(key.modifiers),
                                 xcb_keycode_t(key.keyCode), XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        xcb_generic_error_t* error = xcb_request_check(m_connection, cookie);
        std::free(error);
        return error == nullptr;
    }

    void release(const HotKey& key) {
        xcb_ungrab_key(m_connection, xcb_keycode_t(key.keyCode), m_root,
                       HotKeyRegistryX11::xModifiers(key.modifiers));
        xcb_aux_sync();
    }

    // Makes the key type `keysym` (upper and lower case alike).
    void remap(quint32 keyCode, xcb_keysym_t lower, xcb_keysym_t upper) {
        const xcb_keysym_t symbols[] = {lower, upper};
        xcb_change_keyboard_mapping(m_connection, 1, xcb_keycode_t(keyCode), 2, symbols);
        xcb_aux_sync();
    }

private:
    void xcb_aux_sync() {
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
};

} // namespace

TEST(HotKeyRegistryX11, AGrabbedKeyPressedAnywhereReachesTheProgram) {
    HotKeyRegistryX11 registry;
    ASSERT_TRUE(registry.isAvailable());
    const HotKey area(key4, ctrlAltShift);
    ASSERT_EQ(registry.grab(area), HotKeyGrab::Grabbed);
    QSignalSpy pressed(&registry, &HotKeyRegistry::pressed);

    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+shift+4")}));
    ASSERT_TRUE(pressed.wait(stateBoundMs));
    EXPECT_EQ(pressed.takeFirst().at(0).value<HotKey>(), area);

    // Other modifiers are another key, which stays with the focused program.
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+4")}));
    EXPECT_FALSE(pressed.wait(300));

    // Num Lock and Caps Lock on: still the hot key.
    for (const QString& lock : {QStringLiteral("Num_Lock"), QStringLiteral("Caps_Lock")}) {
        ASSERT_TRUE(xdotool({QStringLiteral("key"), lock}));
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+shift+4")}));
        EXPECT_TRUE(pressed.wait(stateBoundMs)) << lock.toStdString();
        ASSERT_TRUE(xdotool({QStringLiteral("key"), lock}));
        pressed.clear();
    }

    // Paused keys belong to whoever has the focus; resumed, they come back.
    registry.pause();
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+shift+4")}));
    EXPECT_FALSE(pressed.wait(300));
    OtherClient other;
    EXPECT_TRUE(other.grab(area)) << "a paused key is free for others";
    other.release(area);
    registry.resume();
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+shift+4")}));
    EXPECT_TRUE(pressed.wait(stateBoundMs));

    registry.release(area);
    EXPECT_TRUE(other.grab(area)) << "a released key is free again";
}

TEST(HotKeyRegistryX11, AKeyAnotherClientHoldsIsReportedAsTaken) {
    OtherClient other;
    ASSERT_TRUE(other.isConnected());
    const HotKey screen(key3, ctrlAltShift);
    ASSERT_TRUE(other.grab(screen));

    HotKeyRegistryX11 registry;
    EXPECT_EQ(registry.grab(screen), HotKeyGrab::Taken);
    EXPECT_FALSE(registry.isGrabbed(screen));

    other.release(screen);
    EXPECT_EQ(registry.grab(screen), HotKeyGrab::Grabbed);
    EXPECT_FALSE(other.grab(screen)) << "now the other client is refused";

    // A key someone takes while ours is paused is announced as lost on resume.
    registry.pause();
    ASSERT_TRUE(other.grab(screen));
    QSignalSpy lost(&registry, &HotKeyRegistry::lost);
    registry.resume();
    ASSERT_EQ(lost.count(), 1);
    EXPECT_EQ(lost.at(0).at(0).value<HotKey>(), screen);
    EXPECT_FALSE(registry.isGrabbed(screen));
}

TEST(HotKeyLayout, KeysShowWhatTheCurrentLayoutTypes) {
    EXPECT_EQ(hotKeyLayoutText(key4), QStringLiteral("4"));
    EXPECT_EQ(hotKeyLayoutText(keyY), QStringLiteral("y"));
    OtherClient other;
    // The German layout swaps Y and Z; the text follows once the server announces the change.
    other.remap(keyY, 'z', 'Z');
    EXPECT_TRUE(QTest::qWaitFor([] { return hotKeyLayoutText(keyY) == QStringLiteral("z"); }, stateBoundMs));
    // A non-Latin character falls back to the caller's Latin table.
    other.remap(keyY, 0x6d1 /* Cyrillic ya */, 0x6f1);
    EXPECT_TRUE(QTest::qWaitFor([] { return !hotKeyLayoutText(keyY).has_value(); }, stateBoundMs));
    other.remap(keyY, 'y', 'Y');
    EXPECT_TRUE(QTest::qWaitFor([] { return hotKeyLayoutText(keyY) == QStringLiteral("y"); }, stateBoundMs));
}
