#include "Editor/Widgets/Workspace/WorkspaceBackdrop.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPalette>

void paintWorkspaceBackdrop(QPainter& painter, const QRect& area, const QPalette& palette) {
    // Qt has no colour for the area behind a page; the window colour a step darker stands in.
    painter.fillRect(area, palette.color(QPalette::Window).darker(112));
    QLinearGradient shade(area.topLeft(), area.bottomLeft());
    shade.setColorAt(0, QColor(0, 0, 0, int(255 * 0.14)));
    shade.setColorAt(0.5, QColor(0, 0, 0, 0));
    shade.setColorAt(1, QColor(0, 0, 0, int(255 * 0.20)));
    painter.fillRect(area, shade);
}
