#pragma once

#include <QImage>
#include <QRectF>
#include <functional>

class QPainter;
class QPalette;
struct CanvasSettings;

// A small square preview of a canvas background, clipped to corners of radius 5 with a faint rim.
// `sourceImage` is the picture a blurred backdrop is made from.
//
// A preset shows its whole look, rendered larger and shrunk: its effects are sized in pixels, and
// a render at the swatch's own few pixels would be all edges. Without `landed` a preset not
// rendered yet is rendered on the spot; with it, the swatch shows the preset's colour meanwhile,
// the render is asked for off the GUI thread, and `landed` is called on the main thread once it is
// there. A picture fills the square, cropped.
void paintBackgroundSwatch(QPainter& painter, const QRectF& square, const CanvasSettings& settings,
                           const QImage& sourceImage, const QPalette& palette,
                           const std::function<void()>& landed = {});
