/*
 * Fits device and window chrome around a picture and names the presets. The unscaled measures from
 * chrome() are multiplied by a factor taken from the outer width, and framedContentRect() takes
 * the result off the outer size. frameSize() runs the other way, from content to outer size, so it
 * must keep the same measures and limits.
 */
#include "Document/Element/FrameGeometry.h"

#include <algorithm>

namespace {

struct Chrome {
    // Thickness at scale 1, which is an outer width of 720; side counts once on the left and once
    // on the right.
    double top, side, bottom;
};

Chrome chrome(FramePreset preset) {
    switch (preset) {
    case FramePreset::none:
        return {0, 0, 0};
    case FramePreset::macWindow:
        return {30, 0, 0};
    case FramePreset::browser:
        return {66, 0, 0};
    case FramePreset::iPhone:
        return {14, 14, 14};
    case FramePreset::macBook:
        return {16, 16, 40};
    }
    return {0, 0, 0};
}

} // namespace

QString framePresetTitle(FramePreset preset) {
    switch (preset) {
    case FramePreset::none:
        return QStringLiteral("No frame");
    case FramePreset::macWindow:
        return QStringLiteral("Desktop window");
    case FramePreset::browser:
        return QStringLiteral("Browser window");
    case FramePreset::iPhone:
        return QStringLiteral("Phone");
    case FramePreset::macBook:
        return QStringLiteral("Laptop");
    }
    return {};
}

QString framePresetSymbolName(FramePreset preset) {
    switch (preset) {
    case FramePreset::none:
        return QStringLiteral("rectangle.dashed");
    case FramePreset::macWindow:
        return QStringLiteral("macwindow");
    case FramePreset::browser:
        return QStringLiteral("globe");
    case FramePreset::iPhone:
        return QStringLiteral("iphone");
    case FramePreset::macBook:
        return QStringLiteral("laptopcomputer");
    }
    return {};
}

double frameScale(double outerWidth) {
    return std::clamp(outerWidth / 720, 0.45, 2.2);
}

QMarginsF frameInsets(FramePreset preset, double outerWidth) {
    const Chrome c = chrome(preset);
    const double s = frameScale(outerWidth);
    return QMarginsF(c.side * s, c.top * s, c.side * s, c.bottom * s);
}

QSizeF frameSize(FramePreset preset, QSizeF content) {
    const Chrome c = chrome(preset);
    // Dividing by the content's share of 720 gives the very scale that frameScale() later finds
    // from the outer width. A macBook content of 688 × 400 gives 688 / (720 - 32) = 1, so the
    // outer size is 720 × 456.
    const double s = std::clamp(content.width() / (720 - 2 * c.side), 0.45, 2.2);
    return QSizeF(content.width() + 2 * c.side * s, content.height() + (c.top + c.bottom) * s);
}

QRectF framedContentRect(FramePreset preset, QSizeF outer) {
    const QMarginsF insets = frameInsets(preset, outer.width());
    // The scale stops falling at 0.45, so chrome can outgrow a tiny element: an iPhone frame 10
    // wide loses 6.3 on either side, and the -2.6 left becomes 1.
    return QRectF(insets.left(), insets.top(), std::max(1.0, outer.width() - insets.left() - insets.right()),
                  std::max(1.0, outer.height() - insets.top() - insets.bottom()));
}
