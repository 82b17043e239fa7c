/*
 * Paints a white pane of glass onto a clear picture and probes single pixels to check tint, rim
 * light, sheen, shadow and sharpness. Each drawing test builds a backdrop, or passes a null one,
 * and hands it with a style to glassPicture, which moves the painter to the pane's origin before
 * painting. Probes are then given in points of the whole picture, so they add paneOrigin to a
 * place within the pane. The expected colours follow from mixing the tint over the backdrop by its
 * opacity.
 */
#include "Rendering/NoteFixtures.h"
#include "Rendering/Painters/LiquidGlassSurface.h"

#include <gtest/gtest.h>

namespace {

const QSizeF paneSize(100, 60);
// In the 160 x 110 picture this leaves 30 points free at the left, right and bottom and 20 at the
// top, room for probes outside the pane.
const QPointF paneOrigin(30, 20);

// Fills from (0, 0) in the pane's own coordinates, so it relies on the painter having been moved
// to the pane's origin.
void fillPane(QPainter& painter) {
    painter.fillRect(QRectF(QPointF(), paneSize), Qt::white);
}

QImage solidPicture(QSize size, QColor color, double scale = 1) {
    QImage picture = blankPicture(size, scale);
    picture.fill(color);
    return picture;
}

QImage glassPicture(const QImage& backdrop, const LiquidGlassStyle& style, double scale = 1) {
    QImage picture = blankPicture({160, 110}, scale);
    QPainter painter(&picture);
    painter.translate(paneOrigin);
    paintLiquidGlass(painter, paneSize, fillPane, backdrop, style);
    return picture;
}

QColor colourAtPoint(const QImage& picture, QPointF point) {
    const double s = picture.devicePixelRatio();
    // Points become device pixels, rounded down: at density 1 the pane's y 59.5 is 79.5 in the
    // picture and reads row 79, the pane's last.
    return picture.pixelColor(int(point.x() * s), int(point.y() * s));
}

TEST(LiquidGlass, ShaderTintIsMoreOpaqueOnDarkColours) {
    const struct {
        QColor tint;
        double opacity;
    } cases[] = {
        {Qt::white, 0.14}, {Qt::black, 0.48}, {QColor::fromRgbF(0.5, 0.5, 0.5), 0.31}, {QColor(), 0.25}};
    for (const auto& c : cases) {
        EXPECT_NEAR(liquidGlassShaderTint(c.tint).alphaF(), c.opacity, 0.003) << c.tint.name().toStdString();
    }
    // rgb() leaves the alpha out, so this compares the hue alone: only the opacity may change.
    EXPECT_EQ(liquidGlassShaderTint(Qt::red).rgb(), QColor(Qt::red).rgb());
}

TEST(LiquidGlass, TheBackdropShowsThroughTinted) {
    const QColor green(40, 200, 90);
    const QImage glass = glassPicture(solidPicture(paneSize.toSize(), green), {Qt::white, 6, false});
    // In the middle, far from the rim: the backdrop with the white tint at 14 % over it.
    const QColor middle = colourAtPoint(glass, paneOrigin + QPointF(50, 30));
    // For red this is 34.4 + 35.7, about 70.
    EXPECT_NEAR(middle.red(), 40 * 0.86 + 255 * 0.14, 2);
    EXPECT_NEAR(middle.green(), 200 * 0.86 + 255 * 0.14, 2);
    EXPECT_NEAR(middle.blue(), 90 * 0.86 + 255 * 0.14, 2);
    EXPECT_EQ(middle.alpha(), 255);
    // The rim facing the light (top left) is lit, the one facing away shaded.
    const QColor lit = colourAtPoint(glass, paneOrigin + QPointF(50, 0.5));
    const QColor shaded = colourAtPoint(glass, paneOrigin + QPointF(50, 59.5));
    EXPECT_GT(lit.red(), middle.red() + 20);
    EXPECT_LT(shaded.green(), middle.green());
    // Nothing outside the shape without a shadow.
    EXPECT_EQ(colourAtPoint(glass, paneOrigin + QPointF(50, 63)).alpha(), 0);
}

TEST(LiquidGlass, WithoutABackdropAShadedTint) {
    const QImage glass = glassPicture(QImage(), {QColor(0, 0, 255), 6, false});
    const QColor top = colourAtPoint(glass, paneOrigin + QPointF(50, 2));
    const QColor bottom = colourAtPoint(glass, paneOrigin + QPointF(50, 58));
    // The tint at 55 % under a sheen from white (top) to a light shade (bottom).
    EXPECT_GT(top.alpha(), bottom.alpha());
    // The tint has no red of its own, so red at the top can come only from the white sheen.
    EXPECT_GT(top.red(), 100);
    EXPECT_LT(bottom.red(), 30);
    EXPECT_GT(bottom.blue(), 120);
}

TEST(LiquidGlass, ShadowLiesBelowByPointSixEdges) {
    const QImage backdrop = solidPicture(paneSize.toSize(), Qt::gray);
    const double edge = 10;
    const QImage shadowed = glassPicture(backdrop, {Qt::white, edge, true});
    const QImage plain = glassPicture(backdrop, {Qt::white, edge, false});
    // An edge of 10 drops the shadow by 6 points. Both probes lie 3 points outside the pane, so
    // the one below falls within the dropped shape and the one above lies 9 points from it.
    const QPointF below = paneOrigin + QPointF(50, paneSize.height() + 0.6 * edge / 2);
    const QPointF above = paneOrigin + QPointF(50, -0.6 * edge / 2);
    EXPECT_EQ(colourAtPoint(plain, below).alpha(), 0);
    EXPECT_GT(colourAtPoint(shadowed, below).alpha(), 20);
    EXPECT_GT(colourAtPoint(shadowed, below).alpha(), colourAtPoint(shadowed, above).alpha() + 10)
        << "dropped, not centred";
    EXPECT_EQ(colourAtPoint(shadowed, below).red(), 0);
}

TEST(LiquidGlass, MadeAtTheTargetsPixelDensity) {
    // Stripes one pixel wide at two pixels a point survive in a glass made at that density.
    QImage stripes = blankPicture(paneSize.toSize(), 2);
    // width() counts device pixels, so each stripe is half a point wide.
    for (int x = 0; x < stripes.width(); ++x) {
        for (int y = 0; y < stripes.height(); ++y) {
            stripes.setPixelColor(x, y, x % 2 ? Qt::black : Qt::white);
        }
    }
    const QImage glass = glassPicture(stripes, {Qt::white, 0.35, false}, 2);
    const int y = int((paneOrigin.y() + 30) * 2);
    int largestStep = 0;
    // Covers pixels 120 to 199, the middle 40 points of the pane, well away from the rim's light.
    for (int x = int(paneOrigin.x() + 30) * 2; x < int(paneOrigin.x() + 70) * 2; ++x) {
        largestStep =
            std::max(largestStep, std::abs(glass.pixelColor(x, y).red() - glass.pixelColor(x + 1, y).red()));
    }
    // Under the 14 % white tint, black becomes about 36 and white stays 255, a full step of 219. A
    // glass made at one pixel a point would average each pair of stripes to grey and leave almost
    // no step.
    EXPECT_GT(largestStep, 60);
}

} // namespace
