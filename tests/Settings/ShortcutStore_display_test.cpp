/*
 * Checks against a real X display that the capture commands take their keys from the whole desktop
 * while the other commands leave theirs free. A second X connection plays another program: it
 * tries to grab a key, and the server's refusal shows that the hot-key registry holds it. Grabbed
 * before the registry is built, the same connection makes a capture key unavailable to the store.
 */
#include "Platform/HotKeyRegistryX11.h"
#include "Platform/Preferences.h"
#include "Settings/ShortcutStore.h"
#include "support/TestApplication.h"
#include "support/WaitingAssertions.h"

#include <QProcess>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

namespace {

// Another program on the display, probing which keys are free.
class OtherProgram {
public:
    // Takes the display from the environment and the root window of its first screen, since keys
    // grabbed on the root are caught whichever window has the focus.
    OtherProgram() : m_connection(xcb_connect(nullptr, nullptr)) {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    // Closing the connection also makes the server drop the grabs it still holds.
    ~OtherProgram() { xcb_disconnect(m_connection); }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    // The checked form waits for the server's verdict: X answers with an error when another client
    // already holds this key with these modifiers, and a null error means the grab succeeded.
    bool grab(const KeyShortcut& key) {
        const xcb_void_cookie_t cookie =
            xcb_grab_key_checked(m_connection, 0, m_root, HotKeyRegistryX11::xModifiers(key.modifiers),
                                 xcb_keycode_t(key.keyCode), XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        xcb_generic_error_t* error = xcb_request_check(m_connection, cookie);
        std::free(error);
        return error == nullptr;
    }

    void release(const KeyShortcut& key) {
        xcb_ungrab_key(m_connection, xcb_keycode_t(key.keyCode), m_root,
                       HotKeyRegistryX11::xModifiers(key.modifiers));
        // The ungrab has no reply and might still sit in the buffer. Asking for the input focus
        // and waiting for the answer makes sure the server has dealt with the ungrab first.
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
};

} // namespace

TEST(ShortcutStoreOnX11, CaptureKeysWorkAcrossTheDesktopAndNoOtherCommandTakesAKey) {
    Preferences preferences(testScratchFolder() + QStringLiteral("/store-display.conf"));
    HotKeyRegistryX11 hotKeys;
    ShortcutRegistry registry(preferences, hotKeys);
    ShortcutStore store(registry);
    QList<ShortcutAction> captured;
    store.installCaptureHandlers([&](ShortcutAction action) { captured.append(action); });

    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"),
                                {QStringLiteral("key"), QStringLiteral("ctrl+alt+shift+w")}),
              0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !captured.isEmpty(); }, stateBoundMs));
    EXPECT_EQ(captured, QList<ShortcutAction>{ShortcutAction::captureWindow});

    OtherProgram other;
    for (const ShortcutAction action : allShortcutActions()) {
        // The preferences are fresh, so each command has its default key and can be dereferenced.
        // Keys that could be grabbed are released again, leaving the probe without a hold on them.
        const KeyShortcut key = *store.currentKey(action);
        const bool capture = group(action) == ShortcutGroup::capture;
        EXPECT_EQ(other.grab(key), !capture) << rawValue(action).toStdString();
        if (!capture) {
            other.release(key);
        }
    }
}

TEST(ShortcutStoreOnX11, ACaptureKeyAnotherProgramHoldsIsReportedAsTaken) {
    // The other program has to grab the key before the registry and store exist, or the store
    // would win it. For the same reason the key is read from the command's default and not from a
    // store.
    OtherProgram other;
    const KeyShortcut screenKey = *shortcutName(ShortcutAction::captureScreen).defaultKey;
    ASSERT_TRUE(other.grab(screenKey));

    Preferences preferences(testScratchFolder() + QStringLiteral("/store-display-taken.conf"));
    HotKeyRegistryX11 hotKeys;
    ShortcutRegistry registry(preferences, hotKeys);
    ShortcutStore store(registry);
    EXPECT_EQ(store.hotKeyStatus(ShortcutAction::captureScreen), HotKeyStatus::taken);
    EXPECT_EQ(store.hotKeyStatus(ShortcutAction::captureArea), HotKeyStatus::active);

    // Rebound to a free key, it works.
    const KeyShortcut freeKey(71 /* F5 */, Qt::ControlModifier | Qt::AltModifier);
    store.setKey(ShortcutAction::captureScreen, freeKey);
    EXPECT_EQ(store.hotKeyStatus(ShortcutAction::captureScreen), HotKeyStatus::active);
    // The refusal confirms, from outside the store, that the new key is really held.
    EXPECT_FALSE(other.grab(freeKey));
}
