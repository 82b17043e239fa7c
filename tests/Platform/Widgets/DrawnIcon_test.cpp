/*
 * Checks icons that are painted on demand by a callback. The callback logs the side length of each
 * drawing, so the tests can tell a fresh drawing from a reused one, and fills the square with the
 * colour it is given, so one pixel tells which colour was chosen.
 */
#include "Platform/Widgets/DrawnIcon.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <gtest/gtest.h>

namespace {

struct DrawingLog {
    QList<int> sides;

    // The returned function keeps a pointer to this log, so the log must outlive the icons that
    // may still draw with it.
    IconDrawing drawing() {
        return [this](QPainter& painter, int side, const QColor& color) {
            sides.append(side);
            painter.fillRect(0, 0, side, side, color);
        };
    }
};

QColor middle(const QPixmap& pixmap) {
    const QImage image = pixmap.toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

TEST(DrawnIcon, DrawsEachSizeAndModeOnlyWhenFirstAskedFor) {
    DrawingLog log;
    const QIcon icon = drawnIcon(log.drawing());
    EXPECT_TRUE(log.sides.isEmpty());
    EXPECT_FALSE(icon.isNull());

    EXPECT_EQ(icon.pixmap(QSize(24, 24)).size(), QSize(24, 24));
    EXPECT_EQ(icon.pixmap(QSize(24, 24)).size(), QSize(24, 24));
    EXPECT_EQ(log.sides, QList<int>{24});
    // A wide request gets the largest square that fits, drawn at that size.
    EXPECT_EQ(icon.pixmap(QSize(40, 14)).size(), QSize(14, 14));
    // Disabled is kept apart from the normal mode, so 24 is drawn a second time, while the
    // repeated normal request above added no entry.
    icon.pixmap(QSize(24, 24), QIcon::Disabled);
    EXPECT_EQ(log.sides, (QList<int>{24, 14, 24}));
    // A copy shares what was drawn.
    const QIcon copy = icon;
    copy.pixmap(QSize(24, 24));
    EXPECT_EQ(log.sides.size(), 3);
}

TEST(DrawnIcon, TakesThePaletteButtonTextOrItsOwnColour) {
    const QPalette palette = QApplication::palette();
    DrawingLog log;
    const QIcon themed = drawnIcon(log.drawing());
    // The colour is compared with the palette's own entry, so the test holds under any desktop
    // theme.
    EXPECT_EQ(middle(themed.pixmap(QSize(16, 16))), palette.color(QPalette::Active, QPalette::ButtonText));
    EXPECT_EQ(middle(themed.pixmap(QSize(16, 16), QIcon::Disabled)),
              palette.color(QPalette::Disabled, QPalette::ButtonText));

    const QColor red(220, 30, 40);
    const QIcon tinted = drawnIcon(log.drawing(), red);
    EXPECT_EQ(middle(tinted.pixmap(QSize(16, 16))), red);
    // Disabled, the style dims its one colour.
    EXPECT_NE(middle(tinted.pixmap(QSize(16, 16), QIcon::Disabled)), red);
}
