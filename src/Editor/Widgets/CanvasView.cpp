/*
 * Draws the document into a widget and passes wheel and pinch input to the viewport. Document
 * signals only schedule a repaint; each paint reads the zoom, pan, settings and elements afresh,
 * so no copy of them can go stale. What is kept between frames is the shadow patch, rebuilt when
 * its corner radius or the pixel ratio changes. The canvas is painted in its own coordinates,
 * while the backdrop, shadow, rim and drop highlight use the widget's.
 */
#include "Editor/Widgets/CanvasView.h"

#include "Document/CanvasDocument.h"
#include "Editor/EditorViewport.h"
#include "Editor/PictureIntake.h"
#include "Editor/Widgets/PictureDropTarget.h"
#include "Editor/Widgets/WorkspaceBackdrop.h"
#include "Rendering/CanvasPainter.h"
#include "Rendering/PaintLayer.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <qdrawutil.h>

namespace {

constexpr double shadowOpacity = 0.42;
constexpr double shadowRadius = 42;
constexpr double shadowOffsetY = 20;

// Scales the elements and the settings' lengths together, so that the painter can work in view
// points with its origin at the canvas corner. An 800 by 600 canvas at zoom 0.5 becomes 400 by
// 300, and a padding of 40 becomes 20.
CanvasContent zoomedContent(const CanvasDocument& document) {
    const double zoom = document.zoom();
    CanvasContent content;
    content.settings = document.settings();
    content.elements = document.elements();
    if (zoom != 1) {
        for (CanvasElement& element : content.elements) {
            element = element.scaled(zoom);
        }
        content.settings.size *= zoom;
        content.settings.padding *= zoom;
        content.settings.gap *= zoom;
        content.settings.cornerRadius *= zoom;
    }
    content.zoom = zoom;
    content.suppressedTextID = document.editingTextID();
    // These three stay at document scale whatever the zoom, beside the scaled copies above.
    content.redactionElements = document.elements();
    content.redactionSettings = document.settings();
    content.backgroundRenderSize = document.settings().size;
    return content;
}

} // namespace

CanvasView::CanvasView(CanvasDocument& document, EditorViewport& viewport, PictureIntake& intake,
                       QWidget* parent)
    : QWidget(parent), m_document(document), m_viewport(viewport) {
    setObjectName(QStringLiteral("vistrola.canvas"));
    // The drop target makes itself a child of this view, which therefore deletes it. It must exist
    // before the first paint, which uses it unchecked.
    m_drop = new PictureDropTarget(intake, *this);
    // Qt no longer clears the widget before painting, so every paint has to cover all of it; the
    // backdrop does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    const auto repaint = [this] { update(); };
    connect(&document, &CanvasDocument::elementsChanged, this, repaint);
    connect(&document, &CanvasDocument::settingsChanged, this, repaint);
    connect(&document, &CanvasDocument::zoomChanged, this, repaint);
    connect(&document, &CanvasDocument::panOffsetChanged, this, repaint);
    connect(&document, &CanvasDocument::editingTextIDChanged, this, repaint);
}

// The pan is added in view points, not scaled by the zoom. In a 1000 by 800 widget, an 800 by 600
// canvas at zoom 0.5 with a pan of (10, 0) is centred on (510, 400) and starts at (310, 250).
QRectF CanvasView::canvasRect() const {
    const double zoom = m_document.zoom();
    const QSizeF size = m_document.settings().size * zoom;
    const QPointF centre = QPointF(width() / 2.0, height() / 2.0) +
                           QPointF(m_document.panOffset().width(), m_document.panOffset().height());
    return QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size);
}

