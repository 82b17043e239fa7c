/*
 * Draws elements through paintElement on a plain ground and probes the pixels at chosen canvas
 * points. The helpers form a chain: element() makes a red box in the middle, the test gives it a
 * kind and a look, drawn() paints it on a fresh image and pixelAt() reads a point back at whatever
 * scale was used. Shrunk pictures, shadows, group content and arrow geometry are kept in caches
 * shared by the process, so the tests about that reuse purge them first; otherwise an earlier
 * drawing could decide the result.
 */
#include "Rendering/Caches/ArrowBoundsCache.h"
#include "Rendering/Caches/ArrowRenderCache.h"
#include "Rendering/Caches/ShadowCache.h"
#include "Rendering/Caches/ShrunkPictureCache.h"
#include "Rendering/Painters/CanvasPainter.h"
#include "Rendering/Painters/ElementPainter.h"

#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

// Pixel probes of single elements drawn by paintElement on a plain ground.
namespace {

using Type = CanvasElementKind::Type;

// The image has points x scale pixels, and the device pixel ratio lets the painter go on working
// in points. The fixed resolution, 3780 dots per metre or 96 per inch, keeps text sizes from
// depending on the screen of the machine.
QImage ground(QSize points, double scale, QColor color = Qt::white) {
    QImage image(points * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    image.setDevicePixelRatio(scale);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    return image;
}

// Everything passes through one paintElement call, without the canvas around it: no background, no
// clip and no other elements.
QImage drawn(const CanvasElement& element, bool showShadow = true, double scale = 1, QColor color = Qt::white,
             QSize points = QSize(200, 200)) {
    QImage image = ground(points, scale, color);
    QPainter painter(&image);
    paintElement(painter, element, showShadow, QImage());
    painter.end();
    return image;
}

// The pixel under a canvas point.
QColor pixelAt(const QImage& image, double x, double y) {
    // A point falls into the pixel that contains it: at scale 3, y = 131.5 gives 394.5 and so row
    // 394.
    const double scale = image.devicePixelRatio();
    return image.pixelColor(int(x * scale), int(y * scale));
}

// The tolerance applies to each channel separately, so a colour may be off by that much in all
// three and still match.
bool nearIgnoringAlpha(const QColor& a, const QColor& b, int tolerance = 3) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

::testing::AssertionResult looksLikeIgnoringAlpha(const QColor& actual, const QColor& expected,
                                                  int tolerance = 3) {
    if (nearIgnoringAlpha(actual, expected, tolerance)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got " << actual.name().toStdString() << " for " << expected.name().toStdString();
}

// The position is the centre, so the default box covers x from 50 to 150 and y from 70 to 130. The
// probes in the tests are worked out from these edges.
CanvasElement element(Type type, QSizeF size = QSizeF(100, 60), QPointF position = QPointF(100, 100)) {
    CanvasElement e(QUuid::createUuid(), CanvasElementKind::of(type), position, size);
    e.color = QColor(255, 0, 0);
    return e;
}

QImage picture(QSize size, QColor left, QColor right) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // The halves meet at width / 2; with an odd width the right half gets the extra
            // column.
            image.setPixelColor(x, y, x < size.width() / 2 ? left : right);
        }
    }
    return image;
}

TEST(PainterPixelScale, DevicePixelRatioTimesWorldScale) {
    QImage image = ground({10, 10}, 2);
    QPainter painter(&image);
    EXPECT_DOUBLE_EQ(painterPixelScale(painter), 2);
    painter.scale(1.5, 1.5);
    // The two factors multiply: 2 x 1.5 = 3.
    EXPECT_DOUBLE_EQ(painterPixelScale(painter), 3);
    painter.rotate(30);
    // Turning must not change the scale, but it brings in sines and cosines, hence the small
    // tolerance.
    EXPECT_NEAR(painterPixelScale(painter), 3, 1e-12);
}

