/*
 * Scales a picture to the tightest of its limits, then raises each side to its minimum.
 */
#include "Document/Layout/PlacedPictureSize.h"

#include <algorithm>

namespace {

constexpr double maxPlacedWidth = 720;
constexpr double minPlacedWidth = 120;
constexpr double minPlacedHeight = 80;

} // namespace

QSizeF placedPictureSize(QSizeF measured, QSizeF room, double leastScale) {
    const double w = measured.width();
    const double h = measured.height();
    const double fitting = std::min(
        {1.0, std::min(maxPlacedWidth, room.width()) / std::max(1.0, w), room.height() / std::max(1.0, h)});
    const double scale = std::max(leastScale, fitting);
    // The minimums apply to each side separately, so 600 × 30 in ample room becomes 600 × 80.
    return QSizeF(std::max(minPlacedWidth, w * scale), std::max(minPlacedHeight, h * scale));
}
