/*
 * Cuts a window to a shape with a hard-edged mask when the desktop does not composite, and removes
 * the mask when it does.
 */
#include "Capture/Widgets/WindowShape.h"

#include "Platform/DesktopCompositing.h"

#include <QPainterPath>
#include <QRegion>
#include <QWidget>

void cutToShapeUnlessComposited(QWidget& window, const QPainterPath& shape) {
    if (desktopComposites()) {
        window.clearMask();
    } else {
        window.setMask(QRegion(shape.toFillPolygon().toPolygon()));
    }
}
