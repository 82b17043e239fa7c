/*
 * Exercises the store of key bindings over a preferences file and a fake hot-key registry,
 * covering defaults, saving, damaged values, conflicts, matching of key events and system-wide
 * keys. Tests change bindings through the store, then read the result from the store, the file or
 * the fake's list of held keys. The fixture builds registry and store on the first call to
 * store(), so a test can prepare the file or the fake beforehand, and restart() rebuilds them from
 * the file to show what was really saved.
 */
#include "Platform/HotKeyRegistryFake.h"
#include "Platform/Preferences.h"
#include "Settings/MacKey.h"
#include "Settings/MacVirtualKeys.h"
#include "Settings/ShortcutBindings.h"
#include "Settings/ShortcutStore.h"
#include "support/TestApplication.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Two chords for rebinding; the migration test below relies on ctrlO being the key that
// importImages has to give up.
const KeyShortcut ctrlO = macKey(31, Qt::ControlModifier);
const KeyShortcut ctrlE = macKey(14, Qt::ControlModifier);

// Gives the name under which a command's binding is saved, so tests can read or damage the file
// behind the store's back.
QString preferenceKey(ShortcutAction action) {
    return ShortcutBindings::preferenceKey(shortcutName(action).name);
}

// A store over its own preference file and a fake hot-key registry; `restart` drops everything in
// memory and builds it again from the file, as a relaunch does.
class ShortcutStoreTest : public ::testing::Test {
protected:
    // The counter gives each test a file of its own, shortcuts-1.conf, shortcuts-2.conf and so on.
    // Only the preferences are opened here; registry and store wait for the first call to store().
    ShortcutStoreTest() {
        static int count = 0;
        m_path = testScratchFolder() + QStringLiteral("/shortcuts-%1.conf").arg(++count);
        m_preferences = std::make_unique<Preferences>(m_path);
    }

    // Builds the registry and then the store on first use, and the same pair is returned until
    // restart() drops it. What a test writes to the preferences or sets on hotKeys before this
    // call is therefore what the store meets at launch.
    ShortcutStore& store() {
        if (!m_store) {
            m_registry = std::make_unique<ShortcutRegistry>(*m_preferences, hotKeys);
            m_store = std::make_unique<ShortcutStore>(*m_registry);
        }
        return *m_store;
    }

    void restart() {
        // The order matters: the store goes before the registry it was built on, and the registry
        // before the preferences. Syncing comes before the replacement because the new object is
        // made, and may read the file, before the old one is destroyed.
        m_store.reset();
        m_registry.reset();
        m_preferences->sync();
        m_preferences = std::make_unique<Preferences>(m_path);
    }

    Preferences& preferences() { return *m_preferences; }

    // Not rebuilt by restart(), so a key marked as held by another program stays so. Declared
    // before the registry, it is also destroyed after it.
    HotKeyRegistryFake hotKeys;

private:
    QString m_path;
    std::unique_ptr<Preferences> m_preferences;
    std::unique_ptr<ShortcutRegistry> m_registry;
    std::unique_ptr<ShortcutStore> m_store;
};

} // namespace

TEST_F(ShortcutStoreTest, AFreshStoreWritesEveryDefaultAndHoldsOnlyTheThreeCaptureKeys) {
    // Called for its effect alone: building the store writes the defaults that the loop then looks
    // for in the file.
    store();
    for (const ShortcutAction action : allShortcutActions()) {
        const std::optional<QString> stored = preferences().stringValue(preferenceKey(action));
        ASSERT_TRUE(stored.has_value()) << rawValue(action).toStdString();
        EXPECT_EQ(ShortcutBindings::decode(*stored), shortcutName(action).defaultKey);
    }
    const QList<HotKey> held = hotKeys.grabbedKeys();
    // The size is asserted before the list is indexed. The keys are expected in the order area,
    // window, screen.
    ASSERT_EQ(held.size(), 3);
    EXPECT_EQ(held[0], *shortcutName(ShortcutAction::captureArea).defaultKey);
    EXPECT_EQ(held[1], *shortcutName(ShortcutAction::captureWindow).defaultKey);
    EXPECT_EQ(held[2], *shortcutName(ShortcutAction::captureScreen).defaultKey);
    EXPECT_EQ(store().hotKeyStatus(ShortcutAction::captureArea), HotKeyStatus::active);
    // A command that never asks for a system-wide key reports off, which differs from noKey, the
    // state of a capture command whose key was removed.
    EXPECT_EQ(store().hotKeyStatus(ShortcutAction::zoomIn), HotKeyStatus::off);
    EXPECT_FALSE(store().hasCustomShortcuts());
}

