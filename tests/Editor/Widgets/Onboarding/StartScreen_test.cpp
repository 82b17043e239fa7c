#include "Document/Document/CanvasDocument.h"
#include "Editor/Commands/EditorCommands.h"
#include "Editor/Files/PictureIntake.h"
#include "Editor/Widgets/Onboarding/StartScreen.h"
#include "Settings/ShortcutStore.h"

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
    QCoreApplication::processEvents();
    EXPECT_EQ(accessibleValue(import), QStringLiteral("No shortcut"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(import)->text(QAccessible::Name),
              QStringLiteral("Import"));
}

TEST_F(StartScreenTest, TheHoverLookFadesInUnlessMotionIsReduced) {
    screen.resize(900, 600);
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        qputenv("VISTROLA_REDUCE_MOTION", reduced ? "1" : "0");
        QAbstractButton* button = tile("import");
        const QImage resting = button->grab().toImage();
        QEvent enter(QEvent::HoverEnter);
        QCoreApplication::sendEvent(button, &enter);
        const QImage atOnce = button->grab().toImage();
        QTest::qWait(300);
        const QImage hovered = button->grab().toImage();
        EXPECT_NE(hovered, resting);
        if (reduced) {
            EXPECT_EQ(atOnce, hovered) << "the hover look comes at once";
        } else {
            EXPECT_NE(atOnce, hovered) << "the hover look fades in over 0.14 s";
        }
        QEvent leave(QEvent::HoverLeave);
        QCoreApplication::sendEvent(button, &leave);
        QTest::qWait(300);
    }
}
