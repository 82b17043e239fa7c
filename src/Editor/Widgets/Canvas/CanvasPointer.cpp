/*
 * Turns the view's mouse events into edits, hover marks and overlays. Events arrive through the
 * event filter, are converted to canvas points and go to one receiver from press to release: the
 * freehand stroke if the draw tool is pressed on the canvas, otherwise the gesture. m_stroking and
 * m_gestureActive remember that choice; with neither set, a move is a hover. Changes end in
 * overlaysChanged, upon which the view asks overlayAreas what to repaint and later calls
 * paintOverlays, so those two must agree. The selected elements and their areas are cached between
 * such calls.
 */
#include "Editor/Widgets/Canvas/CanvasPointer.h"

#include "Document/Document/CanvasDocument.h"
#include "Editor/Overlays/CanvasDamage.h"
#include "Editor/Overlays/CanvasOverlays.h"
#include "Editor/Overlays/SelectionOverlay.h"
#include "Editor/View/CanvasReadout.h"
#include "Editor/Widgets/Canvas/CanvasView.h"
#include "Editor/Widgets/Canvas/EditorCursors.h"
#include "Platform/MotionCues.h"
#include "Rendering/CanvasAccessibilityLayer.h"
#include "Rendering/Painters/SnapTargetHighlight.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

using namespace CanvasInteraction;

CanvasPointer::CanvasPointer(CanvasDocument& document, CanvasReadout& readout, CanvasView& view)
    : QObject(&view), m_document(document), m_readout(readout), m_view(view), m_gesture(document, readout),
      m_stroke(document) {
    // Starting from the current token keeps a drop made before this view existed from playing the
    // settle animation.
    m_dropToken = readout.dropToken();
    m_settle = new QVariantAnimation(this);
    connect(m_settle, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_settleScale = value.toDouble();
        Q_EMIT overlaysChanged();
    });
    // The readout has one signal for its changes, so the two values that matter here are compared
    // with the ones remembered.
    connect(&readout, &CanvasReadout::changed, this, [this, &readout] {
        // The keyboard focus ring comes and goes with the readout's keyboard flag.
        if (readout.keyboardFocus() != m_keyboardFocus) {
            m_keyboardFocus = readout.keyboardFocus();
            Q_EMIT overlaysChanged();
        }
        if (readout.dropToken() != m_dropToken) {
            m_dropToken = readout.dropToken();
            settle();
        }
    });
    // Without tracking, Qt sends moves only while a button is held, and there would be no
    // hovering.
    view.setMouseTracking(true);
    view.installEventFilter(this);
    connect(&document, &CanvasDocument::toolChanged, this, [this] {
        // Leaving the draw tool drops an unfinished stroke.
        if (m_document.tool() != EditorTool::draw && m_stroke.isActive()) {
            m_stroke.discard();
            Q_EMIT overlaysChanged();
        }
        refreshHover();
    });
    connect(&document, &CanvasDocument::lineWidthChanged, this, &CanvasPointer::refreshHover);
    // The hover point is kept in view coordinates, so after a zoom a resting pointer stands over
    // another canvas point and may be on another handle.
    connect(&document, &CanvasDocument::zoomChanged, this, &CanvasPointer::refreshHover);
    for (const auto signal : {&CanvasDocument::selectedIDsChanged, &CanvasDocument::activeGuidesChanged,
                              &CanvasDocument::activeSnapTargetChanged, &CanvasDocument::cropSessionChanged})
        connect(&document, signal, this, &CanvasPointer::overlaysChanged);
}

QPointF CanvasPointer::canvasPoint(QPointF viewPoint) const {
    // With the canvas at (100, 100) and zoom 0.5, the view point (300, 200) is (400, 200) on the
    // canvas. The floor of 0.01 rules out dividing by zero.
    return (viewPoint - m_view.canvasRect().topLeft()) / std::max(m_document.zoom(), 0.01);
}

// Decides where a stroke may start. Once one is under way, move and release pass their points on
// without asking this, so it may run past the canvas edge.
bool CanvasPointer::strokeTakes(QPointF point) const {
    return m_document.tool() == EditorTool::draw &&
           QRectF(QPointF(0, 0), m_document.settings().size).contains(point);
}

bool CanvasPointer::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &m_view)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return press(*static_cast<QMouseEvent*>(event), 1);
    case QEvent::MouseButtonDblClick:
        // Qt sends the second press of a double click as this event instead of a press, so the
        // count of 2 is set here and used at the release that follows.
        return press(*static_cast<QMouseEvent*>(event), 2);
    case QEvent::MouseMove:
        return move(*static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease:
        return release(*static_cast<QMouseEvent*>(event));
    case QEvent::Leave:
        hoverAt(std::nullopt);
        return false;
    case QEvent::Hide:
        applyCursor(EditorCursor::of(EditorCursor::Kind::arrow));
        return false;
    default:
        return false;
    }
}

