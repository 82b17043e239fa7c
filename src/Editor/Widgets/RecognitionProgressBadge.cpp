/*
 * Draws a pill-shaped label whose spinner arc is advanced by a timer that runs while the widget is
 * shown. The constructor sizes the widget from the measured text, and the show and hide events
 * start and stop the timer. A tick changes the angle and asks for a repaint; painting reads that
 * angle and leaves it unchanged.
 */
#include "Editor/Widgets/RecognitionProgressBadge.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace {

const QString badgeText = QStringLiteral("Reading text\u2026");
constexpr int spinnerSize = 14;
// Margin around the capsule for its shadow. The capsule sits 4 above centre, leaving 10 above and
// 18 below; the widest shadow layer, 6 out and 4 down, then stays 8 inside the widget on all four
// sides.
constexpr int shadowRoom = 14;

QFont badgeFont(const QWidget& widget) {
    QFont font = widget.font();
    font.setPixelSize(12);
    font.setWeight(QFont::Medium);
    return font;
}

} // namespace

RecognitionProgressBadge::RecognitionProgressBadge(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(badgeText);
    m_spin = new QTimer(this);
    m_spin->setInterval(50);
    connect(m_spin, &QTimer::timeout, this, [this] {
        // Twelve steps of 30 degrees at 50 ms make a turn in about 600 ms; the modulo takes 330
        // back to 0.
        m_angle = (m_angle + 30) % 360;
        update();
    });
    resize(sizeHint());
}

QSize RecognitionProgressBadge::sizeHint() const {
    const int textWidth = QFontMetrics(badgeFont(*this)).horizontalAdvance(badgeText);
    // Padding 14 left and right, 8 above and below, 8 between spinner and text.
    return QSize(14 + spinnerSize + 8 + textWidth + 14 + 2 * shadowRoom, 8 + 16 + 8 + 2 * shadowRoom);
}

void RecognitionProgressBadge::showEvent(QShowEvent*) {
    m_spin->start();
}

void RecognitionProgressBadge::hideEvent(QHideEvent*) {
    m_spin->stop();
}

void RecognitionProgressBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF capsule = QRectF(rect()).adjusted(shadowRoom, shadowRoom - 4, -shadowRoom, -shadowRoom - 4);
    const double radius = capsule.height() / 2;
    // A soft shadow below: black at 0.18, 4 points down.
    for (int i = 6; i >= 1; --i) {
        painter.setPen(Qt::NoPen);
        // The alpha is int(7.65) = 7 per layer, and the six layers add up towards the middle,
        // which softens the edge.
        painter.setBrush(QColor(0, 0, 0, int(0.18 * 255 / 6)));
        const QRectF spread = capsule.translated(0, 4).adjusted(-i, -i, i, i);
        painter.drawRoundedRect(spread, radius + i, radius + i);
    }
    painter.setBrush(QColor(246, 246, 248, 235));
    painter.setPen(QPen(QColor(0, 0, 0, 30), 0.5));
    painter.drawRoundedRect(capsule, radius, radius);

    const QRectF spinner(capsule.left() + 14, capsule.center().y() - spinnerSize / 2.0, spinnerSize,
                         spinnerSize);
    painter.setPen(QPen(QColor(0, 0, 0, 40), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(spinner.adjusted(1, 1, -1, -1));
    painter.setPen(QPen(QColor(60, 60, 67), 2, Qt::SolidLine, Qt::RoundCap));
    // Qt measures arcs in sixteenths of a degree, counter-clockwise, so the minus sign makes the
    // quarter arc turn clockwise.
    painter.drawArc(spinner.adjusted(1, 1, -1, -1), -m_angle * 16, 90 * 16);

    painter.setFont(badgeFont(*this));
    painter.setPen(QColor(29, 29, 31));
    const QRectF textArea(spinner.right() + 8, capsule.top(), capsule.right() - 14 - spinner.right() - 8,
                          capsule.height());
    painter.drawText(textArea, Qt::AlignVCenter | Qt::AlignLeft, badgeText);
}
