#include "Document/Document/PastedCopies.h"

#include "Platform/InputLimits.h"

#include <QHash>
#include <algorithm>

PastedCopies pastedCopies(const QList<CanvasElement>& copied) {
    constexpr double offset = PastedCopies::offset;
    QHash<QUuid, QUuid> newIDs;
    newIDs.reserve(copied.size());
    for (const CanvasElement& element : copied) {
        newIDs.insert(element.id, QUuid::createUuid());
    }
    PastedCopies pasted;
    pasted.elements.reserve(copied.size());
    pasted.ids.reserve(copied.size());
    for (const CanvasElement& source : copied) {
        CanvasElement copy = source;
        copy.id = newIDs.value(source.id);
        // A copy is never moved past where a saved canvas may hold it: one near the edge of the
        // stored range stays at that edge, or the canvas would no longer save.
        const double edge = InputLimits::maxStoredCoordinate;
        copy.position = QPointF(std::clamp(copy.position.x() + offset, -edge, edge),
                                std::clamp(copy.position.y() + offset, -edge, edge));
        copy.isLocked = false;
        copy.isHidden = false;
        copy.groupID.reset();
        copy.startAttachment.reset();
        copy.endAttachment.reset();
        // A follower copied with its host follows the pasted host; one copied alone follows nothing,
        // or the first move of the old host would pull it back onto the original.
        if (copy.anchoredTo) {
            if (newIDs.contains(*copy.anchoredTo)) {
                copy.anchoredTo = newIDs.value(*copy.anchoredTo);
            } else {
                copy.anchoredTo.reset();
                copy.anchorCenter.reset();
                copy.anchorSize.reset();
                copy.anchorRotation.reset();
            }
        }
        if (copy.calloutAttachment && newIDs.contains(copy.calloutAttachment->hostID)) {
            copy.calloutAttachment->hostID = newIDs.value(copy.calloutAttachment->hostID);
            if (copy.calloutTarget) {
                *copy.calloutTarget += QPointF(offset, offset);
            }
        }
        pasted.ids.insert(copy.id);
        pasted.elements.append(std::move(copy));
    }
    return pasted;
}
