#include "Document/Document/CanvasDocument.h"
#include "Document/Document/FollowerGeometry.h"

#include <QHash>
#include <QSet>
#include <algorithm>

// Moving the selection by a fixed offset does what an update of each selected element does (its
// followers follow, tied ends and callout tips stay on it, it is anchored to the picture it lands
// on and kept above it), but in a few passes over the list: a nudge of thousands of pasted
// elements then costs about as much as one pass, not one pass per selected element.

namespace {

using Type = CanvasElementKind::Type;

bool isPlacedByHost(const CanvasElement& e, const QSet<QUuid>& movedIDs) {
    return e.anchoredTo && e.anchorCenter && e.anchorSize && movedIDs.contains(*e.anchoredTo);
}

QHash<QUuid, int> indexByID(const QList<CanvasElement>& elements) {
    QHash<QUuid, int> index;
    index.reserve(elements.size());
    for (int i = 0; i < elements.size(); ++i) {
        index.insert(elements[i].id, i);
    }
    return index;
}

} // namespace

void CanvasDocument::offsetSelectedElements(double dx, double dy) {
    const ChangeBatch batch(*this);
    QList<CanvasElement> elements = m_elements;
    const QHash<QUuid, int> index = indexByID(elements);
    const auto host = [&](const QUuid& id) -> const CanvasElement* {
        const auto found = index.constFind(id);
        return found == index.constEnd() ? nullptr : &elements[*found];
    };

    // A selected follower of a selected host goes with its host.
    QSet<QUuid> movedIDs;
    for (const QUuid& id : m_selectedIDs) {
        if (index.contains(id)) {
            movedIDs.insert(id);
        }
    }
    QSet<QUuid> carried;
    for (const QUuid& id : std::as_const(movedIDs)) {
        if (isPlacedByHost(elements[index.value(id)], movedIDs)) {
            carried.insert(id);
        }
    }
    movedIDs.subtract(carried);
    if (movedIDs.isEmpty()) {
        return;
    }

    // Where each moved element sits, in the order of the list.
    QList<int> moved;
    moved.reserve(movedIDs.size());
    for (const QUuid& id : std::as_const(movedIDs)) {
        moved.append(index.value(id));
    }
    std::sort(moved.begin(), moved.end());
    QList<QPointF> positionsBefore;
    positionsBefore.reserve(moved.size());
    for (const int i : std::as_const(moved)) {
        CanvasElement& e = elements[i];
        positionsBefore.append(e.position);
        e.position += QPointF(dx, dy);
        e.normalizeArrowFrame();
    }

    // Followers, tied ends and callout tips of the moved elements.
    for (CanvasElement& other : elements) {
        if (isPlacedByHost(other, movedIDs)) {
            placeOnHost(other, *host(*other.anchoredTo));
        }
        if (other.calloutAttachment && movedIDs.contains(other.calloutAttachment->hostID)) {
            other.calloutTarget =
                host(other.calloutAttachment->hostID)->canvasPointOfUnit(other.calloutAttachment->unit);
        }
        const bool startTied = other.startAttachment && movedIDs.contains(other.startAttachment->hostID);
        const bool endTied = other.endAttachment && movedIDs.contains(other.endAttachment->hostID);
        if (other.kind.hasEnds() && (startTied || endTied)) {
            const QPointF start =
                startTied
                    ? host(other.startAttachment->hostID)->canvasPointOfUnit(other.startAttachment->unit)
                    : other.canvasPointOfUnit(other.kind.start);
            const QPointF end =
                endTied ? host(other.endAttachment->hostID)->canvasPointOfUnit(other.endAttachment->unit)
                        : other.canvasPointOfUnit(other.kind.end);
            other.placeLineEnds(start, end);
        }
    }

    // The moved elements themselves: a free callout tip comes along, a tie that no longer meets
    // its host lets go, an anchor is recorded anew.
    const auto holds = [&](const std::optional<PointAttachment>& tie, QPointF point) {
        const CanvasElement* tiedTo = tie ? host(tie->hostID) : nullptr;
        return tiedTo && tieMeets(*tie, *tiedTo, point);
    };
    for (qsizetype m = 0; m < moved.size(); ++m) {
        CanvasElement& e = elements[moved[m]];
        if (e.calloutTarget && !e.calloutAttachment) {
            *e.calloutTarget += e.position - positionsBefore[m];
        }
        if (e.kind.hasEnds()) {
            if (e.startAttachment && !holds(e.startAttachment, e.canvasPointOfUnit(e.kind.start))) {
                e.startAttachment.reset();
            }
            if (e.endAttachment && !holds(e.endAttachment, e.canvasPointOfUnit(e.kind.end))) {
                e.endAttachment.reset();
            }
        }
        const CanvasElement* anchorHost = e.anchoredTo ? host(*e.anchoredTo) : nullptr;
        if (anchorHost && canHoldAnchors(*anchorHost)) {
            recordAnchor(e, *anchorHost);
        }
    }

    // An annotation moved onto a picture is anchored to the topmost one under its centre and kept
    // above it; those kept above one picture keep their order among themselves.
    QList<int> pictures;
    QList<QRectF> pictureBounds;
    for (int i = 0; i < elements.size(); ++i) {
        if (elements[i].isKind(Type::image)) {
            pictures.append(i);
            pictureBounds.append(elements[i].bounds());
        }
    }
    QHash<int, QList<int>> raisedAbove;
    QSet<int> raised;
    for (int i = 0; i < elements.size() && !pictures.isEmpty(); ++i) {
        CanvasElement& e = elements[i];
        if (!movedIDs.contains(e.id) || e.isKind(Type::image) || e.isLocked ||
            (e.anchoredTo && m_selectedIDs.contains(*e.anchoredTo))) {
            continue;
        }
        std::optional<int> picture;
        for (qsizetype p = pictures.size() - 1; p >= 0; --p) {
            if (pictureBounds[p].contains(e.position) && elements[pictures[p]].hitTest(e.position, 0)) {
                picture = pictures[p];
                break;
            }
        }
        if (!picture) {
            continue;
        }
        const CanvasElement& image = elements[*picture];
        if (e.canFollowHost() && !e.isKind(Type::magnifier) && e.anchoredTo != image.id &&
            canHoldAnchors(image)) {
            recordAnchor(e, image);
            e.anchoredTo = image.id;
        }
        if (i < *picture) {
            raisedAbove[*picture].append(i);
            raised.insert(i);
        }
    }
    if (!raised.isEmpty()) {
        QList<CanvasElement> ordered;
        ordered.reserve(elements.size());
        for (int i = 0; i < elements.size(); ++i) {
            if (!raised.contains(i)) {
                ordered.append(elements[i]);
            }
            for (const int above : raisedAbove.value(i)) {
                ordered.append(elements[above]);
            }
        }
        elements = std::move(ordered);
    }
    setElements(elements);
}
