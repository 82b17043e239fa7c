/*
 * Changes single elements by id and brings what depends on them into line. The named setters are
 * small callbacks handed to updateElement, which edits a copy, writes it back, and then updates
 * followers, attachments and anchors. An id that is not in the document changes no element. None
 * of these methods calls recordUndo, so a caller that wants a step must record it.
 */
#include "Document/Document/CanvasDocument.h"

#include <numbers>

// `index` must be valid. The edit goes through a copy of the list and setElements, so each write
// costs a pass over the list; for a large selection, offsetSelectedElements avoids repeating that.
void CanvasDocument::writeElement(int index, const CanvasElement& element) {
    QList<CanvasElement> elements = m_elements;
    elements[index] = element;
    setElements(elements);
}

// `change` works on a copy, which reaches the document only after it returns. It must leave the id
// alone, because the later steps look the element up by it.
void CanvasDocument::updateElement(const QUuid& id, const std::function<void(CanvasElement&)>& change) {
    const ChangeBatch batch(*this);
    const std::optional<int> index = indexOfElement(id);
    if (!index) {
        return;
    }
    const CanvasElement before = m_elements[*index];
    CanvasElement changed = before;
    change(changed);
    // Decided before normalizeArrowFrame, so that its adjustments cannot alter the answer. Going
    // from (0, 0) to (10, 0) at the same size and angle is a pure move; placing the element in a
    // rectangle of another size is not.
    const bool pureMove = changed.position != before.position && changed.size == before.size &&
                          changed.rotation == before.rotation;
    changed.normalizeArrowFrame();
    writeElement(*index, changed);
    moveAnchoredFollowers(before, changed);
    // Read again from the document, since the steps before may have written the element too.
    if (const auto current = element(id)) {
        reanchorAttachments(before, *current);
    }
    if (const auto current = element(id); current && current->anchoredTo) {
        refreshAnchor(id);
    }
    // Only a pure move looks for a new host; resizing or turning an element keeps the one it has.
    if (pureMove) {
        rehostAfterMove(id);
    }
}

void CanvasDocument::setElementCropFractions(const QUuid& id, double x, double y, double width,
                                             double height) {
    updateElement(id, [&](CanvasElement& e) { e.applyCropRect(QRectF(x, y, width, height)); });
}

void CanvasDocument::setElementCornerRadius(const QUuid& id, double radius) {
    updateElement(id, [&](CanvasElement& e) { e.cornerRadius = radius; });
}

void CanvasDocument::setElementShadowEnabled(const QUuid& id, bool on) {
    updateElement(id, [&](CanvasElement& e) { e.shadowEnabled = on; });
}

// `y` is the centre of the element, not its top. On a canvas 800 wide the x becomes 400.
void CanvasDocument::setElementCentredPosition(const QUuid& id, QSizeF canvasSize, double y) {
    updateElement(id, [&](CanvasElement& e) { e.position = QPointF(canvasSize.width() * 0.5, y); });
}

void CanvasDocument::placeElementInRect(const QUuid& id, const QRectF& rect) {
    updateElement(id, [&](CanvasElement& e) {
        // Without rotation the element's frame matches `rect` exactly.
        e.rotation = 0;
        e.size = rect.size();
        e.position = rect.center();
    });
}

void CanvasDocument::removeCalloutTail(const QUuid& id) {
    updateElement(id, [](CanvasElement& e) {
        e.calloutTarget.reset();
        // The attachment has to go with the target, or the next move of its host would set the
        // target again.
        e.calloutAttachment.reset();
    });
}

void CanvasDocument::moveCalloutTail(const QUuid& id, QPointF point) {
    const SnapCandidate snapped = snapCandidate(point, id);
    // The same candidate gives the highlighted target and the tip position, so the two agree.
    setActiveSnapTarget(snapped.target);
    updateElement(id, [&](CanvasElement& e) { e.calloutTarget = snapped.point; });
}

void CanvasDocument::setCalloutStyle(const QUuid& id, std::optional<CalloutStyle> style) {
    updateElement(id, [&](CanvasElement& e) { e.applyCalloutStyle(style); });
}

// Does not measure the text again; setMaterial calls resizeText afterwards for that.
void CanvasDocument::setElementRoundedTextStyle(const QUuid& id) {
    updateElement(id, [](CanvasElement& e) { e.textStyle = TextFontStyle::rounded; });
}

// `translation` is the total from `origin`, not a step from the last call. From (100, 100), calls
// with (5, 0) and then (8, 0) end at x 108, not 113.
void CanvasDocument::moveElement(const QUuid& id, QPointF origin, QPointF translation) {
    updateElement(id, [&](CanvasElement& e) { e.position = origin + translation; });
}

void CanvasDocument::resizeElementKeepingAnchor(const QUuid& id, QSizeF size, QPointF unit,
                                                QPointF canvasPoint) {
    updateElement(id, [&](CanvasElement& e) {
        // Set first, so that centerForPinnedPoint works on the resized element.
        e.size = size;
        e.position = e.centerForPinnedPoint(unit, canvasPoint);
    });
}

void CanvasDocument::setElementFrameRect(const QUuid& id, const QRectF& rect, QPointF start, QPointF end) {
    updateElement(id, [&](CanvasElement& e) { e.applyResizedFrame(rect, start, end); });
}

void CanvasDocument::setArrowBend(const QUuid& id, double bend) {
    updateElement(id, [&](CanvasElement& e) { e.applyArrowBend(bend); });
}

void CanvasDocument::setElementRotationDegrees(const QUuid& id, double degrees) {
    updateElement(id, [&](CanvasElement& e) { e.rotation = degrees * std::numbers::pi / 180; });
}

// The box keeps its size until resizeText or a refit measures it without a limit.
void CanvasDocument::clearTextWrapWidth(const QUuid& id) {
    updateElement(id, [](CanvasElement& e) { e.textWrapWidth.reset(); });
}

// The operations named after one kind leave every other kind alone, so a stray id cannot, say,
// replace a picture by a step marker.

void CanvasDocument::setFramePreset(const QUuid& id, FramePreset preset) {
    updateElement(id, [&](CanvasElement& e) {
        if (e.isKind(CanvasElementKind::Type::image)) {
            e.applyFramePreset(preset);
        }
    });
}

void CanvasDocument::setElementFrameURL(const QUuid& id, const QString& address) {
    updateElement(id, [&](CanvasElement& e) { e.frameURL = address; });
}

void CanvasDocument::setCounterValue(const QUuid& id, int value) {
    updateElement(id, [&](CanvasElement& e) {
        if (e.isKind(CanvasElementKind::Type::counter)) {
            e.kind.number = value;
        }
    });
}

void CanvasDocument::toggleElementHidden(const QUuid& id) {
    updateElement(id, [](CanvasElement& e) { e.isHidden = !e.isHidden; });
}

// updateElement does not look at the lock, which is why a locked element can be unlocked through
// it. Callers that must respect the lock check it themselves, as rotateSelection does.
void CanvasDocument::toggleElementLocked(const QUuid& id) {
    updateElement(id, [](CanvasElement& e) { e.isLocked = !e.isLocked; });
}

void CanvasDocument::resetElementRotation(const QUuid& id) {
    updateElement(id, [](CanvasElement& e) { e.rotation = 0; });
}
