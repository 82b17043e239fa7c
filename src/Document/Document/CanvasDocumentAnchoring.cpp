#include "Document/Document/CanvasDocument.h"

#include <cmath>

namespace {

using Type = CanvasElementKind::Type;

// The follower's centre, size and rotation relative to the host's unrotated frame.
void recordAnchor(CanvasElement& follower, const CanvasElement& host) {
    const double w = host.size.width();
    const double h = host.size.height();
    const double theta = host.rotation;
    const QPointF d = follower.position - host.position;
    const QPointF local(d.x() * std::cos(theta) + d.y() * std::sin(theta),
                        -d.x() * std::sin(theta) + d.y() * std::cos(theta));
    follower.anchorCenter = QPointF((local.x() + w / 2) / w, (local.y() + h / 2) / h);
    follower.anchorSize = QSizeF(follower.size.width() / w, follower.size.height() / h);
    follower.anchorRotation = follower.rotation - theta;
}

bool hasArea(const CanvasElement& e) {
    return e.size.width() > 0 && e.size.height() > 0;
}

} // namespace

void CanvasDocument::anchorElement(const QUuid& id, const QUuid& hostID) {
    const ChangeBatch batch(*this);
    if (id == hostID) {
        return;
    }
    const auto index = indexOfElement(id);
    const auto host = element(hostID);
    if (!index || !host || !hasArea(*host) || !m_elements[*index].canFollowHost()) {
        return;
    }
    CanvasElement follower = m_elements[*index];
    recordAnchor(follower, *host);
    follower.anchoredTo = hostID;
    writeElement(*index, follower);
}

void CanvasDocument::refreshAnchor(const QUuid& id) {
    const ChangeBatch batch(*this);
    const auto index = indexOfElement(id);
    if (!index || !m_elements[*index].anchoredTo) {
        return;
    }
    const auto host = element(*m_elements[*index].anchoredTo);
    if (!host || !hasArea(*host)) {
        return;
    }
    CanvasElement follower = m_elements[*index];
    recordAnchor(follower, *host);
    writeElement(*index, follower);
}

void CanvasDocument::moveAnchoredFollowers(const CanvasElement& before, const CanvasElement& after) {
    const ChangeBatch batch(*this);
    if (before.position == after.position && before.size == after.size && before.rotation == after.rotation) {
        return;
    }
    const double w = after.size.width();
    const double h = after.size.height();
    const double theta = after.rotation;
    QList<std::pair<int, CanvasElement>> placed;
    for (int i = 0; i < m_elements.size(); ++i) {
        const CanvasElement& e = m_elements[i];
        if (e.anchoredTo != after.id || !e.anchorCenter || !e.anchorSize) {
            continue;
        }
        CanvasElement moved = e;
        const QPointF local(e.anchorCenter->x() * w - w / 2, e.anchorCenter->y() * h - h / 2);
        moved.position =
            QPointF(after.position.x() + local.x() * std::cos(theta) - local.y() * std::sin(theta),
                    after.position.y() + local.x() * std::sin(theta) + local.y() * std::cos(theta));
        moved.size =
            QSizeF(std::max(1.0, e.anchorSize->width() * w), std::max(1.0, e.anchorSize->height() * h));
        if (e.anchorRotation) {
            moved.rotation = *e.anchorRotation + theta;
        }
        placed.append({i, moved});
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
    if (e.canFollowHost() && !e.isKind(Type::magnifier) && e.anchoredTo != imageID) {
        anchorElement(id, imageID);
    }
    const int from = *indexOfElement(id);
    const int image = *indexOfElement(imageID);
    if (from < image) {
        QList<CanvasElement> elements = m_elements;
        const CanvasElement moving = elements.takeAt(from);
        elements.insert(image, moving); // the image moved down one place when `moving` left
        setElements(elements);
    }
}
