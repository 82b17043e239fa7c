#include "Document/Element/FrameGeometry.h"
#include "Rendering/Geometry/ShownPicture.h"

#include <gtest/gtest.h>

namespace {

CanvasElement frameOf(QSizeF size, FramePreset preset = FramePreset::none) {
    CanvasElement element(QUuid::createUuid(), CanvasElementKind::ofImage(QImage()), QPointF(500, 400), size);
    element.framePreset = preset;
    return element;
}

void expectNear(const QRectF& actual, const QRectF& expected, const std::string& what) {
    EXPECT_NEAR(actual.left(), expected.left(), 1e-6) << what;
    EXPECT_NEAR(actual.top(), expected.top(), 1e-6) << what;
    EXPECT_NEAR(actual.right(), expected.right(), 1e-6) << what;
    EXPECT_NEAR(actual.bottom(), expected.bottom(), 1e-6) << what;
}

} // namespace

TEST(ShownPicture, IsThePartOfThePictureTheFrameLetsShowAndWhereItLies) {
    const QRectF content = framedContentRect(FramePreset::browser, QSizeF(600, 400));
    const QRectF contentUnit(content.x() / 600, content.y() / 400, content.width() / 600,
                             content.height() / 400);
    const struct {
        const char* what;
        CanvasElement image;
        QSize picture;
        QRect pixels;
        QRectF visible;
    } cases[] = {
        {"its own shape", frameOf({400, 300}), {800, 600}, {0, 0, 800, 600}, {0, 0, 1, 1}},
        // 80 / 60 points a pixel: 1866.7 points wide, its middle 720 points show.
        {"a strip in a taller frame", frameOf({720, 80}), {1400, 60}, {430, 0, 540, 60}, {0, 0, 1, 1}},
        // A square picture in a wide frame: its middle rows show.
        {"a square in a wide frame", frameOf({400, 100}), {100, 100}, {0, 37, 100, 26}, {0, 0, 1, 1}},
        // Only the browser's page area shows the picture, which fills it exactly.
        {"in a device frame", frameOf({600, 400}, FramePreset::browser),
         QSize(int(content.width() * 2), int(content.height() * 2)),
         QRect(0, 0, int(content.width() * 2), int(content.height() * 2)), contentUnit},
    };
    for (const auto& c : cases) {
        const std::optional<ShownPicture> shown = shownPicture(c.image, c.picture);
        ASSERT_TRUE(shown.has_value()) << c.what;
        EXPECT_EQ(shown->pixels, c.pixels) << c.what;
        expectNear(shown->visible, c.visible, c.what);
        // The part's corners in the element's space, and back.
        expectNear(shown->elementRect(QRectF(0, 0, 1, 1)), c.visible, c.what);
        EXPECT_NEAR(shown->partPoint(shown->part.topLeft()).x(), 0, 1e-9) << c.what;
        EXPECT_NEAR(shown->partPoint(shown->part.bottomRight()).y(), 1, 1e-9) << c.what;
    }
}

TEST(ShownPicture, RectanglesAreCutWhereTheFrameCutsThePicture) {
    // The strip's middle 540 of 1400 pixels shows, across the frame's full width.
    const std::optional<ShownPicture> strip = shownPicture(frameOf({720, 80}), QSize(1400, 60));
    ASSERT_TRUE(strip.has_value());
    // A word in the middle third of what shows, one across its right edge, one beyond it.
    expectNear(strip->elementRect(QRectF(1.0 / 3, 0.25, 1.0 / 3, 0.5)), QRectF(1.0 / 3, 0.25, 1.0 / 3, 0.5),
               "inside");
    expectNear(strip->elementRect(QRectF(0.9, 0.25, 0.2, 0.5)), QRectF(0.9, 0.25, 0.1, 0.5), "across");
    EXPECT_TRUE(strip->elementRect(QRectF(1.1, 0.25, 0.2, 0.5)).isEmpty());
    // No picture, no frame: nothing shows.
    EXPECT_FALSE(shownPicture(frameOf({720, 80}), QSize()).has_value());
    EXPECT_FALSE(shownPicture(frameOf({0, 80}), QSize(1400, 60)).has_value());
}
