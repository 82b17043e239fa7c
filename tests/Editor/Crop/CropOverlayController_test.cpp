/*
 * Checks the crop overlay at two levels: its geometry, called with literal rectangles, and the
 * controller that turns presses, moves and releases into changes of a document's crop session. The
 * controller cases share a fixture whose SetUp has already begun a crop, so each starts with a
 * session open. Moves change the session's rectangle; the element itself changes when the crop is
 * committed.
 */
#include "Document/Document/CanvasDocument.h"
#include "Document/Element/FrameGeometry.h"
#include "Editor/Crop/CropOverlayController.h"
#include "Editor/Crop/CropOverlayGeometry.h"
#include "Platform/Preferences.h"

#include <QtMath>
#include <gtest/gtest.h>

namespace {

namespace geometry = CropOverlayGeometry;
using Grip = ResizeHandleKind;

// Both values follow 1 / zoom until the zoom falls to 0.2: at zoom 2 the scale is 0.5 and the
// tolerance 11 * 0.5 = 5.5. Below that the scale stops at 5, so zoom 0.1 gives the same 55.
TEST(CropOverlayGeometry, GripsKeepTheirScreenSizeDownToAFifthZoom) {
    const struct {
        double zoom, scale, tolerance;
    } cases[] = {{1, 1, 11}, {2, 0.5, 5.5}, {0.2, 5, 55}, {0.1, 5, 55}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(geometry::gripScale(c.zoom), c.scale) << c.zoom;
        EXPECT_DOUBLE_EQ(geometry::hitTolerance(c.zoom), c.tolerance) << c.zoom;
    }
}

TEST(CropOverlayGeometry, PressesPickTheNearestGripThenTheNearestEdgeInGripOrder) {
    const QRectF r(0, 0, 20, 20);
    const struct {
        QPointF point;
        std::optional<Grip> expected;
    } cases[] = {
        {{0, 0}, Grip::topLeft},  {{5, 0}, Grip::topLeft}, // as near to topLeft as to top: the earlier grip
        {{15, 0}, Grip::top},                              // top and topRight tie: top comes first
        {{20, 10}, Grip::right},  {{10, 20}, Grip::bottom}, {{0, 10}, Grip::left},
        {{10, 10}, Grip::top}, // the centre lies within 11 of the top grip (and four others)
        {{40, 40}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(geometry::gripHit(c.point, r, 11), c.expected) << c.point.x() << "," << c.point.y();
    }
    // Here the grips lie far apart, so an edge can answer by itself: (397, 120) is 30 from the
    // right grip at (400, 150) but 3 from the right edge. (100, -12) misses because 12 is more
    // than 11.
    const QRectF wide(0, 0, 400, 300);
    EXPECT_EQ(geometry::gripHit({100, 3}, wide, 11), Grip::top) << "near an edge, away from its grip";
    EXPECT_EQ(geometry::gripHit({397, 120}, wide, 11), Grip::right);
    EXPECT_EQ(geometry::gripHit({100, 100}, wide, 11), std::nullopt);
    EXPECT_EQ(geometry::gripHit({100, -12}, wide, 11), std::nullopt) << "outside the grown rectangle";
}

TEST(CropOverlayGeometry, DragsStayInsideTheImageAreaAndKeepSixteenPoints) {
    const QRectF bounds(10, 20, 400, 300);
    const QRectF start(50, 60, 200, 100);
    // The area spans x 10 to 410 and y 20 to 320. Dragging the left edge by 1000 stops 16 short of
    // the fixed right edge, at 250 - 16 = 234; a move by 1000 stops at 410 - 200 = 210, with the
    // size kept.
    const struct {
        const char* name;
        std::optional<Grip> grip; // none: a move
        QPointF translation;
        QRectF expected;
    } cases[] = {
        {"left far right", Grip::left, {1000, 0}, {234, 60, 16, 100}},
        {"left past the area", Grip::left, {-1000, 0}, {10, 60, 240, 100}},
        {"top-left", Grip::topLeft, {10, 10}, {60, 70, 190, 90}},
        {"bottom-right past", Grip::bottomRight, {1000, 1000}, {50, 60, 360, 260}},
        {"bottom up past top", Grip::bottom, {0, -500}, {50, 60, 200, 16}},
        {"top only", Grip::top, {30, -20}, {50, 40, 200, 120}},
        {"move", std::nullopt, {5, -7}, {55, 53, 200, 100}},
        {"move beyond", std::nullopt, {1000, -1000}, {210, 20, 200, 100}},
    };
    for (const auto& c : cases) {
        const QRectF result = c.grip ? geometry::resizedRect(start, *c.grip, c.translation, bounds)
                                     : geometry::movedRect(start, c.translation, bounds);
        EXPECT_EQ(result, c.expected) << c.name;
    }
    // Larger than the bounds: sticks to their minimum edge.
    EXPECT_EQ(geometry::movedRect({0, 0, 500, 50}, {30, 0}, bounds), QRectF(10, 0 + 20, 500, 50));
    // An image area narrower than the minimum still holds the rectangle.
    const QRectF narrow(0, 0, 10, 8);
    // The minimum of 16 can't be met in 10 by 8, so the area wins: whichever way a grip is pulled,
    // the result mustn't leave it.
    for (Grip grip : {Grip::left, Grip::right, Grip::top, Grip::bottom, Grip::topLeft, Grip::bottomRight}) {
        for (QPointF move : {QPointF(-50, -50), QPointF(50, 50), QPointF(0, 0)}) {
            const QRectF result = geometry::resizedRect(narrow, grip, move, narrow);
            EXPECT_TRUE(narrow.contains(result)) << int(grip) << " " << move.x();
        }
    }
}

class CropOverlayControllerTest : public ::testing::Test {
protected:
    // Centre (300, 250) and size 400 by 300 put the element's corners at (100, 100) and (500,
    // 400). The picture has as many pixels as the element has points, so a canvas point less 100
    // in x and y gives the crop coordinate.
    void SetUp() override {
        Preferences::shared().clear();
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Qt::gray);
        CanvasElement element(QUuid::createUuid(), CanvasElementKind::ofImage(image), {300, 250}, {400, 300});
        id = element.id;
        document.setElements({element});
        document.beginCrop();
    }
    void TearDown() override { Preferences::shared().clear(); }

    // Reads through the session without a check, so call it only while a crop is open.
    QRectF sessionRect() const { return document.cropSession()->rect; }

    CanvasDocument document;
    CropOverlayController controller{document};
    QUuid id;
};

TEST_F(CropOverlayControllerTest, DraggingAGripOrTheInsideChangesTheSessionOnly) {
    // The element's top-left corner sits at (100, 100) on the canvas.
    controller.press({500, 250}, 1); // the right grip
    controller.move({400, 260});
    EXPECT_EQ(sessionRect(), QRectF(0, 0, 300, 300));
    controller.release({400, 260});
    controller.press({200, 200}, 1); // inside
    controller.move({150, 150});
    EXPECT_EQ(sessionRect(), QRectF(0, 0, 300, 300)) << "held to the picture";
    // The translation counts from the press at (200, 200), not from the last clamped position: +50
    // gives x = 50. The height of 300 fills the picture, so y stays 0.
    controller.move({250, 200});
    EXPECT_EQ(sessionRect(), QRectF(50, 0, 300, 300));
    controller.release({250, 200});
    EXPECT_FALSE(document.canUndo()) << "drags record nothing";
    EXPECT_TRUE(document.cropSession());
}

TEST_F(CropOverlayControllerTest, DoubleClicksOnThePictureAndClicksBesideItCommit) {
    controller.press({500, 250}, 1);
    controller.move({300, 250});
    controller.release({300, 250});
    // A second press that moves more than 2 points is a drag, whatever its click count.
    controller.press({200, 200}, 1, 2);
    controller.move({203, 200});
    controller.release({203, 200});
    EXPECT_TRUE(document.cropSession());
    controller.press({210, 200}, 1, 2);
    // The release is one point off in each direction, about 1.4 in all and within the 2 allowed,
    // so this still counts as a double-click. The crop was narrowed by 200 and then shifted by 3,
    // hence the final width of 200.
    controller.release({211, 201});
    EXPECT_FALSE(document.cropSession());
    EXPECT_EQ(document.undoMenuTitle(), QStringLiteral("Undo Crop"));
    EXPECT_EQ(document.element(id)->size, QSizeF(200, 300));

    document.beginCrop();
    controller.press({20, 20}, 1); // the canvas beside the element
    EXPECT_FALSE(document.cropSession()) << "a click beside the picture commits (here: nothing changed)";
}

TEST_F(CropOverlayControllerTest, TheCursorNamesWhatAPressWouldDo) {
    EXPECT_EQ(controller.cursor({100, 100}, 1), resizeCursor(Grip::topLeft, 0));
    EXPECT_EQ(controller.cursor({300, 250}, 1), Qt::OpenHandCursor);
    EXPECT_EQ(controller.cursor({20, 20}, 1), Qt::ArrowCursor);
    // A rotated element: grips answer along its axes.
    QList<CanvasElement> elements = document.elements();
    elements[0].rotation = qDegreesToRadians(45.0);
    document.setElements(elements);
    // Asks the element where its corner lies after the turn, so the cursor is tested at the
    // rotated place; its angle must follow the element's.
    const QPointF topLeft = document.element(id)->canvasPoint({0, 0});
    EXPECT_EQ(controller.cursor(topLeft, 1), resizeCursor(Grip::topLeft, qDegreesToRadians(45.0)));
}

} // namespace
