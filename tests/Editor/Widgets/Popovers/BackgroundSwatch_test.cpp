#include "Backgrounds/BackgroundPreset.h"
#include "Backgrounds/GalleryBackground.h"
#include "Document/Document/BackgroundTypes.h"
#include "Document/Document/CanvasDocument.h"
#include "Document/Document/CanvasSettings.h"
#include "Editor/View/CanvasChromeState.h"
#include "Editor/View/EditorViewport.h"
#include "Editor/Widgets/Popovers/BackgroundSwatch.h"
#include "Editor/Widgets/Workspace/FloatingControls.h"
#include "Settings/ShortcutStore.h"
#include "support/WaitingAssertions.h"

#include <QPainter>
#include <QPalette>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The mean of the pixels in `area` (all of them when empty), premultiplied: a clear pixel adds
// nothing to the colour. Channels from 0 to 1.
struct MeanColor {
    double red = 0, green = 0, blue = 0, alpha = 0;

    double distance(const MeanColor& other) const {
        return std::max({std::abs(red - other.red), std::abs(green - other.green),
                         std::abs(blue - other.blue), std::abs(alpha - other.alpha)});
    }
};

MeanColor meanColor(const QImage& picture, QRect area = {}) {
    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (area.isEmpty()) {
        area = pixels.rect();
    }
    MeanColor mean;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = pixels.pixel(x, y);
            mean.red += qRed(pixel);
            mean.green += qGreen(pixel);
            mean.blue += qBlue(pixel);
            mean.alpha += qAlpha(pixel);
        }
    }
    const double count = 255.0 * area.width() * area.height();
    return {mean.red / count, mean.green / count, mean.blue / count, mean.alpha / count};
}

std::ostream& operator<<(std::ostream& out, const MeanColor& c) {
    return out << "(" << c.red << ", " << c.green << ", " << c.blue << ", alpha " << c.alpha << ")";
}