TEST(ShapePainting, FillModesAndBorderInsideTheEdge) {
    struct Case {
        ShapeFill fill;
        QColor centre;
    };
    const QColor red(255, 0, 0);
    // With both, the fill is a tint under the border: 184 / 255 leaves about 72 % of the white,
    // which is 28 % of the red.
    const Case cases[] = {
        {ShapeFill::stroke, Qt::white},
        {ShapeFill::filled, red},
        {ShapeFill::both, QColor(255, 184, 184)},
    };
    for (Type type : {Type::rectangle, Type::ellipse}) {
        for (const Case& c : cases) {
            CanvasElement shape = element(type);
            shape.fill = c.fill;
            shape.cornerRadius = 0;
            const QImage image = drawn(shape);
            EXPECT_TRUE(looksLikeIgnoringAlpha(pixelAt(image, 100, 100), c.centre))
                << int(type) << " " << int(c.fill);
            // The border lies inside the box: its outer pixel is coloured, the one outside is not.
            EXPECT_TRUE(looksLikeIgnoringAlpha(pixelAt(image, 51, 100), red)) << int(type);
            // The box starts at x = 50, so 49 is the first pixel outside and 51 lies within the
            // border.
            EXPECT_TRUE(looksLikeIgnoringAlpha(pixelAt(image, 49, 100), Qt::white)) << int(type);
            // Nothing casts a shadow.
            EXPECT_TRUE(looksLikeIgnoringAlpha(pixelAt(image, 100, 134), Qt::white)) << int(type);
        }
    }
    // A rectangle's corner radius is limited to half its shorter side.
    CanvasElement capsule = element(Type::rectangle);
    capsule.fill = ShapeFill::filled;
    capsule.cornerRadius = 1000;
    CanvasElement half = capsule;
    // The shorter side is 60, so 30 is the largest radius that counts and 1000 has to give the
    // same picture.
    half.cornerRadius = 30;
    EXPECT_EQ(drawn(capsule), drawn(half));
    // Pixel (52, 72) is inside the box but about 39 away from the arc's centre at (80, 100), which
    // is more than 30, so the round corner leaves it white.
    EXPECT_TRUE(looksLikeIgnoringAlpha(pixelAt(drawn(capsule), 52, 72), Qt::white));
}

TEST(ShapePainting, OpacityFadesTheWholeElementOnce) {
    CanvasElement shape = element(Type::rectangle);
    shape.fill = ShapeFill::both;
    // Red at half strength over white gives 128 in the other channels. Fading border and fill one
    // by one would darken the edge to about 255 x 0.86 x 0.5 = 110.
    shape.opacity = 0.5;
    const QImage image = drawn(shape);
    // The fill and the border overlap along the edge; faded as one, the edge is plain half red.
    EXPECT_TRUE(looksLikeIgnoringAlpha(pixelAt(image, 51, 100), QColor(255, 128, 128)));
    // The fill's 28 % is halved to 14 %, and 255 x 0.86 is about 219.
    EXPECT_TRUE(looksLikeIgnoringAlpha(pixelAt(image, 100, 100), QColor(255, 219, 219)));
}

TEST(ImagePainting, FillsTheBoxClipsCornersAndDrawsTheBorderInside) {
    CanvasElement image = element(Type::image, QSizeF(100, 100));
    // Scaled to fill 100 x 100, the 400 x 100 picture shows its columns 150 to 250, so the change
    // of colour at 200 lands on x = 100.
    image.kind = CanvasElementKind::ofImage(picture({400, 100}, Qt::blue, Qt::green));
    image.cornerRadius = 20;
    // Without a shadow, the ground next to the box stays pure white for the probes outside it.
    image.shadowEnabled = false;
    const QImage plain = drawn(image);
    // Aspect fill: the middle of the wide picture fills the square, left half blue, right half green.
    EXPECT_TRUE(looksLikeIgnoringAlpha(pixelAt(plain, 60, 100), Qt::blue));
    EXPECT_TRUE(looksLikeIgnoringAlpha(pixelAt(plain, 140, 100), Qt::green));
    // With radius 20 the arc's centre is (70, 70); this pixel is about 26 away from it and is
    // clipped.
    EXPECT_TRUE(looksLikeIgnoringAlpha(pixelAt(plain, 51, 51), Qt::white));

    image.borderWidth = 6;
    image.borderColor = Qt::yellow;
    const QImage bordered = drawn(image);
    // The border takes x from 50 to 56: 52 lies in it, 49 is still ground and 58 is picture again.
    EXPECT_TRUE(looksLikeIgnoringAlpha(pixelAt(bordered, 52, 100), Qt::yellow));
    EXPECT_TRUE(looksLikeIgnoringAlpha(pixelAt(bordered, 49, 100), Qt::white));
    EXPECT_TRUE(looksLikeIgnoringAlpha(pixelAt(bordered, 58, 100), Qt::blue));

    // A crop shows only its part of the picture.
    image.borderWidth = 0;
    image.cropRect = QRectF(0.5, 0, 0.5, 1);
    // x = 60 was blue with the whole picture; the crop keeps only the green half, which now fills
    // the box.
    EXPECT_TRUE(looksLikeIgnoringAlpha(pixelAt(drawn(image), 60, 100), Qt::green));
}

