/*
 * Tests how the viewport fits, scrolls and zooms a canvas. The viewport keeps the workspace size
 * and writes its results into the document's zoom and pan, so most checks read them from there. A
 * fit needs content and a large enough workspace, and arrives through a new size, zoomToFit() or
 * the document's requestFit(). The tests set the time of the fit's animation by hand instead of
 * waiting, and VISTROLA_REDUCE_MOTION decides whether a request eases or lands at once.
 */
#include "Document/Document/CanvasDocument.h"
#include "Editor/View/EditorViewport.h"

#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QImage>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Any element will do: the picture is there because an empty canvas has no fitting zoom.
QImage redPicture() {
    QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    return image;
}

// Moves a fit under way to a time of its easing (past the end: to its end).
void stepFitTo(EditorViewport& viewport, int milliseconds) {
    QAbstractAnimation& fit = viewport.fitAnimation();
    // Setting the time applies the value for that moment without an event loop. Reaching the
    // duration also stops the animation, which the tests rely on to see a finished fit.
    fit.setCurrentTime(std::min(milliseconds, fit.duration()));
}

// The fit takes 112 off the width and 156 off the height, then uses the smaller quotient within
// 0.05 to 4. At 1000 x 800 the width gives 888 / 1280 = 0.69375 and the height 644 / 800 = 0.805,
// so the width decides. At a height of 356 the height decides with 200 / 800. For the 8000 canvas
// both quotients fall below 0.05 and are raised to it.
TEST(EditorViewport, FitZoomLeavesRoomAroundTheCanvasWithinTheZoomLimits) {
    struct Case {
        bool hasElements;
        QSizeF viewport;
        QSizeF canvas;
        // Empty when there is nothing to fit: no elements, or a workspace too narrow or too low.
        std::optional<double> zoom;
    };
    const Case cases[] = {
        {false, {1000, 800}, {1280, 800}, std::nullopt},
        {true, {200, 800}, {1280, 800}, std::nullopt},
        {true, {1000, 200}, {1280, 800}, std::nullopt},
        {true, {1000, 800}, {1280, 800}, (1000.0 - 112) / 1280},
        {true, {1000, 356}, {1280, 800}, 200.0 / 800},
        // A canvas of no size divides by 1, and the result is held at 4.
        {true, {1000, 800}, {0, 0}, 4.0},
        {true, {300, 300}, {8000, 8000}, 0.05},
    };
    for (const Case& c : cases) {
        const std::optional<double> zoom = fittingZoom(c.hasElements, c.viewport, c.canvas);
        ASSERT_EQ(zoom.has_value(), c.zoom.has_value()) << c.viewport.width() << "x" << c.viewport.height();
        if (zoom) {
            EXPECT_NEAR(*zoom, *c.zoom, 1e-9);
        }
    }
}

TEST(EditorViewport, FitButtonShowsOnlyAwayFromTheFittedView) {
    CanvasDocument document;
    EditorViewport viewport(document);
    viewport.setViewportSize({1000, 800});
    EXPECT_FALSE(viewport.showsFitButton()) << "an empty canvas has no fitting zoom";
    document.addImage(redPicture());
    viewport.zoomToFit();
    stepFitTo(viewport, 1000);
    // May be dereferenced only now that the document has an element and the workspace a sufficient
    // size.
    const double fit = *viewport.fitZoom();
    EXPECT_DOUBLE_EQ(document.zoom(), fit);
    EXPECT_FALSE(viewport.showsFitButton());
    // Small differences still count as fitted: 0.00005 in zoom and half a point of pan on either
    // axis. A pan of 0.6 is past that.
    document.setZoom(fit + 0.00005);
    document.setPanOffset({0.5, -0.5});
    EXPECT_FALSE(viewport.showsFitButton());
    document.setPanOffset({0.6, 0});
    EXPECT_TRUE(viewport.showsFitButton());
    // The pan is still 0.6 here, so it is this flag alone that hides the button.
    document.setIsAdjustingCanvasFit(true);
    EXPECT_FALSE(viewport.showsFitButton());
    document.setIsAdjustingCanvasFit(false);
    // With the pan back at zero, only the doubled zoom can bring the button up.
    document.setPanOffset({0, 0});
    document.setZoom(fit * 2);
    EXPECT_TRUE(viewport.showsFitButton());
}

