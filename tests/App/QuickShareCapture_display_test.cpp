#include "Platform/Preferences.h"
#include "support/DropTarget.h"
#include "support/PersonDrag.h"
#include "support/ProgramUnderTest.h"
#include "support/WaitingAssertions.h"

#include <QImage>
#include <QRect>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The window's place on the screen, as xdotool reports it.
QRect windowGeometry(const QString& window) {
    QRect geometry;
    const QStringList lines = runXTool(QStringLiteral("xdotool"), {"getwindowgeometry", "--shell", window})
                                  .split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QString value = line.section(QLatin1Char('='), 1);
        if (line.startsWith(QStringLiteral("X="))) {
            geometry.moveLeft(value.toInt());
        } else if (line.startsWith(QStringLiteral("Y="))) {
            geometry.moveTop(value.toInt());
        } else if (line.startsWith(QStringLiteral("WIDTH="))) {
            geometry.setWidth(value.toInt());
        } else if (line.startsWith(QStringLiteral("HEIGHT="))) {
            geometry.setHeight(value.toInt());
        }
    }
    return geometry;
}

// Whether the card has faded in all the way.
bool cardIsAtRest(const QString& window) {
    const QString opacity = runXTool(QStringLiteral("xprop"), {"-id", window, "_NET_WM_WINDOW_OPACITY"});
    return opacity.endsWith(QStringLiteral("not found.")) || opacity.endsWith(QStringLiteral("= 4294967295"));
}

// With captures sent to quick share, the screen capture key puts the shot on the card in the
// bottom-right corner, and the picture dragged from the card lands in another program as a file.
TEST(QuickShareCapture, TheCapturedScreenComesOnTheCardAndDragsOutAsAFile) {
    Preferences& preferences = Preferences::shared();
    preferences.clear();
    preferences.setValue(QStringLiteral("vistrola.capture.destination"), QStringLiteral("quickShare"));
    preferences.sync();
    ProgramUnderTest vistrola;
    ASSERT_TRUE(vistrola.start());
    ASSERT_FALSE(vistrola.waitForWindow(QStringLiteral("vistrola.editor")).isEmpty());
    runXTool(QStringLiteral("xdotool"), {"key", "ctrl+alt+shift+3"});
    const QString card = vistrola.waitForWindow(QStringLiteral("vistrola.quickShare"), 60000);
    ASSERT_FALSE(card.isEmpty()) << "no quick-share card after the capture";
    const QRect cardArea = windowGeometry(card);
    EXPECT_EQ(cardArea.size(), QSize(260, 176));
    // The pointer on the card holds it there however long the rest takes; it goes away by itself
    // only while nobody points at it.
    runXTool(QStringLiteral("xdotool"),
             {"mousemove", QString::number(cardArea.center().x()), QString::number(cardArea.center().y())});
    ASSERT_EVENTUALLY_WITHIN(cardIsAtRest(card), 60000);

    DropTarget target;
    target.setGeometry(cardArea.left() - 200, 60, 300, 200);
    target.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&target, 60000));
    const QPoint into = target.geometry().center();
    PersonDrag person(cardArea.center(), into, [&](QPoint at) { return target.showsDragAt(at); });
    person.begin();
    ASSERT_EVENTUALLY_WITHIN(person.isDone(), 60000) << "waited for " << person.waitingFor().toStdString();
    ASSERT_EVENTUALLY_WITHIN(!target.dropped.isEmpty(), 60000);
    ASSERT_EQ(target.dropped.size(), 1);
    const QImage dropped(target.dropped.first().toLocalFile());
    const QStringList screen =
        runXTool(QStringLiteral("xdotool"), {"getdisplaygeometry"}).split(QLatin1Char(' '));
    EXPECT_EQ(dropped.size(), QSize(screen.value(0).toInt(), screen.value(1).toInt()));
    preferences.clear();
}

} // namespace
