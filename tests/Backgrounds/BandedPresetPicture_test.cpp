/*
 * Checks that painting a preset in bands gives the picture that rendering it whole and painting it
 * gives, to within one level per channel. Each case paints both ways onto equal canvases and
 * compares them. The second test covers what bands cannot do: the function then returns false and
 * leaves the canvas as it was, so a caller can still paint the whole picture.
 */
#include "Backgrounds/BandedPresetPicture.h"
#include "Backgrounds/PresetBackground.h"
#include "Chromafold/ChromafoldFixtures.h"
#include "Chromafold/MeshRenderer.h"
#include "support/GoldenImage.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// A lattice over part of the picture, a gradient around it and grain: every row differs.
BackgroundPreset grainyPreset() {
    BackgroundPreset preset;
    preset.id = QStringLiteral("test:grain");
    preset.document = sampleDocument();
    for (MeshNode& node : preset.document.nodes) {
        // Squeezes the lattice to part of the height, 0 to 0.1 and 1 to 0.85, so the backdrop
        // shows above and below it.
        node.y = 0.1 + node.y * 0.75;
    }
    preset.document.backdrop =
        LinearBackdrop{60, {{0, RGB::fromHex("#101840")}, {1, RGB::fromHex("#f0c080")}}};
    preset.document.effects = {FilmGrain{0.5, 1.5}, ExposureContrast{0.2, 0.1}};
    return preset;
}

struct Canvas {
    QSizeF size;    // points
    double ratio;   // device pixels a point
    QPointF origin; // where the canvas lies on the device, in points
};

QImage canvasImage(const Canvas& canvas) {
    // The margin of 7 x 5 pixels makes paint beyond the canvas show up in the comparison: 400 x
    // 250 points at ratio 3 give 1207 x 755 pixels.
    QImage image((canvas.size * canvas.ratio).toSize() + QSize(7, 5), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(canvas.ratio);
    return image;
}

TEST(BandedPresetPicture, DrawsWhatTheWholePictureDraws) {
    const BackgroundPreset preset = grainyPreset();
    // In turn: 1000 pixels spread over 1200, 1500 shrunk to 1000, 640 onto 640 but moved by 7 and
    // 2.5 device pixels, and a square picture on a canvas twice as wide as high.
    const struct Case {
        const char* name;
        Canvas canvas;
        QSize pixels;
    } cases[] = {
        {"enlarged", {{400, 250}, 3, {0, 0}}, {1000, 625}},
        {"reduced", {{500, 300}, 2, {0, 0}}, {1500, 900}},
        {"pixel for pixel, moved by a fraction", {{320, 200}, 2, {3.5, 1.25}}, {640, 400}},
        {"cut to a wider canvas", {{600, 300}, 1.5, {0, 0}}, {800, 800}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<MeshFrame> whole =
            MeshRenderer::render(preset.document, c.pixels.width(), c.pixels.height());
        ASSERT_TRUE(whole);
        QImage expected = canvasImage(c.canvas);
        {
            // The inner block ends the painter before the image is compared.
            QPainter painter(&expected);
            painter.translate(c.canvas.origin);
            drawPresetPicture(painter, whole->toImage(), c.canvas.size);
        }
        QImage banded = canvasImage(c.canvas);
        {
            QPainter painter(&banded);
            painter.translate(c.canvas.origin);
            // Bands of a few dozen rows: many band edges in a small picture.
            ASSERT_TRUE(drawPresetPictureInBands(painter, preset, c.pixels, c.canvas.size, 30000));
        }
        const ImageDifference difference = compareImages(banded, expected, 1);
        EXPECT_TRUE(difference.sameSize);
        EXPECT_LE(difference.largestChannelDifference, 1);
        EXPECT_EQ(difference.differingPixels, 0);
    }
}

TEST(BandedPresetPicture, LeavesToTheWholePictureWhatBandsCannotDraw) {
    BackgroundPreset blurred = grainyPreset();
    blurred.document.effects.push_back(ProgressiveBlur{{0, 0}, {1, 0}, 1, 5, 1});
    QImage image = canvasImage({{200, 100}, 2, {0, 0}});
    const QImage untouched = image;
    {
        QPainter painter(&image);
        EXPECT_FALSE(drawPresetPictureInBands(painter, blurred, QSize(400, 200), QSizeF(200, 100)));
        // The first refusal is due to the blur alone, as the painter was not yet turned; the
        // second preset has no blur, so the rotation alone causes it.
        painter.rotate(10);
        EXPECT_FALSE(drawPresetPictureInBands(painter, grainyPreset(), QSize(400, 200), QSizeF(200, 100)));
    }
    EXPECT_EQ(image, untouched);
}

} // namespace
