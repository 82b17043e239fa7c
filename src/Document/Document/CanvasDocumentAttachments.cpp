/*
 * Snaps points to element edges and keeps line ends and callout tips tied to the elements they
 * touch. A tie stores a host id and a point relative to the host, so it can be turned back into a
 * canvas point after the host changes. attachLineEnds and updateCalloutAttachment create or clear
 * ties, reanchorAttachments moves tied points with their host and drops ties that no longer hold,
 * and detachMissingHosts clears ties to hosts that are gone.
 */
#include "Document/Document/CanvasDocument.h"
#include "Document/Document/FollowerGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

using Type = CanvasElementKind::Type;

// Line-like elements are left out as targets, so ends don't snap to other lines or strokes.
bool isSnapTarget(const CanvasElement& e) {
    return !e.isHidden && !e.isKind(Type::arrow) && !e.isKind(Type::line) && !e.isKind(Type::highlight) &&
           !e.isKind(Type::draw);
}

} // namespace

CanvasDocument::SnapCandidate CanvasDocument::snapCandidate(QPointF point,
                                                            const std::optional<QUuid>& excluding,
                                                            std::optional<double> tolerance) const {
    // The default reach is 8 units on screen, converted to canvas units: 4 at zoom 2. The zoom is
    // floored at 0.2, so the reach never grows past 40.
    const double limit = tolerance.value_or(8 / std::max(0.2, m_viewport.zoom));
    std::optional<CanvasElement::EdgeHit> best;
    QUuid bestID;
    for (auto it = m_elements.crbegin(); it != m_elements.crend(); ++it) {
        if (it->id == excluding || !isSnapTarget(*it)) {
            continue;
        }
        const CanvasElement::EdgeHit hit = it->nearestEdge(point);
        // Searching from the top with a strict comparison lets the upper element win when two
        // edges are equally near.
        if (hit.distance <= limit && (!best || hit.distance < best->distance)) {
            best = hit;
            bestID = it->id;
        }
    }
    if (!best) {
        return {point, std::nullopt};
    }
    return {best->point, EdgeSnapTarget{bestID, best->edge}};
}

// Uses the fixed tieTolerance instead of the zoom-dependent reach, so the same geometry ties the
// same way at any zoom. The tie records the given point itself, not the snapped one, so making it
// doesn't move the line's end.
std::optional<PointAttachment> CanvasDocument::attachmentAt(QPointF point, const QUuid& excluding) const {
    const SnapCandidate candidate = snapCandidate(point, excluding, tieTolerance);
    if (!candidate.target) {
        return std::nullopt;
    }
    const CanvasElement host = *element(candidate.target->hostID);
    return PointAttachment{host.id, host.unitPoint(host.localPoint(point))};
}

void CanvasDocument::attachLineEnds(const QUuid& id) {
    const ChangeBatch batch(*this);
    const auto line = element(id);
    if (!line || !line->kind.hasEnds()) {
        return;
    }
    // Both ends are read from the unchanged line. An end with no edge near it yields nullopt,
    // which clears its earlier tie.
    const auto start = attachmentAt(line->canvasPointOfUnit(line->kind.start), id);
    const auto end = attachmentAt(line->canvasPointOfUnit(line->kind.end), id);
    CanvasElement changed = *line;
    changed.startAttachment = start;
    writeElement(*indexOfElement(id), changed);
    changed.endAttachment = end;
    writeElement(*indexOfElement(id), changed);
}

// Callout tips tie to the topmost image under them, not to the nearest edge. Off any image the tie
// is cleared and the tip stays a plain canvas point.
void CanvasDocument::updateCalloutAttachment(const QUuid& id) {
    const ChangeBatch batch(*this);
    const auto note = element(id);
    if (!note || !note->calloutTarget) {
        return;
    }
    CanvasElement changed = *note;
    const auto host = topImage(*note->calloutTarget, 0);
    if (host) {
        changed.calloutAttachment =
            PointAttachment{host->id, host->unitPoint(host->localPoint(*note->calloutTarget))};
    } else {
        changed.calloutAttachment.reset();
    }
    writeElement(*indexOfElement(id), changed);
}

