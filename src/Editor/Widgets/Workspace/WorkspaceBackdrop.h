#pragma once

#include <QRect>

class QPainter;
class QPalette;

// The surface behind the canvas: the colour behind a page, darkened towards the top and bottom.
void paintWorkspaceBackdrop(QPainter& painter, const QRect& area, const QPalette& palette);
