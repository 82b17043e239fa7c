/*
 * Paints the canvas background kinds into small images and compares pixels with values worked out
 * by hand, with pictures made by a more direct route, or with stored golden images. Most tests
 * take settings from settingsOf, add the field their kind reads (a gradient, a picture, a tone or
 * a preset ID) and hand them to draw, which calls paintGalleryBackground on a transparent image.
 * The preset size tests check arithmetic alone and paint nothing. The blur and render caches are
 * reached through shared instances, so what they hold can outlive a single test.
 */
#include "Backgrounds/BackgroundPreset.h"
#include "Backgrounds/BackgroundRenderCache.h"
#include "Backgrounds/BlurredBackdropCache.h"
#include "Backgrounds/GalleryBackground.h"
#include "Backgrounds/PictureFill.h"
#include "Backgrounds/PresetBackground.h"
#include "Chromafold/MeshRenderer.h"
#include "support/GoldenImage.h"

#include <QBuffer>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Sets only the kind and the size. A kind that needs a gradient, picture or screenshot therefore
// has nothing to show until the test supplies it, which the neutral gradient cases rely on.
CanvasSettings settingsOf(CanvasBackground kind, QSizeF size = QSizeF(160, 100)) {
    CanvasSettings settings;
    settings.background = kind;
    settings.size = size;
    return settings;
}

QImage draw(const CanvasSettings& settings, const QImage& source = {}, double pixelScale = 1,
            std::optional<QSizeF> renderSize = std::nullopt) {
    // The image grows with the scale while the canvas keeps its size in points: 160 x 100 at scale
    // 2 gives 320 x 200 pixels.
    const QSize pixels = (settings.size * pixelScale).toSize();
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels. Starting from alpha 0 lets a test tell an unpainted
    // pixel from a painted one.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(pixelScale, pixelScale);
    paintGalleryBackground(painter, settings, source, renderSize, pixelScale);
    return image;
}

// Uses the same size and pixel format as draw at scale 1, because QImage equality compares both as
// well as the pixels.
QImage neutralOnly(QSizeF size) {
    QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintNeutralGradient(painter, QRectF(QPointF(0, 0), size));
    return image;
}

// Colours stay as text so that tests can pass strings that do not parse. Each call gets a new ID,
// so two gradients with equal colours still differ in identity.
SavedGradient gradient(QStringList colors, double angle) {
    return SavedGradient{QUuid::createUuid(), QStringLiteral("Test"), std::move(colors), angle};
}

// A square picture: its top three tenths red, the rest blue.
QImage redTopPicture(int side) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // The temporary painter is destroyed at the end of the statement, so painting has finished
    // before the image is returned. For a side of 100, rows 0 to 29 are red.
    QPainter(&image).fillRect(0, 0, side, side * 3 / 10, Qt::red);
    return image;
}

// Goes through PNG bytes in memory because fromData takes encoded data. PNG is lossless, so pixel
// checks can still expect the original colours.
std::shared_ptr<const CustomBackgroundImage> customImage(const QImage& picture) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return CustomBackgroundImage::fromData(std::nullopt, png);
}

// Positions are integer fractions of the size. At 480 x 300 the top band is 37 rows high, the left
// block is 160 x 150 at (48, 75) and the right block is 192 x 150 at (240, 75). The first fill
// covers the whole image, so no undefined pixel remains.
QImage windowScreenshot(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, width, height, QColor(245, 245, 248));
    painter.fillRect(0, 0, width, height / 8, QColor(60, 64, 80));
    painter.fillRect(width / 10, height / 4, width / 3, height / 2, QColor(230, 90, 60));
    painter.fillRect(width / 2, height / 4, width * 2 / 5, height / 2, QColor(50, 150, 220));
    return image;
}

