/*
 * Supplies the fixed spacing presets and the display titles of the image layouts.
 */
#include "Document/Layout/LayoutSpacing.h"

const QList<LayoutSpacing>& layoutSpacings() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference.
    static const QList<LayoutSpacing> spacings{
        {QStringLiteral("Tight"), 8}, {QStringLiteral("Normal"), 28}, {QStringLiteral("Roomy"), 72}};
    return spacings;
}

QString imageLayoutTitle(ImageLayout layout) {
    switch (layout) {
    case ImageLayout::grid:
        return QStringLiteral("Grid");
    case ImageLayout::row:
        return QStringLiteral("Row");
    case ImageLayout::column:
        return QStringLiteral("Column");
    case ImageLayout::beforeAfter:
        return QStringLiteral("Before / After");
    }
    return {};
}
