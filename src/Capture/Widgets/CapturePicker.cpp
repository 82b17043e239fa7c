/*
 * Covers every screen with a panel showing a frozen picture of it, and turns pointer and key input
 * into one capture target or none. present stores the picker in openPicker and calls start, which
 * creates the panels, lists the windows in window mode and takes the keyboard. The panels keep no
 * choice of their own: they read hovered to paint and pass input to updateHover, pick or finish.
 * Each way out goes through finish, which closes the panels and calls the completion once.
 */
#include "Capture/Widgets/CapturePicker.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWindow>
#include <cmath>

namespace {

// Owns the open picker; finish takes it out before the completion runs, so that the completion can
// open another.
std::unique_ptr<CapturePicker> openPicker;

QSize pixelSize(const QScreen& screen) {
    // Screen geometry is in device-independent units: 1280 by 800 at a ratio of 1.5 is 1920 by
    // 1200 pixels.
    const double ratio = screen.devicePixelRatio();
    return QSize(int(screen.geometry().width() * ratio), int(screen.geometry().height() * ratio));
}

} // namespace

PickerPanel::PickerPanel(CapturePicker& picker, QScreen* screen)
    : QWidget(nullptr,
              Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint),
      m_picker(picker) {
    setObjectName(QStringLiteral("vistrola.picker"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Without tracking, Qt sends move events only while a button is held, and the outline would
    // not follow the pointer.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setScreen(screen);
    setGeometry(screen->geometry());
    // start constructs all panels before it shows the first, so no panel appears in these
    // pictures.
    m_frozen = screen->grabWindow(0);
}

void PickerPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!m_frozen.isNull()) {
        painter.drawPixmap(rect(), m_frozen);
    }
    const std::optional<CapturePicker::Hover>& hovered = m_picker.hovered();
    if (!hovered) {
        return;
    }
    // Hover frames are in desktop coordinates. On a panel whose left edge is at 1920, a frame at
    // 2000 is painted at 80; a frame across two screens gets its visible part outlined on each.
    const QRect local = hovered->frame.translated(-geometry().topLeft());
    const QRectF visible = QRectF(local).intersected(QRectF(rect()));
    if (visible.isEmpty()) {
        return;
    }
    QColor accent = palette().color(QPalette::Highlight);
    QColor wash = accent;
    wash.setAlphaF(0.2);
    painter.fillRect(visible, wash);
    painter.setPen(QPen(accent, 3));
    painter.setBrush(Qt::NoBrush);
    // The pen is 3 wide and centred on its line, so moving the line in by 1.5 keeps the whole
    // stroke inside the visible part.
    painter.drawRect(visible.adjusted(1.5, 1.5, -1.5, -1.5));
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        screens.append(screen->geometry());
    }
    // A frame can reach over several screens, but only the panel whose geometry matches the chosen
    // screen draws the label.
    if (labelScreenFrame(hovered->frame, screens) == geometry()) {
        drawLabel(painter, local, hovered->label);
    }
}

void PickerPanel::drawLabel(QPainter& painter, const QRect& target, const CaptureLabel& label) {
    QFont titleFont = font();
    titleFont.setPixelSize(13);
    titleFont.setWeight(QFont::DemiBold);
    QFont subtitleFont = font();
    subtitleFont.setPixelSize(11);
    subtitleFont.setStyleHint(QFont::Monospace);
    // Measured for this window's screen, as they are drawn.
    const QFontMetrics titleMetrics(titleFont, this);
    const QFontMetrics subtitleMetrics(subtitleFont, this);
    // On a panel 400 wide the text gets at most 340; from 480 upwards the limit stays at 420.
    const int maximumWidth = std::min(width() - 60, 420);
    // A pixel of room: eliding measures a little wider than the advance.
    const int textWidth = std::min(maximumWidth, std::max(titleMetrics.horizontalAdvance(label.title),
                                                          subtitleMetrics.horizontalAdvance(label.subtitle)) +
                                                     2);
    const int subtitleHeight = subtitleMetrics.height();
    // The 28 is 14 of padding on either side. The 36 holds 8 above the title, its row of 18 and 8
    // below the subtitle, with the rest as the gap between the two lines.
    const QRect box = labelBox(target, rect(), QSize(textWidth + 28, subtitleHeight + 36));
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(box), 9, 9);
    painter.fillPath(bubble, QColor(0, 0, 0, 191));
    // Window titles and program names are outside text: drawn as plain text, cut with an ellipsis.
    painter.setFont(titleFont);
    painter.setPen(Qt::white);
    painter.drawText(QRect(box.x() + 14, box.y() + 8, textWidth, 18), Qt::AlignLeft | Qt::AlignVCenter,
                     titleMetrics.elidedText(label.title, Qt::ElideRight, textWidth));
    painter.setFont(subtitleFont);
    painter.setPen(QColor(255, 255, 255, 178));
    painter.drawText(QRect(box.x() + 14, box.bottom() - 8 - subtitleHeight, textWidth, subtitleHeight),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     subtitleMetrics.elidedText(label.subtitle, Qt::ElideRight, textWidth));
}

void PickerPanel::mouseMoveEvent(QMouseEvent*) {
    // The picker works in desktop coordinates across all screens, so the global position is passed
    // on instead of the event's local one.
    m_picker.updateHover(QCursor::pos());
}

void PickerPanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        m_picker.finish(std::nullopt);
    }
}

void PickerPanel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Picking at release means the button can be pressed over one target and let go over
        // another; the one under the pointer at release counts.
        m_picker.pick(QCursor::pos());
    }
}

void PickerPanel::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_picker.pick(QCursor::pos());
        return;
    case Qt::Key_Escape:
        m_picker.finish(std::nullopt);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

