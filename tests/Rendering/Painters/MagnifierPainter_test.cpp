#include "Document/Element/FrameGeometry.h"
#include "Rendering/CanvasRenderer.h"
#include "Rendering/EveryKindCanvas.h"
#include "Rendering/OverlayProbes.h"
#include "Rendering/Painters/CanvasPainter.h"
#include "Rendering/Painters/MagnifierPainter.h"
#include "support/GoldenImage.h"

#include <QPainter>
#include <QTransform>
#include <gtest/gtest.h>

using namespace OverlayProbes;

namespace {

using Type = CanvasElementKind::Type;

// A picture whose every pixel tells where it is: red = x, green = y (256 x 256 pixels).
QImage coordinates() {
    QImage image(256, 256, QImage::Format_RGB32);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            image.setPixel(x, y, qRgb(x, y, 0));
    return image;
}

CanvasSettings magnifierCanvas(QSizeF size = QSizeF(480, 300)) {
    CanvasSettings settings;
    settings.size = size;
    settings.background = CanvasBackground::solid;
    settings.solidColor = Qt::white;
    settings.cornerRadius = 0;
    return settings;
}

CanvasElement host(const QImage& picture, QPointF centre, QSizeF size, double rotation = 0) {
    CanvasElement element(QUuid::createUuid(), CanvasElementKind::ofImage(picture), centre, size);
    element.rotation = rotation;
    element.cornerRadius = 0;
    element.shadowEnabled = false;
    return element;
}

CanvasElement magnifier(const CanvasElement& hostElement, QPointF source, QPointF centre, QSizeF size,
                        double zoom = 2) {
    CanvasElement element(QUuid::createUuid(), CanvasElementKind::of(Type::magnifier), centre, size);
    element.anchoredTo = hostElement.id;
    element.magnifierSource = source;
    element.magnifierZoom = zoom;
    element.color = QColor(0, 0, 255);
    element.lineWidth = 4;
    element.shadow = 12;
    element.cornerRadius = 16;
    return element;
}

// The magnifier alone on a clear picture, as the canvas draws it.
QImage drawn(const CanvasElement& lens, const CanvasElement* hostElement,
             const QList<CanvasElement>& elements, double scale = 1, bool showShadow = false) {
    const CanvasSettings settings = magnifierCanvas();
    QImage image = clearPicture(settings.size, scale);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    paintMagnifier(painter, lens, hostElement, elements, settings, showShadow);
    return image;
}

} // namespace

TEST(MagnifierLens, ShowsTheHostsPictureEnlargedAboutTheSource) {
    // The lens point at offset d from its centre shows the host's point at source + d / zoom, in the
    // host's own unrotated coordinates, turned only by the lens's own rotation.
    const struct {
        double zoom;
        double hostRotation;
        double lensRotation;
        MagnifierShape shape;
    } cases[] = {{2, 0, 0, MagnifierShape::circle},
                 {3.5, 0, 0, MagnifierShape::roundedRect},
                 {0.5, 0, 0, MagnifierShape::circle}, // below 1 counts as 1
                 {2, 0.6, 0, MagnifierShape::circle},
                 {2, 0, M_PI / 2, MagnifierShape::roundedRect}};
    for (const auto& c : cases) {
        for (const double scale : {1.0, 2.0}) {
            const CanvasElement image = host(coordinates(), {140, 150}, {256, 256}, c.hostRotation);
            CanvasElement lens = magnifier(image, {0.25, 0.5}, {380, 150}, {120, 120}, c.zoom);
            lens.rotation = c.lensRotation;
            lens.magnifierShape = c.shape;
            const QImage picture = drawn(lens, &image, {image, lens}, scale);
            const double zoom = std::max(1.0, c.zoom);
            QTransform turn;
            turn.rotateRadians(-c.lensRotation);
            for (const QPointF offset :
                 {QPointF(0, 0), QPointF(20, 10), QPointF(-30, 25), QPointF(10, -40)}) {
                const QPointF local = turn.map(offset) / zoom + QPointF(64, 128);
                const QColor expected(int(std::lround(local.x() - 0.5)), int(std::lround(local.y() - 0.5)),
                                      0);
                const QPointF probe = lens.position + offset;
                EXPECT_TRUE(looksLike(at(picture, probe.x(), probe.y()), expected, 3))
                    << "zoom " << c.zoom << ", host turned " << c.hostRotation << ", lens turned "
                    << c.lensRotation << ", at " << scale << ", offset " << offset.x() << ", " << offset.y();
            }
        }
    }
}

