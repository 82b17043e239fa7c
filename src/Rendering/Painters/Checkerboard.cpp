/*
 * Paints a two-tone checkerboard by filling the area with the light grey and laying dark squares
 * over every other tile, starting at the top left.
 */
#include "Rendering/Painters/Checkerboard.h"

#include <QColor>
#include <QPainter>
#include <cmath>

void Checkerboard::draw(QPainter& painter, const QSizeF& size, double tile) {
    if (!(tile > 0) || size.isEmpty())
        return;
    painter.save();
    // Cuts off the tiles that stick out past the right and bottom edges.
    painter.setClipRect(QRectF(QPointF(0, 0), size), Qt::IntersectClip);
    painter.fillRect(QRectF(QPointF(0, 0), size), QColor::fromRgbF(0.88f, 0.88f, 0.88f));
    const QColor dark = QColor::fromRgbF(0.76f, 0.76f, 0.76f);
    // With the inclusive loops below, the partial tile is covered too: width 40 with tile 18 gives
    // 2, so columns 0 to 2 reach 54.
    const int rows = static_cast<int>(std::floor(size.height() / tile));
    const int columns = static_cast<int>(std::floor(size.width() / tile));
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= columns; ++c) {
            if ((r + c) % 2 == 0)
                painter.fillRect(QRectF(c * tile, r * tile, tile, tile), dark);
        }
    }
    painter.restore();
}
