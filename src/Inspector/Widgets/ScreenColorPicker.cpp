/*
 * Shows a still picture of the screen in a window of its own and reads a colour from that picture,
 * not from the live screen. start() takes the shot, shows the window and asks for the input grabs;
 * mouse and key events then move the loupe or lead to finish(). All outcomes, a failed shot
 * included, go through finish(), which reports once and closes the window. Points are kept in
 * window coordinates and scaled to shot pixels wherever the picture is read.
 */
#include "Inspector/Widgets/ScreenColorPicker.h"

#include "Platform/ScreenshotTool.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <QWindow>

namespace {

// The loupe shows this many shot pixels across, each this many points wide.
constexpr int loupePixels = 11;
constexpr int loupeZoom = 10;

} // namespace

ScreenColorPicker::ScreenColorPicker(ScreenshotTool& tool)
    : QWidget(nullptr,
              Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::BypassWindowManagerHint),
      m_tool(tool) {
    setObjectName(QStringLiteral("vistrola.eyedropper"));
    // Closing deletes the object, so it has to live on the heap and must not be used after it has
    // closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
}

bool ScreenColorPicker::start() {
    ScreenshotRequest request;
    request.mode = ScreenshotRequest::Mode::screen;
    const ScreenshotResult result = m_tool.take(request);
    if (result.status != ScreenshotResult::Status::captured || result.picture.isNull()) {
        finish(std::nullopt);
        return false;
    }
    m_shot = result.picture.convertToFormat(QImage::Format_RGB32);
    const QScreen* screen = QGuiApplication::primaryScreen();
    setGeometry(screen ? screen->virtualGeometry()
                       : QRect(QPoint(0, 0), m_shot.deviceIndependentSize().toSize()));
    // Mapped after the geometry is set, since the result depends on where the window lies. It
    // gives the loupe and the Return key a point before the first mouse move.
    m_pointer = mapFromGlobal(QCursor::pos());
    show();
    raise();
    activateWindow();
    // X grants grabs only to a window on screen: asked now, and again each time the window is
    // exposed until both take, however long the mapping takes.
    windowHandle()->installEventFilter(this);
    grabInput();
    return true;
}

// Stays open to another try until both window grabs are granted; after that, further expose events
// change nothing.
void ScreenColorPicker::grabInput() {
    if (m_holdsInput) {
        return;
    }
    // The widget's grabs route the events here; the window's grabs say whether X gave them.
    grabKeyboard();
    grabMouse();
    m_holdsInput = windowHandle()->setKeyboardGrabEnabled(true) && windowHandle()->setMouseGrabEnabled(true);
}

bool ScreenColorPicker::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed()) {
        grabInput();
    }
    return QWidget::eventFilter(watched, event);
}

// Scales a window point to a shot pixel. With a shot 3840 wide in a window 1920 wide, x 100 reads
// pixel 200, and x 1920 would give 3840, which is clamped to the last pixel, 3839. Without a shot
// or a window size the colour is invalid, and finish() treats that as a cancel.
QColor ScreenColorPicker::colorAt(QPoint point) const {
    if (m_shot.isNull() || width() <= 0 || height() <= 0) {
        return {};
    }
    const int x = std::clamp(int(point.x() * double(m_shot.width()) / width()), 0, m_shot.width() - 1);
    const int y = std::clamp(int(point.y() * double(m_shot.height()) / height()), 0, m_shot.height() - 1);
    return QColor(m_shot.pixel(x, y)).toRgb();
}

// The first outcome wins and later calls return at once. The grabs are released before the signal,
// so a receiver that opens a window of its own does not find the input still held.
void ScreenColorPicker::finish(const std::optional<QColor>& color) {
    if (m_finished) {
        return;
    }
    m_finished = true;
    releaseKeyboard();
    releaseMouse();
    if (color && color->isValid()) {
        Q_EMIT picked(*color);
    } else {
        Q_EMIT cancelled();
    }
    close();
}

void ScreenColorPicker::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        finish(std::nullopt);
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        finish(colorAt(m_pointer));
    }
}

void ScreenColorPicker::mouseMoveEvent(QMouseEvent* event) {
    m_pointer = event->position().toPoint();
    update();
}

// A press of any button but the left one cancels.
void ScreenColorPicker::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        finish(colorAt(event->position().toPoint()));
    } else {
        finish(std::nullopt);
    }
}

void ScreenColorPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(rect(), m_shot);
    if (m_shot.isNull()) {
        return;
    }
    // The loupe: the pixels round the pointer, magnified, the middle one framed, and its colour.
    const int side = loupePixels * loupeZoom;
    // The loupe sits 24 points right of and below the pointer and flips to the other side when it
    // would leave the window. In a window 1920 wide with the pointer at x 1800, 1824 + 110 passes
    // the edge, so it starts at 1800 - 24 - 110 = 1666. The extra 22 in height is the colour
    // label: a gap of 2 and a height of 20.
    QPoint corner = m_pointer + QPoint(24, 24);
    if (corner.x() + side > width()) {
        corner.setX(m_pointer.x() - 24 - side);
    }
    if (corner.y() + side + 22 > height()) {
        corner.setY(m_pointer.y() - 24 - side - 22);
    }
    const double scaleX = double(m_shot.width()) / width();
    const double scaleY = double(m_shot.height()) / height();
    const QPoint centre(int(m_pointer.x() * scaleX), int(m_pointer.y() * scaleY));
    const QRect source(centre - QPoint(loupePixels / 2, loupePixels / 2), QSize(loupePixels, loupePixels));
    const QRect loupe(corner, QSize(side, side));
    painter.fillRect(loupe, Qt::black);
    // Near an edge the source reaches outside the shot; copy() fills that part with black.
    painter.drawImage(loupe, m_shot.copy(source));
    painter.setPen(QPen(Qt::white, 2));
    painter.drawRect(loupe);
    painter.setPen(QPen(Qt::white, 1));
    // 11 / 2 is 5 whole cells, so the frame starts 50 points in and surrounds the sixth cell, the
    // middle one.
    painter.drawRect(QRect(corner + QPoint(loupePixels / 2 * loupeZoom, loupePixels / 2 * loupeZoom),
                           QSize(loupeZoom, loupeZoom)));
    const QColor colour = colorAt(m_pointer);
    const QRect label(corner.x(), corner.y() + side + 2, side, 20);
    painter.fillRect(label, QColor(0, 0, 0, 200));
    painter.setPen(Qt::white);
    painter.drawText(label, Qt::AlignCenter, colour.name(QColor::HexRgb).toUpper());
}
