#include "Editor/Overlays/CoarseRegion.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace CoarseRegion {

namespace {

// The cell holding pixel `value`, rounding towards minus infinity.
int cellOf(int value) {
    return int(std::floor(double(value) / cellSide));
}

} // namespace

QRegion of(const QList<QRect>& rects) {
    QRegion region;
    if (rects.size() <= exactLimit) {
        for (const QRect& rect : rects) {
            region += rect;
        }
        return region;
    }
    QRect bounds;
    for (const QRect& rect : rects) {
        if (!rect.isEmpty()) {
            bounds |= rect;
        }
    }
    if (bounds.isEmpty()) {
        return region;
    }
    const int left = cellOf(bounds.left());
    const int top = cellOf(bounds.top());
    const int columns = cellOf(bounds.right()) - left + 1;
    const int rows = cellOf(bounds.bottom()) - top + 1;
    // A canvas far larger than any screen has too many cells to mark: its bounds stand in.
    if (qint64(columns) * rows > 4'000'000) {
        return QRegion(bounds);
    }
    // std::fill over a vector<bool> sets whole words at a time; QBitArray::fill goes bit by bit at
    // the ends and checks for sharing on every call, which thousands of rectangles make felt.
    std::vector<bool> covered(std::size_t(columns) * std::size_t(rows));
    for (const QRect& rect : rects) {
        if (rect.isEmpty()) {
            continue;
        }
        const int firstColumn = cellOf(rect.left()) - left;
        const int lastColumn = cellOf(rect.right()) - left;
        for (int row = cellOf(rect.top()) - top; row <= cellOf(rect.bottom()) - top; ++row) {
            const auto rowStart = covered.begin() + std::ptrdiff_t(row) * columns;
            std::fill(rowStart + firstColumn, rowStart + lastColumn + 1, true);
        }
    }
    // Runs of covered cells in each row; equal runs of neighbouring rows merge inside QRegion.
    QList<QRect> runs;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns;) {
            if (!covered[std::size_t(row) * columns + column]) {
                ++column;
                continue;
            }
            const int start = column;
            while (column < columns && covered[std::size_t(row) * columns + column]) {
                ++column;
            }
            runs.append(QRect((left + start) * cellSide, (top + row) * cellSide, (column - start) * cellSide,
                              cellSide));
        }
    }
    // The runs are sorted by row and do not overlap, as setRects wants them.
    region.setRects(runs.constData(), int(runs.size()));
    return region;
}

} // namespace CoarseRegion