void CanvasView::paintCanvasShadow(QPainter& painter, const QRectF& canvas, double radius) {
    // A blurred rounded square cut into nine pieces: the corners stay, the edges stretch. Each
    // piece reaches `blur` into the shape, where the shadow is at full strength.
    const int blur = int(std::ceil(shadowRadius * 1.5));
    const int corner = int(std::ceil(radius));
    // A corner piece spans the blur outside the shape, the rounding and the blur inside it. The
    // blur is 63, so a radius of 12 gives a margin of 138 and a patch side of 277, whose single
    // middle point is what stretches.
    const int margin = 2 * blur + corner;
    const qreal ratio = devicePixelRatioF();
    // The radius passed in includes the zoom, so zooming a canvas with rounded corners rebuilds
    // the patch, while panning or resizing at the same radius reuses it.
    if (m_shadowPatch.isNull() || m_shadowPatchRadius != radius ||
        m_shadowPatch.devicePixelRatio() != ratio) {
        const int side = 2 * margin + 1;
        QImage shape(QSize(side, side) * ratio, QImage::Format_ARGB32_Premultiplied);
        shape.setDevicePixelRatio(ratio);
        shape.fill(Qt::transparent);
        QPainter shapePainter(&shape);
        shapePainter.setRenderHint(QPainter::Antialiasing);
        shapePainter.setPen(Qt::NoPen);
        shapePainter.setBrush(Qt::black);
        shapePainter.drawRoundedRect(QRectF(blur, blur, side - 2 * blur, side - 2 * blur), radius, radius);
        // Ended explicitly because the image is read next, while the painter object is still in
        // scope.
        shapePainter.end();
        QImage shadow = shadowOf(shape, shadowOpacity, shadowRadius / 2 * ratio);
        shadow.setDevicePixelRatio(ratio);
        m_shadowPatch = QPixmap::fromImage(shadow);
        m_shadowPatchRadius = radius;
    }
    const QMargins margins(margin, margin, margin, margin);
    const QRect target =
        canvas.translated(0, shadowOffsetY).adjusted(-blur, -blur, blur, blur).toAlignedRect();
    // Corner pieces at full size would overlap here, so the whole patch is squeezed instead. With
    // a margin of 138 that happens below 276 points: a canvas 120 wide gives a target of 246.
    if (target.width() < 2 * margin || target.height() < 2 * margin) {
        painter.drawPixmap(target, m_shadowPatch);
        return;
    }
    qDrawBorderPixmap(&painter, target, margins, m_shadowPatch);
}

// The order is the stacking: the shadow goes under the canvas, whose painting covers its middle,
// and the highlight over everything. Without elements only the backdrop and the highlight are
// drawn, yet framePainted() is still emitted.
void CanvasView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintWorkspaceBackdrop(painter, rect(), palette());
    if (!m_document.elements().isEmpty()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF canvas = canvasRect();
        const double radius = m_document.settings().cornerRadius * m_document.zoom();
        paintCanvasShadow(painter, canvas, radius);
        painter.save();
        painter.translate(canvas.topLeft());
        paintCanvas(painter, zoomedContent(m_document));
        painter.restore();
        // A faint rim keeps a dark canvas apart from the dark backdrop.
        painter.setPen(QPen(QColor(255, 255, 255, int(255 * 0.14)), 1));
        painter.setBrush(Qt::NoBrush);
        // Inset by half the pen's width, so that the 1-point line lies inside the canvas's edge.
        painter.drawRoundedRect(canvas.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }
    m_drop->paintHighlight(painter);
    Q_EMIT framePainted();
}

// With Ctrl only the vertical delta counts, and the pointer's position is passed on as the point
// to zoom about. Accepting the event keeps it from going on to a parent widget.
void CanvasView::wheelEvent(QWheelEvent* event) {
    const QPointF deltas = wheelScrollDeltas(event->pixelDelta(), event->angleDelta());
    if (event->modifiers() & Qt::ControlModifier) {
        m_viewport.handleZoomStep(zoomStepFactor(deltas.y()), event->position());
    } else {
        m_viewport.handleScroll(deltas.x(), deltas.y());
    }
    event->accept();
}

// Takes only the pinch gesture; other native gestures and events must go on to QWidget, which
// dispatches them to handlers such as paintEvent() and wheelEvent().
bool CanvasView::event(QEvent* event) {
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            m_viewport.handleMagnify(gesture->value(), gesture->position());
            return true;
        }
    }
    return QWidget::event(event);
}