TEST(MagnifierLens, ShowsThePictureAsAFramedHostLaysItOut) {
    // A phone frame: the content rectangle is 14 points in; the picture fills it (aspect fill).
    CanvasElement phone = host(coordinates(), {140, 150}, {284, 284});
    phone.framePreset = FramePreset::iPhone;
    const double s = frameScale(284);
    const QRectF content(14 * s, 14 * s, 284 - 28 * s, 284 - 28 * s);
    const CanvasElement lens = magnifier(phone, {0.5, 0.5}, {380, 150}, {100, 100}, 2);
    const QImage picture = drawn(lens, &phone, {phone, lens});
    // The lens centre shows the content's centre: pixel 128, 128 of the picture.
    EXPECT_TRUE(looksLike(at(picture, 380, 150), QColor(128, 128, 0), 3));
    // 20 points right of the centre in the lens: 10 points in the host, 10 * 256 / width pixels.
    const double pixelsPerPoint = 256 / content.width();
    EXPECT_TRUE(looksLike(at(picture, 400, 150), QColor(int(128 + 10 * pixelsPerPoint), 128, 0), 3));
}

TEST(MagnifierDrawing, OutlineConnectorRimAndShadow) {
    const CanvasElement image = host(coordinates(), {140, 150}, {256, 256});
    const CanvasElement lens = magnifier(image, {0.25, 0.5}, {380, 150}, {120, 120}, 2);
    const QImage picture = drawn(lens, &image, {image, lens}, 2, true);
    // The source outline: a 60-point circle on (76, 150), stroked inside its edge in blue.
    EXPECT_TRUE(looksLike(at(picture, 76, 150 - 30 + 0.6), QColor(0, 0, 255), 40));
    // The connector between the source's edge (x 106) and the lens's (x 320): dashes of 6.4 points
    // with gaps of 4.8, 2.4 wide, so some of any 12 points along it are blue.
    int blue = 0;
    for (double x = 200; x < 212; x += 0.5)
        blue += at(picture, x, 150).blue() > 200 && at(picture, x, 150).alpha() > 200;
    EXPECT_GT(blue, 4);
    EXPECT_LT(blue, 24);
    // The rim: blue at 45 % over the picture, just inside the lens's edge.
    const QColor rim = at(picture, 380, 150 - 60 + 0.5);
    EXPECT_GT(rim.blue(), 90);
    EXPECT_LT(rim.blue(), 200);
    // The lens's shadow below it, black.
    const QColor shadow = at(picture, 380, 150 + 60 + 8);
    EXPECT_GT(shadow.alpha(), 10);
    EXPECT_LT(shadow.red() + shadow.green() + shadow.blue(), 10);
    // Without the shadow switch: nothing below the lens.
    EXPECT_EQ(at(drawn(lens, &image, {image, lens}, 2, false), 380, 150 + 60 + 8).alpha(), 0);

    // Overlapping source and lens: no connector.
    const CanvasElement near = magnifier(image, {0.25, 0.5}, {140, 150}, {120, 120}, 2);
    const QImage overlapping = drawn(near, &image, {image, near});
    EXPECT_EQ(at(overlapping, 210, 150).alpha(), 0);
}

TEST(MagnifierDrawing, WithoutAPictureOnlyTheLensOutlineAndOpacityFadesTheWhole) {
    const CanvasElement image = host(coordinates(), {140, 150}, {256, 256});
    const CanvasElement lens = magnifier(image, {0.25, 0.5}, {380, 150}, {120, 120}, 2);
    CanvasElement note(QUuid::createUuid(), CanvasElementKind::ofText(QStringLiteral("hi")), {140, 150},
                       {80, 40});
    const QList<const CanvasElement*> hosts = {nullptr, &note};
    for (const CanvasElement* hostElement : hosts) {
        const QImage picture = drawn(lens, hostElement, {note, lens});
        EXPECT_EQ(at(picture, 380, 150).alpha(), 0);                               // no content
        EXPECT_TRUE(looksLike(at(picture, 380, 150 - 60 + 1), QColor(0, 0, 255))); // the outline
        EXPECT_EQ(at(picture, 210, 150).alpha(), 0);                               // no connector
        EXPECT_EQ(at(picture, 76, 120.6).alpha(), 0);                              // no source outline
    }
    CanvasElement faded = lens;
    faded.opacity = 0.5;
    const QImage picture = drawn(faded, &image, {image, faded});
    EXPECT_NEAR(at(picture, 380, 150).alpha(), 128, 3);
}

