/*
 * Counts down in a window that takes neither focus nor clicks. showRemaining keeps the outgoing
 * and the incoming number and starts an animation from 0 to 1. Its steps request repaints, and
 * paintEvent cross-fades the two numbers by the progress it reads back.
 */
#include "Capture/Widgets/CountdownPanel.h"

#include "Platform/Widgets/WindowShape.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVariantAnimation>

CountdownPanel::CountdownPanel()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint |
                           Qt::WindowTransparentForInput) {
    setObjectName(QStringLiteral("vistrola.countdown"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(side, side);
    m_change = new QVariantAnimation(this);
    m_change->setDuration(changeMs);
    m_change->setEasingCurve(QEasingCurve::OutCubic);
    m_change->setStartValue(0.0);
    m_change->setEndValue(1.0);
    connect(m_change, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

QPainterPath CountdownPanel::roundedSquare() const {
    QPainterPath square;
    square.addRoundedRect(QRectF(rect()), 32, 32);
    return square;
}

// A stopped animation may still hold a value from mid-fade, so its value counts only while it
// runs; otherwise the change is complete.
double CountdownPanel::changeProgress() const {
    return m_change->state() == QAbstractAnimation::Running ? m_change->currentValue().toDouble() : 1.0;
}

void CountdownPanel::showRemaining(int remaining) {
    m_previous = m_remaining;
    m_remaining = remaining;
    // start() does nothing on a running animation, so a number arriving mid-fade needs the stop
    // first to get a full fade of its own.
    m_change->stop();
    // The first number appears at full strength, since the panel is still hidden here, and a
    // repeated number does not fade.
    if (isVisible() && m_previous != remaining) {
        m_change->start();
    }
    if (!isVisible()) {
        // Placed only on coming into view, so a visible panel does not follow the pointer. No
        // screen is found when the pointer lies outside them all.
        QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
        if (!screen) {
            screen = QGuiApplication::primaryScreen();
        }
        if (screen) {
            // On a free area of 1920 × 1080 at the origin the centre is (959, 539), which puts the
            // corner at (879, 459).
            const QPoint centre = screen->availableGeometry().center();
            move(centre.x() - side / 2, centre.y() - side / 2);
        }
        cutToShapeUnlessComposited(*this, roundedSquare());
        show();
        raise();
    }
    update();
}

void CountdownPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedSquare(), QColor(0, 0, 0, 140));
    QFont font = painter.font();
    font.setPixelSize(84);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const double progress = changeProgress();
    // At progress 0.25 the old number is drawn at 0.75 and the new one at 0.25; at 1 the old one
    // is left out.
    if (progress < 1) {
        painter.setOpacity(1 - progress);
        painter.drawText(rect(), Qt::AlignCenter, QString::number(m_previous));
    }
    painter.setOpacity(progress);
    painter.drawText(rect(), Qt::AlignCenter, QString::number(m_remaining));
}
