/*
 * Adapts a window's mask and translucency to whether the desktop composites at the time of the
 * call.
 */
#include "Platform/Widgets/WindowShape.h"

#include "Platform/DesktopCompositing.h"

#include <QPainterPath>
#include <QRegion>
#include <QWidget>

void cutToShapeUnlessComposited(QWidget& window, const QPainterPath& shape) {
    if (desktopComposites()) {
        // Removes a mask set by an earlier call made without compositing.
        window.clearMask();
    } else {
        window.setMask(QRegion(shape.toFillPolygon().toPolygon()));
    }
}

void seeThroughWhereComposited(QWidget& window) {
    window.setAttribute(Qt::WA_TranslucentBackground, desktopComposites());
}