bool CanvasPointer::press(QMouseEvent& event, int clickCount) {
    // Returning false leaves the event to the view's own handling; true here and below means that
    // it is used up.
    if (event.button() != Qt::LeftButton || m_document.elements().isEmpty())
        return false;
    const QPointF point = canvasPoint(event.position());
    m_clickCount = clickCount;
    if (strokeTakes(point)) {
        m_stroking = true;
        m_stroke.press(point);
        Q_EMIT overlaysChanged();
        return true;
    }
    if (!m_gesture.interactionBounds().contains(point))
        return false;
    m_gestureActive = true;
    m_gesture.begin(point, event.modifiers());
    // begin() decides what was grabbed, so the state can be read only after it. The closed hand
    // then stays until the release, as moves during a gesture do not touch the cursor.
    if (std::holds_alternative<MagnifierSource>(m_gesture.state()))
        applyCursor(EditorCursor::of(EditorCursor::Kind::closedHand));
    Q_EMIT overlaysChanged();
    return true;
}

bool CanvasPointer::move(QMouseEvent& event) {
    const QPointF point = canvasPoint(event.position());
    if (m_stroking) {
        m_stroke.drag(point);
        Q_EMIT overlaysChanged();
        return true;
    }
    if (m_gestureActive) {
        m_gesture.update(point, event.modifiers());
        Q_EMIT overlaysChanged();
        return true;
    }
    hoverAt(event.position());
    return false;
}

bool CanvasPointer::release(QMouseEvent& event) {
    if (event.button() != Qt::LeftButton)
        return false;
    const QPointF point = canvasPoint(event.position());
    if (m_stroking) {
        // Cleared before the stroke is finished, because refreshHover does nothing while the flag
        // is set and document signals raised from here on may call it.
        m_stroking = false;
        m_stroke.release(point);
        Q_EMIT overlaysChanged();
        return true;
    }
    if (!m_gestureActive)
        return false;
    m_gestureActive = false;
    // Read before end(), which is what may change the token; a difference afterwards means that
    // the keyboard goes back to the note.
    const int textFocusToken = m_gesture.textFocusToken();
    m_gesture.end(point, event.modifiers(), m_clickCount);
    if (m_gesture.textFocusToken() != textFocusToken) {
        Q_EMIT textFocusReturned();
    }
    // Nothing is marked right after a drag; the next move picks the handle and cursor again.
    m_hoverHandle.reset();
    applyCursor(EditorCursor::of(EditorCursor::Kind::arrow));
    Q_EMIT overlaysChanged();
    return true;
}

// Takes a point in view coordinates, or none when the pointer left the view. An empty canvas or a
// point out of reach clears the mark, and the draw tool on the canvas marks no handle. Where
// hoverFeedback has no answer, the handle and cursor stay as they were.
void CanvasPointer::hoverAt(std::optional<QPointF> viewPoint) {
    const std::optional<CanvasHandle> before = m_hoverHandle;
    m_hoverPoint = viewPoint;
    const QPointF point = viewPoint ? canvasPoint(*viewPoint) : QPointF();
    if (!viewPoint || m_document.elements().isEmpty() ||
        !(strokeTakes(point) || m_gesture.interactionBounds().contains(point))) {
        m_hoverHandle.reset();
        applyCursor(EditorCursor::of(EditorCursor::Kind::arrow));
    } else if (strokeTakes(point)) {
        m_hoverHandle.reset();
        applyCursor(EditorCursor::of(EditorCursor::Kind::crosshair));
    } else if (const std::optional<HoverFeedback> feedback = hoverFeedback(m_gesture, m_document, point)) {
        m_hoverHandle = feedback->handle;
        applyCursor(feedback->cursor);
    }
    if (m_hoverHandle != before)
        Q_EMIT overlaysChanged();
}

void CanvasPointer::refreshHover() {
    // During a drag the cursor and the marked handle belong to that drag, so document changes it
    // causes must not pick them anew.
    if (m_hoverPoint && !m_gestureActive && !m_stroking)
        hoverAt(m_hoverPoint);
}

void CanvasPointer::applyCursor(const EditorCursor& cursor) {
    // Skipping an equal cursor spares the view a cursor change at each mouse move and keeps
    // m_cursorChanges a count of real changes.
    if (m_lastCursor == cursor)
        return;
    m_lastCursor = cursor;
    ++m_cursorChanges;
    m_view.setCursor(EditorCursors::cursorFor(cursor));
}

