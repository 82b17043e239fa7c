/*
 * Ties elements to a host so that they follow it when it moves, resizes or turns. anchorElement
 * and refreshAnchor record where the follower sits on its host, moveAnchoredFollowers replays that
 * record against the changed host, and rehostAfterMove picks a new host picture after a drag.
 * Changes are made on a copy and stored with writeElement.
 */
#include "Document/Document/CanvasDocument.h"
#include "Document/Document/FollowerGeometry.h"

#include <cmath>

namespace {

using Type = CanvasElementKind::Type;

} // namespace

// Declines silently, leaving any earlier anchor in place, when the ids are equal, either element
// is missing, the host can't hold anchors or the element can't follow one.
void CanvasDocument::anchorElement(const QUuid& id, const QUuid& hostID) {
    const ChangeBatch batch(*this);
    if (id == hostID) {
        return;
    }
    const auto index = indexOfElement(id);
    const auto host = element(hostID);
    if (!index || !host || !canHoldAnchors(*host) || !m_elements[*index].canFollowHost()) {
        return;
    }
    CanvasElement follower = m_elements[*index];
    recordAnchor(follower, *host);
    follower.anchoredTo = hostID;
    writeElement(*index, follower);
}

// Keeps the same host but records the follower's present place on it. Without this, the host's
// next move would put the follower back at its old recorded spot.
void CanvasDocument::refreshAnchor(const QUuid& id) {
    const ChangeBatch batch(*this);
    const auto index = indexOfElement(id);
    if (!index || !m_elements[*index].anchoredTo) {
        return;
    }
    const auto host = element(*m_elements[*index].anchoredTo);
    if (!host || !canHoldAnchors(*host)) {
        return;
    }
    CanvasElement follower = m_elements[*index];
    recordAnchor(follower, *host);
    writeElement(*index, follower);
}

std::optional<QUuid> CanvasDocument::pictureCoveredMostBy(const CanvasElement& cover) const {
    std::optional<QUuid> picture;
    double most = 0;
    const QRectF reach = cover.bounds();
    for (auto it = m_elements.crbegin(); it != m_elements.crend(); ++it) {
        if (!it->isKind(Type::image) || it->isHidden || !canHoldAnchors(*it) ||
            !it->bounds().intersects(reach)) {
            continue;
        }
        // The walk runs from the top down and needs a strictly larger area, so of two pictures
        // covered equally the upper one wins, and a picture with no covered area is never chosen.
        if (const double area = areaOnHost(cover, *it); area > most) {
            most = area;
            picture = it->id;
        }
    }
    return picture;
}

void CanvasDocument::moveAnchoredFollowers(const CanvasElement& before, const CanvasElement& after) {
    const ChangeBatch batch(*this);
    if (before.position == after.position && before.size == after.size && before.rotation == after.rotation) {
        return;
    }
    // New places are all worked out before the first write, so they come from one consistent state
    // of the list.
    QList<std::pair<int, CanvasElement>> placed;
    for (int i = 0; i < m_elements.size(); ++i) {
        const CanvasElement& e = m_elements[i];
        if (e.anchoredTo == after.id && e.anchorCenter && e.anchorSize) {
            CanvasElement moved = e;
            placeOnHost(moved, after);
            placed.append({i, std::move(moved)});
        }
    }
    for (const auto& [index, moved] : placed) {
        writeElement(index, moved);
    }
}

void CanvasDocument::rehostAfterMove(const QUuid& id) {
    const ChangeBatch batch(*this);
    const auto index = indexOfElement(id);
    if (!index) {
        return;
    }
    const CanvasElement e = m_elements[*index];
    if (e.isKind(Type::image) || e.isLocked) {
        return;
    }
    // The host is selected too, so the pair is taken as moving together and keeps its tie.
    if (e.anchoredTo && m_selectedIDs.contains(*e.anchoredTo)) {
        return;
    }
    std::optional<int> imageIndex;
    for (int i = int(m_elements.size()) - 1; i >= 0; --i) {
        if (m_elements[i].isKind(Type::image) && m_elements[i].hitTest(e.position, 0)) {
            imageIndex = i;
            break;
        }
    }
    if (!imageIndex) {
        return;
    }
    const QUuid imageID = m_elements[*imageIndex].id;
    // A magnifier gets no anchor here, yet it is still raised above the picture below.
    if (e.canFollowHost() && !e.isKind(Type::magnifier) && e.anchoredTo != imageID) {
        anchorElement(id, imageID);
    }
    const int from = *indexOfElement(id);
    const int image = *indexOfElement(imageID);
    if (from < image) {
        // With [A, note, image], from is 1 and image is 2: taking the note leaves [A, image], and
        // inserting at 2 gives [A, image, note].
        QList<CanvasElement> elements = m_elements;
        const CanvasElement moving = elements.takeAt(from);
        elements.insert(image, moving); // the image moved down one place when `moving` left
        setElements(elements);
    }
}
