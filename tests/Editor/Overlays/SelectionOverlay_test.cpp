#include "Editor/Overlays/SelectionOverlay.h"
#include "Editor/Pointer/HandleDragMath.h"

#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using Type = CanvasElementKind::Type;

CanvasElement element(CanvasElementKind kind, QSizeF size) {
    CanvasElement e;
    e.id = QUuid::createUuid();
    e.kind = std::move(kind);
    e.position = QPointF(0, 0);
    e.size = size;
    return e;
}

// The overlay of one selected element as the canvas view draws it at `zoom`, the element's centre
// in the middle of a 240 x 240 picture of view pixels.
QImage overlayOnScreen(const CanvasElement& selected, double zoom) {
    QImage image(240, 240, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.translate(120, 120);
    painter.scale(zoom, zoom);
    SelectionOverlay::Input input;
    input.elements = {selected};
    input.single = selected;
    input.zoom = zoom;
    input.accent = QColor(0, 100, 255);
    SelectionOverlay::paint(painter, input);
    return image;
}

// The view point of a canvas point in `overlayOnScreen`.
QPointF onScreen(QPointF canvas, double zoom) {
    return QPointF(120, 120) + canvas * zoom;
}

// From 20 % zoom up the overlay keeps its size on screen; below, it keeps its size in canvas points
// and shrinks with the canvas.
TEST(SelectionOverlay, KeepsItsScreenSizesFromAFifthZoomUp) {
    for (const double zoom : {0.1, 0.2, 0.5, 1.0, 2.0, 4.0}) {
        SCOPED_TRACE(testing::Message() << "zoom " << zoom);
        const double onScreenScale = zoom / std::max(zoom, 0.2);
        EXPECT_DOUBLE_EQ(SelectionOverlay::screenUnit(zoom) * zoom, onScreenScale);
        EXPECT_DOUBLE_EQ(SelectionOverlay::frameHandleDiameter(zoom, false) * zoom, 8.5 * onScreenScale);
        EXPECT_DOUBLE_EQ(SelectionOverlay::frameHandleDiameter(zoom, true) * zoom,
                         8.5 * 1.28 * onScreenScale);

        // The outline of a rectangle: 1.25 screen points of accent inside its top edge, measured as
        // the ink across the edge halfway along it.
        const QSizeF size = QSizeF(160, 120) / zoom;
        const QImage frame = overlayOnScreen(element(CanvasElementKind::of(Type::rectangle), size), zoom);
        const QPointF top = onScreen(QPointF(0, -size.height() / 2), zoom);
        double ink = 0;
        for (int y = int(top.y()) - 6; y <= int(top.y()) + 6; ++y)
            ink += qAlpha(frame.pixel(int(top.x()), y)) / 255.0;
        EXPECT_NEAR(ink, 1.25 * onScreenScale, 0.15);

        // An arrow's end handle: a disc 10.2 screen points across (its outline is faint).
        const CanvasElement arrow = element(CanvasElementKind::ofArrow({0, 0.5}, {1, 0.5}), size);
        const QImage ends = overlayOnScreen(arrow, zoom);
        const QPoint start = onScreen(arrow.canvasPointOfUnit(arrow.kind.start), zoom).toPoint();
        int solid = 0;
        for (int x = start.x() - 20; x <= start.x() + 20; ++x)
            solid += qAlpha(ends.pixel(x, start.y())) >= 128 ? 1 : 0;
        EXPECT_NEAR(solid, 10.2 * onScreenScale, 1.2);

        // The rotation zone lies beyond each corner, out to 2.6 handle reaches (11 screen points
        // each) from it.
        const CanvasElement box = element(CanvasElementKind::of(Type::rectangle), size);
        const double reach = handleTolerance(zoom);
        const QPointF corner = box.canvasPointOfUnit(QPointF(1, 0));
        const QPointF outward(std::sqrt(0.5), -std::sqrt(0.5));
        EXPECT_EQ(box.handle(corner + outward * 1.5 * reach, reach),
                  CanvasHandle::rotate(ResizeHandleKind::topRight));
        EXPECT_EQ(box.handle(corner + outward * 2.5 * reach, reach),
                  CanvasHandle::rotate(ResizeHandleKind::topRight));
        EXPECT_EQ(box.handle(corner + outward * 2.7 * reach, reach), std::nullopt);
    }
}

} // namespace