TEST_F(ShortcutStoreTest, BindingsSurviveARestartAndARemovedKeyStaysRemoved) {
    // Covers three kinds of change: a new key on a local command, a removed key and a new key on a
    // capture command. The removal must be saved as such, or the default would come back at the
    // next launch.
    store().setKey(ShortcutAction::zoomIn, ctrlE);
    store().setKey(ShortcutAction::captureArea, std::nullopt);
    store().setKey(ShortcutAction::captureWindow, macKey(122, Qt::ShiftModifier));
    restart();

    EXPECT_EQ(store().currentKey(ShortcutAction::zoomIn), ctrlE);
    EXPECT_EQ(store().currentKey(ShortcutAction::captureArea), std::nullopt);
    // A command without a key shows a dash in place of an empty text.
    EXPECT_EQ(store().keyText(ShortcutAction::captureArea), QStringLiteral("\u2014"));
    EXPECT_EQ(store().currentKey(ShortcutAction::captureWindow), macKey(122, Qt::ShiftModifier));
    EXPECT_TRUE(store().isCustomized(ShortcutAction::captureArea));
    EXPECT_TRUE(store().isCustomized(ShortcutAction::zoomIn));
    EXPECT_FALSE(store().isCustomized(ShortcutAction::zoomOut));
    EXPECT_TRUE(store().hasCustomShortcuts());
    // The read-only view of the command line sees the same bindings.
    EXPECT_EQ(ShortcutBindings(preferences()).keyText(ShortcutAction::zoomIn), QStringLiteral("Ctrl+E"));
    EXPECT_EQ(ShortcutBindings(preferences()).keyText(ShortcutAction::captureArea), QStringLiteral("\u2014"));

    // Recording the default again makes the command plain again.
    store().setKey(ShortcutAction::zoomIn, shortcutName(ShortcutAction::zoomIn).defaultKey);
    EXPECT_FALSE(store().isCustomized(ShortcutAction::zoomIn));
}

TEST_F(ShortcutStoreTest, UnreadableStoredValuesMeanNoKey) {
    // Two kinds of damage: JSON with a key code and nothing else, and a number where text belongs.
    // Both are written before the first store(), so the store meets them at launch.
    preferences().setValue(preferenceKey(ShortcutAction::zoomIn), QStringLiteral("{\"keyCode\":13}"));
    preferences().setValue(preferenceKey(ShortcutAction::zoomOut), 42);
    restart();
    EXPECT_EQ(store().currentKey(ShortcutAction::zoomIn), std::nullopt);
    EXPECT_EQ(store().currentKey(ShortcutAction::zoomOut), std::nullopt);
    EXPECT_EQ(store().keyHintSuffix(ShortcutAction::zoomIn), QString());
    // Nothing overwrites them with the default.
    EXPECT_EQ(preferences().stringValue(preferenceKey(ShortcutAction::zoomIn)),
              QStringLiteral("{\"keyCode\":13}"));
}

