/*
 * Checks width, then height, with strict comparisons, so bounds ending exactly at 1280 on a
 * 1280-wide canvas do not stick out.
 */
#include "Document/Document/CanvasOverflow.h"

#include "Platform/InputLimits.h"

bool sticksOutOfCanvas(const QRectF& bounds, QSizeF canvas) {
    if (canvas.width() < InputLimits::maxCanvasSide &&
        (bounds.left() < 0 || bounds.right() > canvas.width())) {
        return true;
    }
    return canvas.height() < InputLimits::maxCanvasSide &&
           (bounds.top() < 0 || bounds.bottom() > canvas.height());
}
