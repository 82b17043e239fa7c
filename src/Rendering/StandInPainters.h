#pragma once

#include "Document/CanvasElement.h"
#include "Document/CanvasSettings.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QSizeF>
#include <functional>
#include <optional>

// Simple drawings used where a fuller painter of the same thing is still to come. Each draws
// something sound, so that pictures stay usable meanwhile.
namespace StandIn {

struct LiquidGlassStyle {
    QColor tint;
    double edge = 0.35;
    bool showShadow = true;
};
void paintLiquidGlass(QPainter& painter, QSizeF size, const std::function<void(QPainter&)>& silhouette,
                      const QImage& backdrop, const LiquidGlassStyle& style);
void paintTextNote(QPainter& painter, const CanvasElement& note, const QImage& backdrop);
void paintCalloutTail(QPainter& painter, const CanvasElement& note, bool showShadow);
} // namespace StandIn
