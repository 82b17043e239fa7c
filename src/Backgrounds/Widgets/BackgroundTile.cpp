/*
 * Draws a checkable gallery tile from a content function given by its owner and lays a selection
 * ring over it. setContent only stores the function and asks for a repaint; paintEvent runs it
 * inside a rounded clip. The first paint after a show emits appeared and pointer movement emits
 * hoverChanged, so an owner can react to both. Static helpers draw contents for tiles without a
 * picture.
 */
#include "Backgrounds/Widgets/BackgroundTile.h"

#include "Platform/Widgets/AccessibleValue.h"

#include <QPainter>
#include <QPainterPath>
#include <utility>

namespace {

constexpr double cornerRadius = 7;

QColor secondary(const QPalette& palette) {
    QColor color = palette.color(QPalette::WindowText);
    color.setAlphaF(0.55f);
    return color;
}

} // namespace

BackgroundTile::BackgroundTile(int height, const QString& label, QWidget* parent)
    : QAbstractButton(parent), m_height(height) {
    // A click does not move the mark by itself, because nextCheckState is overridden to do
    // nothing; the checked state waits for a call such as setSelected.
    setCheckable(true);
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setAccessibleDescription(QStringLiteral("Sets the canvas background."));
    setLabel(label);
}

void BackgroundTile::setContent(Painter content) {
    m_content = std::move(content);
    update();
}

void BackgroundTile::setSelected(bool selected) {
    setChecked(selected);
}

void BackgroundTile::setLabel(const QString& label) {
    setToolTip(label);
    setAccessibleNameQuietly(*this, label);
}

QSize BackgroundTile::sizeHint() const {
    return QSize(48, m_height);
}

QSize BackgroundTile::minimumSizeHint() const {
    return QSize(10, m_height);
}

void BackgroundTile::paintEvent(QPaintEvent*) {
    // The flag is set before the signal goes out, so a slot that causes another paint does not set
    // it off again. The signal also precedes the reading of m_content, so content set by a
    // directly connected slot is used in this very paint.
    if (!std::exchange(m_appeared, true))
        Q_EMIT appeared();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF frame = QRectF(rect());
    QPainterPath shape;
    shape.addRoundedRect(frame, cornerRadius, cornerRadius);
    // Keeps the clip, and any pen, brush or transform the content sets, from reaching the ring.
    painter.save();
    painter.setClipPath(shape);
    if (m_content) {
        m_content(painter, frame);
    }
    painter.restore();

    // The ring lies inside the border.
    const bool selected = isChecked();
    const double width = selected ? 2 : 1;
    QColor ring = palette().color(QPalette::Highlight);
    if (!selected) {
        ring = palette().color(QPalette::WindowText);
        ring.setAlphaF(0.12f);
    }
    painter.setPen(QPen(ring, width));
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so half its width comes off each side and off the radius: at
    // width 2 the path is inset by 1 with radius 6, and the ring's outer edge meets the tile's
    // edge at radius 7.
    const QRectF inner = frame.adjusted(width / 2, width / 2, -width / 2, -width / 2);
    painter.drawRoundedRect(inner, cornerRadius - width / 2, cornerRadius - width / 2);
}

void BackgroundTile::showEvent(QShowEvent* event) {
    QAbstractButton::showEvent(event);
    // A tile in view paints at once; one scrolled out of view waits until it is scrolled to.
    m_appeared = false;
}

void BackgroundTile::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    Q_EMIT hoverChanged(true);
}

void BackgroundTile::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    Q_EMIT hoverChanged(false);
}

void BackgroundTile::paintBlankFill(QPainter& painter, const QRectF& rect, const QPalette& palette) {
    QColor fill = palette.color(QPalette::WindowText);
    fill.setAlphaF(0.06f);
    painter.fillRect(rect, fill);
}

void BackgroundTile::paintNoBackgroundSymbol(QPainter& painter, const QRectF& rect) {
    const double side = std::min(rect.width(), rect.height()) * 0.42;
    const QRectF circle(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    painter.setPen(QPen(secondary(QPalette()), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circle);
    // Both ends lie 0.35 of the side from the centre on each axis, about 0.495 along the diagonal,
    // so the stroke stops right at the circle, whose radius is 0.5.
    painter.drawLine(QLineF(circle.bottomLeft() + QPointF(side * 0.15, -side * 0.15),
                            circle.topRight() + QPointF(-side * 0.15, side * 0.15)));
}

void BackgroundTile::paintAddPictureSymbol(QPainter& painter, const QRectF& rect) {
    const double side = std::min(rect.width(), rect.height()) * 0.42;
    // Centred on the tile: with a 60 by 40 rect the side is 16.8 and the photo about 20.2 by 15.1.
    const QRectF photo(rect.center().x() - side * 0.6, rect.center().y() - side * 0.45, side * 1.2,
                       side * 0.9);
    painter.setPen(QPen(secondary(QPalette()), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(photo, 2, 2);
    // A hill and a sun inside, a plus badge at the corner.
    painter.drawPolyline(QPolygonF{photo.bottomLeft() + QPointF(2, -2),
                                   QPointF(photo.left() + photo.width() * 0.4, photo.center().y()),
                                   photo.bottomRight() + QPointF(-photo.width() * 0.3, -2)});
    const QPointF badge = photo.topRight();
    const double arm = side * 0.22;
    painter.setBrush(painter.pen().color());
    painter.drawLine(QLineF(badge - QPointF(arm, 0), badge + QPointF(arm, 0)));
    painter.drawLine(QLineF(badge - QPointF(0, arm), badge + QPointF(0, arm)));
}