void CanvasPointer::settle() {
    const MotionCues::Animation animation = MotionCues::settleAnimation();
    // A drop may come while the last one still settles; stopping first lets the scale run from
    // 1.03 again. It ends at exactly 1, which settleTransform takes as being at rest.
    m_settle->stop();
    m_settle->setStartValue(1.03);
    m_settle->setEndValue(1.0);
    m_settle->setDuration(animation.milliseconds);
    m_settle->setEasingCurve(animation.curve);
    m_settle->start();
}

std::optional<SelectionOverlay::Input> CanvasPointer::steadySelection() const {
    SelectionOverlay::Input selection = selectionInput();
    // While the scale is off 1 the outlines are not where the elements' own places put them, so a
    // picture kept of them would not fit.
    if (!settleTransform(selection).isIdentity()) {
        return std::nullopt;
    }
    return selection;
}

// Paints from bottom to top: gesture previews, guides, snap target, selection, marquee, magnifier
// handle, focus ring and the unfinished stroke. An overlay added here needs its area in
// overlayAreas too, or parts of it may stay on screen or go undrawn; the guides are the exception,
// as the view tracks them in guideRegion.
void CanvasPointer::paintOverlays(QPainter& painter, bool selectionOutlines) const {
    const double zoom = m_document.zoom();
    const QSizeF canvas = m_document.settings().size;
    const State& state = m_gesture.state();
    if (const auto* freehand = std::get_if<Freehand>(&state))
        CanvasOverlays::paintHighlightPreview(painter, m_document, *freehand);
    if (const auto* drawing = std::get_if<Drawing>(&state))
        CanvasOverlays::paintDrawingPreview(painter, m_document, *drawing);
    CanvasOverlays::paintGuides(painter, m_document.activeGuides(), canvas, zoom);
    SnapTargetHighlight::draw(painter, m_document.activeSnapTarget(), m_document.elements(), zoom);

    SelectionOverlay::Input selection = selectionInput();
    selection.outlines = selectionOutlines;
    painter.save();
    // Combined with the painter's transform, which already maps canvas points to the view;
    // replacing it would lose that mapping. The save and restore keep the scale off the overlays
    // that follow.
    painter.setTransform(settleTransform(selection), true);
    SelectionOverlay::paint(painter, selection);
    painter.restore();

    if (const auto* marquee = std::get_if<Marquee>(&state))
        CanvasOverlays::paintMarquee(painter, *marquee, zoom, selection.accent);
    if (const std::optional<CanvasGesture::MagnifierTarget> target = m_gesture.selectedMagnifierSource())
        CanvasOverlays::paintMagnifierSourceHandle(painter, CanvasGesture::magnifierSourcePoint(*target),
                                                   zoom, selection.accent);
    if (const auto ring = CanvasAccessibilityLayer::focusRing(m_document, m_readout.keyboardFocus())) {
        const double inset = ring->lineWidth / 2;
        painter.setPen(QPen(selection.accent, ring->lineWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(ring->frame.adjusted(inset, inset, -inset, -inset), ring->cornerRadius,
                                ring->cornerRadius);
    }
    if (m_stroke.isActive()) {
        // The stroke stays within the canvas's rounded corners.
        painter.save();
        QPainterPath clip;
        const double radius = m_document.settings().cornerRadius;
        clip.addRoundedRect(QRectF(QPointF(0, 0), canvas), radius, radius);
        painter.setClipPath(clip, Qt::IntersectClip);
        CanvasOverlays::paintStroke(painter, m_stroke);
        painter.restore();
    }
}

SelectionOverlay::Input CanvasPointer::selectionInput() const {
    SelectionOverlay::Input selection;
    selection.zoom = m_document.zoom();
    selection.hovered = m_hoverHandle;
    selection.accent = SnapTargetHighlight::colour();
    // During a crop the selection stays empty, so neither outlines nor handles are drawn.
    if (!m_document.cropSession()) {
        selection.elements = selectedAmong(displayedElements());
        // Both counts must be 1: the one selected id has to be found among the elements shown
        // before it is treated as a single selection.
        if (m_document.selectedIDs().size() == 1 && selection.elements.size() == 1)
            selection.single = selection.elements.first();
    }
    return selection;
}

PickedElements CanvasPointer::selectedAmong(const QList<CanvasElement>& shown) const {
    const QSet<QUuid>& ids = m_document.selectedIDs();
    // Lists and sets that share their data hold the same: comparing them then costs nothing.
    if (m_selected && m_selected->shown.isSharedWith(shown) && m_selected->ids == ids) {
        return m_selected->elements;
    }
    PickedElements elements = PickedElements::withIDs(shown, ids);
    m_selected = Selected{shown, ids, elements};
    return elements;
}

// Qt applies the last call to a point first: the centre goes to the origin, the scale acts, and
// the centre goes back. With the centre at (100, 50) and a scale of 1.03, the point (200, 50)
// lands on (203, 50) while the centre stays put.
QTransform CanvasPointer::settleTransform(const SelectionOverlay::Input& selection) const {
    if (m_settleScale == 1 || selection.elements.isEmpty())
        return {};
    QRectF bounds;
    for (const CanvasElement& element : selection.elements)
        bounds = bounds.united(element.bounds());
    QTransform transform;
    transform.translate(bounds.center().x(), bounds.center().y());
    transform.scale(m_settleScale, m_settleScale);
    transform.translate(-bounds.center().x(), -bounds.center().y());
    return transform;
}

QList<QRectF> CanvasPointer::selectionAreas(const SelectionOverlay::Input& selection) const {
    const QTransform settling = settleTransform(selection);
    // The settling scale is part of the key because the areas are mapped through it; without it,
    // areas from one step of the animation would be reused for the next.
    if (m_selectionAreas && m_selectionAreas->elements.isSharedWith(selection.elements) &&
        m_selectionAreas->zoom == selection.zoom && m_selectionAreas->settling == settling)
        return m_selectionAreas->areas;
    QList<QRectF> areas;
    areas.reserve(selection.elements.size());
    for (const CanvasElement& element : selection.elements)
        areas.append(settling.mapRect(SelectionOverlay::paintedArea(element, selection.zoom)));
    m_selectionAreas = SelectionAreas{selection.elements, selection.zoom, settling, areas};
    return areas;
}

QList<QRectF> CanvasPointer::overlayAreas() const {
    const double zoom = m_document.zoom();
    const double s = SelectionOverlay::screenUnit(zoom);
    QList<QRectF> areas;
    const State& state = m_gesture.state();
    // The points so far may not make a highlight yet, and then there is no area to add.
    if (const auto* freehand = std::get_if<Freehand>(&state))
        if (const std::optional<CanvasElement> element = m_document.makeHighlightElement(freehand->points))
            areas.append(CanvasDamage::paintedArea(*element, m_document.elements()));
    if (const auto* drawing = std::get_if<Drawing>(&state))
        areas.append(CanvasOverlays::drawingPreviewArea(m_document, *drawing));
    // The side may run backwards or have no height, so it is normalized and then widened. With s
    // at 1, a line from (50, 10) to (20, 10) gives a rectangle at (17, 7) of 36 by 6.
    if (const std::optional<QLineF> side =
            SnapTargetHighlight::segment(m_document.activeSnapTarget(), m_document.elements()))
        areas.append(QRectF(side->p1(), side->p2()).normalized().adjusted(-3 * s, -3 * s, 3 * s, 3 * s));
    areas.append(selectionAreas(selectionInput()));
    if (const auto* marquee = std::get_if<Marquee>(&state))
        areas.append(CanvasOverlays::spannedRect(marquee->start, marquee->current).adjusted(-s, -s, s, s));
    if (const std::optional<CanvasGesture::MagnifierTarget> target = m_gesture.selectedMagnifierSource())
        areas.append(
            CanvasOverlays::magnifierSourceHandleArea(CanvasGesture::magnifierSourcePoint(*target), zoom));
    if (m_stroke.isActive())
        areas.append(CanvasOverlays::strokeArea(m_stroke));
    if (const auto ring = CanvasAccessibilityLayer::focusRing(m_document, m_readout.keyboardFocus()))
        areas.append(ring->frame);
    return areas;
}

std::optional<QRectF> CanvasPointer::magnifierSourceHandleRect() const {
    const std::optional<CanvasGesture::MagnifierTarget> target = m_gesture.selectedMagnifierSource();
    if (!target || m_document.elements().isEmpty())
        return std::nullopt;
    const double zoom = m_document.zoom();
    // The result is in view coordinates, unlike overlayAreas. With the canvas at (10, 10), zoom 2,
    // the source at (100, 40) and a diameter of 8 canvas points, the centre is (210, 90) and the
    // side 16, so the rectangle starts at (202, 82).
    const QPointF centre =
        m_view.canvasRect().topLeft() + CanvasGesture::magnifierSourcePoint(*target) * zoom;
    const double side = CanvasOverlays::magnifierSourceHandleDiameter(zoom) * zoom;
    return QRectF(centre - QPointF(side / 2, side / 2), QSizeF(side, side));
}

void CanvasPointer::nudgeMagnifierSource(double dx, double dy) {
    m_gesture.nudgeMagnifierSource(dx, dy);
    Q_EMIT overlaysChanged();
}
