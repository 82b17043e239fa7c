/*
 * Maps points by scaling about the view and canvas centres and adding the pan, and solves the same
 * equation for the pan.
 */
#include "Document/Document/Viewport.h"

#include <algorithm>
#include <cmath>

namespace {

QPointF centre(QSizeF size) {
    return QPointF(size.width() / 2, size.height() / 2);
}

QPointF asPoint(QSizeF size) {
    return QPointF(size.width(), size.height());
}

} // namespace

QPointF Viewport::canvasPoint(QPointF viewPoint, QSizeF viewSize, QSizeF canvasSize) const {
    return (viewPoint - centre(viewSize) - asPoint(panOffset)) / zoom + centre(canvasSize);
}

QPointF Viewport::viewPoint(QPointF canvasPoint, QSizeF viewSize, QSizeF canvasSize) const {
    return (canvasPoint - centre(canvasSize)) * zoom + centre(viewSize) + asPoint(panOffset);
}

QSizeF Viewport::panShowing(QPointF canvasPoint, QPointF viewPoint, QSizeF viewSize,
                            QSizeF canvasSize) const {
    const QPointF pan = (viewPoint - centre(viewSize)) - (canvasPoint - centre(canvasSize)) * zoom;
    return QSizeF(pan.x(), pan.y());
}

// The limit is where the canvas edge stands `keptInView` inside the view. View 800, side 1000,
// zoom 0.5: (800 + 500) / 2 - 90 = 560; the canvas centre is then at 960 and its left edge at 710,
// 90 short of 800.
QSizeF Viewport::clampedPan(QSizeF viewSize, QSizeF canvasSize) const {
    const auto clamp = [this](double pan, double view, double side) {
        double limit = std::max(0.0, (view + zoom * side) / 2 - keptInView);
        if (!std::isfinite(limit)) {
            // An infinite limit would let the pan through unbounded, so the canvas is centred
            // instead.
            limit = 0;
        }
        // In this order a pan that is not a number comes out as a number.
        return std::min(limit, std::max(-limit, pan));
    };
    return QSizeF(clamp(panOffset.width(), viewSize.width(), canvasSize.width()),
                  clamp(panOffset.height(), viewSize.height(), canvasSize.height()));
}