TEST(ImagePainting, PicturesShrunkAheadAreTheOnesDrawnAndOnlyWhereTheyShow) {
    const auto placed = [](QColor colour, QPointF position) {
        CanvasElement image = element(Type::image, QSizeF(100, 50), position);
        image.kind = CanvasElementKind::ofImage(picture({800, 400}, colour, Qt::white));
        return image;
    };
    // Built once and used by both runs, so the pictures keep their cache keys. The last one lies
    // far outside the 200 x 200 ground.
    const QList<CanvasElement> elements{placed(Qt::blue, {60, 60}), placed(Qt::red, {140, 140}),
                                        placed(Qt::green, {900, 900})};
    const auto keyOf = [](const CanvasElement& element) {
        // A kept picture is found by its source, the part used and the size in device pixels: a
        // box of 100 x 50 points at scale 2 needs 200 x 100.
        return ShrunkPictureKey{element.kind.image.cacheKey(), QRect(0, 0, 800, 400), QSize(200, 100)};
    };
    const auto paintAll = [&](bool ahead) {
        // Each run starts with nothing kept, so the run without shrinking ahead cannot borrow
        // pictures from the other.
        keptShrunkPictures().purge();
        QImage image = ground(QSize(200, 200), 2);
        QPainter painter(&image);
        if (ahead) {
            shrinkPicturesAhead(painter, elements);
            EXPECT_TRUE(keptShrunkPictures().find(keyOf(elements.at(0))));
            EXPECT_TRUE(keptShrunkPictures().find(keyOf(elements.at(1))));
            // Out of sight: never drawn, so never shrunk.
            EXPECT_FALSE(keptShrunkPictures().find(keyOf(elements.at(2))));
        }
        for (const CanvasElement& element : elements) {
            paintElement(painter, element, true, QImage());
        }
        return image;
    };
    // Shrinking ahead may change when the work is done, but not a single pixel of the result.
    EXPECT_EQ(paintAll(true), paintAll(false));
}

// A square-cornered blue picture of 100 x 60 points in the middle, casting the given shadow.
CanvasElement shadowedPicture(double radius, double offset, double opacity) {
    CanvasElement image = element(Type::image, QSizeF(100, 60));
    // The picture is as large as the box, so at scale 1 it needs no scaling and the area around it
    // shows nothing but the shadow.
    image.kind = CanvasElementKind::ofImage(picture({100, 60}, Qt::blue, Qt::blue));
    image.cornerRadius = 0;
    image.shadow = radius;
    image.shadowOffset = offset;
    image.shadowOpacity = opacity;
    return image;
}

