/*
 * Shows a captured picture as a floating card with buttons that appear under the pointer. The
 * buttons pass their actions to the panel, which also learns of hovering and pinning. Sideways
 * scrolls and swipes drive the current ThumbnailMotion through begin, track and end, with
 * m_horizontalTravel and m_velocity carrying a scroll from one event to the next. present prepares
 * the same card for a picture and resets what the last one left behind. The window is larger than
 * the card, and paintEvent fills the margin with the shadow.
 */
#include "Capture/Widgets/QuickShareCard.h"

#include "Capture/ThumbnailMotion.h"
#include "Capture/Widgets/CaptureGlyphs.h"
#include "Capture/Widgets/QuickShareCardAccessibility.h"
#include "Capture/Widgets/QuickSharePanel.h"
#include "Capture/Widgets/ThumbnailDragSurface.h"
#include "Platform/Widgets/RoundedPlate.h"
#include "Platform/Widgets/WindowShape.h"

#include <QBoxLayout>
#include <QList>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QWheelEvent>
#include <cmath>

namespace {

constexpr double cardRadius = 16;
constexpr double actionRowRadius = 10;

// The icon takes its colour from the parent's palette at this moment; a later palette change does
// not recolour it.
QToolButton* cornerButton(QWidget* parent, const QString& label, CaptureGlyph glyph) {
    auto* button = new QToolButton(parent);
    button->setIcon(captureGlyphIcon(glyph, 14, parent->palette().color(QPalette::ButtonText)));
    button->setToolTip(label);
    button->setAccessibleName(label);
    button->setAutoRaise(false);
    // Keeps clicks from moving the keyboard focus, in line with a window that does not accept it.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// One of the four labelled buttons along the bottom: the glyph over its title, 44 × 36 points.
QToolButton* labelledButton(QWidget* parent, const QString& title, CaptureGlyph glyph) {
    auto* button = new QToolButton(parent);
    // The name comes from the title, so "Edit" becomes "quickShare.edit"; rewording a title
    // changes the name too.
    button->setObjectName(QStringLiteral("quickShare.") + title.toLower());
    button->setText(title);
    button->setIcon(captureGlyphIcon(glyph, 14, parent->palette().color(QPalette::ButtonText)));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setToolTip(title);
    button->setAutoRaise(true);
    button->setFixedSize(44, 36);
    button->setFocusPolicy(Qt::NoFocus);
    QFont font = button->font();
    font.setPointSizeF(7.5);
    font.setWeight(QFont::Medium);
    button->setFont(font);
    return button;
}

} // namespace

// The panel is kept as a reference and must outlive the card. fileToDrag is moved on to the drag
// surface and not kept here.
QuickShareCard::QuickShareCard(QuickSharePanel& panel, std::function<std::optional<QString>()> fileToDrag,
                               QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      m_panel(panel) {
    QuickShareCardAccessibility::install();
    setObjectName(QStringLiteral("vistrola.quickShare"));
    setWindowRole(objectName());
    setWindowTitle(QStringLiteral("Captured screenshot"));
    setAccessibleName(QStringLiteral("Captured screenshot"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    seeThroughWhereComposited(*this);
    setFocusPolicy(Qt::NoFocus);
    // The padding is added on both sides of the picture, leaving room for the shadow within the
    // window.
    setFixedSize(pictureSize.width() + 2 * padding, pictureSize.height() + 2 * padding);

    // Created before the controls, because later siblings stack above earlier ones; otherwise the
    // picture would cover the buttons.
    m_surface = new ThumbnailDragSurface(std::move(fileToDrag), this);
    m_surface->setGeometry(cardRect());
    m_surface->setRoundedFrame(cardRadius);

    // The controls sit over the picture as separate widgets, so that the picture between them
    // still takes presses while they show.
    QToolButton* close = cornerButton(this, QStringLiteral("Close thumbnail"), CaptureGlyph::close);
    close->setObjectName(QStringLiteral("quickShare.close"));
    m_pin = cornerButton(this, QStringLiteral("Pin thumbnail"), CaptureGlyph::pin);
    m_pin->setObjectName(QStringLiteral("quickShare.pin"));
    auto* row = new RoundedPlate(actionRowRadius, palette().color(QPalette::Window), this);
    row->setObjectName(QStringLiteral("quickShare.actions"));
    auto* buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(5, 5, 5, 5);
    buttons->setSpacing(4);
    // Pairs each title with its glyph and the panel method it triggers. The order here is the
    // order on screen, and the methods must take no arguments and return nothing to fit the
    // pointer type.
    const struct {
        const char* title;
        CaptureGlyph glyph;
        void (QuickSharePanel::*action)();
    } actions[] = {{"Edit", CaptureGlyph::edit, &QuickSharePanel::edit},
                   {"Delete", CaptureGlyph::trash, &QuickSharePanel::deleteCapture},
                   {"Copy", CaptureGlyph::copy, &QuickSharePanel::copy},
                   {"Save", CaptureGlyph::save, &QuickSharePanel::save}};
    for (const auto& action : actions) {
        QToolButton* button = labelledButton(row, QString::fromLatin1(action.title), action.glyph);
        connect(button, &QToolButton::clicked, &m_panel, action.action);
        buttons->addWidget(button);
    }
    connect(close, &QToolButton::clicked, &m_panel, &QuickSharePanel::dismiss);
    connect(m_pin, &QToolButton::clicked, this, &QuickShareCard::togglePin);
    const QRect inside = cardRect().adjusted(8, 8, -8, -8);
    // Sizes must be settled first, since the moves below work from the widths and heights.
    close->adjustSize();
    m_pin->adjustSize();
    row->adjustSize();
    close->move(inside.topLeft());
    // QRect::right() is the last column inside, hence the + 1: with right at 91 and a button 20
    // wide, x is 72 and the button covers 72 to 91. The bottom edge of the row is worked out the
    // same way.
    m_pin->move(inside.right() + 1 - m_pin->width(), inside.top());
    row->move(inside.center().x() - row->width() / 2, inside.bottom() + 1 - row->height());
    // Shown and hidden as a group. controlsShown relies on this list not being empty.
    m_controls = {close, m_pin, row};
    for (QWidget* control : m_controls) {
        // Hidden explicitly, because child widgets would otherwise appear together with the card.
        control->hide();
    }

    // The margin around the card is clear; without a compositor the window is cut to the card.
    cutToShapeUnlessComposited(*this, cardShape());
}

QRect QuickShareCard::cardRect() {
    return {QPoint(padding, padding), pictureSize};
}

// Gives both the window's cut without a compositor and the painted background, so the two outlines
// match.
QPainterPath QuickShareCard::cardShape() {
    QPainterPath shape;
    shape.addRoundedRect(QRectF(cardRect()), cardRadius, cardRadius);
    return shape;
}

// Lets one card serve one picture after another. Pinning and hovering are reset here without a
// call to the panel, so the panel has to keep its own state in step.
void QuickShareCard::present(const QImage& picture, ThumbnailMotion* motion) {
    m_surface->setPicture(picture);
    setMotion(motion);
    m_isPinned = false;
    m_isHovering = false;
    for (QWidget* control : m_controls) {
        control->hide();
    }
    showPinState();
}

// The card and its drag surface must share one motion. Travel and speed start again from zero, so
// that a scroll begun under the former motion does not carry over. The motion may be null, which
// the scroll and swipe handlers check.
void QuickShareCard::setMotion(ThumbnailMotion* motion) {
    m_motion = motion;
    m_surface->setMotion(motion);
    m_horizontalTravel = 0;
    m_velocity = 0;
}

bool QuickShareCard::controlsShown() const {
    // The controls change together, so the first speaks for all. isVisible is also false while the
    // card itself is hidden.
    return m_controls.first()->isVisible();
}

void QuickShareCard::setHovering(bool hovering) {
    // Passes on changes only, so repeated enter or leave events do not reach the panel twice.
    if (hovering == m_isHovering) {
        return;
    }
    m_isHovering = hovering;
    for (QWidget* control : m_controls) {
        control->setVisible(hovering);
    }
    m_panel.setHovering(hovering);
}

// The state and its icon are updated before the panel is told, so whatever the panel does in
// response finds the card already consistent.
void QuickShareCard::togglePin() {
    m_isPinned = !m_isPinned;
    showPinState();
    m_panel.setPinned(m_isPinned);
}

void QuickShareCard::showPinState() {
    // The label names what a press will do, while the icon shows the present state: a pinned card
    // has the filled pin and reads "Unpin thumbnail".
    const QString label = m_isPinned ? QStringLiteral("Unpin thumbnail") : QStringLiteral("Pin thumbnail");
    m_pin->setIcon(captureGlyphIcon(m_isPinned ? CaptureGlyph::pinFilled : CaptureGlyph::pin, 14,
                                    palette().color(QPalette::ButtonText)));
    m_pin->setToolTip(label);
    m_pin->setAccessibleName(label);
}

void QuickShareCard::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    setHovering(true);
}

// Moving onto one of the buttons is no leave in Qt, as they are children of the card, so the
// controls stay while they are being used.
void QuickShareCard::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    setHovering(false);
}

// Turns scrolling into a motion. Touchpad scrolls run from ScrollBegin to ScrollEnd over many
// events; a plain wheel sends single events without phases.
void QuickShareCard::wheelEvent(QWheelEvent* event) {
    // Accepted before anything else, so that even a scroll the card ignores does not travel on to
    // a parent widget.
    event->accept();
    // Momentum events follow after the fingers have lifted, when the motion has already been ended
    // with its speed; tracking them would move the card a second time.
    if (!m_motion || event->phase() == Qt::ScrollMomentum) {
        return;
    }
    // Qt gives milliseconds; the division turns the time steps below into seconds.
    const double timestamp = event->timestamp() / 1000.0;
    if (event->phase() == Qt::ScrollBegin) {
        m_horizontalTravel = 0;
        m_velocity = 0;
        m_lastTimestamp = timestamp;
        m_motion->begin();
    }
    // Pixel deltas where the device gives them (touchpads), else the wheel's eighths of a degree.
    const QPointF delta =
        event->pixelDelta().isNull() ? QPointF(event->angleDelta()) / 8 : QPointF(event->pixelDelta());
    // Only mainly sideways steps move the card; a vertical or exactly diagonal one adds no travel.
    // A sideways wheel notch of 120 eighths counts as 15.
    if (std::abs(delta.x()) > std::abs(delta.y())) {
        // Covers events that come without a ScrollBegin, such as those of a plain wheel.
        if (!m_motion->isActive()) {
            m_motion->begin();
        }
        // The motion is given the total since the start, not the step: steps of 10 and 12 are
        // tracked as 10 and then 22.
        m_horizontalTravel += delta.x();
        // Replaced at each sideways step rather than averaged, so the motion ends with the speed
        // of the last one.
        m_velocity = ThumbnailDragSurface::velocityBetween(delta.x(), timestamp - m_lastTimestamp);
        m_lastTimestamp = timestamp;
        m_motion->track(m_horizontalTravel);
    }
    if (event->phase() == Qt::ScrollEnd) {
        m_motion->end(m_velocity, false);
        m_horizontalTravel = 0;
    } else if (event->phase() == Qt::NoScrollPhase) {
        // Without phases nothing tells when the scroll is over, so a sideways notch is a whole
        // gesture: begin, track, and end with no speed. Clearing the travel makes the next notch
        // start from zero.
        m_motion->end(0, false);
        m_horizontalTravel = 0;
    }
}

bool QuickShareCard::event(QEvent* event) {
    // Native gestures have no handler of their own in QWidget, so they are picked out here; the
    // rest goes on to the base class.
    if (event->type() == QEvent::NativeGesture) {
        const auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::SwipeNativeGesture && m_motion && gesture->delta().x() != 0) {
            // A swipe reports no gradual travel, so the motion begins and ends at once at a fixed
            // speed. Only the sign of the delta counts, and a delta of zero has no direction and
            // is left to the base class.
            m_motion->begin();
            m_motion->end(gesture->delta().x() > 0 ? swipeVelocity : -swipeVelocity, false);
            return true;
        }
    }
    return QWidget::event(event);
}

void QuickShareCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (testAttribute(Qt::WA_TranslucentBackground)) {
        // The card's shadow in the clear margin, a little deeper below it.
        for (int spread = padding - 1; spread >= 1; --spread) {
            // The layers are faint but overlap, so the shadow is darkest beside the card and fades
            // outward. A spread of 3 reaches 1 above the card and 5 below it, and the corner
            // radius grows by the same 3 to keep the curves parallel.
            QPainterPath shadow;
            shadow.addRoundedRect(QRectF(cardRect()).adjusted(-spread, -spread + 2, spread, spread + 2),
                                  cardRadius + spread, cardRadius + spread);
            painter.fillPath(shadow, QColor(0, 0, 0, 6));
        }
    } else {
        // Opaque where the window is cut to the card: the margin takes the card's colour, so the
        // card's smoothed corners blend into it rather than into black.
        painter.fillRect(rect(), palette().color(QPalette::Window));
    }
    // Painted last, because the shadow layers are filled shapes that also cover the card's own
    // area.
    painter.fillPath(cardShape(), palette().color(QPalette::Window));
}
