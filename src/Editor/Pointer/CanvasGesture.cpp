/*
 * Turns a press, the moves after it and the release into edits of the document. begin tests what
 * lies under the point in a fixed order and puts at most one state into m_state; update acts on
 * that state, and end completes it and calls finish, which clears what the gesture shares. Moves
 * and handle drags change the document as they go, with an EditScope held in m_edit until finish.
 * A drawing, a highlight or a magnifier's source is committed only at the release. Drags of
 * elements reckon from values kept at the start, so snapping and rounding do not add up from move
 * to move.
 */
#include "Editor/Pointer/CanvasGesture.h"

#include "Document/Document/CanvasDocument.h"
#include "Document/Document/EditScope.h"
#include "Editor/Overlays/CanvasOverlays.h"
#include "Editor/Pointer/HandleDragMath.h"
#include "Editor/View/CanvasReadout.h"
#include "Platform/MotionCues.h"

#include <cmath>
#include <numbers>

using namespace CanvasInteraction;

namespace {

// In canvas points, like the points it is compared with, so at zoom 2 the pointer may stray 4
// points on screen and still click.
constexpr double clickDistance = 2;
constexpr double drawClickExtent = 3;
constexpr double radiansToDegrees = 180 / std::numbers::pi;

bool extends(Qt::KeyboardModifiers modifiers) {
    // Qt reports the Command key as ControlModifier on macOS, so this covers both platforms' usual
    // key for adding to a selection.
    return modifiers & (Qt::ShiftModifier | Qt::ControlModifier);
}

bool shiftHeld(Qt::KeyboardModifiers modifiers) {
    return modifiers & Qt::ShiftModifier;
}

double distance(QPointF a, QPointF b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// Closed on every side, so a marquee of no width still catches what it crosses.
bool rectsTouch(const QRectF& a, const QRectF& b) {
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}

bool isPicture(const CanvasElement& element) {
    return element.isKind(CanvasElementKind::Type::image);
}

} // namespace

bool placementClickDeselects(const CanvasDocument& document) {
    // True when a click with a placing tool should only drop the selection, leaving the placing to
    // the next click. A selection of nothing but pictures does not count, so a step can be put on
    // a selected picture with the first click. While text is being edited the answer is no,
    // because begin handles that press before it gets to placing.
    if (document.editingTextID() || !editorToolPlacesByClick(document.tool()))
        return false;
    for (const CanvasElement& element : document.elements())
        if (document.selectedIDs().contains(element.id) && !isPicture(element))
            return true;
    return false;
}

CanvasGesture::CanvasGesture(CanvasDocument& document, CanvasReadout& readout)
    : m_document(document), m_readout(readout) {}

CanvasGesture::~CanvasGesture() = default;

std::optional<CanvasGesture::HandleHit> CanvasGesture::handleHit(QPointF point) const {
    if (m_document.selectedIDs().size() != 1)
        return std::nullopt;
    const std::optional<CanvasElement> selected = m_document.selectedElement();
    if (!selected)
        return std::nullopt;
    const std::optional<CanvasHandle> handle = selected->handle(point, handleTolerance(m_document.zoom()));
    if (!handle)
        return std::nullopt;
    // The hit carries a copy of the element as it is now. A drag started from it keeps that copy
    // as its original, whatever the document changes afterwards.
    return HandleHit{*handle, *selected};
}

bool CanvasGesture::handleCounts(const HandleHit& hit) const {
    // With a drawing tool in hand, a picture's handles give way, so that a drawing can start at
    // the picture's corner. Other elements keep their handles under any tool.
    return m_document.tool() == EditorTool::select || m_document.editingTextID() == hit.element.id ||
           !isPicture(hit.element);
}

QRectF CanvasGesture::interactionBounds() const {
    QRectF bounds(QPointF(0, 0), m_document.settings().size);
    if (m_document.selectedIDs().size() == 1)
        if (const std::optional<CanvasElement> selected = m_document.selectedElement()) {
            // Room for handles that stick out past the canvas: 32 points on screen, so 64 canvas
            // points at zoom 0.5. Below zoom 0.2 it stays at 160.
            const double margin = 32 / std::max(m_document.zoom(), 0.2);
            bounds = bounds.united(selected->bounds().adjusted(-margin, -margin, margin, margin));
            // The source point can lie far from the lens itself, so a square around it is joined
            // to the area as well.
            if (const std::optional<MagnifierTarget> target = selectedMagnifierSource()) {
                const QPointF source = magnifierSourcePoint(*target);
                bounds =
                    bounds.united(QRectF(source - QPointF(margin, margin), QSizeF(2 * margin, 2 * margin)));
            }
        }
    return bounds;
}

bool CanvasGesture::sourceDragHolds(const MagnifierSourceDrag& drag) const {
    // Something else changed the magnifier, its picture or the selection since the press: the
    // drag no longer shows or commits anything.
    const CanvasElement* item = findElement(m_document.elements(), drag.original.id);
    // Either element may have been deleted during the drag, so both pointers are tested before
    // they are compared with the copies from the press.
    const CanvasElement* host = findElement(m_document.elements(), drag.host.id);
    return m_document.selectedIDs() == QSet<QUuid>{drag.original.id} && item && *item == drag.original &&
           host && *host == drag.host;
}

QList<CanvasElement> CanvasGesture::displayedElements() const {
    const QList<CanvasElement>& elements = m_document.elements();
    const auto* source = std::get_if<MagnifierSource>(&m_state);
    if (!source)
        return elements;
    // The document keeps the magnifier as it was at the press, and sourceDragHolds compares
    // against exactly that. The moved magnifier therefore exists only in the copy returned here;
    // writing it to the document during the drag would end the drag.
    if (!sourceDragHolds(source->drag))
        return elements;
    const CanvasElement moved = source->drag.movedElement(source->current, elements);
    QList<CanvasElement> shown = elements;
    const auto at =
        std::find_if(shown.begin(), shown.end(), [&](const CanvasElement& e) { return e.id == moved.id; });
    if (at == shown.end())
        return elements;
    *at = moved;
    // A lens is drawn above the picture it enlarges.
    const qsizetype index = at - shown.begin();
    const auto hostAt = std::find_if(shown.begin(), shown.end(), [&](const CanvasElement& e) {
        return moved.anchoredTo && e.id == *moved.anchoredTo;
    });
    if (hostAt != shown.end() && hostAt - shown.begin() > index) {
        const qsizetype hostIndex = hostAt - shown.begin();
        // Taking the lens out first shifts the picture down by one, so the picture's old index is
        // the place just above it. With the lens at 1 and the picture at 3, the picture slides to
        // 2 and the lens goes in at 3.
        shown.removeAt(index);
        shown.insert(hostIndex, moved);
    }
    return shown;
}

std::optional<CanvasGesture::MagnifierTarget> CanvasGesture::selectedMagnifierSource() const {
    if (m_document.cropSession() || m_document.selectedIDs().size() != 1)
        return std::nullopt;
    // Looks in the displayed list, not the document, so that during a source drag the handle
    // follows the pointer and knows the picture the lens is now tied to.
    const QList<CanvasElement> shown = displayedElements();
    const auto item = std::find_if(shown.cbegin(), shown.cend(), [&](const CanvasElement& e) {
        return m_document.selectedIDs().contains(e.id);
    });
    // The source handle exists only for a lens that is visible, unlocked and tied to a picture; a
    // hidden picture takes it away too.
    if (item == shown.cend() || !item->isKind(CanvasElementKind::Type::magnifier) || item->isLocked ||
        item->isHidden || !item->anchoredTo)
        return std::nullopt;
    const std::optional<CanvasElement> host = m_document.element(*item->anchoredTo);
    if (!host || !isPicture(*host) || host->isHidden)
        return std::nullopt;
    return MagnifierTarget{*item, *host};
}

QPointF CanvasGesture::magnifierSourcePoint(const MagnifierTarget& target) {
    const QPointF unit = target.item.magnifierSource;
    return target.host.canvasPointOfUnit(unit);
}

bool CanvasGesture::magnifierSourceHandleHit(QPointF point) const {
    const std::optional<MagnifierTarget> target = selectedMagnifierSource();
    return target &&
           distance(point, magnifierSourcePoint(*target)) <= 1.2 * handleTolerance(m_document.zoom());
}

void CanvasGesture::begin(QPointF point, Qt::KeyboardModifiers modifiers) {
    m_document.resetCanvasExtension();
    m_readout.setKeyboardFocus(false);
    const double tolerance = elementTolerance(m_document.zoom());
    // Found before the check for text editing, because a press on a handle of the edited text has
    // to reach the handle drag below instead of closing the editor.
    const std::optional<HandleHit> hit = handleHit(point);

    if (const std::optional<QUuid> editing = m_document.editingTextID();
        editing && (!hit || hit->element.id != *editing)) {
        const CanvasElement* edited = findElement(m_document.elements(), editing);
        // A press outside the edited text ends the editing, and one inside leaves it alone. Either
        // way the press is used up: no state is set, so the moves that follow do nothing.
        if (!edited || !edited->hitTest(point, tolerance))
            m_document.endTextEditing(true);
        return;
    }

    // Tested before handles and elements, since the source point lies on the picture and the press
    // would otherwise go to whatever is there.
    if (magnifierSourceHandleHit(point))
        if (const std::optional<MagnifierTarget> target = selectedMagnifierSource()) {
            m_state = MagnifierSource{MagnifierSourceDrag{target->item, target->host, point}, point};
            return;
        }

    if (hit && handleCounts(*hit)) {
        beginHandleDrag(*hit, point);
        return;
    }

    const EditorTool tool = m_document.tool();
    if (tool == EditorTool::select) {
        if (const std::optional<CanvasElement> element = m_document.topElement(point, tolerance)) {
            beginPress(*element, point, extends(modifiers));
            return;
        }
        const bool additive = extends(modifiers);
        // The marquee adds to this set. Without a modifier it is empty and the selection is
        // dropped at the press, so a plain click on bare canvas deselects.
        const QSet<QUuid> base = additive ? m_document.selectedIDs() : QSet<QUuid>{};
        if (!additive)
            m_document.setSelectedIDs({});
        m_state = Marquee{point, point, base};
        return;
    }

    // With any other tool an annotation under the pointer is still pressed, so it can be selected
    // and moved without going back to the select tool.
    if (const std::optional<CanvasElement> annotation = m_document.topAnnotation(point, tolerance)) {
        beginPress(*annotation, point, extends(modifiers));
        return;
    }
    if (editorToolPlacesByClick(tool)) {
        // Placing happens wholly at the press; no state is set and the release has nothing to add.
        if (placementClickDeselects(m_document))
            m_document.setSelectedIDs({});
        else
            placeByClick(tool, point);
        return;
    }
    // The picture is looked up at the press and kept, so a drawing that runs out over its edge is
    // still handed over with the picture it began on.
    std::optional<QUuid> hostID;
    if (const std::optional<CanvasElement> host = m_document.topImage(point, tolerance))
        hostID = host->id;
    if (tool == EditorTool::highlight)
        m_state = Freehand{{point}, hostID};
    else
        m_state = Drawing{tool, point, point, hostID};
}

void CanvasGesture::beginPress(const CanvasElement& element, QPointF point, bool additive) {
    // Read before select changes it: endPressed needs it to tell the click that selects a text
    // from the one that opens it. A plain press on a selected element leaves the selection alone,
    // so that all of it can be dragged.
    const bool wasSelected = m_document.selectedIDs().contains(element.id);
    if (!wasSelected || additive)
        m_document.select(element.id, additive);
    m_state = Pressed{element.id, additive, wasSelected, point};
}

void CanvasGesture::beginHandleDrag(const HandleHit& hit, QPointF point) {
    // The step is recorded before anything moves, so a handle released in place still undoes.
    m_edit = std::make_unique<EditScope>(m_document, handleUndoName(hit.handle));
    const CanvasElement& element = hit.element;
    switch (hit.handle.type) {
    case CanvasHandle::Type::resize:
    case CanvasHandle::Type::textWidth:
    case CanvasHandle::Type::textScale:
        m_state = Resizing{element.id, hit.handle, element, point};
        break;
    case CanvasHandle::Type::rotate: {
        const QPointF d = point - element.position;
        // Only the angle at which the handle was grabbed is kept, as update needs just the
        // difference from it.
        m_state = Rotating{element.id, element, std::atan2(d.y(), d.x())};
        break;
    }
    case CanvasHandle::Type::startPoint:
        m_state = Endpoint{element.id, true, element};
        break;
    case CanvasHandle::Type::endPoint:
    case CanvasHandle::Type::calloutTail:
        // The tail shares this state, but isStart means nothing for it: updateEndpoint deals with
        // text before it looks at the flag.
        m_state = Endpoint{element.id, false, element};
        break;
    case CanvasHandle::Type::curve:
        m_state = Bending{element.id, element};
        break;
    }
}

void CanvasGesture::placeByClick(EditorTool tool, QPointF point) {
    if (tool == EditorTool::text) {
        m_document.addText(QString(), point, true);
        return;
    }
    // Here the old selection goes before the new element is added. A tool that is neither of the
    // two below does no more than this.
    m_document.setSelectedIDs({});
    if (tool == EditorTool::counter)
        m_document.addStep(point, false);
    else if (tool == EditorTool::emoji)
        m_document.addEmoji(std::nullopt, point, false);
}

void CanvasGesture::update(QPointF point, Qt::KeyboardModifiers modifiers) {
    const bool shift = shiftHeld(modifiers);
    if (const auto* pressed = std::get_if<Pressed>(&m_state)) {
        updatePressed(*pressed, point, modifiers);
    } else if (const auto* moving = std::get_if<Moving>(&m_state)) {
        updateMove(*moving, point, shift);
    } else if (const auto* resizing = std::get_if<Resizing>(&m_state)) {
        updateResizing(*resizing, point);
    } else if (const auto* rotating = std::get_if<Rotating>(&m_state)) {
        const QPointF d = point - rotating->original.position;
        // Adds the turn since the press to the original angle, so the element does not jump to the
        // pointer. Grabbed at 90 degrees with the pointer now at 120, an element at 10 goes to 40.
        // Where atan2 wraps, the sum is off by a full turn, which is the same rotation: from 170
        // to -170 gives -340, equal to 20.
        double degrees =
            (rotating->original.rotation + std::atan2(d.y(), d.x()) - rotating->grabAngle) * radiansToDegrees;
        if (shift)
            degrees = rotationStep(degrees);
        m_document.setElementRotationDegrees(rotating->id, degrees);
    } else if (const auto* endpoint = std::get_if<Endpoint>(&m_state)) {
        updateEndpoint(*endpoint, point, shift);
    } else if (const auto* bending = std::get_if<Bending>(&m_state)) {
        std::optional<double> bend = bending->original.bend(point);
        // Some pointer positions give no bend; the arrow then keeps the last one.
        if (!bend)
            return;
        if (shift)
            bend = bendStep(*bend);
        m_document.setArrowBend(bending->id, *bend);
        m_document.setArrowBend(*bend);
    } else if (auto* source = std::get_if<MagnifierSource>(&m_state)) {
        source->current = point;
    } else if (auto* drawing = std::get_if<Drawing>(&m_state)) {
        QPointF current = shift ? constrainedDrawPoint(drawing->tool, drawing->start, point) : point;
        if (drawing->tool == EditorTool::arrow || drawing->tool == EditorTool::line) {
            // Snapping comes after the Shift constraint, so for a new arrow or line a snap point
            // replaces the constrained one.
            const CanvasDocument::SnapCandidate snap = m_document.snapCandidate(current);
            current = snap.point;
            m_document.setActiveSnapTarget(snap.target);
        }
        drawing->current = current;
    } else if (auto* freehand = std::get_if<Freehand>(&m_state)) {
        // A highlight is a level bar at the height of the press.
        if (freehand->points.isEmpty())
            return;
        const QPointF end(point.x(), freehand->points.first().y());
        // The list never holds more than the press and the latest point. A press at (10, 20) moved
        // to (60, 25) gives (10, 20) and (60, 20).
        if (freehand->points.last() != end)
            freehand->points = {freehand->points.first(), end};
    } else if (auto* marquee = std::get_if<Marquee>(&m_state)) {
        updateMarquee(*marquee, point);
    }
}

void CanvasGesture::updatePressed(const Pressed& pressed, QPointF point, Qt::KeyboardModifiers modifiers) {
    // Up to this distance the press is still a click. Once past it the state becomes Moving, and
    // coming back to the start does not turn it into a click again.
    if (!pressed.id || distance(pressed.start, point) <= clickDistance)
        return;
    // A locked element can be pressed and selected, but the press never grows into a move.
    if (const CanvasElement* element = findElement(m_document.elements(), pressed.id);
        element && element->isLocked)
        return;
    const bool copies = modifiers & Qt::AltModifier;
    // Opened before any copy is made, so that duplicating and moving belong to the same step.
    m_edit = std::make_unique<EditScope>(m_document,
                                         copies ? QStringLiteral("Duplicate") : QStringLiteral("Move"));
    if (copies)
        m_document.duplicateSelection(0, 0);
    Moving moving;
    // The move counts from the press and not from where it passed the click distance, so the
    // element does not lag behind the pointer by those first points.
    moving.start = pressed.start;
    for (const CanvasElement& element : m_document.selectedElements())
        moving.origins.insert(element.id, element.position);
    // This assignment destroys the Pressed that the parameter refers to. Nothing may read pressed
    // after it, which is why the local moving is passed on.
    m_state = moving;
    updateMove(moving, point, shiftHeld(modifiers));
}

void CanvasGesture::updateMove(const Moving& moving, QPointF point, bool shift) {
    QPointF d = point - moving.start;
    // Shift keeps the larger of the two directions: (30, -12) becomes (30, 0). When they are equal
    // the move is vertical.
    if (shift)
        d = std::abs(d.x()) > std::abs(d.y()) ? QPointF(d.x(), 0) : QPointF(0, d.y());
    QSet<QUuid> ids;
    for (auto it = moving.origins.cbegin(); it != moving.origins.cend(); ++it)
        ids.insert(it.key());
    const CanvasDocument::SnappedMove snapped = m_document.snapMove(ids, moving.origins, d.x(), d.y());
    // The document still holds the guides of the previous move here, so the tap comes only when
    // new ones appear. Setting the guides first would make the two equal and silence it.
    if (!snapped.guides.isEmpty() && snapped.guides != m_document.activeGuides())
        MotionCues::alignmentHaptic();
    m_document.setActiveGuides(snapped.guides);
    // The whole selection moves as one change.
    const CanvasDocument::ChangeBatch batch(m_document);
    // Each element is placed from its own origin plus the common offset, which keeps the distances
    // within the selection.
    for (auto it = moving.origins.cbegin(); it != moving.origins.cend(); ++it)
        m_document.moveElement(it.key(), it.value(), QPointF(snapped.dx, snapped.dy));
}

void CanvasGesture::updateResizing(const Resizing& resizing, QPointF point) {
    const CanvasElement& original = resizing.original;
    // The pointer's travel in the element's own axes, so that a drag on a turned element changes
    // it along its own width and height.
    const QPointF local = localTranslation(point - resizing.start, original.rotation);
    switch (resizing.handle.type) {
    case CanvasHandle::Type::textWidth:
        // The corner named last is on the side that is not dragged: pulling the left handle names
        // the top right, pulling the right one the top left.
        m_document.resizeTextFromHandle(
            resizing.id, draggedTextWidth(original, resizing.handle.side, local.x()), std::nullopt,
            resizing.handle.side == ResizeHandleKind::left ? ResizeHandleKind::topRight
                                                           : ResizeHandleKind::topLeft);
        break;
    case CanvasHandle::Type::textScale:
        if (const std::optional<TextScale> scale = draggedTextScale(original, local)) {
            m_document.resizeText(resizing.id, scale->wrapWidth, scale->fontSize, QPointF(0, 0));
            m_document.setFontSize(scale->fontSize);
        }
        break;
    default: {
        const QPointF anchor = resizeAnchor(resizing.handle.side);
        // The anchor's place is taken from the original and not from the current element, so it
        // cannot creep while the size changes.
        m_document.resizeElementKeepingAnchor(resizing.id, resizedSize(original, resizing.handle.side, local),
                                              anchor, original.canvasPointOfUnit(anchor));
        break;
    }
    }
    // Read back from the document, so the readout shows the size the element really has, which
    // need not be the one asked for. If the element is gone, the readout is emptied.
    const std::optional<CanvasElement> current = m_document.element(resizing.id);
    m_readout.setLiveSize(current ? std::optional<QSizeF>(current->size) : std::nullopt);
    m_readout.setLiveSizeIsCanvas(false);
}

void CanvasGesture::updateEndpoint(const Endpoint& endpoint, QPointF point, bool shift) {
    const CanvasElement& original = endpoint.original;
    if (original.isKind(CanvasElementKind::Type::text)) {
        // The tail snaps onto edges as it goes (the edge lights up) and ties itself to what it
        // points at when the drag ends.
        m_document.moveCalloutTail(endpoint.id, point);
        return;
    }
    if (!original.kind.hasEnds())
        return;
    // The other end, where it was on the canvas at the press. The frame is rebuilt on every move,
    // so the end has to be held as a canvas point and not as a unit point.
    const QPointF fixed =
        original.canvasPointOfUnit(endpoint.isStart ? original.kind.end : original.kind.start);
    const CanvasDocument::SnapCandidate snap = m_document.snapCandidate(point, original.id);
    m_document.setActiveSnapTarget(snap.target);
    // Here Shift acts on the snapped point, so the angle step has the last word, the reverse of
    // drawing a new line.
    const QPointF dragged = shift ? snappedToAngleStep(fixed, snap.point) : snap.point;
    const QPointF start = endpoint.isStart ? dragged : fixed;
    const QPointF end = endpoint.isStart ? fixed : dragged;
    // A level or upright line spans a rectangle without height or width, so the frame is grown to
    // at least 8. Both ends are passed along because the frame alone does not tell which of its
    // corners they are in.
    m_document.setElementFrameRect(endpoint.id, grownToMinimum(CanvasOverlays::spannedRect(start, end), 8),
                                   start, end);
}

void CanvasGesture::updateMarquee(Marquee& marquee, QPointF point) {
    marquee.current = point;
    const QRectF rect = CanvasOverlays::spannedRect(marquee.start, point);
    // Built afresh from the base on every move: elements that the marquee has left again drop out,
    // while those selected before an additive press stay in.
    QSet<QUuid> selection = marquee.base;
    for (const CanvasElement& element : m_document.elements())
        if (!element.isLocked && !element.isHidden && rectsTouch(element.bounds(), rect))
            selection.insert(element.id);
    m_document.setSelectedIDs(m_document.widenToGroups(selection));
}

void CanvasGesture::end(QPointF point, Qt::KeyboardModifiers, int clickCount) {
    const bool editing = m_document.editingTextID().has_value();
    if (const auto* pressed = std::get_if<Pressed>(&m_state)) {
        endPressed(*pressed, point, clickCount);
    } else if (std::holds_alternative<Moving>(m_state) || std::holds_alternative<Resizing>(m_state) ||
               std::holds_alternative<Rotating>(m_state)) {
        m_document.setActiveGuides({});
        if (editing)
            ++m_textFocusToken;
    } else if (const auto* endpoint = std::get_if<Endpoint>(&m_state)) {
        // Ends and tails are tied to what they point at only now, so that passing over an element
        // does not attach them. It has to happen before finish lets go of the EditScope, so that
        // it belongs to the drag's step.
        if (endpoint->original.isKind(CanvasElementKind::Type::text))
            m_document.updateCalloutAttachment(endpoint->id);
        else
            m_document.attachLineEnds(endpoint->id);
        m_document.setActiveGuides({});
        if (editing)
            ++m_textFocusToken;
    } else if (const auto* drawing = std::get_if<Drawing>(&m_state)) {
        const QPointF extent = drawing->current - drawing->start;
        // Both directions have to be small for a click, so a flat line still counts as drawn. An
        // extent of (2, 3) draws nothing and clears the selection; (2, 4) draws.
        if (std::abs(extent.x()) <= drawClickExtent && std::abs(extent.y()) <= drawClickExtent) {
            m_document.setSelectedIDs({});
        } else if (drawing->tool == EditorTool::magnifier) {
            m_document.addMagnifier(drawing->hostID, drawing->start, drawing->current);
        } else if (const std::optional<QUuid> added = m_document.addDrawnElement(
                       drawing->tool, drawing->start, drawing->current, drawing->hostID);
                   added && (drawing->tool == EditorTool::arrow || drawing->tool == EditorTool::line)) {
            m_document.attachLineEnds(*added);
        }
    } else if (const auto* source = std::get_if<MagnifierSource>(&m_state)) {
        endMagnifierSource(*source, point);
    } else if (const auto* freehand = std::get_if<Freehand>(&m_state)) {
        // Only the width counts, as the bar is level. A press at (10, 20) released at (12, 90) is
        // a click and clears the selection, however far it went down.
        if (freehand->points.isEmpty() ||
            std::abs(point.x() - freehand->points.first().x()) <= drawClickExtent)
            m_document.setSelectedIDs({});
        else
            m_document.addHighlight(
                {freehand->points.first(), QPointF(point.x(), freehand->points.first().y())},
                freehand->hostID);
    }
    finish();
}

void CanvasGesture::endPressed(const Pressed& pressed, QPointF point, int clickCount) {
    // A Shift- or Command-click did its work at the press; a release away from it never moves.
    if (distance(pressed.start, point) > clickDistance || pressed.additive || !pressed.id)
        return;
    // Looked up again by its id, since the element may have been removed between press and
    // release.
    const CanvasElement* element = findElement(m_document.elements(), pressed.id);
    if (!element)
        return;
    // A double click on a member of a group that is not yet entered opens the group and selects
    // that member alone. This comes before the text check, because the first of the two clicks has
    // already selected the text and the second would start editing it.
    if (clickCount == 2 && element->groupID && element->groupID != m_document.enteredGroupID()) {
        m_document.enterGroup(*element->groupID);
        m_document.select(element->id, false);
        return;
    }
    // The click that selects a text does not open it; only a click on one already selected does.
    if (pressed.wasSelected && element->isKind(CanvasElementKind::Type::text))
        m_document.setEditingTextID(element->id);
}

void CanvasGesture::endMagnifierSource(const MagnifierSource& source, QPointF point) {
    const MagnifierSourceDrag& drag = source.drag;
    if (!sourceDragHolds(drag))
        return;
    // The same calculation displayedElements uses during the drag, so what is committed at the
    // release point is what was shown there.
    const CanvasElement moved = drag.movedElement(point, m_document.elements());
    m_document.moveMagnifierSource(drag.original.id, moved.anchoredTo, moved.magnifierSource);
}

void CanvasGesture::nudgeMagnifierSource(double dx, double dy) {
    const std::optional<MagnifierTarget> target = selectedMagnifierSource();
    if (!target)
        return;
    // An invented drag from (0, 0) to (dx, dy), so that a nudge goes through the same calculation
    // as a drag with the pointer, including the choice of picture. Nothing is kept in m_state, and
    // without a usable lens the nudge does nothing.
    const MagnifierSourceDrag drag{target->item, target->host, QPointF(0, 0)};
    const CanvasElement moved = drag.movedElement(QPointF(dx, dy), m_document.elements());
    m_document.moveMagnifierSource(target->item.id, moved.anchoredTo, moved.magnifierSource);
}

void CanvasGesture::finish() {
    if (std::holds_alternative<Resizing>(m_state)) {
        // The resize's own step, recorded at the press, covers the trim.
        m_document.trimCanvas(false, true);
        m_document.setShowsCanvasExpansionSuggestion(m_document.contentOverflowsCanvas());
    }
    if (editsElement(m_state)) {
        m_document.setShowsCanvasExpansionSuggestion(m_document.contentOverflowsCanvas());
        // A count and not a flag, so that two drops in a row both show up as a change.
        m_readout.setDropToken(m_readout.dropToken() + 1);
        MotionCues::levelChangeHaptic();
    }
    // Cleared only after the checks above, which read it. The EditScope goes after them too,
    // because the trim has to fall within it.
    m_state = None{};
    m_edit.reset();
    // Done for every state, since drawing an arrow or a line sets a snap target that end does not
    // take away.
    m_document.setActiveGuides({});
    m_document.setActiveSnapTarget(std::nullopt);
    m_readout.clear();
}
