#include "Document/Element/FrameGeometry.h"
#include "Rendering/EveryKindCanvas.h"
#include "Rendering/OverlayProbes.h"
#include "Rendering/Painters/CanvasPainter.h"
#include "Rendering/Painters/CroppedPicture.h"
#include "Rendering/Painters/FramedImagePainter.h"
#include "support/GoldenImage.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace OverlayProbes;

namespace {

constexpr double margin = 40;

CanvasElement framedElement(FramePreset preset, QSizeF size, const QImage& picture) {
    CanvasElement element(QUuid::createUuid(), CanvasElementKind::ofImage(picture),
                          QPointF(margin + size.width() / 2, margin + size.height() / 2), size);
    element.framePreset = preset;
    element.shadow = 16;
    return element;
}

// The element alone on a clear picture with room for its shadow, drawn in its own box.
QImage framed(const CanvasElement& element, double scale, bool showShadow = true) {
    QImage image = clearPicture(element.size + QSizeF(2 * margin, 2 * margin), scale);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.translate(margin, margin);
    paintFramedImage(painter, element, croppedImage(element), showShadow);
    return image;
}

// A flat picture, so that any point of the picture area shows this colour.
QImage flat(QColor color, QSize size = QSize(400, 300)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

} // namespace

TEST(FramePresets, TitlesAreWordedForThisDesktopAndRawValuesStay) {
    const struct {
        FramePreset preset;
        const char* raw;
        const char* title;
    } cases[] = {{FramePreset::none, "none", "No frame"},
                 {FramePreset::macWindow, "macWindow", "Desktop window"},
                 {FramePreset::browser, "browser", "Browser window"},
                 {FramePreset::iPhone, "iPhone", "Phone"},
                 {FramePreset::macBook, "macBook", "Laptop"}};
    for (const auto& c : cases) {
        EXPECT_EQ(framePresetTitle(c.preset), QString::fromLatin1(c.title));
        EXPECT_EQ(rawValue(c.preset), QString::fromLatin1(c.raw));
    }
}

TEST(FramePresets, ChangingThePresetKeepsThePicturesSize) {
    CanvasElement element(QUuid::createUuid(), CanvasElementKind::ofImage(flat(Qt::red)), QPointF(300, 200),
                          QSizeF(360, 300));
    element.applyFramePreset(FramePreset::browser);
    const double s = 360.0 / 720; // the scale of the picture's width (no side chrome)
    EXPECT_NEAR(element.size.width(), 360, 1e-9);
    EXPECT_NEAR(element.size.height(), 300 + 66 * s, 1e-9);
    EXPECT_EQ(element.position, QPointF(300, 200));
    element.applyFramePreset(FramePreset::macWindow);
    EXPECT_NEAR(element.size.height(), 300 + 30 * s, 1e-9); // loses (66 - 30) * s
    element.applyFramePreset(FramePreset::iPhone);
    EXPECT_EQ(framedContentRect(FramePreset::iPhone, element.size).size(), QSizeF(360, 300));
    element.applyFramePreset(FramePreset::none);
    EXPECT_NEAR(element.size.width(), 360, 1e-9);
    EXPECT_NEAR(element.size.height(), 300, 1e-9);
    ASSERT_TRUE(element.naturalSize.has_value());
    EXPECT_NEAR(element.naturalSize->width(), 360, 1e-9);
}

TEST(FramedImage, ChromeMeasuresAtTheReferenceWidth) {
    // 720 points wide: s = 1. Probes in the element's own points.
    const QColor picture(10, 200, 120);
    const QColor window = grey(0.17);
    const QColor hairline = grey(0.17 + 0.09 * (1 - 0.17));
    const QColor clear(0, 0, 0, 0);
    const struct {
        FramePreset preset;
        QSizeF size;
        QList<std::pair<QPointF, QColor>> probes;
    } cases[] = {
        {FramePreset::macWindow,
         {720, 400},
         {{{360, 10}, window},
          {{360, 29.5}, hairline},
          {{360, 31}, picture},
          {{13 + 6, 15}, QColor(255, 94, 87)},
          {{13 + 6 + 20, 15}, QColor(255, 189, 46)},
          {{13 + 6 + 40, 15}, QColor(41, 199, 64)},
          {{0.5, 0.5}, clear}}}, // rounded corner, radius 11
        {FramePreset::browser,
         {720, 400},
         {{{360, 20}, window},
          {{360, 65.5}, hairline},
          {{360, 67}, picture},
          {{13 + 6, 16.5}, QColor(255, 94, 87)}}},
        {FramePreset::iPhone,
         {720, 1028},
         {{{360, 34}, grey(0.06)}, // the island
          {{360, 7}, grey(0.06)},  // the body around the screen
          {{360, 60}, picture},
          {{8, 8}, clear}, // the body's corner, radius 46
          {{20, 500}, picture}}},
        {FramePreset::macBook,
         {720, 500},
         {{{360, 7}, grey(0.05)}, // the bezel's notch and lid
          {{8, 200}, grey(0.05)},
          {{360, 200}, picture},
          {{200, 460 + 0.5}, grey(0.70)}, // the base band starts 40 from the bottom
          {{360, 500 - 10}, clear}}},     // its lower 18 points stay empty
    };
    for (const auto& c : cases) {
        const CanvasElement element = framedElement(c.preset, c.size, flat(picture));
        const QImage image = framed(element, 1, false);
        for (const auto& [point, colour] : c.probes) {
            EXPECT_TRUE(looksLike(at(image, margin + point.x(), margin + point.y()), colour, 4))
                << rawValue(c.preset).toStdString() << " at " << point.x() << ", " << point.y();
        }
    }
}

TEST(FramedImage, ShadowOnlyWhenShown) {
    const CanvasElement element = framedElement(FramePreset::macWindow, {200, 140}, flat(Qt::white));
    // Below the frame, within reach of a 16-point shadow moved down by 0.45 of it.
    const double belowY = margin + 140 + 6;
    EXPECT_EQ(at(framed(element, 2, false), margin + 100, belowY).alpha(), 0);
    const QColor shadow = at(framed(element, 2, true), margin + 100, belowY);
    EXPECT_GT(shadow.alpha(), 10);
    EXPECT_LT(shadow.alpha(), int(0.34 * 255) + 1);
    EXPECT_EQ(shadow.red(), 0);

    // Placed and faded on the canvas, the shadow fades with the frame and is not cut off.
    CanvasElement faded = element;
    faded.opacity = 0.5;
    QImage image = clearPicture(element.size + QSizeF(2 * margin, 2 * margin), 2);
    QPainter painter(&image);
    paintElement(painter, faded, true, QImage());
    painter.end();
    const int fadedShadow = at(image, margin + 100, belowY + 4).alpha();
    EXPECT_GT(fadedShadow, 3);
    EXPECT_LT(fadedShadow, at(framed(element, 2, true), margin + 100, belowY + 4).alpha());
}

TEST(FramedImage, ShowsTheCroppedPictureAsTheImageDoes) {
    // Left half red, right half blue; cropped to the right half, the whole screen is blue.
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QPainter(&picture).fillRect(100, 0, 100, 100, Qt::blue);
    CanvasElement element = framedElement(FramePreset::iPhone, {200, 228}, picture);
    element.cropRect = QRectF(0.5, 0, 0.5, 1);
    const QImage image = framed(element, 1, false);
    const QRectF screen = framedContentRect(FramePreset::iPhone, element.size).translated(margin, margin);
    for (const QPointF p :
         {screen.center(), screen.topLeft() + QPointF(10, 30), screen.bottomRight() - QPointF(10, 30)})
        EXPECT_TRUE(looksLike(at(image, p.x(), p.y()), QColor(Qt::blue)));
}

TEST(FramedImage, MatchesItsGoldenPictures) {
    const QImage shot = EveryKindCanvas::screenshot(QSize(240, 160), QColor(0, 122, 255));
    const struct {
        FramePreset preset;
        QSizeF content;
        const char* name;
    } cases[] = {{FramePreset::macWindow, {240, 160}, "frame_window"},
                 {FramePreset::browser, {240, 160}, "frame_browser"},
                 {FramePreset::iPhone, {150, 300}, "frame_phone"},
                 {FramePreset::macBook, {240, 160}, "frame_laptop"}};
    for (const auto& c : cases) {
        CanvasElement element = framedElement(c.preset, frameSize(c.preset, c.content), shot);
        element.frameURL = QStringLiteral("https://example.org/pricing");
        EXPECT_TRUE(matchesGolden(framed(element, 2), QStringLiteral("rendering/%1").arg(c.name), {8, 40}));
    }
}

TEST(BottomRoundedRect, SquareTopCornersAndQuadraticBottomCornersHeldToHalfTheShorterSide) {
    // Radius 10 in a rectangle 40 wide and 12 high curves the bottom corners with radius 6.
    const QPainterPath path = bottomRoundedRectPath(QRectF(0, 0, 40, 12), 10);
    // Qt keeps a quadratic curve as the equivalent cubic: its control points lie two thirds of the
    // way from each end towards the corner.
    const QList<QPointF> expected = {{0, 0},   {40, 0}, {40, 6}, {40, 10}, {38, 12},
                                     {34, 12}, {6, 12}, {2, 12}, {0, 10},  {0, 6}};
    ASSERT_GE(path.elementCount(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(QPointF(path.elementAt(i)), expected[i]) << "element " << i;
    EXPECT_TRUE(path.contains(QPointF(0.2, 0.2)));   // a square top corner
    EXPECT_FALSE(path.contains(QPointF(0.5, 11.5))); // a rounded bottom corner
}
