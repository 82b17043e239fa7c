/*
 * Draws the preset symbols as vector shapes through a custom icon engine. Whether Qt asks for a
 * pixmap or paints directly, the request ends in the engine's `paint`, which fits a centred square
 * into the rectangle and passes it to the drawing function. Lengths there are fractions of the
 * square's side, apart from a minimum line width, so the shapes keep their proportions.
 */
#include "Inspector/Widgets/StylePresetIcons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>

namespace {

void paintPresetSymbol(QPainter& p, StylePresetSymbol symbol, const QRectF& r, const QColor& color) {
    const double s = r.width();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, std::max(1.2, s / 10), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QRectF in = r.adjusted(s * 0.12, s * 0.12, -s * 0.12, -s * 0.12);
    switch (symbol) {
    case StylePresetSymbol::swatchPalette: {
        // A painter's palette: a round board with a thumb notch and three paint dabs.
        QPainterPath board;
        board.addEllipse(in);
        QPainterPath notch;
        // At a side of 100 the board has radius 38 and this circle, of radius 13, lies about 23.7
        // from its centre, so it stays a whole hole inside the outline.
        notch.addEllipse(QPointF(in.right() - in.width() * 0.26, in.bottom() - in.height() * 0.3), s * 0.13,
                         s * 0.13);
        p.drawPath(board.subtracted(notch));
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        for (const QPointF dab : {QPointF(0.3, 0.36), QPointF(0.56, 0.26), QPointF(0.3, 0.64)}) {
            p.drawEllipse(QPointF(in.left() + dab.x() * in.width(), in.top() + dab.y() * in.height()),
                          s * 0.08, s * 0.08);
        }
        break;
    }
    case StylePresetSymbol::plus:
        p.drawLine(QPointF(in.center().x(), in.top()), QPointF(in.center().x(), in.bottom()));
        p.drawLine(QPointF(in.left(), in.center().y()), QPointF(in.right(), in.center().y()));
        break;
    case StylePresetSymbol::trash: {
        // A lid with its handle over a bin that narrows to the bottom.
        const double lid = in.top() + in.height() * 0.18;
        p.drawLine(QPointF(in.left(), lid), QPointF(in.right(), lid));
        p.drawLine(QPointF(in.center().x() - s * 0.12, in.top()),
                   QPointF(in.center().x() + s * 0.12, in.top()));
        QPainterPath bin;
        bin.moveTo(in.left() + s * 0.08, lid);
        bin.lineTo(in.left() + s * 0.16, in.bottom());
        bin.lineTo(in.right() - s * 0.16, in.bottom());
        // The path is left open at the top, where the lid line already closes the shape.
        bin.lineTo(in.right() - s * 0.08, lid);
        p.drawPath(bin);
        break;
    }
    }
}

// Draws the symbol afresh for every size and pixel ratio Qt asks for.
class StylePresetIconEngine : public QIconEngine {
public:
    StylePresetIconEngine(StylePresetSymbol symbol, QColor color) : m_symbol(symbol), m_color(color) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        QColor color = m_color;
        if (mode == QIcon::Disabled) {
            // Replaces the colour's alpha instead of scaling it.
            color.setAlphaF(0.35);
        }
        const double side = std::min(rect.width(), rect.height());
        QRectF square(0, 0, side, side);
        // QRect's own centre is rounded to integers: a 20 × 14 rectangle at the origin would give
        // (9, 6) instead of (10, 7).
        square.moveCenter(QRectF(rect).center());
        // The drawing changes pen, brush and render hints, which must not leak into the caller's
        // painter.
        painter->save();
        paintPresetSymbol(*painter, m_symbol, square, color);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        QPixmap pixmap(size * scale);
        // Set before painting so that the painter works in unscaled units: 14 × 14 at scale 2 is
        // drawn as 14 × 14 onto 28 × 28 pixels.
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(), size), mode, state);
        return pixmap;
    }

    QIconEngine* clone() const override { return new StylePresetIconEngine(m_symbol, m_color); }

private:
    StylePresetSymbol m_symbol;
    QColor m_color;
};

} // namespace

QIcon stylePresetIcon(StylePresetSymbol symbol, const QColor& color) {
    // QIcon takes ownership of the engine.
    return QIcon(new StylePresetIconEngine(symbol, color));
}
