#pragma once

#include <QColor>
#include <QIcon>
#include <functional>
#include <optional>

class QPainter;

// Paints a symbol into a square of `side` device pixels, starting at the origin, in `color`.
using IconDrawing = std::function<void(QPainter& painter, int side, const QColor& color)>;

// An icon drawn by code at each size and mode the first time it is shown there, and kept: a
// window full of drawn icons costs nothing until it paints, and only the sizes it paints.
// Without a colour the icon takes the palette's button text colour, the disabled one when
// disabled; with one it is drawn in that colour and the style dims it when disabled.
QIcon drawnIcon(IconDrawing drawing, std::optional<QColor> color = std::nullopt);
