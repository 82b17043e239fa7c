#pragma once

#include <QColor>
#include <QImage>
#include <QSizeF>
#include <functional>

class QPainter;

// How a liquid-glass pane looks: the element's colour as tint, the softness of its edge in points
// (the blur of its shape, the shader's reach and the size of its shadow) and whether it casts its
// drop shadow.
struct LiquidGlassStyle {
    QColor tint;
    double edge = 0.35;
    bool showShadow = true;
};

// Liquid glass in a local box (0, 0, size) of the painter's coordinates. `silhouette` paints the
// solid shape the glass takes (its alpha is the shape); `backdrop` is the canvas beneath that box
// (null: none), and the pane shows it bent, frosted, tinted and lit at the rim; without a backdrop
// the pane is a tinted fill with a light-to-dark sheen. Made at the painter's pixel density and
// composited as one piece, its soft shadow (when asked for) beneath it.
void paintLiquidGlass(QPainter& painter, QSizeF size, const std::function<void(QPainter&)>& silhouette,
                      const QImage& backdrop, const LiquidGlassStyle& style);

// The tint the shader lays over the backdrop: the colour's red, green and blue with an opacity of
// 0.14 + 0.34 × (1 − their mean), so white tints least and black most.
QColor liquidGlassShaderTint(const QColor& tint);