// Handles both roles of a changed element: first as a host, pulling along the points tied to it,
// then as a tied element itself, checking its own ties. It compares position, size and rotation,
// so a change of colour or other styling does nothing here.
void CanvasDocument::reanchorAttachments(const CanvasElement& before, const CanvasElement& after) {
    const ChangeBatch batch(*this);
    if (before.position == after.position && before.size == after.size && before.rotation == after.rotation) {
        return;
    }
    const CanvasElement host = element(after.id).value_or(after);
    QList<std::pair<int, CanvasElement>> queued;
    for (int i = 0; i < m_elements.size(); ++i) {
        CanvasElement other = m_elements[i];
        if (other.id == after.id) {
            continue;
        }
        bool changed = false;
        if (other.calloutAttachment && other.calloutAttachment->hostID == after.id) {
            other.calloutTarget = host.canvasPointOfUnit(other.calloutAttachment->unit);
            changed = true;
        }
        const bool startTied = other.startAttachment && other.startAttachment->hostID == after.id;
        const bool endTied = other.endAttachment && other.endAttachment->hostID == after.id;
        if (other.kind.hasEnds() && (startTied || endTied)) {
            // An untied end is read back at its present canvas point, since placeLineEnds takes
            // both ends; that way the free end stays still while the tied one follows.
            const QPointF start = startTied ? host.canvasPointOfUnit(other.startAttachment->unit)
                                            : other.canvasPointOfUnit(other.kind.start);
            const QPointF end = endTied ? host.canvasPointOfUnit(other.endAttachment->unit)
                                        : other.canvasPointOfUnit(other.kind.end);
            other.placeLineEnds(start, end);
            changed = true;
        }
        if (changed) {
            queued.append({i, other});
        }
    }
    for (const auto& [index, other] : queued) {
        writeElement(index, other);
    }
    const auto index = indexOfElement(after.id);
    if (!index) {
        return;
    }
    // Read again from the list after the queued writes, so this copy doesn't overwrite newer
    // values.
    CanvasElement self = m_elements[*index];
    // An untied tip travels with its note on a plain move: shifting the note by (10, 0) shifts the
    // tip by (10, 0). When the size changed, the tip stays where it points.
    if (self.calloutTarget && !self.calloutAttachment && before.size == self.size) {
        *self.calloutTarget += self.position - before.position;
    }
    if (self.kind.hasEnds() && (self.startAttachment || self.endAttachment)) {
        // Dragging a line away from its host breaks the tie; an end still meeting its recorded
        // point keeps it.
        if (self.startAttachment &&
            !attachmentHolds(*self.startAttachment, self.canvasPointOfUnit(self.kind.start))) {
            self.startAttachment.reset();
        }
        if (self.endAttachment &&
            !attachmentHolds(*self.endAttachment, self.canvasPointOfUnit(self.kind.end))) {
            self.endAttachment.reset();
        }
    }
    writeElement(*index, self);
}

bool CanvasDocument::attachmentHolds(const PointAttachment& attachment, QPointF point) const {
    const auto host = element(attachment.hostID);
    return host && tieMeets(attachment, *host, point);
}

// Clears the ties but leaves tips and line ends where they are. Each tie is handled on a fresh
// copy from the list, so a later write keeps the reset made just before it.
void CanvasDocument::detachMissingHosts() {
    const ChangeBatch batch(*this);
    QSet<QUuid> present;
    for (const CanvasElement& e : m_elements) {
        present.insert(e.id);
    }
    for (int i = 0; i < m_elements.size(); ++i) {
        const auto dangling = [&](const std::optional<PointAttachment>& tie) {
            return tie && !present.contains(tie->hostID);
        };
        if (dangling(m_elements[i].calloutAttachment)) {
            CanvasElement e = m_elements[i];
            e.calloutAttachment.reset();
            writeElement(i, e);
        }
        if (dangling(m_elements[i].startAttachment)) {
            CanvasElement e = m_elements[i];
            e.startAttachment.reset();
            writeElement(i, e);
        }
        if (dangling(m_elements[i].endAttachment)) {
            CanvasElement e = m_elements[i];
            e.endAttachment.reset();
            writeElement(i, e);
        }
    }
}
