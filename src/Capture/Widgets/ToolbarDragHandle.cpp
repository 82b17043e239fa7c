/*
 * Paints a capsule holding a glyph and a label, and turns a left press followed by enough movement
 * into a file drag. The press position links the mouse events: a press sets it, a release clears
 * it, and the move that goes far enough clears it before the drag starts. The export callback runs
 * only at that point, so a plain click writes no file. The file is read back as a picture before
 * the window is hidden, so a failure leaves the window as it was.
 */
#include "Capture/Widgets/ToolbarDragHandle.h"

#include "Capture/Widgets/CaptureGlyphs.h"
#include "Capture/Widgets/FileDrag.h"
#include "Platform/InputLimits.h"

#include <QApplication>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

ToolbarDragHandle::ToolbarDragHandle(std::function<std::optional<QString>()> exportFile, QWidget* parent)
    : QWidget(parent), m_exportFile(std::move(exportFile)) {
    setObjectName(QStringLiteral("editor.dragOut"));
    setCursor(Qt::PointingHandCursor);
    setToolTip(
        QStringLiteral("Drag the canvas out as a PNG \u2014 into a chat, an e-mail or the file manager"));
    setAccessibleName(QStringLiteral("Drag me"));
    setAccessibleDescription(QStringLiteral(
        "Drag the canvas as a PNG file. Use File > Export\u2026 to export with the keyboard."));
    setFixedSize(sizeHint());
}

QSize ToolbarDragHandle::sizeHint() const {
    // 88 + 24 by 28 + 12 gives a handle of 112 by 40.
    return contentSize + QSize(24, 12);
}

void ToolbarDragHandle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen 1 wide straddles its path, so the half-pixel inset keeps the outline inside the
    // widget: 112 by 40 gives a capsule of 111 by 39 with an end radius of 19.5.
    const QRectF capsule = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = palette().color(QPalette::Window);
    fill.setAlphaF(0.92);
    QColor edge = palette().color(QPalette::WindowText);
    edge.setAlphaF(0.12);
    painter.setPen(QPen(edge, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);

    QFont font = this->font();
    font.setPointSizeF(9);
    font.setWeight(QFont::Medium);
    painter.setFont(font);
    const QString text = QStringLiteral("Drag me");
    const double textWidth = QFontMetricsF(font).horizontalAdvance(text);
    const double glyphWidth = 16;
    const double spacing = 5;
    // Centres glyph, gap and text as one group: a text 45 wide in a width of 112 starts the glyph
    // at (112 - 16 - 5 - 45) / 2 = 23.
    const double left = (width() - glyphWidth - spacing - textWidth) / 2;
    const QColor ink = palette().color(QPalette::WindowText);
    paintCaptureGlyph(painter, CaptureGlyph::dragHand, QRectF(left, (height() - 18) / 2.0, glyphWidth, 18),
                      ink);
    painter.setPen(ink);
    painter.drawText(QRectF(left + glyphWidth + spacing, 0, textWidth + 2, height()), Qt::AlignVCenter, text);
}

void ToolbarDragHandle::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_press = event->position().toPoint();
    }
}

void ToolbarDragHandle::mouseReleaseEvent(QMouseEvent*) {
    m_press.reset();
}

void ToolbarDragHandle::mouseMoveEvent(QMouseEvent* event) {
    if (!m_press) {
        return;
    }
    const QPointF moved = event->position() - QPointF(*m_press);
    // Straight-line distance: 2 right and 2 down is about 2.83 and still waits, 3 right starts the
    // drag.
    if (std::hypot(moved.x(), moved.y()) < dragDistance) {
        return;
    }
    // One drag per press.
    m_press.reset();
    startDrag();
}

void ToolbarDragHandle::startDrag() {
    // Calling an empty std::function throws, so a missing callback is treated as no file.
    const std::optional<QString> file = m_exportFile ? m_exportFile() : std::nullopt;
    if (!file) {
        QApplication::beep();
        return;
    }
    QImageReader reader(*file);
    // A picture that needs more memory than this reads as null and ends in the beep below. The
    // limit is static in QImageReader, so it also applies to later readers in the process.
    reader.setAllocationLimit(InputLimits::pictureAllocationLimitMiB);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        QApplication::beep();
        return;
    }
    Q_EMIT dragStarted(*file);
    // The window may be destroyed while the drag runs; the guarded pointer then turns null and the
    // check after the drag returns. Only locals are used from there on.
    QPointer<QWidget> window = this->window();
    // Read before hiding, because a hidden window is no longer the active one.
    const bool wasActive = window && window->isActiveWindow();
    const bool hide = window && window->isVisible();
    if (hide) {
        window->hide();
    }
    const Qt::DropAction action = dragFileOut(this, *file, picture);
    if (!hide || !window) {
        return;
    }
    window->show();
    if (action != Qt::IgnoreAction) {
        // The program that took the drop stays in front.
        window->lower();
        return;
    }
    window->raise();
    if (wasActive) {
        window->activateWindow();
    }
}
