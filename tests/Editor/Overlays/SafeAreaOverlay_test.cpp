/*
 * Draws the safe area guide into a half-size picture and reads back a pixel and the tooltips. The
 * overlay listens to a preference, so the test changes that setting and counts the redraw signals,
 * first while the guide is off, then on, then with a canvas size that has no guide. The counts add
 * up through the test, so the order of the steps matters.
 */
#include "Editor/Overlays/SafeAreaOverlay.h"
#include "Platform/Preferences.h"
#include "support/TestApplication.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

QImage paintedAtHalfSize(const SafeAreaOverlay& overlay) {
    QImage image((overlay.canvasSize() / 2).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(0.5, 0.5);
    overlay.paint(painter);
    return image;
}

TEST(SafeAreaOverlay, FollowsItsPreferenceAndTellsTheViewToRedraw) {
    Preferences preferences(testScratchFolder() + QStringLiteral("/safe-area.conf"));
    SafeAreaOverlay overlay(preferences);
    QSignalSpy changed(&overlay, &SafeAreaOverlay::changed);
    overlay.setCanvasSize({1080, 1080});
    overlay.setZoom(0.5);
    EXPECT_EQ(changed.count(), 2);

    // Off by default: nothing drawn, no tooltip.
    EXPECT_FALSE(overlay.isOn());
    // Pixel (20, 300) is canvas point (40, 600). A 1080 square trimmed to 4:5 is 864 wide and
    // loses 108 on either side, so the point lies in the left strip.
    EXPECT_EQ(paintedAtHalfSize(overlay).pixelColor(20, 300), QColor(Qt::white));
    const QPointF onLabel(108 + 120, 28);
    EXPECT_EQ(overlay.toolTip(onLabel), QString());

    preferences.setValue(QString::fromLatin1(SafeArea::preferenceKey), true);
    EXPECT_EQ(changed.count(), 3);
    // A change to another key must not cause a redraw.
    preferences.setValue(QStringLiteral("vistrola.view.other"), true);
    EXPECT_EQ(changed.count(), 3);
    EXPECT_NE(paintedAtHalfSize(overlay).pixelColor(20, 300), QColor(Qt::white));
    EXPECT_EQ(overlay.toolTip(onLabel),
              QStringLiteral("Profile grids trim a square to 4:5, losing a strip off each side."));
    EXPECT_EQ(overlay.toolTip({540, 540}), QString());

    // A canvas off the social-media sizes shows nothing.
    overlay.setCanvasSize({1080, 1350});
    EXPECT_FALSE(overlay.shownZone());
    EXPECT_EQ(paintedAtHalfSize(overlay).pixelColor(20, 300), QColor(Qt::white));
}

} // namespace
