#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// The editor's own small line symbols, drawn to fit a square.
enum class EditorGlyph {
    captureArea,
    captureWindow,
    captureScreen,
    importPicture,
    paste,
    fitCanvas,
    noBackground,
    keyboard,
    sparkles,
    lightbulb,
    cross
};

void paintEditorGlyph(QPainter& painter, EditorGlyph glyph, const QRectF& square, const QColor& color);
