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
// something sound (a redaction always covers), so that pictures stay usable meanwhile.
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
void paintFramedImage(QPainter& painter, const CanvasElement& element, const QImage& picture,
                      bool showShadow);
void paintMagnifier(QPainter& painter, const CanvasElement& magnifier, const CanvasElement* host,
                    const QList<CanvasElement>& elements, const CanvasSettings& settings, bool showShadow);
void paintRedaction(QPainter& painter, const CanvasElement& item, const QList<CanvasElement>& elements,
                    int index, const CanvasSettings& settings, double zoom);
} // namespace StandIn
