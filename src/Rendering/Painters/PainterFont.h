#pragma once

#include <QFont>

class QPainter;

// The font with an em of `size` units of the painter's current coordinates (canvas points), whatever
// resolution the painter's device reports, unhinted so that it scales evenly with the painter.
QFont fontInPainterUnits(const QPainter& painter, QFont font, double size);
