#pragma once

#include <QPointF>
#include <QSizeF>

// How the editor's workspace shows the canvas: the zoom, the pan (the canvas centre's offset from
// the workspace centre, in view points) and the fit requests. Not saved, not undone. The
// workspace's own rules (measured size, fitting zoom, scroll and pinch) are EditorViewport's.
struct Viewport {
    static constexpr double minimumZoom = 0.05;
    static constexpr double maximumZoom = 4.0;
    // Canvas room, in view points, that panning never pushes out of the workspace on either axis.
    static constexpr double keptInView = 90;

    double zoom = 1;
    QSizeF panOffset = QSizeF(0, 0);
    // Counts the requests to fit the canvas into the workspace; the workspace fits on each change.
    int fitRequest = 0;
    // A fit is being adjusted, so the content is not trimmed to the canvas under it.
    bool isAdjustingCanvasFit = false;

    // Mapping between the workspace of `viewSize` and a canvas of `canvasSize`.
    QPointF canvasPoint(QPointF viewPoint, QSizeF viewSize, QSizeF canvasSize) const;
    QPointF viewPoint(QPointF canvasPoint, QSizeF viewSize, QSizeF canvasSize) const;
    // The pan that shows `canvasPoint` at `viewPoint` at the current zoom.
    QSizeF panShowing(QPointF canvasPoint, QPointF viewPoint, QSizeF viewSize, QSizeF canvasSize) const;
    // The pan, limited so that `keptInView` points of the canvas stay in view on each axis.
    QSizeF clampedPan(QSizeF viewSize, QSizeF canvasSize) const;

    bool operator==(const Viewport&) const = default;
};