TEST(ImagePainting, ShadowNeedsBothSwitchesAndTurnsWithTheImage) {
    const CanvasElement image = shadowedPicture(10, 1, 0.8);
    // The box ends at y = 130 and starts at 70; both probes lie 4 points beyond it, on opposite
    // sides.
    const double below = 100 + 30 + 4;
    const double above = 100 - 30 - 4;
    const QImage shadowed = drawn(image);
    EXPECT_LT(pixelAt(shadowed, 100, below).red(), 200);
    // The offset pushes the shadow down, so only a faint trace may reach the upper side; the wider
    // tolerance of 8 allows for it.
    EXPECT_TRUE(looksLikeIgnoringAlpha(pixelAt(shadowed, 100, above), Qt::white, 8));

    // First the caller's switch is off, then the element's own; either one is enough to drop the
    // shadow.
    EXPECT_TRUE(looksLikeIgnoringAlpha(pixelAt(drawn(image, false), 100, below), Qt::white));
    CanvasElement disabled = image;
    disabled.shadowEnabled = false;
    EXPECT_TRUE(looksLikeIgnoringAlpha(pixelAt(drawn(disabled), 100, below), Qt::white));

    // Turned upside down, the offset shadow falls above.
    CanvasElement turned = image;
    turned.rotation = M_PI;
    const QImage upsideDown = drawn(turned);
    // The offset belongs to the element's own axes, so half a turn swaps the results of the two
    // probes.
    EXPECT_LT(pixelAt(upsideDown, 100, above).red(), 200);
    EXPECT_TRUE(looksLikeIgnoringAlpha(pixelAt(upsideDown, 100, below), Qt::white, 8));
}

TEST(ImagePainting, ShadowsAreMadeAtTheTargetDensity) {
    const CanvasElement image = shadowedPicture(12, 0.5, 0.6);
    const QImage one = drawn(image, true, 1);
    const QImage three = drawn(image, true, 3);
    // The same shadow in points at either scale: the falloff below the image matches.
    for (double y : {131.5, 134.5, 139.5, 145.5}) {
        // Half points hit the middle of a pixel at both scales: 131.5 is the centre of row 131 at
        // scale 1 and of row 394 at scale 3. The two readings therefore compare the same spot.
        EXPECT_NEAR(pixelAt(one, 100.5, y).red(), pixelAt(three, 100.5, y).red(), 6) << y;
    }
}

TEST(HighlightPainting, MultipliesAndKeepsLightColoursVisible) {
    CanvasElement marker = element(Type::highlight, QSizeF(120, 20));
    marker.kind = CanvasElementKind::ofHighlight({{0, 0.5}, {1, 0.5}});
    marker.lineWidth = 16;
    const QColor grey(128, 128, 128);

    // Yellow's darkest channel is 0: only the multiplied layer shows.
    marker.color = QColor(255, 255, 0);
    // Multiplying 128 by 255, 255 and 0 (over 255) gives 128, 128 and 0.
    EXPECT_TRUE(looksLikeIgnoringAlpha(pixelAt(drawn(marker, true, 1, grey), 100, 100), QColor(128, 128, 0)));
    // White's is 1: the upper layer covers the multiplied one.
    marker.color = Qt::white;
    EXPECT_TRUE(looksLikeIgnoringAlpha(pixelAt(drawn(marker, true, 1, grey), 100, 100), Qt::white));
    // A colour in between: multiplied, then the colour again at its darkest channel's opacity.
    marker.color = QColor(255, 128, 255);
    // The multiplied layer is (128, 64, 128); covering it at 128 / 255, about 0.5, with the colour
    // itself gives (192, 96, 192).
    const double upper = 128 / 255.0;
    const QColor expected(int(std::lround(128 * (1 - upper) + 255 * upper)),
                          int(std::lround(64 * (1 - upper) + 128 * upper)),
                          int(std::lround(128 * (1 - upper) + 255 * upper)));
    EXPECT_TRUE(looksLikeIgnoringAlpha(pixelAt(drawn(marker, true, 1, grey), 100, 100), expected));

    // One point off the line switches from the band to the smoothed stroke; both cover the middle.
    CanvasElement stroke = marker;
    stroke.color = QColor(255, 255, 0);
    // The last point is 0.05 x 20 = 1 point lower than the others. The stroke is 16 wide, so the
    // middle of the box stays well covered.
    stroke.kind = CanvasElementKind::ofHighlight({{0, 0.5}, {0.5, 0.5}, {1, 0.55}});
    const QImage curved = drawn(stroke, true, 1, grey);
    EXPECT_TRUE(looksLikeIgnoringAlpha(pixelAt(curved, 100, 100), QColor(128, 128, 0)));
    EXPECT_NE(curved, drawn(marker, true, 1, grey));
}

