#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>
#include <QString>

class QPainter;

// The style bar's small line symbols, drawn by us and named as the bar's controls name them
// ("arrow.turn.up.right", "text.alignleft"), so they look alike on every desktop; the names the
// inspector draws too ("trash", "align.horizontal.left") come from its `paintSymbolGlyph`. The
// symbol fills the square centred in `box`; an unknown name draws a small dot.
void paintStyleSymbol(QPainter& painter, const QString& symbol, const QRectF& box, const QColor& color);
// A menu item's icon: the desktop's icon theme's where it has `themeName`, else our drawing of
// `symbol` (a null icon with neither), as the toolbar's icons are chosen.
QIcon themedStyleSymbolIcon(const QString& themeName, const QString& symbol);
// The symbol as an icon for menus, in the palette's text colour.
QIcon styleSymbolIcon(const QString& symbol);
