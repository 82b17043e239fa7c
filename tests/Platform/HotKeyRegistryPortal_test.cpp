/*
 * Runs the portal-backed key registry against a fake portal on a private bus, so no real desktop
 * is asked for keys. The fixture starts the portal, connects to its bus and builds the registry on
 * that connection, in this order, and takes them down in reverse. Tests drive key presses through
 * the portal and read its log to see which requests reached it, while signal spies show what the
 * registry announced.
 */
#include "Platform/HotKeyRegistryPortal.h"
#include "support/WaitingAssertions.h"
#include "support/portal/FakePortalSession.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const HotKey areaKey(13, Qt::ControlModifier | Qt::ShiftModifier);                    // Ctrl+Shift+4
const HotKey screenKey(12, Qt::ControlModifier | Qt::ShiftModifier);                  // Ctrl+Shift+3
const HotKey windowKey(107, Qt::MetaModifier | Qt::AltModifier | Qt::KeypadModifier); // Super+Alt+Print

// System-wide keys through a fake global-shortcuts portal of our own on a private session bus.
class HotKeyRegistryPortalTest : public ::testing::Test {
protected:
    // Called by each test rather than from SetUp(), because the tests need different portal
    // arguments.
    void start(const QStringList& arguments = {}) {
        portal = std::make_unique<FakePortalSession>(
            arguments + QStringList{QStringLiteral("--log"), work.filePath(QStringLiteral("portal.log"))},
            QStringLiteral(VISTROLA_FAKE_GLOBAL_SHORTCUTS_PORTAL));
        ASSERT_FALSE(portal->address().isEmpty());
        bus = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(portal->address(), QStringLiteral("global-shortcuts-test")));
        ASSERT_TRUE(HotKeyRegistryPortal::isOffered(*bus));
        registry = std::make_unique<HotKeyRegistryPortal>(*bus);
    }
    // Also called by hand between two portals in one test, so it must cope with running again on
    // pointers that are already empty.
    void TearDown() override {
        registry.reset();
        bus.reset();
        // The connection is dropped by name once the registry and our handle are gone. With the
        // name still registered, the next connectToBus() would return the old connection instead
        // of opening one to the new portal.
        QDBusConnection::disconnectFromBus(QStringLiteral("global-shortcuts-test"));
        portal.reset();
    }

    // A log that cannot be opened, such as one not written yet, reads as empty, so callers can
    // poll this until the lines they expect appear.
    QStringList portalLog() const {
        QFile log(work.filePath(QStringLiteral("portal.log")));
        return log.open(QIODevice::ReadOnly)
                   ? QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                   : QStringList();
    }
    // A press, handled here when this returns: the portal has sent it, and its answer to a ping comes
    // after it on the bus, so the registry has had it by the time the events queued so far are handled.
    void press(const HotKey& key) {
        ASSERT_TRUE(portal->send("press " + HotKeyRegistryPortal::shortcutId(key).toUtf8()));
        const QDBusMessage ping = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.portal.Desktop"),
            QStringLiteral("/org/freedesktop/portal/desktop"), QStringLiteral("org.freedesktop.DBus.Peer"),
            QStringLiteral("Ping"));
        // The blocking call does not run the event loop, so a press that arrived before the reply
        // is still queued here and is handled by processEvents() below.
        ASSERT_EQ(bus->call(ping, QDBus::Block, stateBoundMs).type(), QDBusMessage::ReplyMessage);
        QCoreApplication::processEvents();
    }

    // Declared first and so destroyed last: the folder holds the portal's log and must outlive the
    // portal.
    QTemporaryDir work;
    std::unique_ptr<FakePortalSession> portal;
    std::unique_ptr<QDBusConnection> bus;
    std::unique_ptr<HotKeyRegistryPortal> registry;
};

TEST(HotKeyRegistryPortalNames, TriggersAreWrittenInTheShortcutsSyntax) {
    // The keypad modifier leaves no trace in a trigger: windowKey carries it and still gives
    // ALT+LOGO+Print.
    const std::pair<HotKey, const char*> cases[] = {
        {areaKey, "CTRL+SHIFT+4"},
        {windowKey, "ALT+LOGO+Print"},
        {HotKey(38, Qt::AltModifier), "ALT+a"},
        {HotKey(96, {}), "F12"},
        {HotKey(61, Qt::ControlModifier), "CTRL+slash"},
        {HotKey(250, Qt::ControlModifier), ""}, // no name here: the desktop lets the user choose
    };
    for (const auto& [key, trigger] : cases) {
        EXPECT_EQ(HotKeyRegistryPortal::preferredTrigger(key), QLatin1String(trigger)) << trigger;
    }
    // Presses and bindings are told apart by this id alone, so two keys that differ only in their
    // key code need different ones.
    EXPECT_NE(HotKeyRegistryPortal::shortcutId(areaKey), HotKeyRegistryPortal::shortcutId(screenKey));
}

TEST_F(HotKeyRegistryPortalTest, KeysAreBoundInOneSessionAndOnlyHeldKeysAnnounceTheirPresses) {
    start();
    QSignalSpy pressed(registry.get(), &HotKeyRegistry::pressed);
    EXPECT_EQ(registry->grab(areaKey), HotKeyGrab::Grabbed);
    EXPECT_EQ(registry->grab(screenKey), HotKeyGrab::Grabbed);
    // Three lines are one session and two bindings. They are waited for because grab() has already
    // returned Grabbed by the time they are logged.
    ASSERT_EVENTUALLY(portalLog().size() == 3) << portalLog().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(
        portalLog(),
        (QStringList{
            "session", "bind " + HotKeyRegistryPortal::shortcutId(areaKey) + " CTRL+SHIFT+4 in the session",
            "bind " + HotKeyRegistryPortal::shortcutId(screenKey) + " CTRL+SHIFT+3 in the session"}));

    press(areaKey);
    ASSERT_EVENTUALLY(pressed.size() == 1);
    EXPECT_EQ(pressed.first().first().value<HotKey>(), areaKey);

    // Released and paused keys stay bound in the desktop, but their presses are not ours.
    registry->release(screenKey);
    // This press and the one made while paused must add nothing. With the first press above and
    // the one after resume() the count is 2, not 4.
    press(screenKey);
    registry->pause();
    press(areaKey);
    registry->resume();
    press(areaKey);
    ASSERT_EVENTUALLY(pressed.size() == 2);
    // Gives a wrongly announced press time to show up, since the wait above ends as soon as the
    // second one is there.
    QTest::qWait(100);
    EXPECT_EQ(pressed.size(), 2);
    // Taking a key back binds nothing again.
    registry->grab(screenKey);
    QTest::qWait(100);
    // Still the session and the two first bindings: release(), pause(), resume() and the second
    // grab() sent the portal no further request.
    EXPECT_EQ(portalLog().size(), 3);
}

TEST_F(HotKeyRegistryPortalTest, KeysTheDesktopRefusesAreLost) {
    // The desktop can refuse the session as a whole or just the binding; either way the key that
    // was asked for is announced as lost.
    for (const char* refused : {"--session", "--bind"}) {
        start({QLatin1String(refused), QStringLiteral("2")});
        QSignalSpy lost(registry.get(), &HotKeyRegistry::lost);
        registry->grab(areaKey);
        ASSERT_EVENTUALLY(lost.size() == 1) << refused;
        EXPECT_EQ(lost.first().first().value<HotKey>(), areaKey);
        // Ends this portal so that start() can open the next one under the same connection name.
        // The spy only watches the registry, which may go before it.
        TearDown();
    }
}

} // namespace
