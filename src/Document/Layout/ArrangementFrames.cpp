/*
 * Turns a list of picture sizes into frames with whole-point positions and sizes. The column count
 * fixes the grid, the area less its gaps gives one cell size, and each picture is scaled to that
 * cell before placement. Rows are laid from the top of the area downward, then one shared shift
 * moves the finished block vertically. Nothing is kept between calls.
 */
#include "Document/Layout/ArrangementFrames.h"

#include <algorithm>
#include <cmath>

// Up to 3 pictures stay in one row of the grid; from 4 on the square root is rounded up, so 5
// pictures take 3 columns and 10 take 4.
int imageLayoutColumns(ImageLayout layout, int count) {
    switch (layout) {
    case ImageLayout::grid:
        return count < 4 ? count : static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    case ImageLayout::row:
    case ImageLayout::beforeAfter:
        return count;
    case ImageLayout::column:
        return 1;
    }
    return count;
}

CanvasArrangement fittedArrangement() {
    CanvasArrangement arrangement;
    arrangement.kind.type = CanvasArrangement::Kind::Type::fitted;
    arrangement.trimsCanvas = true;
    return arrangement;
}

QList<QRectF> layoutFrames(const QList<QSizeF>& sizes, ImageLayout layout, const QRectF& area, double gap) {
    const int n = static_cast<int>(sizes.size());
    QList<QRectF> frames;
    if (n == 0) {
        return frames;
    }
    const int cols = std::max(1, imageLayoutColumns(layout, n));
    const int rows = (n + cols - 1) / cols;

    // Each cell keeps at least one point, so the gap shrinks before the cells vanish.
    std::optional<double> limit;
    // A single column has no gap, and cols - 1 would divide by zero. For 3 columns in a width of
    // 100 the limit is (100 - 3) / 2 = 48.5, which leaves cells 1 wide.
    if (cols >= 2) {
        limit = (area.width() - cols) / (cols - 1);
    }
    if (rows >= 2) {
        const double vertical = (area.height() - rows) / (rows - 1);
        limit = limit ? std::min(*limit, vertical) : vertical;
    }
    const double g = std::max(0.0, limit ? std::min(gap, *limit) : gap);
    const double cellW = (area.width() - (cols - 1) * g) / cols;
    const double cellH = (area.height() - (rows - 1) * g) / rows;

    QList<QSizeF> fitted;
    fitted.reserve(n);
    for (const QSizeF& size : sizes) {
        // The smaller ratio keeps the proportions and may enlarge a picture. Counting sides as at
        // least 1 avoids a division by zero.
        const double s = std::min(cellW / std::max(size.width(), 1.0), cellH / std::max(size.height(), 1.0));
        // A sliver still gets a point, so the picture never lands as an empty frame.
        fitted.append(QSizeF(std::max(1.0, std::floor(size.width() * s)),
                             std::max(1.0, std::floor(size.height() * s))));
    }

    frames.reserve(n);
    for (int row = 0; row < rows; ++row) {
        const int first = row * cols;
        const int last = std::min(n, first + cols);
        const int k = last - first;
        // Measured per row, so a short last row, such as 2 of 5 pictures in 3 columns, is centred
        // by its own width.
        double rowWidth = 0;
        double rowHeight = 0;
        for (int i = first; i < last; ++i) {
            rowWidth += fitted[i].width();
            rowHeight = std::max(rowHeight, fitted[i].height());
        }
        // A later row starts below the last frame made so far, not below the tallest one.
        const double rowTop = frames.isEmpty() ? area.top() : frames.last().bottom() + g;
        double x = area.center().x() - (rowWidth + (k - 1) * g) / 2;
        for (int i = first; i < last; ++i) {
            const QSizeF& size = fitted[i];
            frames.append(QRectF(std::round(x), std::round(rowTop + (rowHeight - size.height()) / 2),
                                 size.width(), size.height()));
            x += size.width() + g;
        }
    }

    const double dy = std::round(area.center().y() - (frames.first().top() + frames.last().bottom()) / 2);
    for (QRectF& frame : frames) {
        frame.translate(0, dy);
    }
    return frames;
}
