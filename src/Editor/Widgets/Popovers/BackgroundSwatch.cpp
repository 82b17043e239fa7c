#include "Editor/Widgets/Popovers/BackgroundSwatch.h"

#include "Backgrounds/GalleryBackground.h"
#include "Document/Document/CanvasSettings.h"
#include "Editor/Widgets/Window/EditorGlyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>

void paintBackgroundSwatch(QPainter& painter, const QRectF& square, const CanvasSettings& settings,
                           const QImage& sourceImage, const QPalette& palette) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(square, 5, 5);
    painter.setClipPath(clip);
    QColor primary = palette.color(QPalette::WindowText);
    if (settings.background == CanvasBackground::transparent) {
        QColor faint = primary;
        faint.setAlphaF(0.06f);
        painter.fillRect(square, faint);
        QColor secondary = primary;
        secondary.setAlphaF(0.6f);
        const double side = square.width() * 0.55;
        paintEditorGlyph(painter, EditorGlyph::noBackground,
                         QRectF(square.center() - QPointF(side / 2, side / 2), QSizeF(side, side)),
                         secondary);
    } else {
        // The same painter as the canvas, at the swatch's size.
        CanvasSettings swatch = settings;
        swatch.size = square.size();
        painter.translate(square.topLeft());
        paintGalleryBackground(painter, swatch, sourceImage, swatch.size,
                               painter.device() ? painter.device()->devicePixelRatioF() : 1);
        painter.translate(-square.topLeft());
    }
    painter.setClipping(false);
    QColor rim = primary;
    rim.setAlphaF(0.15f);
    painter.setPen(QPen(rim, 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(square.adjusted(0.25, 0.25, -0.25, -0.25), 5, 5);
    painter.restore();
}
