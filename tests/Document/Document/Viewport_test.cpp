/*
 * Checks how a viewport, made of a zoom and a pan, converts between workspace points and canvas
 * points, and how far the pan may go. The conversion tests run a point to the canvas and back,
 * then ask for the pan that shows that same canvas point elsewhere. Clamping is tested apart, at
 * the limits and beyond them.
 */
#include "Document/Document/Viewport.h"
#include "Document/GeometryPrinters.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

TEST(ViewportTest, ViewAndCanvasPointsMapBothWays) {
    struct Case {
        double zoom;
        QSizeF pan;
        QSizeF view;
        QSizeF canvas;
        QPointF viewPoint;
    };
    const Case cases[] = {
        {1, {0, 0}, {1000, 700}, {1000, 700}, {0, 0}},
        {0.05, {-40, 12.5}, {1200, 800}, {8000, 200}, {1199, 1}},
        {4, {300, -900}, {640, 480}, {1600, 900}, {320.25, 17}},
    };
    for (const Case& c : cases) {
        const Viewport viewport{c.zoom, c.pan};
        const QPointF canvas = viewport.canvasPoint(c.viewPoint, c.view, c.canvas);
        const QPointF back = viewport.viewPoint(canvas, c.view, c.canvas);
        // Dividing by the zoom and multiplying again rounds, so the round trip is compared with a
        // tolerance.
        EXPECT_NEAR(back.x(), c.viewPoint.x(), 1e-9) << c.zoom;
        EXPECT_NEAR(back.y(), c.viewPoint.y(), 1e-9) << c.zoom;
        // The canvas centre sits at the workspace centre moved by the pan.
        EXPECT_EQ(viewport.viewPoint(QPointF(c.canvas.width() / 2, c.canvas.height() / 2), c.view, c.canvas),
                  QPointF(c.view.width() / 2 + c.pan.width(), c.view.height() / 2 + c.pan.height()));
        // The pan that shows a canvas point somewhere puts it there.
        Viewport moved = viewport;
        // Only the pan is replaced. The zoom must stay the one panShowing() worked with, or the
        // point would land elsewhere.
        moved.panOffset = viewport.panShowing(canvas, QPointF(10, 20), c.view, c.canvas);
        const QPointF shown = moved.viewPoint(canvas, c.view, c.canvas);
        EXPECT_NEAR(shown.x(), 10, 1e-9);
        EXPECT_NEAR(shown.y(), 20, 1e-9);
    }
}

TEST(ViewportTest, PanKeepsSomeCanvasInView) {
    // A NaN width ends at the lower limit, -810, while the height of 20 beside it passes
    // unchanged, so the axes are clamped separately.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QSizeF view(1000, 600);
    const QSizeF canvas(800, 400);
    struct Case {
        QSizeF pan;
        QSizeF clamped;
    };
    // Limits: (1000 + 800) / 2 - 90 = 810 across, (600 + 400) / 2 - 90 = 410 down.
    const Case cases[] = {
        {{0, 0}, {0, 0}},
        {{5000, -5000}, {810, -410}},
        {{-810, 410}, {-810, 410}},
        {{nan, 20}, {-810, 20}},
    };
    for (const Case& c : cases) {
        // At zoom 1 the canvas is shown at its own size, which the limits above rely on.
        const Viewport viewport{1, c.pan};
        EXPECT_EQ(viewport.clampedPan(view, canvas), c.clamped) << c.pan.width();
    }
}
