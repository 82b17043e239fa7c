#include "Backgrounds/BoxBlur.h"
#include "Rendering/Caches/ShadowCache.h"
#include "Rendering/Caches/ShrunkPictureCache.h"
#include "Rendering/Painters/CanvasPainter.h"
#include "Rendering/Painters/PaintLayer.h"

#include <QPainter>
#include <QPainterPath>
#include <gtest/gtest.h>
#include <optional>

namespace {

// A blue square of 100 pixels at (100, 100) on white, painted as one group with a shadow far wider
// than any layer may be.
QImage groupWithHugeShadow() {
    QImage image(300, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QRectF square(100, 100, 100, 100);
    paintGroup(painter, square, 1, DropShadow{1, 6000, QPointF(0, 50)},
               [&](QPainter& p) { p.fillRect(square, Qt::blue); });
    return image;
}

struct GroupPlace {
    QPointF at;
    double turn = 0;
    double scale = 1;
    double opacity = 1;
};

// A rounded card with a see-through hole, painted as one group with a soft shadow at `place`;
// `key` names its look, so that its shadow is kept.
QImage cardWithShadow(const GroupPlace& place, std::optional<std::size_t> key, bool staysInBounds = false,
                      std::optional<std::size_t> outlineKey = std::nullopt) {
    QImage image(320, 260, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(250, 250, 250));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(place.at);
    painter.rotate(place.turn);
    painter.scale(place.scale, place.scale);
    const QRectF card(0, 0, 120, 80);
    paintGroup(
        painter, card, place.opacity, DropShadow{0.5, 16, QPointF(0, 6)},
        [&](QPainter& p) {
            QPainterPath shape;
            shape.addRoundedRect(card, 14, 14);
            shape.addEllipse(QPointF(40, 40), 15, 15);
            p.fillPath(shape, QColor(30, 90, 200));
        },
        key, outlineKey, staysInBounds);
    return image;
}

// A screenshot-like picture in `format`: a title bar, a sidebar, lines of strokes of many shades, and
// (where the format has alpha) see-through rounded corners and a half-clear pane.
QImage shotPicture(QImage::Format format) {
    QImage picture(640, 400, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath window;
        window.addRoundedRect(QRectF(0, 0, 640, 400), 24, 24);
        p.fillPath(window, QColor(246, 246, 248));
        p.fillRect(QRectF(0, 0, 640, 28), QColor(226, 228, 232));
        p.fillRect(QRectF(0, 28, 120, 372), QColor(38, 42, 54));
        for (int line = 0; line < 28; ++line) {
            p.fillRect(QRectF(140, 40 + line * 12.5, 200 + (line * 37) % 260, 3.5),
                       QColor::fromHsv((line * 23) % 360, 140 + line % 100, 60 + (line * 7) % 180));
        }
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(QRectF(500, 300, 90, 60), QColor(40, 160, 90, 110));
    }
    return picture.convertToFormat(format);
}

struct LargePictureCase {
    const char* name;
    QImage::Format format;
    double scale;
    double turn = 0;
    double opacity = 1;
    double border = 0;
    // Whether any other render keeps its shadow: a turned picture's reaches past the canvas.
    bool kept = true;
};

// A 700 x 460 canvas holding one large picture with the case's look and shadow, painted as an export
// paints it, from empty caches: within a one-shot render when `once`.
QImage paintedLargePicture(const LargePictureCase& test, bool once) {
    keptShadows().purge();
    keptGroupContent().purge();
    keptShrunkPictures().purge();
    CanvasSettings settings;
    settings.size = QSizeF(700, 460);
    settings.cornerRadius = 0;
    settings.background = CanvasBackground::solid;
    CanvasElement shot(QUuid::createUuid(), CanvasElementKind::ofImage(shotPicture(test.format)),
                       QPointF(351.3, 229.6), QSizeF(577.5, 361));
    shot.rotation = test.turn;
    shot.opacity = test.opacity;
    shot.borderWidth = test.border;
    shot.borderColor = QColor(255, 255, 255, 200);
    QImage image((settings.size * test.scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(test.scale);
    std::optional<OneShotRender> oneShot;
    if (once) {
        oneShot.emplace();
    }
    QPainter painter(&image);
    paintCanvas(painter, CanvasContent::forDocument({shot}, settings));
    return image;
}

} // namespace

// A render made once (an export) draws a large picture's shadow before it makes the picture's layer,
// and keeps neither for a next render: every pixel is the one any other render gives, for pictures
// without alpha (their shadow cast by their outline) and with it, straight or premultiplied, at
// scales whose pixels do and do not fall on whole points, turned, see-through and bordered.
TEST(PaintGroup, AOneShotRenderOfALargePictureKeepsNothingAndLooksTheSame) {
    const LargePictureCase cases[] = {
        {"opaque at 2x", QImage::Format_RGB32, 2},
        {"opaque at 3.3x, turned and half see-through", QImage::Format_RGB32, 3.3, 7, 0.5, 0, false},
        {"opaque at 4x, bordered", QImage::Format_RGB32, 4, 0, 1, 3},
        {"with alpha at 2.5x", QImage::Format_ARGB32, 2.5},
        {"premultiplied at 3x, turned and bordered", QImage::Format_ARGB32_Premultiplied, 3, -12, 1, 2,
         false},
    };
    for (const LargePictureCase& test : cases) {
        SCOPED_TRACE(test.name);
        const QImage everyday = paintedLargePicture(test, false);
        EXPECT_EQ(keptShadows().count(), test.kept ? 1 : 0);
        const QImage once = paintedLargePicture(test, true);
        EXPECT_EQ(keptShadows().count(), 0);
        EXPECT_EQ(keptGroupContent().count(), 0);
        EXPECT_TRUE(once == everyday) << "the pixels differ";
    }
    // A small picture's shadow is kept in a one-shot render too: pictures of one outline share it.
    const LargePictureCase small{"opaque at 1x", QImage::Format_RGB32, 1};
    paintedLargePicture(small, true);
    EXPECT_EQ(keptShadows().count(), 1);
    keptShadows().purge();
    keptGroupContent().purge();
}

// A kept shadow is the one a new blur gives wherever the same content comes back: placed between
// pixels, turned, scaled, see-through, or partly outside the picture.
TEST(PaintGroup, AKeptShadowIsTheOneMadeAfreshWhereverTheContentGoes) {
    keptShadows().purge();
    keptGroupContent().purge();
    const std::size_t card = 0x5eed;
    const GroupPlace places[] = {
        {QPointF(60, 50)},      {QPointF(60.37, 50.81)},          {QPointF(133.5, 91.25)},
        {QPointF(100, 40), 17}, {QPointF(80.6, 60.2), 0, 1.7},    {QPointF(70.1, 55.9), 0, 1, 0.55},
        {QPointF(-30, -20)},    {QPointF(250.3, 200.7), -8, 0.8},
    };
    for (const GroupPlace& place : places) {
        SCOPED_TRACE(QStringLiteral("at %1,%2 turned %3 scaled %4 opacity %5")
                         .arg(place.at.x())
                         .arg(place.at.y())
                         .arg(place.turn)
                         .arg(place.scale)
                         .arg(place.opacity)
                         .toStdString());
        const QImage fresh = cardWithShadow(place, std::nullopt);
        const QImage made = cardWithShadow(place, card);
        const QImage taken = cardWithShadow(place, card);
        EXPECT_EQ(made, taken);
        EXPECT_EQ(fresh, taken);
    }
    // Moved by whole pixels at the same scale, turn and place within a pixel: one shadow and one
    // picture of the content serve both, and the second is drawn from them as the first was made.
    keptShadows().purge();
    keptGroupContent().purge();
    cardWithShadow({QPointF(60.25, 50)}, card);
    const QImage moved = cardWithShadow({QPointF(140.25, 91)}, card);
    EXPECT_EQ(keptShadows().count(), 1);
    EXPECT_EQ(keptGroupContent().count(), 1);
    EXPECT_EQ(moved, cardWithShadow({QPointF(140.25, 91)}, std::nullopt));
    cardWithShadow({QPointF(60.25, 50), 0, 1.25}, card);
    cardWithShadow({QPointF(60.25, 50)}, card + 1);
    EXPECT_EQ(keptShadows().count(), 3);
    EXPECT_EQ(keptGroupContent().count(), 3);
    // Small or mostly showing, hanging past the picture's edges on either side, it is made whole:
    // one picture serves wherever more or less of it shows, and looks as one made there afresh.
    // Large and mostly hidden, it is made only where it shows, and nothing is kept.
    const GroupPlace hanging[] = {
        {QPointF(-5.25, 50)}, {QPointF(-12.25, 60)}, {QPointF(205.75, 150)}, {QPointF(-80.25, 50)}};
    keptShadows().purge();
    keptGroupContent().purge();
    QList<QImage> taken;
    for (const GroupPlace& place : hanging) {
        taken.append(cardWithShadow(place, card));
    }
    cardWithShadow({QPointF(-180.5, 50), 0, 2}, card);
    EXPECT_EQ(keptShadows().count(), 1);
    EXPECT_EQ(keptGroupContent().count(), 1);
    for (qsizetype i = 0; i < taken.size(); ++i) {
        keptShadows().purge();
        keptGroupContent().purge();
        EXPECT_EQ(taken[i], cardWithShadow(hanging[i], card)) << "hanging at " << hanging[i].at.x();
    }
    keptShadows().purge();
    keptGroupContent().purge();
}

// Content that stays within its bounds is read and drawn only there, and looks as when its whole
// layer is: placed between pixels, turned, scaled, see-through, or partly outside the picture.
TEST(PaintGroup, ContentThatStaysInBoundsLooksTheSameReadOnlyThere) {
    const GroupPlace places[] = {
        {QPointF(60.37, 50.81)},           {QPointF(100, 40), 17}, {QPointF(80.6, 60.2), 0, 1.7},
        {QPointF(70.1, 55.9), 0, 1, 0.55}, {QPointF(-30, -20)},    {QPointF(250.3, 200.7), -8, 0.8},
    };
    for (const GroupPlace& place : places) {
        SCOPED_TRACE(QStringLiteral("at %1,%2").arg(place.at.x()).arg(place.at.y()).toStdString());
        EXPECT_EQ(cardWithShadow(place, std::nullopt, true), cardWithShadow(place, std::nullopt, false));
        // Its shadow cast by its outline, on whole pixels.
        keptShadows().purge();
        keptGroupContent().purge();
        const QImage byOutline = cardWithShadow(place, 0x5eed, true, 0xca5e);
        keptShadows().purge();
        keptGroupContent().purge();
        EXPECT_EQ(byOutline, cardWithShadow(place, 0x5eed, false, 0xca5e));
    }
    keptShadows().purge();
    keptGroupContent().purge();
}

TEST(PaintGroup, AShadowTooLargeForOneLayerKeepsTheContentInPlace) {
    // The content is painted directly, sharp to the pixel, over a shadow made at a low density.
    const QImage opaque = groupWithHugeShadow();
    EXPECT_EQ(opaque.pixelColor(100, 100), QColor(Qt::blue));
    EXPECT_EQ(opaque.pixelColor(199, 199), QColor(Qt::blue));
    EXPECT_GT(opaque.pixelColor(99, 150).red(), 240);
    EXPECT_GT(opaque.pixelColor(200, 150).red(), 240);
}

// The shadow is blurred on a coarser grid; it must still look like the blur of the whole layer.
TEST(PaintLayer, ShadowMatchesTheFullBlurOfTheLayersAlpha) {
    for (const double sigma : {0.3, 2.0, 9.0, 20.0, 40.0}) {
        SCOPED_TRACE(sigma);
        const int margin = int(3 * sigma) + 4;
        QImage layer(301 + 2 * margin, 177 + 2 * margin, QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        {
            QPainter painter(&layer);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(200, 120, 40));
            painter.drawRoundedRect(QRectF(margin, margin, 301, 177), 28, 28);
            painter.setBrush(QColor(20, 20, 200, 128));
            painter.drawEllipse(QPointF(margin + 40, margin + 40), 30, 30);
        }
        layer.setDevicePixelRatio(2);
        QImage tinted = layer;
        {
            QPainter tint(&tinted);
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(tinted.rect(), QColor::fromRgbF(0, 0, 0, 0.34f));
        }
        const QImage expected = BoxBlur::blurred(tinted, sigma);
        const QImage shadow = shadowOf(layer, 0.34, sigma);
        ASSERT_EQ(shadow.size(), layer.size());
        EXPECT_EQ(shadow.devicePixelRatio(), 2.0);
        int largest = 0;
        int colour = 0;
        for (int y = 0; y < shadow.height(); ++y) {
            for (int x = 0; x < shadow.width(); ++x) {
                const QRgb pixel = shadow.pixel(x, y);
                colour |= qRed(pixel) | qGreen(pixel) | qBlue(pixel);
                largest = std::max(largest, std::abs(qAlpha(pixel) - qAlpha(expected.pixel(x, y))));
            }
        }
        EXPECT_EQ(colour, 0);
        EXPECT_LE(largest, 2);
    }
    EXPECT_TRUE(shadowOf(QImage(), 0.5, 10).isNull());
}
