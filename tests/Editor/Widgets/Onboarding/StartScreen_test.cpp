/*
 * Checks what the start screen's tiles tell assistive tools about their shortcuts, and how their
 * hover look appears with and without motion. The screen uses the shared ShortcutStore and an
 * environment variable chooses reduced motion; both outlive a test, so TearDown resets them. No
 * window is shown: tiles are found by object name and drawn with grab().
 */
#include "Document/Document/CanvasDocument.h"
#include "Editor/Commands/EditorCommands.h"
#include "Editor/Files/PictureIntake.h"
#include "Editor/Widgets/Onboarding/StartScreen.h"
#include "Settings/ShortcutStore.h"
#include "support/WaitingAssertions.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct StartScreenTest : ::testing::Test {
    void TearDown() override {
        ShortcutStore::shared().resetAllShortcuts();
        qunsetenv("VISTROLA_REDUCE_MOTION");
    }
    QAbstractButton* tile(const char* name) const {
        return screen.findChild<QAbstractButton*>(QStringLiteral("vistrola.start.") + QLatin1String(name));
    }

    CanvasDocument document;
    EditorCommands commands;
    PictureIntake intake{document};
    // Declared last because it is built from the members above, and so destroyed before them.
    StartScreen screen{document, commands, intake, ShortcutStore::shared()};
};

QString accessibleValue(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Value) : QStringLiteral("(no interface)");
}

} // namespace

TEST_F(StartScreenTest, EachTileSaysItsShortcutToAssistiveTools) {
    QAbstractButton* import = tile("import");
    ASSERT_NE(import, nullptr);
    EXPECT_EQ(accessibleValue(import),
              QStringLiteral("Shortcut ") + ShortcutStore::shared().keyText(ShortcutAction::importImages));
    EXPECT_EQ(accessibleValue(tile("paste")), QStringLiteral("Shortcut Ctrl+V"));
    ShortcutStore::shared().setKey(ShortcutAction::importImages, std::nullopt);
    // Lets any queued refresh of the tile run before its value is read again.
    QCoreApplication::processEvents();
    EXPECT_EQ(accessibleValue(import), QStringLiteral("No shortcut"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(import)->text(QAccessible::Name),
              QStringLiteral("Import"));
}

TEST_F(StartScreenTest, TheHoverLookFadesInUnlessMotionIsReduced) {
    screen.resize(900, 600);
    QAbstractButton* button = tile("import");
    const QImage resting = button->grab().toImage();
    const auto hover = [&](QEvent::Type type) {
        // The event goes straight to the button, so the test depends on neither the pointer's
        // position nor a visible window.
        QEvent event(type);
        QCoreApplication::sendEvent(button, &event);
    };

    // Reduced motion: the hover look comes at once, and goes at once.
    qputenv("VISTROLA_REDUCE_MOTION", "1");
    hover(QEvent::HoverEnter);
    // This frame is also the target of the fade below: the animated look must end in exactly these
    // pixels.
    const QImage hovered = button->grab().toImage();
    EXPECT_NE(hovered, resting);
    hover(QEvent::HoverLeave);
    EXPECT_EQ(button->grab().toImage(), resting);

    // Full motion: the same look, faded in over a moment, then out again.
    qputenv("VISTROLA_REDUCE_MOTION", "0");
    hover(QEvent::HoverEnter);
    // Grabbed right after the event, when a fade has barely begun; a frame equal to the full look
    // would mean it had been skipped.
    EXPECT_NE(button->grab().toImage(), hovered) << "the hover look fades in";
    ASSERT_EVENTUALLY(button->grab().toImage() == hovered);
    hover(QEvent::HoverLeave);
    ASSERT_EVENTUALLY(button->grab().toImage() == resting);
}