// Compares each colour channel separately and ignores alpha. A fully transparent pixel reads as
// black here, so tests about transparency check qAlpha instead.
bool near(QRgb pixel, QColor expected, int tolerance = 3) {
    return std::abs(qRed(pixel) - expected.red()) <= tolerance &&
           std::abs(qGreen(pixel) - expected.green()) <= tolerance &&
           std::abs(qBlue(pixel) - expected.blue()) <= tolerance;
}

} // namespace

TEST(GalleryBackgroundFill, AspectFillCoversTheFrameAndOverhangsEvenly) {
    // The larger of the two ratios wins: 1600/1000 = 1.6 against 900/1000 = 0.9. The picture
    // becomes 1600 x 1600 and starts at (900 - 1600) / 2 = -350.
    EXPECT_EQ(aspectFillRect(QSizeF(1000, 1000), QRectF(0, 0, 1600, 900)), QRectF(0, -350, 1600, 1600));
    // Here the height decides with a ratio of 1, and the frame's own offset counts: x = 10 + (100
    // - 400) / 2 = -140.
    EXPECT_EQ(aspectFillRect(QSizeF(400, 100), QRectF(10, 10, 100, 100)), QRectF(-140, 10, 400, 100));
    // A picture without width has no proportions to keep, so the frame itself comes back.
    EXPECT_EQ(aspectFillRect(QSizeF(0, 100), QRectF(0, 0, 50, 50)), QRectF(0, 0, 50, 50));
}