CapturePicker::CapturePicker(PickerMode mode, std::optional<qint64> excludedPID, Completion completion)
    : m_mode(mode), m_excludedPID(excludedPID), m_completion(std::move(completion)) {}

void CapturePicker::present(PickerMode mode, bool excludeOwnApp, Completion completion,
                            WindowSource windows) {
    if (openPicker) {
        // The earlier picker's completion gets its empty answer before the new picker is created.
        openPicker->finish(std::nullopt);
    }
    const std::optional<qint64> excluded =
        excludeOwnApp ? std::optional<qint64>(QCoreApplication::applicationPid()) : std::nullopt;
    openPicker.reset(new CapturePicker(mode, excluded, std::move(completion)));
    // Runs only after openPicker is set, because start may call finish at once when there are no
    // screens, and finish looks there for the picker it has to take out.
    openPicker->start(windows);
}

CapturePicker* CapturePicker::current() {
    return openPicker.get();
}

QList<PickerPanel*> CapturePicker::panels() const {
    QList<PickerPanel*> panels;
    for (const QPointer<PickerPanel>& panel : m_panels) {
        // Panels delete themselves once closed, which empties their QPointer, so entries may be
        // null.
        if (panel) {
            panels.append(panel);
        }
    }
    return panels;
}

void CapturePicker::start(const WindowSource& windows) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty()) {
        finish(std::nullopt);
        return;
    }
    QList<quint32> ownPanels;
    for (QScreen* screen : screens) {
        auto* panel = new PickerPanel(*this, screen);
        m_panels.append(panel);
        // Asking for winId creates the native window now, so the panels' ids are known before the
        // window list is filtered.
        ownPanels.append(quint32(panel->winId()));
    }
    if (m_mode == PickerMode::window) {
        m_windows = pickableWindows(windows(), m_excludedPID, ownPanels);
    }
    const QPoint pointer = QCursor::pos();
    // The first panel takes the keyboard if the pointer is in none of them.
    PickerPanel* keyPanel = m_panels.first();
    for (PickerPanel* panel : panels()) {
        panel->show();
        panel->raise();
        if (panel->geometry().contains(pointer)) {
            keyPanel = panel;
        }
    }
    keyPanel->activateWindow();
    keyPanel->setFocus();
    m_keyPanel = keyPanel;
    // X grants the keyboard only to a window on screen: asked now, and again each time the panel's
    // window is exposed until a grab takes, however long the mapping takes.
    keyPanel->windowHandle()->installEventFilter(this);
    grabKeyboard();
    updateHover(pointer);
}

void CapturePicker::grabKeyboard() {
    // Expose events can arrive many times; once a grab has been granted, later calls do nothing.
    if (!m_keyPanel || m_holdsKeyboard) {
        return;
    }
    // The widget's grab routes the keys to the panel; the window's grab says whether X gave them.
    m_keyPanel->grabKeyboard();
    m_holdsKeyboard = m_keyPanel->windowHandle()->setKeyboardGrabEnabled(true);
}

bool CapturePicker::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose && m_keyPanel && watched == m_keyPanel->windowHandle() &&
        m_keyPanel->windowHandle()->isExposed()) {
        grabKeyboard();
    }
    // The event is only observed: the base class returns false, so the window still handles its
    // own expose.
    return QObject::eventFilter(watched, event);
}

void CapturePicker::updateHover(const QPoint& globalPoint) {
    std::optional<Hover> candidate;
    if (m_mode == PickerMode::window) {
        if (const std::optional<PickableWindow> window = windowAt(m_windows, globalPoint)) {
            // A window is identified by its id and leaves the name empty; a display below has id 0
            // and is identified by its name.
            candidate =
                Hover{{CaptureTarget::Kind::window, window->id, {}}, window->frame, windowLabel(*window)};
        }
    } else if (QScreen* screen = QGuiApplication::screenAt(globalPoint)) {
        candidate = Hover{{CaptureTarget::Kind::display, 0, screen->name()},
                          screen->geometry(),
                          displayLabel(screen->name(), pixelSize(*screen))};
    }
    if (!candidate && !m_hovered) {
        return;
    }
    // Moves within the same target end here, which saves repainting every screen for each mouse
    // event.
    if (candidate && m_hovered && candidate->target == m_hovered->target) {
        return;
    }
    m_hovered = candidate;
    // All panels repaint, since the old outline may be on a different screen from the new one.
    for (PickerPanel* panel : panels()) {
        panel->update();
    }
}

void CapturePicker::pick(const QPoint& globalPoint) {
    // The target is looked up again at this point, so a click counts where it falls even if no
    // move event came before it.
    updateHover(globalPoint);
    finish(m_hovered ? std::optional<CaptureTarget>(m_hovered->target) : std::nullopt);
}

void CapturePicker::finish(const std::optional<CaptureTarget>& target) {
    // The completion doubles as the mark of an open picker: once it has been taken, further calls
    // to finish return here.
    if (!m_completion) {
        return;
    }
    const Completion completion = std::move(m_completion);
    // A moved-from std::function is in an unspecified state, so it is emptied explicitly for the
    // check above to hold.
    m_completion = nullptr;
    for (PickerPanel* panel : panels()) {
        panel->releaseKeyboard();
        panel->close();
    }
    m_panels.clear();
    // The picker goes once its completion has run; the completion may open the next picker.
    std::unique_ptr<CapturePicker> self;
    if (openPicker.get() == this) {
        self = std::move(openPicker);
    }
    completion(target);
    if (self) {
        // Deletion waits for the event loop because this method is still running, often called
        // from a panel's event handler, and the closed panels hold a reference to the picker.
        self.release()->deleteLater();
    }
}
