/*
 * Shows short messages on a floating plate that hides itself after a while. post() sets or extends
 * the label's text, shows the panel and only marks the countdown as due; the next paintEvent()
 * starts the timer, whose timeout hides the panel. The layout margins and the painted plate are
 * both worked out from `shadowRoom` and `shadowDrop`, so they must change together.
 */
#include "Editor/Widgets/Workspace/NoticePanel.h"

#include "Editor/Widgets/Workspace/FloatingPanel.h"

#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int plateRadius = 14;
constexpr int widestText = 480;
constexpr int visibleMs = 5000;
// The shadow falls 4 points down, so the plate sits that much higher in its widget.
constexpr int shadowDrop = 4;

} // namespace

NoticePanel::NoticePanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("vistrola.noticePanel"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(this);
    // The plate is inset 8 at the sides, 4 at the top and 12 at the bottom; these margins (24, 14,
    // 22) leave the text 16 and 10 points inside it.
    column->setContentsMargins(shadowRoom + 16, shadowRoom - shadowDrop + 10, shadowRoom + 16,
                               shadowRoom + shadowDrop + 10);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("vistrola.notice"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    column->addWidget(m_label);
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(visibleMs);
    connect(m_timer, &QTimer::timeout, this, &QWidget::hide);
    // Hidden explicitly, so showing the parent does not show an empty panel and the first post()
    // starts with fresh text.
    hide();
}

void NoticePanel::post(const QString& message) {
    QString text = message;
    // isHidden() is about this panel's own state: in a window that is not on screen, messages
    // still add up.
    if (!isHidden()) {
        const QString shown = m_label->text();
        text = shown.split(QLatin1Char('\n')).contains(message) ? shown : shown + QLatin1Char('\n') + message;
    }
    m_label->setText(text);
    updateGeometry();
    show();
    raise();
    // Its time starts when it is drawn: a window that was hidden or busy when the notice came
    // would otherwise let it go unseen.
    m_timer->stop();
    m_waitsToBeDrawn = true;
    update();
}

QString NoticePanel::text() const {
    return m_label->text();
}

QSize NoticePanel::sizeHint() const {
    const QMargins margins = layout()->contentsMargins();
    int textWidth = 0;
    const QFontMetrics metrics = m_label->fontMetrics();
    for (const QString& line : m_label->text().split(QLatin1Char('\n'))) {
        textWidth = std::max(textWidth, metrics.horizontalAdvance(line));
    }
    // Text 600 wide gives 480 + 24 + 24 = 528; the label then wraps, so the height has to follow
    // from the width.
    const int width = std::min(textWidth + 2, widestText) + margins.left() + margins.right();
    return {width, heightForWidth(width)};
}

void NoticePanel::paintEvent(QPaintEvent*) {
    // Later repaints leave the running timer alone, so they do not prolong the notice.
    if (m_waitsToBeDrawn) {
        m_waitsToBeDrawn = false;
        m_timer->start();
    }
    QPainter painter(this);
    const QRectF plate =
        QRectF(rect()).adjusted(shadowRoom, shadowRoom - shadowDrop, -shadowRoom, -shadowRoom - shadowDrop);
    paintFloatingPanel(painter, plate, plateRadius, palette(), 0.16);
}