TEST(CounterPainting, RingAndShadowOnlyWithoutGlass) {
    CanvasElement counter = element(Type::counter, QSizeF(60, 60));
    counter.kind = CanvasElementKind::ofCounter(7);
    counter.color = QColor(0, 0, 255);
    // 4 % of 60 is 2.4, more than the minimum of 2. The badge begins at x = 70, so the probe at
    // 71.2 is halfway into the ring and the one at 76 is past it.
    const double ring = std::max(2.0, 0.04 * 60);
    const QImage solid = drawn(counter);
    EXPECT_TRUE(looksLikeIgnoringAlpha(pixelAt(solid, 70 + ring / 2, 100), QColor(255, 255, 255), 30));
    EXPECT_TRUE(looksLikeIgnoringAlpha(pixelAt(solid, 76, 100), QColor(0, 0, 255)));
    // The badge's shadow falls below it.
    EXPECT_LT(pixelAt(solid, 100, 132).red(), 245);
    // The number is written in white inside the badge.
    int white = 0;
    for (int y = 85; y < 115; ++y) {
        for (int x = 85; x < 115; ++x) {
            // Pixels are counted because the shape of the digit depends on the font. The searched
            // square ends about 21 from the centre at its corners, well inside the ring, so the
            // ring's white is not counted.
            white += nearIgnoringAlpha(solid.pixelColor(x, y), Qt::white, 40) ? 1 : 0;
        }
    }
    EXPECT_GT(white, 20);

    counter.material = SurfaceMaterial::liquidGlass;
    const QImage glass = drawn(counter);
    // Glass drops the white ring, so the same point must no longer look white.
    EXPECT_FALSE(looksLikeIgnoringAlpha(pixelAt(glass, 70 + ring / 2, 100), QColor(255, 255, 255), 30));
    // Without the badge's shadow only the glass pane's own, lighter one is left.
    EXPECT_GT(pixelAt(glass, 100, 132).red(), pixelAt(solid, 100, 132).red() + 5);
}

TEST(StrokePainting, LinesArrowsAndDrawingsInTheElementColour) {
    CanvasElement line = element(Type::line, QSizeF(120, 40));
    // The ends are fractions of the box: 120 x 40 around (100, 100) puts them at (40, 100) and
    // (160, 100).
    line.kind = CanvasElementKind::ofLine({0, 0.5}, {1, 0.5});
    line.lineWidth = 8;
    EXPECT_TRUE(looksLikeIgnoringAlpha(pixelAt(drawn(line, false), 100, 100), QColor(255, 0, 0)));
    // Round caps reach half the width past the ends.
    EXPECT_TRUE(looksLikeIgnoringAlpha(pixelAt(drawn(line, false), 42.5, 100), QColor(255, 0, 0), 60));

    CanvasElement arrow = element(Type::arrow, QSizeF(120, 40));
    arrow.kind = CanvasElementKind::ofArrow({0, 0.5}, {1, 0.5});
    arrow.arrowStyle = ArrowStyle::straight;
    arrow.lineWidth = 6;
    const QImage pointed = drawn(arrow, false);
    EXPECT_TRUE(looksLikeIgnoringAlpha(pixelAt(pointed, 60, 100), QColor(255, 0, 0)));
    // The head is wider than the shaft.
    EXPECT_TRUE(looksLikeIgnoringAlpha(pixelAt(pointed, 140, 106), QColor(255, 0, 0), 10));
    // The shaft reaches 3 points to each side of y = 100, so 106 is clear of it at x = 60, while
    // the head covers that height at x = 140.
    EXPECT_TRUE(looksLikeIgnoringAlpha(pixelAt(pointed, 60, 106), Qt::white));

    CanvasElement drawing = element(Type::draw, QSizeF(120, 40));
    // A V from (40, 80) down to (100, 120) and up to (160, 80). The first probe is its starting
    // point, the second lies above the box between the two arms.
    drawing.kind = CanvasElementKind::ofDraw({{0, 0}, {0.5, 1}, {1, 0}});
    drawing.lineWidth = 6;
    const QImage scribble = drawn(drawing);
    EXPECT_TRUE(looksLikeIgnoringAlpha(pixelAt(scribble, 40, 80), QColor(255, 0, 0), 60));
    EXPECT_TRUE(looksLikeIgnoringAlpha(pixelAt(scribble, 100, 70), Qt::white));
}