TEST(MagnifierRedactions, TheLensEnlargesWhatCoversTheSource) {
    // A redaction over the source area hides the same thing inside the lens: a black block shows
    // black, a blur or a pixelation shows no stripes. A redaction beneath the host, or a hidden
    // one, changes nothing.
    const CanvasSettings settings = magnifierCanvas();
    QImage stripes = EveryKindCanvas::stripes(QSize(256, 256), false);
    const CanvasElement image = host(stripes, {140, 150}, {256, 256});
    const CanvasElement lens = magnifier(image, {0.25, 0.5}, {380, 150}, {120, 120}, 2);
    const QRectF source(46, 120, 60, 60);
    const auto cover = [&](RedactionMode mode) {
        CanvasElement item(QUuid::createUuid(), CanvasElementKind::of(Type::blur), source.center(),
                           source.size() + QSizeF(20, 20));
        item.redaction = mode;
        item.color = Qt::black;
        item.blurRadius = 12;
        item.anchoredTo = image.id;
        return item;
    };
    const QRectF middle(350, 120, 60, 60);
    for (const double scale : {1.0, 2.0}) {
        const QImage plain = renderCanvasImage({image, lens}, settings, scale);
        EXPECT_GT(largestNeighbourStep(plain, middle), 40) << "the stripes, enlarged";

        const QImage blocked = renderCanvasImage({image, cover(RedactionMode::block), lens}, settings, scale);
        EXPECT_TRUE(looksLike(at(blocked, 380, 150), QColor(Qt::black))) << scale;
        EXPECT_EQ(largestNeighbourStep(blocked, middle), 0) << scale;
        for (const RedactionMode mode : {RedactionMode::blur, RedactionMode::pixelate}) {
            const QImage covered = renderCanvasImage({image, cover(mode), lens}, settings, scale);
            // Even grey, or blocks a little apart (each averages a slightly different share of stripes).
            EXPECT_LE(largestNeighbourStep(covered, middle), mode == RedactionMode::blur ? 3 : 16)
                << rawValue(mode).toStdString() << " at " << scale;
        }
        // Above the magnifier too: the source is covered, so the lens is.
        const QImage above = renderCanvasImage({image, lens, cover(RedactionMode::block)}, settings, scale);
        EXPECT_TRUE(looksLike(at(above, 380, 150), QColor(Qt::black))) << scale;

        CanvasElement hidden = cover(RedactionMode::block);
        hidden.isHidden = true;
        EXPECT_GT(largestNeighbourStep(renderCanvasImage({image, hidden, lens}, settings, scale), middle),
                  40);
        EXPECT_GT(largestNeighbourStep(
                      renderCanvasImage({cover(RedactionMode::block), image, lens}, settings, scale), middle),
                  40);
    }
}

TEST(MagnifierDrawing, MatchesItsGoldenPictures) {
    const CanvasSettings settings = magnifierCanvas(QSizeF(260, 150));
    CanvasElement shot =
        host(EveryKindCanvas::screenshot(QSize(120, 80), QColor(255, 149, 0)), {70, 75}, {120, 80});
    for (const MagnifierShape shape : {MagnifierShape::circle, MagnifierShape::roundedRect}) {
        CanvasElement lens = magnifier(shot, {0.8, 0.45}, {200, 75}, {84, 84}, 2.5);
        lens.magnifierShape = shape;
        lens.color = QColor(255, 59, 48);
        lens.lineWidth = 3;
        EXPECT_TRUE(matchesGolden(renderCanvasImage({shot, lens}, settings, 2),
                                  QStringLiteral("rendering/magnifier_%1").arg(rawValue(shape)), {6, 30}));
    }
}