TEST(GalleryBackgroundKinds, SolidFillsTransparentLeavesAlone) {
    CanvasSettings solid = settingsOf(CanvasBackground::solid);
    solid.solidColor = QColor(12, 200, 99);
    EXPECT_TRUE(near(draw(solid).pixel(80, 50), solid.solidColor, 0));
    const QImage clear = draw(settingsOf(CanvasBackground::transparent));
    EXPECT_EQ(qAlpha(clear.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(clear.pixel(159, 99)), 0);
}

TEST(GalleryBackgroundKinds, SavedGradientRunsAlongItsAngleThroughTheCentre) {
    const QColor red(Qt::red);
    const QColor blue(Qt::blue);
    struct Case {
        double angle;
        QPoint first; // where the first colour shows fully
        QPoint last;
    };
    // Angles turn clockwise on screen, so 90 runs from top to bottom. The 45 degree points lie on
    // the ellipse inscribed in the canvas: 80 - 80 cos 45 = 23.4 and 50 - 50 sin 45 = 14.6, with
    // the last point mirrored through the centre.
    for (const Case& c : {Case{0, {0, 50}, {159, 50}}, Case{90, {80, 0}, {80, 99}},
                          Case{180, {159, 50}, {0, 50}}, Case{45, {23, 14}, {136, 85}}}) {
        CanvasSettings settings = settingsOf(CanvasBackground::saved);
        // One colour has a leading # and the other has none and is lower case; both forms must
        // parse.
        settings.savedGradient = gradient({"#FF0000", "0000ff"}, c.angle);
        const QImage image = draw(settings);
        EXPECT_TRUE(near(image.pixel(c.first), red, 6)) << c.angle;
        EXPECT_TRUE(near(image.pixel(c.last), blue, 6)) << c.angle;
        // Every angle passes through the centre at the middle of the colours.
        EXPECT_NEAR(qRed(image.pixel(80, 50)), 127, 6) << c.angle;
    }

    // The colours that parse count: two of three here.
    CanvasSettings twoOfThree = settingsOf(CanvasBackground::saved);
    twoOfThree.savedGradient = gradient({"#FF0000", "zz", "00FF00"}, 0);
    EXPECT_EQ(savedGradientColors(*twoOfThree.savedGradient), (QList<QColor>{Qt::red, Qt::green}));
    // At angle 0 the right edge shows the last colour. Green there means that painting drops the
    // unreadable entry just as savedGradientColors does.
    EXPECT_TRUE(near(draw(twoOfThree).pixel(159, 50), Qt::green, 6));
}

TEST(GalleryBackgroundKinds, KindsWithNothingToShowDrawTheNeutralGradient) {
    const QImage neutral = neutralOnly(QSizeF(160, 100));
    // From the darkest grey at the top-left to the last at the bottom-right.
    EXPECT_TRUE(near(neutral.pixel(0, 0), QColor::fromRgbF(0.08f, 0.08f, 0.08f), 2));
    // The corners are about 20 and 28 out of 255, so a tolerance of 2 still tells them apart.
    EXPECT_TRUE(near(neutral.pixel(159, 99), QColor::fromRgbF(0.11f, 0.11f, 0.11f), 2));

    // One readable colour is not enough for a gradient, so this must look the same as having no
    // colours.
    CanvasSettings oneColour = settingsOf(CanvasBackground::saved);
    oneColour.savedGradient = gradient({"#FF0000", "nothex"}, 30);
    CanvasSettings noColours = settingsOf(CanvasBackground::saved);
    noColours.savedGradient = gradient({}, 30);
    const std::vector<std::pair<const char*, QImage>> cases = {
        {"saved without gradient", draw(settingsOf(CanvasBackground::saved))},
        {"saved with one colour", draw(oneColour)},
        {"saved with no colours", draw(noColours)},
        {"image without picture", draw(settingsOf(CanvasBackground::image))},
        {"blurred without screenshot", draw(settingsOf(CanvasBackground::blurred))},
    };
    for (const auto& [label, image] : cases)
        EXPECT_EQ(image, neutral) << label;
}

TEST(GalleryBackgroundKinds, APictureFillsTheCanvasKeepingItsProportions) {
    // A square on a 16:9 canvas is drawn as wide as the canvas, overhanging top and bottom equally:
    // 160 x 160 from y = -35, so its red top three tenths end at y = 13.
    CanvasSettings settings = settingsOf(CanvasBackground::image, QSizeF(160, 90));
    settings.customImage = customImage(redTopPicture(100));
    // Without a picture the kind falls back to the neutral gradient, and the pixel checks below
    // would fail for a misleading reason.
    ASSERT_NE(settings.customImage, nullptr);
    const QImage image = draw(settings);
    // Rows 10 and 16 lie three pixels either side of the edge at 13, which keeps them clear of
    // smoothing from the 1.6 times enlargement.
    EXPECT_TRUE(near(image.pixel(80, 10), Qt::red));
    EXPECT_TRUE(near(image.pixel(80, 16), Qt::blue));
    EXPECT_TRUE(near(image.pixel(0, 89), Qt::blue));
}

TEST(GalleryBackgroundKinds, BlurredShowsTheCachedBlurOfTheScreenshotStretched) {
    const QImage source = windowScreenshot(480, 300);
    CanvasSettings settings = settingsOf(CanvasBackground::blurred, QSizeF(320, 200));
    settings.blurredTone = BlurredBackdropTone::lighten;
    const QImage image = draw(settings, source);
    const QImage blurred = BlurredBackdropCache::shared().image(source, BlurredBackdropTone::lighten);
    // The canvas is also 320 x 200 at scale 1, so canvas and blur pixels match one to one and the
    // same point can be read from both.
    ASSERT_EQ(blurred.size(), QSize(320, 200));
    for (QPoint p : {QPoint(10, 10), QPoint(160, 100), QPoint(300, 180)})
        EXPECT_TRUE(near(image.pixel(p), blurred.pixel(p), 2)) << p.x() << "," << p.y();
}

TEST(GalleryBackgroundPreset, TargetSizeIsAWholeMultipleOfTheRenderSize) {
    struct Case {
        QSizeF size, renderSize;
        double scale;
        QSize expected;
    };
    // The result keeps the shape of the render size, not of the canvas. A needed factor of 1.25
    // rounds up to 2, giving 320 x 200. For the 3200 wide canvas at scale 2 the factor is 6400 /
    // 1600 = 4, but the long side stops at 4096, which leaves 4096 x 2560. A scale that is not a
    // number counts as 1.
    for (const Case& c :
         {Case{{800, 500}, {1600, 1000}, 2, {1600, 1000}}, Case{{3200, 2000}, {1600, 1000}, 2, {4096, 2560}},
          Case{{100, 100}, {1600, 1000}, 2, {1600, 1000}}, Case{{160, 100}, {160, 100}, 2, {320, 200}},
          Case{{160, 100}, {160, 100}, 1.25, {320, 200}},
          Case{{2, 3}, {1, 1}, 1, {3, 3}}, // a render width of at most 1 uses the size itself
          Case{{160, 100}, {160, 100}, std::nan(""), {160, 100}}}) {
        EXPECT_EQ(presetTargetPixelSize(c.size, c.renderSize, c.scale), c.expected)
            << c.size.width() << " in " << c.renderSize.width() << " at " << c.scale;
    }
}

TEST(GalleryBackgroundPreset, AViewShowsAZoomedOutCanvasAtItsOwnSizeAndElseAtTheTarget) {
    struct Case {
        QSizeF size, renderSize;
        double scale;
        QSize expected;
    };
    // Steps are powers of two in quarters: 0.4 rises to 2^(-5/4) = 0.42, and 1600 x 0.42 gives
    // 673. The axis needing more decides: 100 x 100 at scale 5 needs 500/1600 across but 500/1000
    // down, so half of the render size is used.
    for (const Case& c : {
             // Zoomed out: the fraction of a quarter octave at or just above what the view needs.
             Case{{5608, 5508}, {5608, 5508}, 0.143, {834, 819}},
             Case{{1600, 1000}, {1600, 1000}, 0.5, {800, 500}},
             Case{{1600, 1000}, {1600, 1000}, 0.45, {800, 500}},
             Case{{1600, 1000}, {1600, 1000}, 0.4, {673, 420}},
             Case{{100, 100}, {1600, 1000}, 5, {800, 500}},
             // One device pixel a point or more, and sizes that say nothing: as exports have it.
             Case{{1600, 1000}, {1600, 1000}, 1, {1600, 1000}},
             Case{{800, 500}, {1600, 1000}, 2, {1600, 1000}},
             Case{{3200, 2000}, {1600, 1000}, 2, {4096, 2560}},
             Case{{160, 100}, {160, 100}, std::nan(""), {160, 100}},
             Case{{160, 100}, {160, 100}, 0, {160, 100}},
         }) {
        EXPECT_EQ(presetShownPixelSize(c.size, c.renderSize, c.scale), c.expected)
            << c.size.width() << " in " << c.renderSize.width() << " at " << c.scale;
    }
}

TEST(GalleryBackgroundPreset, DrawsTheCanvasPresetAtTheTargetDensity) {
    const BackgroundPreset& library = BackgroundPreset::all().at(1);
    CanvasSettings settings = settingsOf(CanvasBackground::preset);
    settings.setPresetID(library.id);
    for (double scale : {1.0, 2.0}) {
        const QImage image = draw(settings, {}, scale);
        // Rendered directly from the preset's document at the exact pixel size, so a blurry
        // enlargement in the painted canvas would show up as a difference.
        const QImage expected =
            MeshRenderer::renderImage(library.document, int(160 * scale), int(100 * scale));
        ASSERT_EQ(image.size(), expected.size());
        EXPECT_LE(compareImages(image, expected, 1).largestChannelDifference, 1) << scale;
    }
}

TEST(GalleryBackgroundPreset, UnknownPresetsFallBackToTheDefaultWithTheAdjustmentsApplied) {
    CanvasSettings settings;
    settings.setPresetID(QStringLiteral("colorflow:no-such-scene"));
    settings.backgroundAdjustments.values.insert(QStringLiteral("grain"), 0.3);
    const BackgroundPreset shown = canvasPreset(settings);
    // The adjustment becomes part of the ID, so an adjusted look is distinguishable from the plain
    // preset.
    EXPECT_EQ(shown.id, BackgroundPreset::defaultPresetID() + "|grain=0.3");
    // Grain is expected as the last effect, with the adjustment supplying its first value.
    EXPECT_EQ(shown.document.effects.back(), MeshEffect(FilmGrain{0.3, 1.5}));
}

TEST(GalleryBackgroundGolden, EveryKindDrawnSideBySide) {
    // Top row: saved gradients at 0 and 45 degrees, a picture filling a wider canvas. Bottom row:
    // the blurred screenshot darkened and lightened, and the neutral gradient of a kind with
    // nothing to show.
    const QSizeF tile(160, 100);
    const QImage source = windowScreenshot(480, 300);
    std::vector<CanvasSettings> kinds;
    for (double angle : {0.0, 45.0}) {
        CanvasSettings saved = settingsOf(CanvasBackground::saved, tile);
        saved.savedGradient = gradient({"#1E1B4B", "#7C5CF0", "#FDBA74"}, angle);
        kinds.push_back(saved);
    }
    CanvasSettings picture = settingsOf(CanvasBackground::image, tile);
    picture.customImage = customImage(windowScreenshot(300, 300));
    kinds.push_back(picture);
    for (BlurredBackdropTone tone : {BlurredBackdropTone::darken, BlurredBackdropTone::lighten}) {
        CanvasSettings blurred = settingsOf(CanvasBackground::blurred, tile);
        blurred.blurredTone = tone;
        kinds.push_back(blurred);
    }
    kinds.push_back(settingsOf(CanvasBackground::image, tile));

    QImage sheet(480, 200, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::black);
    QPainter painter(&sheet);
    for (size_t i = 0; i < kinds.size(); ++i) {
        painter.save();
        // Three tiles a row, using integer division before the conversion to double: tile 4 lands
        // at (160, 100).
        painter.translate(double(i % 3) * tile.width(), double(i / 3) * tile.height());
        // Set after the translation, so the clip is in tile coordinates. The square picture is
        // drawn 160 x 160 and would otherwise overhang its 100 point high tile by 30 at top and
        // bottom.
        painter.setClipRect(QRectF(QPointF(0, 0), tile));
        paintGalleryBackground(painter, kinds[i], source, std::nullopt, 1);
        // Undoes both the translation and the clip; otherwise offsets would add up from tile to
        // tile.
        painter.restore();
    }
    painter.end();
    EXPECT_TRUE(matchesGolden(sheet, QStringLiteral("backgrounds/every_kind")));
}

TEST(GalleryBackgroundGolden, TheDefaultPresetOfANewCanvas) {
    CanvasSettings settings = settingsOf(CanvasBackground::preset, QSizeF(160, 100));
    settings.setPresetID(BackgroundPreset::defaultPresetID());
    EXPECT_TRUE(matchesGolden(draw(settings, {}, 2), QStringLiteral("backgrounds/default_preset"), {2, 20}));
}

TEST(GalleryBackgroundPreset, AFailedRenderDrawsNothingAndIsNotKept) {
    BackgroundPreset broken; // no lattice: the renderer gives no picture
    broken.id = QStringLiteral("colorflow:broken");
    QImage image(40, 25, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The return value reports that nothing was drawn, and the checks below confirm that the image
    // stayed transparent.
    EXPECT_FALSE(paintPresetBackground(painter, broken, QSizeF(40, 25), QSizeF(40, 25), 1));
    painter.end();
    EXPECT_EQ(qAlpha(image.pixel(20, 12)), 0);
    // An entry kept for the failed render would be found again under this preset, so the lookup
    // must come back empty.
    EXPECT_TRUE(BackgroundRenderCache::shared().cachedImage(broken, 4096, QSizeF(40, 25)).isNull());
}
