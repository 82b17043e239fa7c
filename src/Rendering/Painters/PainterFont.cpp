#include "Rendering/Painters/PainterFont.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>

QFont fontInPainterUnits(const QPainter& painter, QFont font, double size) {
    // Qt sizes fonts in points of 1/72 inch at the device's logical resolution.
    const int dpi = painter.device() != nullptr ? painter.device()->logicalDpiY() : 96;
    font.setPointSizeF(std::max(0.01, size * 72.0 / std::max(1, dpi)));
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}