// The Background button's swatch of these settings, 20 points square at `ratio` pixels a point.
QImage swatch(const CanvasSettings& settings, const QImage& source, double ratio) {
    QImage picture(QSize(20, 20) * ratio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    paintBackgroundSwatch(painter, QRectF(0, 0, 20, 20), settings, source, QPalette());
    return picture;
}

// The part of `area` left after cutting a fifth of its width and height off each side: of a swatch,
// its face within its rounded corners and rim.
QRect face(const QRect& area) {
    const int dx = area.width() / 5;
    const int dy = area.height() / 5;
    return area.adjusted(dx, dy, -dx, -dy);
}

// The canvas background of these settings as the canvas shows it, at the canvas's size.
QImage canvasBackground(const CanvasSettings& settings, const QImage& source) {
    QImage picture(settings.size.toSize(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    paintGalleryBackground(painter, settings, source, std::nullopt, 1);
    return picture;
}

// A picture of warm and cool bands, as a photo background or a screenshot might be.
QImage bandedPicture() {
    QImage picture(600, 400, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient bands(0, 0, 600, 400);
    bands.setColorAt(0, QColor(230, 120, 40));
    bands.setColorAt(0.5, QColor(60, 160, 200));
    bands.setColorAt(1, QColor(40, 50, 120));
    painter.fillRect(picture.rect(), bands);
    return picture;
}

// The middle square of a canvas's picture, as wide as the canvas is high.
QRect middleSquare(const QImage& picture) {
    const int side = std::min(picture.width(), picture.height());
    return QRect((picture.width() - side) / 2, (picture.height() - side) / 2, side, side);
}

// A swatch's face and the same part of the canvas: a preset's whole look is squeezed into the
// square, a picture's middle square fills it.
std::pair<MeanColor, MeanColor> swatchAndCanvas(const QImage& swatch, const QImage& canvas, bool middle) {
    return {meanColor(swatch, face(swatch.rect())),
            meanColor(canvas, face(middle ? middleSquare(canvas) : canvas.rect()))};
}

// How far a swatch's colour may stray from the canvas's, in each channel: a preset's picture is
// rendered smaller than the canvas's, and its painted edges and glass rims darken it a little
// more (a watercolour rendered at the swatch's own size was off by 0.7, nearly black).
constexpr double nearby = 0.06;

} // namespace

// Every preset of the gallery shows on the Background button in the colours the canvas shows it in,
// watercolours (whose painted edges are sized in pixels) as much as the others, on a screen of one
// pixel a point and of two.
TEST(BackgroundSwatch, EveryGalleryPresetLooksAsTheCanvasShowsIt) {
    const std::vector<BackgroundPreset>& gallery = BackgroundPreset::featured();
    ASSERT_EQ(gallery.size(), 16u);
    for (const BackgroundPreset& preset : gallery) {
        SCOPED_TRACE(preset.id.toStdString() + " (" + preset.styleName().toStdString() + ")");
        CanvasSettings settings;
        settings.setPresetID(preset.id);
        const QImage canvas = canvasBackground(settings, {});
        for (const double ratio : {1.0, 2.0}) {
            SCOPED_TRACE(testing::Message() << "ratio " << ratio);
            const auto [shown, under] = swatchAndCanvas(swatch(settings, {}, ratio), canvas, false);
            EXPECT_LE(shown.distance(under), nearby) << "swatch " << shown << ", canvas " << under;
        }
    }
}

// The other kinds of background: a picture fills the swatch as it fills the canvas (the swatch shows
// its middle), a solid colour and a saved gradient show their colours, and a canvas without a
// background shows a faint plate with a sign, nearly clear, as the canvas is clear.
TEST(BackgroundSwatch, PicturesColoursAndTransparencyLookAsTheCanvasShowsThem) {
    CanvasSettings picture;
    picture.background = CanvasBackground::image;
    picture.customImage = CustomBackgroundImage::fromPicture(bandedPicture());
    CanvasSettings solid;
    solid.background = CanvasBackground::solid;
    solid.solidColor = QColor(200, 40, 90);
    CanvasSettings saved;
    saved.background = CanvasBackground::saved;
    saved.savedGradient = SavedGradient{QUuid::createUuid(),
                                        QStringLiteral("Dusk"),
                                        {QStringLiteral("#203060"), QStringLiteral("#E07040")},
                                        90};
    const struct {
        const char* kind;
        CanvasSettings settings;
        bool middle;
    } cases[] = {{"picture", picture, true}, {"solid", solid, false}, {"saved gradient", saved, false}};
    for (const auto& example : cases) {
        SCOPED_TRACE(example.kind);
        const QImage canvas = canvasBackground(example.settings, {});
        for (const double ratio : {1.0, 2.0}) {
            const auto [shown, under] =
                swatchAndCanvas(swatch(example.settings, {}, ratio), canvas, example.middle);
            EXPECT_LE(shown.distance(under), nearby) << "swatch " << shown << ", canvas " << under;
        }
    }

    CanvasSettings clear;
    clear.background = CanvasBackground::transparent;
    EXPECT_EQ(meanColor(canvasBackground(clear, {})).alpha, 0);
    const MeanColor shown = meanColor(swatch(clear, {}, 2));
    EXPECT_GT(shown.alpha, 0) << "the swatch shows its plate and sign";
    EXPECT_LT(shown.alpha, 0.3) << "the swatch stays nearly clear: " << shown;
}

// The Background button at the canvas's corner, as a person sees it: once the picture it waits for
// has come, it shows each preset of the gallery in the canvas's colours.
TEST(BackgroundSwatch, TheBackgroundButtonShowsEachGalleryPresetAsTheCanvasDoes) {
    CanvasDocument document;
    EditorViewport viewport(document);
    FloatingControls controls(document, viewport, CanvasChromeState::shared(), ShortcutStore::shared());
    for (const BackgroundPreset& preset : BackgroundPreset::featured()) {
        SCOPED_TRACE(preset.id.toStdString() + " (" + preset.styleName().toStdString() + ")");
        CanvasSettings settings = document.settings();
        settings.setPresetID(preset.id);
        document.setSettings(settings);
        const QImage canvas = canvasBackground(settings, {});
        const auto shown = [&] {
            return swatchAndCanvas(controls.backgroundButton()->icon().pixmap(QSize(20, 20)).toImage(),
                                   canvas, false);
        };
        EXPECT_TRUE(becomesTrueWithin([&] { return shown().first.distance(shown().second) <= nearby; }))
            << "button " << shown().first << ", canvas " << shown().second;
    }
}
