#pragma once

#include <QPainterPath>
#include <QRectF>

// A rounded rectangle with continuous (curvature-smooth) corners, wound clockwise on screen
// starting on the top edge. A radius is limited to half the shorter side; where the smooth
// corner would not fit, the corner falls back to a circular arc of that radius.
QPainterPath continuousRoundedRect(const QRectF& rect, double radius);

// min(cornerRadius, half the shorter side): the corner radius every element shape uses.
double limitedCornerRadius(double cornerRadius, double width, double height);

// The path inset by half a line width, so that a stroke of that width stays inside the shape's
// edge (a "stroke border").
QRectF insetForStroke(const QRectF& rect, double lineWidth);
