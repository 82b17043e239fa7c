#pragma once

#include <QSizeF>

class QPainter;

// The light-grey squares shown behind a transparent canvas on screen (never in a rendered
// picture). The pattern is anchored at the top-left corner, whose square is the darker grey.
namespace Checkerboard {
constexpr double standardTile = 18;
void draw(QPainter& painter, const QSizeF& size, double tile = standardTile);
} // namespace Checkerboard
