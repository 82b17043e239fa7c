/*
 * Paints a status capsule with a turning arc, a text and optionally a button that stops the work.
 * A timer that runs only while the badge is shown advances the angle and asks for a repaint.
 * sizeHint() adds up the parts' widths, and the constructor, setText() and setCancel() resize to
 * it; resizeEvent() then places the button, and paintEvent() ends the text before it. The insets
 * used in these three places have to agree.
 */
#include "Editor/Widgets/Workspace/ProgressBadge.h"

#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int spinnerSize = 14;
// Inside the capsule: 14 points at the ends, 8 above and below and between the parts.
constexpr int endInset = 14;
constexpr int gap = 8;

// Measuring, painting and the button share this font; with different ones the text would not fit
// the width reserved for it.
QFont badgeFont(const QWidget& widget) {
    QFont font = widget.font();
    font.setPixelSize(12);
    font.setWeight(QFont::Medium);
    return font;
}

} // namespace

ProgressBadge::ProgressBadge(const QString& text, QWidget* parent) : QWidget(parent), m_text(text) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(text);
    m_spin = new QTimer(this);
    m_spin->setInterval(50);
    connect(m_spin, &QTimer::timeout, this, [this] {
        // Twelve steps of 30 degrees at 50 ms each make one turn in 600 ms.
        m_angle = (m_angle + 30) % 360;
        update();
    });
    resize(sizeHint());
}

void ProgressBadge::setText(const QString& text) {
    if (text == m_text) {
        return;
    }
    m_text = text;
    setAccessibleName(text);
    resize(sizeHint());
    // The workspace re-centres the badge at its new width.
    updateGeometry();
    update();
}

void ProgressBadge::setCancel(std::function<void()> cancel) {
    // The attribute also keeps mouse events from child widgets, so the button could not be clicked
    // while it is set.
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("badge.cancel"));
    m_cancel->setFlat(true);
    m_cancel->setCursor(Qt::PointingHandCursor);
    m_cancel->setFocusPolicy(Qt::NoFocus);
    m_cancel->setFont(badgeFont(*this));
    m_cancel->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; color: #0064E1; }"
                                           "QPushButton:pressed { color: #004BA8; }"));
    // The connection owns the callback from here on. It is called without a check, so it must not
    // be empty.
    connect(m_cancel, &QPushButton::clicked, this, [cancel = std::move(cancel)] { cancel(); });
    // The button widens the size hint, and the resize event that follows gives the button its
    // place.
    resize(sizeHint());
}

QSize ProgressBadge::sizeHint() const {
    int width =
        endInset + spinnerSize + gap + QFontMetrics(badgeFont(*this)).horizontalAdvance(m_text) + endInset;
    if (m_cancel) {
        width += gap + m_cancel->sizeHint().width();
    }
    // The height is fixed: a 32-point capsule and 14 points of room on either side, 60 in all.
    return QSize(width + 2 * shadowRoom, 8 + 16 + 8 + 2 * shadowRoom);
}

void ProgressBadge::resizeEvent(QResizeEvent*) {
    if (m_cancel) {
        const QSize button = m_cancel->sizeHint();
        // The capsule sits 4 points above the middle of the widget, clear of its shadow.
        m_cancel->setGeometry(width() - shadowRoom - endInset - button.width(),
                              (height() - button.height()) / 2 - 4, button.width(), button.height());
    }
}

void ProgressBadge::showEvent(QShowEvent*) {
    m_spin->start();
}

void ProgressBadge::hideEvent(QHideEvent*) {
    m_spin->stop();
}

void ProgressBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moved up 4 points, the capsule runs from 10 to 42 in a 60-point widget, which leaves more
    // room below for the shadow.
    const QRectF capsule = QRectF(rect()).adjusted(shadowRoom, shadowRoom - 4, -shadowRoom, -shadowRoom - 4);
    const double radius = capsule.height() / 2;
    // A soft shadow below: black at 0.18, 4 points down.
    for (int i = 6; i >= 1; --i) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, int(0.18 * 255 / 6)));
        // The widest outline ends 4 + 6 = 10 points below the capsule, within the 18 points left
        // there.
        const QRectF spread = capsule.translated(0, 4).adjusted(-i, -i, i, i);
        painter.drawRoundedRect(spread, radius + i, radius + i);
    }
    painter.setBrush(QColor(246, 246, 248, 235));
    painter.setPen(QPen(QColor(0, 0, 0, 30), 0.5));
    painter.drawRoundedRect(capsule, radius, radius);

    const QRectF spinner(capsule.left() + endInset, capsule.center().y() - spinnerSize / 2.0, spinnerSize,
                         spinnerSize);
    painter.setPen(QPen(QColor(0, 0, 0, 40), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(spinner.adjusted(1, 1, -1, -1));
    painter.setPen(QPen(QColor(60, 60, 67), 2, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise; the minus sign makes the
    // quarter arc turn clockwise as m_angle grows.
    painter.drawArc(spinner.adjusted(1, 1, -1, -1), -m_angle * 16, 90 * 16);

    painter.setFont(badgeFont(*this));
    painter.setPen(QColor(29, 29, 31));
    const double textRight = m_cancel ? m_cancel->geometry().left() - gap : capsule.right() - endInset;
    const QRectF textArea(spinner.right() + gap, capsule.top(), textRight - spinner.right() - gap,
                          capsule.height());
    painter.drawText(textArea, Qt::AlignVCenter | Qt::AlignLeft, m_text);
}