TEST_F(ShortcutStoreTest, RemovingAKeyThatIsAlreadyGoneChangesNothing) {
    store().setKey(ShortcutAction::zoomIn, std::nullopt);
    // The spy is attached after the first removal, which is a real change and would be counted.
    // The second finds no key to remove and must stay silent.
    QSignalSpy spy(&store(), &ShortcutStore::changed);
    store().setKey(ShortcutAction::zoomIn, std::nullopt);
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(ShortcutStoreTest, TheOldImportOnCtrlOIsMovedBackAtLaunch) {
    // Import moves only when both commands sit on Ctrl+O, as in the first case. With Open on
    // Ctrl+E or without a key nothing collides, so Ctrl+O is taken as the user's choice and kept.
    // Open's own key is left alone in all three cases.
    const struct {
        std::optional<KeyShortcut> importKey;
        std::optional<KeyShortcut> openKey;
        std::optional<KeyShortcut> importAfter;
    } cases[] = {
        {ctrlO, ctrlO, shortcutName(ShortcutAction::importImages).defaultKey},
        {ctrlO, ctrlE, ctrlO},
        {ctrlO, std::nullopt, ctrlO},
    };
    for (const auto& c : cases) {
        restart();
        {
            // Writes through a bare registry, so no store is there to move the key early. The
            // inner block ends its life before restart() replaces the preferences it was given.
            ShortcutRegistry writer(preferences(), hotKeys);
            writer.setShortcut(shortcutName(ShortcutAction::importImages), c.importKey);
            writer.setShortcut(shortcutName(ShortcutAction::openDocument), c.openKey);
        }
        restart();
        EXPECT_EQ(store().currentKey(ShortcutAction::importImages), c.importAfter);
        EXPECT_EQ(store().currentKey(ShortcutAction::openDocument), c.openKey);
    }
}

TEST_F(ShortcutStoreTest, RecordedKeysOfLocalCommandsAreNeverHeldSystemWide) {
    store().setKey(ShortcutAction::zoomIn, ctrlE);
    // Only capture commands hold keys across the desktop. Ctrl+E on Zoom in must not join them, so
    // the count stays at three.
    EXPECT_FALSE(hotKeys.isGrabbed(ctrlE));
    EXPECT_EQ(hotKeys.grabbedKeys().size(), 3);

    // A capture key moves with its binding.
    const KeyShortcut newAreaKey = macKey(23, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    // Copied before the rebinding, because afterwards the store no longer knows the old key, and
    // the test must show that it was let go.
    const KeyShortcut oldAreaKey = *store().currentKey(ShortcutAction::captureArea);
    store().setKey(ShortcutAction::captureArea, newAreaKey);
    EXPECT_TRUE(hotKeys.isGrabbed(newAreaKey));
    EXPECT_FALSE(hotKeys.isGrabbed(oldAreaKey));
    store().setKey(ShortcutAction::captureArea, std::nullopt);
    EXPECT_FALSE(hotKeys.isGrabbed(newAreaKey));
    EXPECT_EQ(store().hotKeyStatus(ShortcutAction::captureArea), HotKeyStatus::noKey);
}

TEST_F(ShortcutStoreTest, AKeyAnotherProgramHoldsIsReportedAndRetriedWhenRebound) {
    const KeyShortcut areaKey = *shortcutName(ShortcutAction::captureArea).defaultKey;
    // Set before the first store(), so the attempt made at launch already fails. One refused key
    // must not affect the others, as captureWindow shows.
    hotKeys.setTakenByAnotherProgram(areaKey);
    EXPECT_EQ(store().hotKeyStatus(ShortcutAction::captureArea), HotKeyStatus::taken);
    EXPECT_EQ(store().hotKeyStatus(ShortcutAction::captureWindow), HotKeyStatus::active);

    const KeyShortcut freeKey = macKey(96, Qt::ControlModifier);
    store().setKey(ShortcutAction::captureArea, freeKey);
    EXPECT_EQ(store().hotKeyStatus(ShortcutAction::captureArea), HotKeyStatus::active);
    // Back on the held key: taken again, not silently dead.
    store().setKey(ShortcutAction::captureArea, areaKey);
    EXPECT_EQ(store().hotKeyStatus(ShortcutAction::captureArea), HotKeyStatus::taken);
}

TEST_F(ShortcutStoreTest, WithoutSystemWideKeysTheCaptureCommandsSaySo) {
    // A registry that offers no system-wide keys, as under Wayland. It gets its own registry and
    // store, since the fixture's hotKeys does support them.
    HotKeyRegistryFake wayland(false);
    ShortcutRegistry registry(preferences(), wayland);
    ShortcutStore waylandStore(registry);
    // Only commands that want a system-wide key report it as unavailable; newCanvas stays off as
    // usual. The registry also has a reason to show, and nothing is held.
    EXPECT_EQ(waylandStore.hotKeyStatus(ShortcutAction::captureScreen), HotKeyStatus::unavailable);
    EXPECT_EQ(waylandStore.hotKeyStatus(ShortcutAction::newCanvas), HotKeyStatus::off);
    EXPECT_FALSE(registry.unavailableReason().isEmpty());
    EXPECT_TRUE(wayland.grabbedKeys().isEmpty());
}

TEST_F(ShortcutStoreTest, CaptureKeysReachTheHandlerInstalledOnce) {
    QList<ShortcutAction> captured;
    store().installCaptureHandlers([&](ShortcutAction action) { captured.append(action); });
    // The second handler must be ignored. If it replaced the first or ran beside it, zoomIn would
    // turn up in the captured list.
    store().installCaptureHandlers([&](ShortcutAction) { captured.append(ShortcutAction::zoomIn); });

    hotKeys.press(*store().currentKey(ShortcutAction::captureScreen));
    hotKeys.press(*store().currentKey(ShortcutAction::captureArea));
    hotKeys.press(ctrlE); // not held: nothing
    // Events are processed before the list is read, so a handler reached through the event loop
    // has had its turn.
    QCoreApplication::processEvents();
    EXPECT_EQ(captured, (QList<ShortcutAction>{ShortcutAction::captureScreen, ShortcutAction::captureArea}));

    // Rebinding moves the same handler to the new key; paused keys do nothing.
    const KeyShortcut newWindowKey = macKey(97, Qt::AltModifier);
    store().setKey(ShortcutAction::captureWindow, newWindowKey);
    hotKeys.press(newWindowKey);
    QCoreApplication::processEvents();
    EXPECT_EQ(captured.last(), ShortcutAction::captureWindow);

    captured.clear();
    // Pauses are counted: after two pauses and one resume, 2 - 1 = 1 is still in force and the
    // press is ignored. Only the second resume brings the keys back, and the press made in between
    // must not be delivered late.
    store().registry().pauseHotKeys();
    store().registry().pauseHotKeys();
    store().registry().resumeHotKeys();
    hotKeys.press(newWindowKey);
    store().registry().resumeHotKeys();
    QCoreApplication::processEvents();
    EXPECT_TRUE(captured.isEmpty());
    hotKeys.press(newWindowKey);
    QCoreApplication::processEvents();
    EXPECT_EQ(captured, QList<ShortcutAction>{ShortcutAction::captureWindow});
}

TEST_F(ShortcutStoreTest, ResetPutsEveryCommandBackAndAnnouncesEachChange) {
    store().setKey(ShortcutAction::zoomIn, ctrlE);
    store().setKey(ShortcutAction::captureArea, std::nullopt);
    QSignalSpy spy(&store(), &ShortcutStore::changed);
    store().resetAllShortcuts();
    // Only two commands were altered, yet at least one signal per command is expected, so
    // listeners cannot take a signal as proof that a key differs.
    EXPECT_GE(spy.count(), shortcutActionCount);
    EXPECT_FALSE(store().hasCustomShortcuts());
    EXPECT_EQ(store().hotKeyStatus(ShortcutAction::captureArea), HotKeyStatus::active);
    EXPECT_EQ(hotKeys.grabbedKeys().size(), 3);
    // The restart shows that the defaults were saved and not merely restored in memory.
    restart();
    EXPECT_FALSE(store().hasCustomShortcuts());
}

TEST_F(ShortcutStoreTest, SharedKeysAreListedOnceWithTheirCommandsInOrder) {
    EXPECT_TRUE(store().conflicts().isEmpty());
    // Three shared keys, set up out of display-text order.
    const KeyShortcut ctrlB = macKey(11, Qt::ControlModifier);
    const KeyShortcut altA = macKey(0, Qt::AltModifier);
    // Keys and commands are bound out of order on purpose. The conflicts must come sorted by key
    // text, Alt+A, Ctrl+B, Ctrl+E, and the commands within each in their own fixed order:
    // rebalance is bound to Ctrl+B first but listed last.
    store().setKey(ShortcutAction::zoomOut, ctrlE);
    store().setKey(ShortcutAction::toolArrow, ctrlE);
    store().setKey(ShortcutAction::rebalance, ctrlB);
    store().setKey(ShortcutAction::duplicate, ctrlB);
    store().setKey(ShortcutAction::tidyUp, ctrlB);
    store().setKey(ShortcutAction::showBackground, altA);
    store().setKey(ShortcutAction::toolLine, altA);
    // Two commands without a key have nothing in common; a missing key must not be counted as a
    // shared one.
    store().setKey(ShortcutAction::newCanvas, std::nullopt);
    store().setKey(ShortcutAction::openDocument, std::nullopt);

    const QList<ShortcutConflict> conflicts = store().conflicts();
    ASSERT_EQ(conflicts.size(), 3);
    EXPECT_EQ(displayText(conflicts[0].key), QStringLiteral("Alt+A"));
    EXPECT_EQ(conflicts[0].actions,
              (QList<ShortcutAction>{ShortcutAction::toolLine, ShortcutAction::showBackground}));
    EXPECT_EQ(displayText(conflicts[1].key), QStringLiteral("Ctrl+B"));
    EXPECT_EQ(conflicts[1].actions, (QList<ShortcutAction>{ShortcutAction::duplicate, ShortcutAction::tidyUp,
                                                           ShortcutAction::rebalance}));
    EXPECT_EQ(displayText(conflicts[2].key), QStringLiteral("Ctrl+E"));
    EXPECT_EQ(conflicts[2].actions,
              (QList<ShortcutAction>{ShortcutAction::toolArrow, ShortcutAction::zoomOut}));
    EXPECT_EQ(
        store().conflictedActions(),
        (QSet<ShortcutAction>{ShortcutAction::toolLine, ShortcutAction::showBackground,
                              ShortcutAction::duplicate, ShortcutAction::tidyUp, ShortcutAction::rebalance,
                              ShortcutAction::toolArrow, ShortcutAction::zoomOut}));
}

TEST_F(ShortcutStoreTest, AKeyPressMeansTheFirstCommandOnItsKey) {
    // Zoom out is bound first, but toolArrow comes earlier in the order of commands, and that
    // order decides which one a shared key means.
    store().setKey(ShortcutAction::zoomOut, ctrlE);
    store().setKey(ShortcutAction::toolArrow, ctrlE);
    const auto event = [](QEvent::Type type, Qt::KeyboardModifiers modifiers, quint32 keyCode,
                          quint32 state = 0) {
        // The Qt key is Key_E throughout and only the scan code changes, so a match on another key
        // proves that the physical key is what counts.
        return QKeyEvent(type, Qt::Key_E, modifiers, keyCode, 0, state);
    };
    EXPECT_EQ(store().matchingKeyEvent(event(QEvent::KeyPress, Qt::ControlModifier, ctrlE.keyCode)),
              ShortcutAction::toolArrow);
    // Caps Lock and Num Lock on change nothing.
    EXPECT_EQ(store().matchingKeyEvent(event(QEvent::KeyPress, Qt::ControlModifier, ctrlE.keyCode, 0x12)),
              ShortcutAction::toolArrow);
    EXPECT_EQ(store().matchingKeyEvent(event(QEvent::KeyPress, Qt::NoModifier, macKey(9).keyCode)),
              ShortcutAction::toolSelect);
    EXPECT_EQ(store().matchingKeyEvent(event(QEvent::KeyPress, Qt::ControlModifier, macKey(45).keyCode)),
              ShortcutAction::newCanvas);
    // The same physical key meant toolSelect without modifiers. With Shift added it means nothing,
    // since the modifiers must match exactly.
    EXPECT_EQ(store().matchingKeyEvent(event(QEvent::KeyPress, Qt::ShiftModifier, macKey(9).keyCode)),
              std::nullopt);
    store().setKey(ShortcutAction::newCanvas, std::nullopt);
    EXPECT_EQ(store().matchingKeyEvent(event(QEvent::KeyPress, Qt::ControlModifier, macKey(45).keyCode)),
              std::nullopt);
}

TEST_F(ShortcutStoreTest, KeyHintSuffix) {
    // The suffix brings its own leading space and brackets so it can be appended to a label as it
    // is, and it is empty when there is no key.
    EXPECT_EQ(store().keyHintSuffix(ShortcutAction::toggleInspector), QStringLiteral(" (Ctrl+Alt+I)"));
    EXPECT_EQ(store().keyHintSuffix(ShortcutAction::toolBlur), QStringLiteral(" (P)"));
    store().setKey(ShortcutAction::toggleInspector, std::nullopt);
    EXPECT_EQ(store().keyHintSuffix(ShortcutAction::toggleInspector), QString());
}

TEST_F(ShortcutStoreTest, ClearingThePreferencesBringsTheDefaultsBackAndRegrabs) {
    store().setKey(ShortcutAction::captureArea, macKey(96, Qt::ControlModifier));
    QSignalSpy spy(&store(), &ShortcutStore::changed);
    // Clears the file under a running store, without a restart. The store has to notice, announce
    // the change, go back to the default and swap the held key: the default is grabbed and the
    // recorded one released.
    preferences().clear();
    EXPECT_GT(spy.count(), 0);
    EXPECT_EQ(store().currentKey(ShortcutAction::captureArea),
              shortcutName(ShortcutAction::captureArea).defaultKey);
    EXPECT_TRUE(hotKeys.isGrabbed(*shortcutName(ShortcutAction::captureArea).defaultKey));
    EXPECT_FALSE(hotKeys.isGrabbed(macKey(96, Qt::ControlModifier)));
}
