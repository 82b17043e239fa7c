/*
 * Draws a picture fitted into the widget and sorts each left-button press into one of two drags. A
 * press starts undecided, and the first move that goes far enough settles it until release:
 * sideways feeds offsets and a speed to the motion, while up or down sends the card back to rest
 * and hands out the file. The motion is borrowed and may be null, in which case sideways drags
 * move nothing.
 */
#include "Capture/Widgets/ThumbnailDragSurface.h"

#include "Capture/ThumbnailMotion.h"
#include "Capture/Widgets/FileDrag.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

constexpr double restBeforeRelease = 0.1;
// This floor also prevents a division by zero when two events carry the same timestamp.
constexpr double shortestInterval = 1.0 / 120;

} // namespace

ThumbnailDragSurface::ThumbnailDragSurface(std::function<std::optional<QString>()> fileToDrag,
                                           QWidget* parent)
    : QWidget(parent), m_fileToDrag(std::move(fileToDrag)) {
    setCursor(Qt::OpenHandCursor);
}

void ThumbnailDragSurface::setPicture(const QImage& picture) {
    m_picture = picture;
    // `pictureBrush` compares sizes only, so without this a new picture of the same size would be
    // painted with the old pixels.
    m_shownPicture = QImage();
    update();
}

void ThumbnailDragSurface::setRoundedFrame(double radius) {
    m_frameRadius = radius;
    update();
}

double ThumbnailDragSurface::releaseVelocity(double velocity, double secondsSinceLastEvent) {
    // A release 0.05 s after the last move keeps its speed, while one at exactly 0.1 s gets 0.
    return secondsSinceLastEvent < restBeforeRelease ? velocity : 0;
}

double ThumbnailDragSurface::velocityBetween(double dx, double seconds) {
    // A step of 10 in 2 ms counts as 10 / (1/120) = 1200 per second, not 5000.
    return dx / std::max(seconds, shortestInterval);
}

void ThumbnailDragSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
    if (!m_picture.isNull()) {
        const QSizeF points = m_picture.deviceIndependentSize();
        // A 480 × 200 picture in a 240 × 156 widget becomes 240 × 100 and starts at y = (156 -
        // 100) / 2 = 28.
        const QSizeF fitted = points.scaled(QSizeF(size()), Qt::KeepAspectRatio);
        const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2),
                            fitted);
        if (m_frameRadius > 0) {
            QPainterPath shown;
            shown.addRect(target);
            // Only the parts of the picture that reach into the frame's corners are rounded off.
            // Bands left beside a narrower picture stay unpainted.
            painter.fillPath(shown.intersected(roundedFrame()), pictureBrush(target));
        } else {
            painter.drawImage(target, m_picture);
        }
    }
    if (m_frameRadius > 0) {
        QColor rim = palette().color(QPalette::WindowText);
        rim.setAlphaF(0.08f);
        painter.setPen(QPen(rim, 1));
        painter.setBrush(Qt::NoBrush);
        // The inset of half the pen's width keeps the whole stroke inside the widget, and the
        // radius shrinks by as much to follow the frame.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_frameRadius - 0.5,
                                m_frameRadius - 0.5);
    }
}

QPainterPath ThumbnailDragSurface::roundedFrame() const {
    QPainterPath frame;
    frame.addRoundedRect(QRectF(rect()), m_frameRadius, m_frameRadius);
    return frame;
}

QBrush ThumbnailDragSurface::pictureBrush(const QRectF& target) {
    // Filled through a brush rather than clipped, so the rounded corners come out smooth. The
    // picture is shrunk once per size: a capture may have many times the card's pixels.
    const double ratio = devicePixelRatioF();
    const QSize pixels = (target.size() * ratio).toSize();
    // Sizes are in device pixels, so a resize or a screen with another pixel ratio makes a new
    // copy.
    if (m_shownPicture.size() != pixels) {
        m_shownPicture = m_picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_shownPicture.setDevicePixelRatio(1);
    }
    QBrush brush(m_shownPicture);
    // Places the copy at the target's corner and brings it back to points: at ratio 2, 480 pixels
    // cover 240 points.
    brush.setTransform(QTransform::fromTranslate(target.x(), target.y()).scale(1 / ratio, 1 / ratio));
    return brush;
}

void ThumbnailDragSurface::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // Global coordinates are needed because the window moves with the drag, which would shift
    // local ones.
    const double x = event->globalPosition().x();
    m_gesture = Gesture::undecided;
    m_pressGlobal = event->globalPosition().toPoint();
    m_startX = m_lastX = x;
    m_lastTimestamp = event->timestamp() / 1000.0;
    m_velocity = 0;
    if (m_motion) {
        // Begins at the press, before the direction is known. The matching `end` comes on release
        // or, for a file drag, in `startFileDrag`.
        m_motion->begin();
    }
}

void ThumbnailDragSurface::mouseMoveEvent(QMouseEvent* event) {
    if (m_gesture == Gesture::none || m_gesture == Gesture::fileDrag) {
        return;
    }
    const QPoint moved = event->globalPosition().toPoint() - m_pressGlobal;
    if (m_gesture == Gesture::undecided) {
        if (moved.manhattanLength() < decisionDistance) {
            return;
        }
        // A tie goes sideways: 3 right and 3 down adds up to the 6 needed, and 3 is not greater
        // than 3.
        if (std::abs(moved.y()) > std::abs(moved.x())) {
            // Set before the call, so moves that arrive during the file drag are ignored.
            m_gesture = Gesture::fileDrag;
            startFileDrag();
            return;
        }
        m_gesture = Gesture::sideways;
    }
    const double x = event->globalPosition().x();
    const double timestamp = event->timestamp() / 1000.0;
    // Undecided moves do not update the last position, so the first sideways speed is measured
    // from the press.
    m_velocity = velocityBetween(x - m_lastX, timestamp - m_lastTimestamp);
    m_lastX = x;
    m_lastTimestamp = timestamp;
    if (m_motion) {
        m_motion->track(x - m_startX);
    }
}

void ThumbnailDragSurface::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || m_gesture == Gesture::none) {
        return;
    }
    const bool fileDrag = m_gesture == Gesture::fileDrag;
    m_gesture = Gesture::none;
    // A file drag has already ended the motion, so its release must not end it again.
    if (fileDrag || !m_motion) {
        return;
    }
    const double timestamp = event->timestamp() / 1000.0;
    m_motion->end(releaseVelocity(m_velocity, timestamp - m_lastTimestamp), false);
}

void ThumbnailDragSurface::startFileDrag() {
    // The card goes back to rest: the drag carries the file, not the window.
    if (m_motion) {
        // Done before the file is fetched, as that may have to write it first.
        m_motion->end(0, true);
    }
    const std::optional<QString> file = m_fileToDrag ? m_fileToDrag() : std::nullopt;
    if (!file) {
        QApplication::beep();
        return;
    }
    dragFileOut(this, *file, m_picture);
}