// An arrow moved by whole points is drawn from its kept picture without building its geometry
// again (a canvas of many arrows outgrows the geometry cache), and looks as one drawn afresh.
TEST(StrokePainting, AMovedArrowTakesItsKeptPictureWithoutItsGeometry) {
    CanvasElement arrow = element(Type::arrow, QSizeF(120, 40));
    arrow.kind = CanvasElementKind::ofArrow({0, 0.2}, {1, 0.8});
    arrow.lineWidth = 6;
    // Covers every cache an arrow's drawing may draw on here, so that the next drawing starts from
    // nothing.
    const auto purge = [] {
        ArrowRenderCache::shared().purge();
        ArrowBoundsCache::shared().purge();
        keptShadows().purge();
        keptGroupContent().purge();
    };
    purge();
    drawn(arrow);
    // Only the geometry goes; the kept picture stays. A count above 0 after the next drawing would
    // mean that the geometry had been built again.
    ArrowRenderCache::shared().purge();
    // At scale 1 whole points are whole pixels, so the kept picture can be placed as it is,
    // without resampling.
    arrow.position += QPointF(-17, 9);
    const QImage moved = drawn(arrow);
    EXPECT_EQ(ArrowRenderCache::shared().count(), 0);
    // Without this purge the second drawing would take the same kept picture, and comparing the
    // two would prove nothing.
    purge();
    EXPECT_EQ(moved, drawn(arrow));
    // A changed look builds it.
    arrow.lineWidth = 9;
    drawn(arrow);
    EXPECT_GT(ArrowRenderCache::shared().count(), 0);
    // Leaves nothing kept from this arrow for the tests that follow.
    purge();
}

TEST(EmojiPainting, DrawsTheGlyphInTheBox) {
    CanvasElement emoji = element(Type::emoji, QSizeF(80, 80));
    emoji.kind = CanvasElementKind::ofEmoji(QStringLiteral("\U0001F680"));
    const QImage image = drawn(emoji, false);
    int coloured = 0;
    for (int y = 60; y < 140; ++y) {
        for (int x = 60; x < 140; ++x) {
            coloured += nearIgnoringAlpha(image.pixelColor(x, y), Qt::white, 20) ? 0 : 1;
        }
    }
    // The look of the glyph depends on the emoji font, so only a rough amount is asked for: 800 of
    // the 6400 pixels in the box, an eighth.
    EXPECT_GT(coloured, 800);
}

TEST(ElementPainting, BlurAndMagnifierHaveNoContentOfTheirOwn) {
    for (Type type : {Type::blur, Type::magnifier}) {
        // Compares the whole image with an untouched ground. Shadows are switched on here, so this
        // also shows that neither type casts one.
        EXPECT_EQ(drawn(element(type)), ground({200, 200}, 1)) << int(type);
    }
}

TEST(ColorMinimumComponent, SmallestSrgbChannel) {
    // The result runs from 0 to 1 and sets the opacity of a highlight's upper layer: 0 for yellow
    // leaves that layer out, 1 for white makes it opaque.
    EXPECT_EQ(colorMinimumComponent(QColor(255, 255, 0)), 0);
    EXPECT_EQ(colorMinimumComponent(Qt::white), 1);
    EXPECT_NEAR(colorMinimumComponent(QColor(200, 100, 150)), 100 / 255.0, 1e-6);
    // A default-made QColor is invalid; it counts as 0, like black.
    EXPECT_EQ(colorMinimumComponent(QColor()), 0);
}

} // namespace
