#pragma once

#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QRectF>

// The small line drawings of the capture windows (quick-share card, drag handle), drawn by hand so
// that they look the same under every icon theme.
enum class CaptureGlyph { close, pin, pinFilled, edit, trash, copy, save, dragHand };

void paintCaptureGlyph(QPainter& painter, CaptureGlyph glyph, const QRectF& box, const QColor& color);
// The glyph at `size` device-independent pixels in `color`, sharp on high-density screens.
QIcon captureGlyphIcon(CaptureGlyph glyph, int size, const QColor& color);
