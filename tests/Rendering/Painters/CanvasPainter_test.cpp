/*
 * Paints canvases into images and checks single pixels, or whole images, against what is expected.
 * The painting tests turn settings and elements into a CanvasContent and pass it to paintCanvas;
 * the render tests go through renderCanvasImage, directly or by way of a CanvasDocument, and so
 * also cover picture size, alpha and refusal. Two pieces of state are shared by the whole process,
 * the renderer installed for documents and the background render cache, and the tests that need
 * them set or purge them before painting.
 */
#include "Backgrounds/BackgroundRenderCache.h"
#include "Backgrounds/GalleryBackground.h"
#include "Backgrounds/PresetBackgroundView.h"
#include "Document/Document/CanvasDocument.h"
#include "Rendering/CanvasRenderer.h"
#include "Rendering/Painters/CanvasPainter.h"
#include "support/WaitingAssertions.h"

#include <QPainter>
#include <QSignalSpy>
#include <cmath>
#include <gtest/gtest.h>

// The whole canvas: background, z-order, what is left out, the rounded clip and the exported picture.
namespace {

using Type = CanvasElementKind::Type;

// Whatever is not set here keeps the defaults of CanvasSettings, so a test that probes the corners
// or the alpha channel sets cornerRadius itself.
CanvasSettings solidCanvas(QSizeF size = QSizeF(200, 120), QColor color = QColor(20, 40, 60)) {
    CanvasSettings settings;
    settings.size = size;
    settings.background = CanvasBackground::solid;
    settings.solidColor = color;
    return settings;
}

// The position is the centre: 60 x 40 at (100, 60) covers x from 70 to 130 and y from 40 to 80.
// Square corners and a full fill make the colour reach right up to those edges.
CanvasElement filledRect(QPointF position, QColor color, QSizeF size = QSizeF(60, 40)) {
    CanvasElement e(QUuid::createUuid(), CanvasElementKind::of(Type::rectangle), position, size);
    e.fill = ShapeFill::filled;
    e.cornerRadius = 0;
    e.color = color;
    return e;
}

// One pixel per canvas point, so probes can use canvas coordinates. The image starts transparent,
// which lets alpha 0 show where the canvas painted nothing.
QImage paintedOnScreen(const CanvasContent& content) {
    QImage image(content.settings.size.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintCanvas(painter, content);
    return image;
}

TEST(CanvasBackground, SolidTransparentAndCheckerboard) {
    QImage image(40, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    CanvasSettings settings = solidCanvas(QSizeF(40, 20));
    {
        // Each painter lives in a block of its own, so that painting has ended before the pixels
        // are read or the image is filled again.
        QPainter painter(&image);
        paintCanvasBackground(painter, settings, QImage(), std::nullopt, true);
    }
    // (39, 19) is the last pixel of the 40 x 20 image: the colour has to reach the far corner.
    EXPECT_EQ(image.pixelColor(39, 19), QColor(20, 40, 60));

    settings.background = CanvasBackground::transparent;
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        // With the last argument true a transparent background paints nothing and the cleared
        // image stays as it was; with false, below, it paints the checkerboard.
        paintCanvasBackground(painter, settings, QImage(), std::nullopt, true);
    }
    EXPECT_EQ(image.pixelColor(5, 5).alpha(), 0);
    {
        QPainter painter(&image);
        paintCanvasBackground(painter, settings, QImage(), std::nullopt, false);
    }
    // On screen: 18-point squares, the top-left one darker; (0, 0), (0, 2) and (1, 1) are dark.
    const QColor dark = image.pixelColor(5, 5);
    // 23 / 18 gives column 1 and 5 / 18 gives row 0; an odd sum of the two means a light square.
    const QColor light = image.pixelColor(23, 5);
    EXPECT_LT(dark.red(), light.red());
    EXPECT_EQ(image.pixelColor(38, 5), dark);
    EXPECT_EQ(image.pixelColor(23, 19), dark);
    EXPECT_EQ(image.pixelColor(5, 19), light);
}

TEST(CanvasPainting, EmptyCanvasIsItsBackgroundClippedToTheRoundedShape) {
    CanvasSettings settings = solidCanvas();
    settings.cornerRadius = 30;
    const QImage image = paintedOnScreen(CanvasContent::forDocument({}, settings));
    // With radius 30 the corner arc is centred on (30, 30). The middle of pixel (0, 0) is about
    // 41.7 away from that, so it is clipped, while (100, 0) lies on the straight part of the top
    // edge and keeps its colour.
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(image.pixelColor(199, 119).alpha(), 0);
    EXPECT_EQ(image.pixelColor(100, 60), QColor(20, 40, 60));
    EXPECT_EQ(image.pixelColor(100, 0), QColor(20, 40, 60));
}

TEST(CanvasPainting, ZOrderHiddenElementsSuppressedTextAndPreview) {
    const CanvasSettings settings = solidCanvas();
    const CanvasElement bottom = filledRect({100, 60}, Qt::red);
    const CanvasElement top = filledRect({110, 60}, Qt::blue);
    CanvasContent content = CanvasContent::forDocument({bottom, top}, settings);
    // Later in the list means further up. Both rectangles cover x = 100, but the blue one starts
    // at x = 80, so x = 75 shows the red one alone.
    EXPECT_EQ(paintedOnScreen(content).pixelColor(100, 60), QColor(Qt::blue));
    EXPECT_EQ(paintedOnScreen(content).pixelColor(75, 60), QColor(Qt::red));

    // A hidden element draws nothing at all.
    CanvasElement hidden = top;
    hidden.isHidden = true;
    content = CanvasContent::forDocument({bottom, hidden}, settings);
    EXPECT_EQ(paintedOnScreen(content).pixelColor(100, 60), QColor(Qt::red));
    // x = 135 is covered by the hidden rectangle only (80 to 140), so the bare background must
    // appear there.
    EXPECT_EQ(paintedOnScreen(content).pixelColor(135, 60), QColor(20, 40, 60));

    // The preview goes above everything, without a shadow.
    CanvasElement stroke(QUuid::createUuid(), CanvasElementKind::ofDraw({{0, 0.5}, {1, 0.5}}), {100, 60},
                         {160, 20});
    stroke.color = Qt::green;
    stroke.lineWidth = 10;
    content = CanvasContent::forDocument({bottom, top}, settings);
    // The preview is not in the element list. Its line runs along y = 60, 10 wide, and so crosses
    // the overlap of both rectangles at the probed point.
    content.highlightPreview = stroke;
    EXPECT_EQ(paintedOnScreen(content).pixelColor(100, 60), QColor(Qt::green));

    // A suppressed note draws no glyphs.
    CanvasElement note(QUuid::createUuid(), CanvasElementKind::ofText("Note"), {100, 60}, {150, 60});
    note.color = Qt::white;
    note.textStyle = TextFontStyle::rounded;
    note.fontSize = 36;
    content = CanvasContent::forDocument({note}, settings);
    const QImage withText = paintedOnScreen(content);
    content.suppressedTextID = note.id;
    const QImage suppressed = paintedOnScreen(content);
    // Shows that the note does draw something when it is not suppressed; without this, the
    // comparison with an empty canvas would also pass for a note that never appears.
    EXPECT_NE(withText, suppressed);
    EXPECT_EQ(suppressed, paintedOnScreen(CanvasContent::forDocument({}, settings)));
}

TEST(CanvasPainting, ShadowSwitchReachesEveryElement) {
    CanvasSettings settings = solidCanvas(QSizeF(200, 120), Qt::white);
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(Qt::black);
    CanvasElement image(QUuid::createUuid(), CanvasElementKind::ofImage(picture), {100, 50}, {60, 40});
    image.cornerRadius = 0;
    image.shadowOpacity = 0.9;
    const QImage shadowed = paintedOnScreen(CanvasContent::forDocument({image}, settings));
    // The switch is part of the settings, so a new content is built from them for the second
    // picture.
    settings.showShadow = false;
    const QImage plain = paintedOnScreen(CanvasContent::forDocument({image}, settings));
    // The picture covers y from 30 to 70, so y = 75 is 5 points below it, where only a shadow can
    // darken the white.
    EXPECT_LT(shadowed.pixelColor(100, 75).red(), 230);
    EXPECT_EQ(plain.pixelColor(100, 75), QColor(Qt::white));
}

TEST(CanvasPainting, BackgroundSourceIsTheFirstImage) {
    QImage first(2, 2, QImage::Format_RGB32);
    first.fill(Qt::red);
    QImage second(2, 2, QImage::Format_RGB32);
    second.fill(Qt::blue);
    const CanvasElement a(QUuid::createUuid(), CanvasElementKind::ofImage(first), {10, 10}, {2, 2});
    const CanvasElement b(QUuid::createUuid(), CanvasElementKind::ofImage(second), {10, 10}, {2, 2});
    const CanvasElement shape = filledRect({10, 10}, Qt::red);
    // Equal cache keys mean the very same image data, not just equal pixels. The shape ahead of
    // the pictures is passed over.
    EXPECT_EQ(backgroundSourceImage({shape, a, b}).cacheKey(), first.cacheKey());
    EXPECT_TRUE(backgroundSourceImage({shape}).isNull());
    EXPECT_TRUE(backgroundSourceImage({}).isNull());
}

TEST(CanvasRender, PictureSizeScaleAndAlpha) {
    struct Case {
        CanvasBackground background;
        double cornerRadius;
        bool hasAlpha;
    };
    // Alpha is expected only where something can show through: a transparent background or rounded
    // corners.
    const Case cases[] = {
        {CanvasBackground::solid, 0, false},
        {CanvasBackground::transparent, 0, true},
        {CanvasBackground::solid, 24, true},
    };
    for (const Case& c : cases) {
        for (double scale : {1.0, 2.0, 2.5}) {
            CanvasSettings settings = solidCanvas();
            settings.background = c.background;
            settings.cornerRadius = c.cornerRadius;
            const QImage image = renderCanvasImage({filledRect({100, 60}, Qt::red)}, settings, scale);
            EXPECT_EQ(image.size(), QSize(int(200 * scale), int(120 * scale)));
            EXPECT_DOUBLE_EQ(image.devicePixelRatio(), scale);
            EXPECT_EQ(image.hasAlphaChannel(), c.hasAlpha);
            // pixelColor counts device pixels whatever the device pixel ratio, so the canvas point
            // is multiplied by the scale: at 2.5, (100, 60) becomes (250, 150).
            EXPECT_EQ(image.pixelColor(int(100 * scale), int(60 * scale)), QColor(Qt::red));
            if (c.background == CanvasBackground::transparent) {
                // Exports keep real transparency: no checkerboard.
                EXPECT_EQ(image.pixelColor(2, 2).alpha(), 0);
            }
        }
    }
}

TEST(CanvasRender, RefusesPicturesBeyondTheLimitsWithAClearMessage) {
    const CanvasSettings settings = solidCanvas(QSizeF(8000, 8000));
    // Zero, negative and NaN are no usable scales at all; 5 is a proper number but makes the
    // picture too large. NaN compares false with every limit, which is why it has a case of its
    // own.
    for (double scale : {0.0, -1.0, std::nan(""), 5.0}) {
        try {
            renderCanvasImage({}, settings, scale);
            // Reached only when the call returned instead of throwing.
            ADD_FAILURE() << "rendered at " << scale;
        } catch (const CanvasRenderError& error) {
            EXPECT_FALSE(error.message().isEmpty());
        }
    }
    try {
        renderCanvasImage({}, settings, 5.0);
    } catch (const CanvasRenderError& error) {
        // 8000 x 5 = 40000: the message names the size that was asked for. That scale 5 throws at
        // all is checked by the loop above.
        EXPECT_TRUE(error.message().contains(QStringLiteral("40000")));
    }
}

TEST(CanvasRender, DocumentRendersThroughTheInstalledPainter) {
    // Installed on the class, not on one document, and it has to be there before renderImage is
    // called.
    CanvasDocument::setCanvasRenderer(documentCanvasRenderer());
    CanvasDocument document;
    document.setSettings(solidCanvas());
    document.setElements({filledRect({100, 60}, Qt::red)});
    const QImage image = document.renderImage(2.0);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image, renderCanvasImage(document.elements(), document.settings(), 2.0));
    CanvasSettings huge = solidCanvas(QSizeF(8000, 8000));
    document.setSettings(huge);
    // Where renderCanvasImage throws, the document hands back a null image, so its callers test
    // for that.
    EXPECT_TRUE(document.renderImage(5.0).isNull());
}

TEST(CanvasPainter, OnScreenPaintingLeavesTheFullBackgroundToTheRenderPool) {
    BackgroundRenderCache& cache = BackgroundRenderCache::shared();
    // A picture kept from an earlier paint would be drawn at once, and no signal would follow.
    cache.purge({});
    // Large enough that its render takes a while.
    CanvasSettings settings = solidCanvas(QSizeF(1280, 800));
    settings.background = CanvasBackground::preset;
    CanvasContent content = CanvasContent::forDocument({}, settings);
    content.forExport = false;
    PresetBackgroundView view;
    content.presetBackgroundView = &view;
    // Connected before the first paint, so that no signal can be missed.
    QSignalSpy changed(&view, &PresetBackgroundView::pictureChanged);

    // The paint returns at once without the full picture, which the pool delivers later (on a busy
    // machine the pool may finish before the paint's caller looks, so the cache's pending state is
    // no proof either way).
    const QImage first = paintedOnScreen(content);
    // wait() runs the event loop and succeeds only for a signal that arrives meanwhile. One sent
    // during the paint itself would not count, so success means the picture came after the paint
    // had returned.
    ASSERT_TRUE(changed.wait(stateBoundMs)) << "rendered on the painting thread";
    const QImage finished = paintedOnScreen(content);
    EXPECT_NE(first, finished);
    content.presetBackgroundView = nullptr;
    // Without a view to notify, the paint must still give the same finished picture.
    EXPECT_EQ(finished, paintedOnScreen(content));
}

} // namespace
