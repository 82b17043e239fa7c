#pragma once

#include <QRectF>

class QPainter;
class QPalette;

// The translucent panels that float over the workspace (the pill, the size badge, notices): a
// soft shadow below, the window colour slightly see-through, and a faint rim. `rect` is the panel
// itself; the shadow needs about 12 points of room below it and 8 around.
void paintFloatingPanel(QPainter& painter, const QRectF& rect, double radius, const QPalette& palette,
                        double shadowOpacity = 0.18);

// The room a floating panel's widget keeps around its plate for the shadow.
inline constexpr int floatingPanelShadowMargin = 8;