TEST(EditorViewport, EveryNewSizeAndFitRequestRefitsTheCanvas) {
    CanvasDocument document;
    document.addImage(redPicture());
    EditorViewport viewport(document);
    document.setZoom(2);
    document.setPanOffset({40, 40});
    // A new size fits within the call, so no animation step is needed before the checks.
    viewport.setViewportSize({1000, 800});
    EXPECT_DOUBLE_EQ(document.zoom(), *viewport.fitZoom());
    EXPECT_EQ(document.panOffset(), QSizeF(0, 0));
    document.setPanOffset({40, 40});
    document.requestFit();
    stepFitTo(viewport, 1000);
    EXPECT_EQ(document.panOffset(), QSizeF(0, 0));
    // Too small a workspace never fits: zoom and pan stay.
    document.setPanOffset({40, 40});
    viewport.setViewportSize({150, 800});
    EXPECT_EQ(document.panOffset(), QSizeF(40, 40));
}

// A fit request eases zoom and pan to the fit over 0.18 s, or lands at once when the desktop asks
// for less motion; a workspace resize fits at once either way.
TEST(EditorViewport, FitRequestsEaseToTheFitUnlessMotionIsReduced) {
    for (const bool reduced : {false, true}) {
        // Set before the viewport is made, so it holds whether it is read on construction or at
        // the fit.
        qputenv("VISTROLA_REDUCE_MOTION", reduced ? "1" : "0");
        CanvasDocument document;
        // Added before the viewport exists, so this is not first content arriving and the request
        // may ease straight away.
        document.addImage(redPicture());
        EditorViewport viewport(document);
        viewport.setViewportSize({1000, 800});
        const double fit = *viewport.fitZoom();
        document.setZoom(2);
        document.setPanOffset({40, -40});
        document.requestFit();
        if (!reduced) {
            EXPECT_EQ(viewport.fitAnimation().state(), QAbstractAnimation::Running);
            EXPECT_EQ(viewport.fitAnimation().duration(), 180);
            // Halfway through the 180 ms, zoom and pan must lie strictly between their start and
            // the fit.
            stepFitTo(viewport, 90);
            EXPECT_GT(document.zoom(), fit);
            EXPECT_LT(document.zoom(), 2);
            EXPECT_GT(document.panOffset().width(), 0);
            EXPECT_LT(document.panOffset().width(), 40);
            // Both pan sides share one progress, so starting from 40 and -40 they stay mirror
            // images on the way to zero.
            EXPECT_DOUBLE_EQ(document.panOffset().height(), -document.panOffset().width());
            stepFitTo(viewport, 180);
        }
        EXPECT_EQ(viewport.fitAnimation().state(), QAbstractAnimation::Stopped);
        EXPECT_DOUBLE_EQ(document.zoom(), fit);
        EXPECT_EQ(document.panOffset(), QSizeF(0, 0));
        EXPECT_FALSE(viewport.showsFitButton());
    }
    // The variable belongs to the whole process and would otherwise carry over into later tests.
    qunsetenv("VISTROLA_REDUCE_MOTION");
}

// The fits of the turn in which the start screen gives way land at once, so the canvas comes in
// fitted; later requests ease.
TEST(EditorViewport, TheFirstContentArrivesFittedAndLaterFitsEase) {
    qputenv("VISTROLA_REDUCE_MOTION", "0");
    CanvasDocument document;
    EditorViewport viewport(document);
    viewport.setViewportSize({1000, 800});
    // Added after the viewport is made, and with the fit requested before control returns to the
    // event loop: that is the turn which must not ease.
    document.addImage(redPicture());
    document.setZoom(2);
    document.requestFit();
    EXPECT_EQ(viewport.fitAnimation().state(), QAbstractAnimation::Stopped);
    EXPECT_DOUBLE_EQ(document.zoom(), *viewport.fitZoom());
    // Ends the turn of the first content. Without it the next request would still land at once.
    QCoreApplication::processEvents();
    document.setZoom(2);
    document.requestFit();
    EXPECT_EQ(viewport.fitAnimation().state(), QAbstractAnimation::Running);
    // The easing has only started and no time has been stepped, so the zoom has not moved yet.
    EXPECT_DOUBLE_EQ(document.zoom(), 2);
    qunsetenv("VISTROLA_REDUCE_MOTION");
}

// Scrolling, zooming or resizing during the easing wins over it: the fit stops and never undoes
// the change.
TEST(EditorViewport, ChangesDuringTheFitEndIt) {
    qputenv("VISTROLA_REDUCE_MOTION", "0");
    const std::function<void(EditorViewport&)> changes[] = {
        [](EditorViewport& v) { v.handleScroll(0, 30); },
        [](EditorViewport& v) { v.handleZoomStep(1.5, QPointF(100, 100)); },
        [](EditorViewport& v) { v.setZoomCentered(3); },
        [](EditorViewport& v) {
            v.setViewportSize({900, 700});
        },
    };
    for (const auto& change : changes) {
        CanvasDocument document;
        document.addImage(redPicture());
        EditorViewport viewport(document);
        viewport.setViewportSize({1000, 800});
        document.setZoom(2);
        viewport.zoomToFit();
        stepFitTo(viewport, 60);
        change(viewport);
        // Taken after the change, because each change leaves its own zoom and pan; a resize, for
        // one, sets a new fit.
        const double zoom = document.zoom();
        const QSizeF pan = document.panOffset();
        // Tries to push the ended animation on from 60 to 120 ms. If it still wrote to the
        // document, the values taken above would no longer match.
        stepFitTo(viewport, 120);
        EXPECT_EQ(viewport.fitAnimation().state(), QAbstractAnimation::Stopped);
        EXPECT_DOUBLE_EQ(document.zoom(), zoom);
        EXPECT_EQ(document.panOffset(), pan);
    }
    qunsetenv("VISTROLA_REDUCE_MOTION");
}

