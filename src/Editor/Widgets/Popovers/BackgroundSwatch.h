#pragma once

#include <QImage>
#include <QRectF>

class QPainter;
class QPalette;
struct CanvasSettings;

// A small square preview of a canvas background, clipped to corners of radius 5 with a faint rim.
// `sourceImage` is the picture a blurred backdrop is made from.
void paintBackgroundSwatch(QPainter& painter, const QRectF& square, const CanvasSettings& settings,
                           const QImage& sourceImage, const QPalette& palette);
