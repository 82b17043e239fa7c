#pragma once

#include "Document/Layout/CanvasArrangement.h"

#include <QList>
#include <QString>

// The spacing presets shared by the layout menu and the Arrange menu.
struct LayoutSpacing {
    QString title;
    double gap = 0;
};
const QList<LayoutSpacing>& layoutSpacings();

// "Grid", "Row", "Column", "Before / After".
QString imageLayoutTitle(ImageLayout layout);