// The first pair wins unless it is zero; otherwise the second is divided by 10, so a usual wheel
// notch of 120 scrolls by 12. As a zoom step, that 12 becomes 1 + 12 / 100 = 1.12. The factor is
// held at 0.1 from below, since -200 would give -1 and turn the zoom negative.
TEST(EditorViewport, WheelDeltasAndZoomStepFactors) {
    EXPECT_EQ(wheelScrollDeltas({0, 0}, {0, 120}), QPointF(0, 12));
    EXPECT_EQ(wheelScrollDeltas({0, 0}, {-240, 60}), QPointF(-24, 6));
    EXPECT_EQ(wheelScrollDeltas({3, -2}, {0, 120}), QPointF(3, -2));
    EXPECT_DOUBLE_EQ(zoomStepFactor(10), 1.1);
    EXPECT_DOUBLE_EQ(zoomStepFactor(12), 1.12);
    EXPECT_DOUBLE_EQ(zoomStepFactor(-200), 0.1);
    EXPECT_DOUBLE_EQ(zoomStepFactor(0), 1);
}

TEST(EditorViewport, ScrollingPansUntilNinetyPointsOfCanvasRemain) {
    CanvasDocument document;
    document.addImage(redPicture());
    document.setCanvasSize(1280, 800);
    EditorViewport viewport(document);
    viewport.setViewportSize({1000, 800});
    // Set after the workspace size, which would replace it with the fitting zoom.
    document.setZoom(0.5);
    viewport.handleScroll(30, -20);
    EXPECT_EQ(document.panOffset(), QSizeF(30, -20));
    viewport.handleScroll(5000, -5000);
    // The pan counts from a centred canvas, 1280 x 800 at zoom 0.5 being 640 x 400 on screen. The
    // edges part at half the sum of both sizes, and 90 less keeps that much in view: 820 - 90 =
    // 730 across and 600 - 90 = 510 down.
    EXPECT_EQ(document.panOffset(), QSizeF((1000 + 640) / 2.0 - 90, -((800 + 400) / 2.0 - 90)));
}

TEST(EditorViewport, ZoomStepsKeepThePointUnderThePointerAndStopAtTheLimits) {
    CanvasDocument document;
    document.addImage(redPicture());
    EditorViewport viewport(document);
    viewport.setViewportSize({1000, 800});
    const QPointF pointer(300, 250);
    // The canvas point below the pointer before the step; the pan has to shift with the zoom to
    // keep it there.
    const QPointF under = document.canvasPoint(pointer, viewport.viewportSize());
    viewport.handleZoomStep(1.12, pointer);
    const QPointF after = document.canvasPoint(pointer, viewport.viewportSize());
    EXPECT_NEAR(after.x(), under.x(), 1e-6);
    EXPECT_NEAR(after.y(), under.y(), 1e-6);
    viewport.handleMagnify(-1, pointer);
    EXPECT_DOUBLE_EQ(document.zoom(), EditorViewport::minimumZoom);
    // From the minimum of 0.05 this asks for 50, far above the maximum.
    viewport.handleZoomStep(1000, pointer);
    EXPECT_DOUBLE_EQ(document.zoom(), EditorViewport::maximumZoom);
}

// No workspace size is set, so there is no centre to zoom about and the pan must stay. The limits
// still apply: 3.5 x 1.2 = 4.2 is held at 4, and 0.055 / 1.2, about 0.046, at 0.05.
TEST(EditorViewport, KeyboardZoomBeforeTheWorkspaceIsMeasuredMovesNoPan) {
    CanvasDocument document;
    EditorViewport viewport(document);
    document.setPanOffset({12, 7});
    viewport.setZoomCentered(3.5 * 1.2);
    EXPECT_DOUBLE_EQ(document.zoom(), 4);
    EXPECT_EQ(document.panOffset(), QSizeF(12, 7));
    viewport.setZoomCentered(0.055 / 1.2);
    EXPECT_DOUBLE_EQ(document.zoom(), 0.05);
}

} // namespace
