/*
 * Creates a magnifier lens over an image and re-aims an existing one. The spot a lens looks at is
 * stored as a unit point of its host image, so it is relative to the picture and not to the
 * canvas. Both operations look up the host first and stop without changing an element when it is
 * missing or not an image.
 */
#include "Document/Document/CanvasDocument.h"
#include "Document/Layout/MagnifierPlacement.h"

#include <algorithm>
#include <cmath>

namespace {

using Type = CanvasElementKind::Type;

// A press without a drag gives a rectangle of zero size; this floor is what the source rectangle
// is grown to.
constexpr double minimumSourceSide = 12;
constexpr double newLensShadow = 12;

// The == of QPointF is approximate, so the coordinates are compared exactly and even a tiny move
// counts as one.
bool samePoint(QPointF a, QPointF b) {
    return a.x() == b.x() && a.y() == b.y();
}

} // namespace

std::optional<QUuid> CanvasDocument::addMagnifier(const std::optional<QUuid>& hostID, QPointF from,
                                                  QPointF to) {
    const ChangeBatch batch(*this);
    const std::optional<CanvasElement> host = hostID ? element(*hostID) : std::nullopt;
    if (!host || !host->isKind(Type::image)) {
        return std::nullopt;
    }
    const QRectF source = grownToMinimum(QRectF(from, to).normalized(), minimumSourceSide);
    // A stored zoom below 1 would make the lens smaller than its source (or empty); the lens is sized
    // with the zoom it is drawn at.
    const QRectF lens = magnifierLensFrame(source, effectiveMagnifierZoom(m_toolStyle.magnifierZoom),
                                           m_settings.size.width(), m_settings.size.height());
    CanvasElement magnifier(QUuid::createUuid(), CanvasElementKind::of(Type::magnifier), lens.center(),
                            lens.size());
    magnifier.color = m_toolStyle.annotationColor;
    // The finite check has to come before the clamp, because std::clamp hands a NaN straight back.
    // A width of 1 becomes 2, 9 becomes 6, and infinity becomes 2 and not 6.
    magnifier.lineWidth =
        std::clamp(std::isfinite(m_toolStyle.lineWidth) ? m_toolStyle.lineWidth : 2.0, 2.0, 6.0);
    magnifier.magnifierZoom = m_toolStyle.magnifierZoom;
    magnifier.magnifierShape = m_toolStyle.magnifierShape;
    magnifier.magnifierSource = magnifierSourceUnitPoint(*host, source.center());
    magnifier.shadow = newLensShadow;
    // This is the size of the source area on the canvas, not the size of the lens.
    magnifier.naturalSize = source.size();
    return addBuiltElement(magnifier, QStringLiteral("Add Magnifier"), host->id);
}

void CanvasDocument::moveMagnifierSource(const QUuid& id, const std::optional<QUuid>& hostID,
                                         QPointF unitSource) {
    const ChangeBatch batch(*this);
    const std::optional<CanvasElement> magnifier = element(id);
    if (!magnifier || !magnifier->isKind(Type::magnifier) || magnifier->isLocked) {
        return;
    }
    // Without a host in the call, the magnifier keeps the one it is anchored to; naming another
    // image moves it over to that image.
    const std::optional<QUuid> hostRef = hostID ? hostID : magnifier->anchoredTo;
    const std::optional<CanvasElement> host = hostRef ? element(*hostRef) : std::nullopt;
    if (!host || !host->isKind(Type::image) || host->isHidden) {
        return;
    }
    const QPointF source = magnifierSourceUnitPoint(*host, host->canvasPointOfUnit(unitSource));
    // Returning before recordUndo keeps a move that ends where it began from leaving an undo step.
    if (samePoint(source, magnifier->magnifierSource) && magnifier->anchoredTo == host->id) {
        return;
    }
    recordUndo(QStringLiteral("Move Magnifier Source"));
    const std::optional<int> index = indexOfElement(id);
    if (!index) {
        return;
    }
    QList<CanvasElement> elements = m_elements;
    CanvasElement moved = elements[*index];
    moved.magnifierSource = source;
    moved.anchoredTo = host->id;
    // The lens keeps its place on the canvas, so its anchor records are worked out afresh against
    // the host, which may be a new one. A lens 100 wide on a host 400 wide gets an anchor width of
    // 0.25.
    moved.anchorCenter = host->unitPoint(host->localPoint(moved.position));
    moved.anchorSize =
        QSizeF(moved.size.width() / host->size.width(), moved.size.height() / host->size.height());
    moved.anchorRotation = moved.rotation - host->rotation;
    elements[*index] = moved;
    // The lens stays above the picture it shows.
    const int hostIndex = *indexOfElement(host->id);
    // Removing the lens shifts the host down by one, so inserting at the old host index lands
    // directly above it. With the lens at 1 and the host at 3, the host drops to 2 and the lens
    // goes in at 3.
    if (*index < hostIndex) {
        elements.removeAt(*index);
        elements.insert(hostIndex, moved);
    }
    setElements(elements);
}
