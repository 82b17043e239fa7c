#include "Settings/Widgets/ShortcutGlyphs.h"

#include "Platform/Widgets/TextTint.h"

#include <QPainter>
#include <QPainterPath>

namespace {

void paintShortcutGlyph(QPainter& painter, ShortcutGlyph glyph, qreal s, const QColor& color) {
    QPen pen(color, qMax(1.0, s / 10.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QRectF box(s * 0.08, s * 0.08, s * 0.84, s * 0.84);
    switch (glyph) {
    case ShortcutGlyph::magnifier:
        painter.drawEllipse(QRectF(s * 0.12, s * 0.12, s * 0.56, s * 0.56));
        painter.drawLine(QPointF(s * 0.6, s * 0.6), QPointF(s * 0.9, s * 0.9));
        break;
    case ShortcutGlyph::clear:
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(box);
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.setPen(QPen(Qt::black, s / 9.0, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(s * 0.35, s * 0.35), QPointF(s * 0.65, s * 0.65));
        painter.drawLine(QPointF(s * 0.65, s * 0.35), QPointF(s * 0.35, s * 0.65));
        break;
    case ShortcutGlyph::chevron:
        pen.setWidthF(s / 6.0);
        painter.setPen(pen);
        painter.drawPolyline(
            QPolygonF{QPointF(s * 0.35, s * 0.15), QPointF(s * 0.7, s * 0.5), QPointF(s * 0.35, s * 0.85)});
        break;
    case ShortcutGlyph::chevronDown:
        pen.setWidthF(s / 6.0);
        painter.setPen(pen);
        painter.drawPolyline(
            QPolygonF{QPointF(s * 0.15, s * 0.35), QPointF(s * 0.5, s * 0.7), QPointF(s * 0.85, s * 0.35)});
        break;
    case ShortcutGlyph::warning: {
        QPainterPath triangle;
        triangle.moveTo(s * 0.5, s * 0.06);
        triangle.lineTo(s * 0.96, s * 0.9);
        triangle.lineTo(s * 0.04, s * 0.9);
        triangle.closeSubpath();
        painter.fillPath(triangle, color);
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.setPen(QPen(Qt::black, s / 9.0, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(s * 0.5, s * 0.36), QPointF(s * 0.5, s * 0.6));
        painter.drawPoint(QPointF(s * 0.5, s * 0.76));
        break;
    }
    case ShortcutGlyph::info:
    case ShortcutGlyph::question: {
        painter.drawEllipse(box);
        QFont font = painter.font();
        font.setPixelSize(qRound(s * 0.62));
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(QRectF(0, 0, s, s), Qt::AlignCenter,
                         glyph == ShortcutGlyph::info ? QStringLiteral("i") : QStringLiteral("?"));
        break;
    }
    case ShortcutGlyph::globe:
        painter.drawEllipse(box);
        painter.drawEllipse(QRectF(s * 0.32, s * 0.08, s * 0.36, s * 0.84));
        painter.drawLine(QPointF(s * 0.08, s * 0.5), QPointF(s * 0.92, s * 0.5));
        break;
    case ShortcutGlyph::undo: {
        pen.setWidthF(s / 7.0);
        painter.setPen(pen);
        QPainterPath path;
        path.moveTo(s * 0.2, s * 0.4);
        path.lineTo(s * 0.62, s * 0.4);
        path.arcTo(QRectF(s * 0.42, s * 0.4, s * 0.44, s * 0.44), 90, -180);
        path.lineTo(s * 0.4, s * 0.84);
        painter.drawPath(path);
        painter.drawPolyline(
            QPolygonF{QPointF(s * 0.38, s * 0.2), QPointF(s * 0.18, s * 0.4), QPointF(s * 0.38, s * 0.6)});
        break;
    }
    }
}

} // namespace

QPixmap shortcutGlyphPixmap(ShortcutGlyph glyph, int size, const QColor& color, qreal pixelRatio) {
    QPixmap pixmap(QSize(size, size) * pixelRatio);
    pixmap.setDevicePixelRatio(pixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paintShortcutGlyph(painter, glyph, size, color);
    return pixmap;
}

QLabel* shortcutGlyphLabel(ShortcutGlyph glyph, int size, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(shortcutGlyphPixmap(glyph, size, color));
    label->setFixedSize(size, size);
    return label;
}

QColor warningOrange() {
    return QColor(0xF0, 0x8A, 0x00);
}

QColor secondaryTextColor(const QWidget& widget) {
    return textTint(widget.palette(), 0.62);
}

QColor tertiaryTextColor(const QWidget& widget) {
    return textTint(widget.palette(), 0.38);
}
