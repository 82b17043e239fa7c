#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>
#include <QString>

class QPainter;

// Small line symbols by the names the document and the inspector use ("eye", "lock.fill",
// "photo", "align.horizontal.left", "macwindow", ...), drawn to fit a square in one colour. A name
// without a drawing of its own gets a plain dot, never nothing.
void paintSymbolGlyph(QPainter& painter, const QString& name, const QRectF& square, const QColor& color);
// The symbol as an icon in the palette's button text colour (dimmed when disabled).
QIcon symbolGlyphIcon(const QString& name);
// The symbol as an icon in one colour.
QIcon symbolGlyphIcon(const QString& name, const QColor& color);
bool hasSymbolGlyph(const QString& name);
