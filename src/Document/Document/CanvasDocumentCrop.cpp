#include "Document/Document/CanvasDocument.h"
#include "Document/Element/CropGeometry.h"
#include "Document/Element/FrameGeometry.h"

#include <cmath>

namespace {

// A vector of the element's own axes turned onto the canvas's (y down, clockwise rotation).
QPointF rotated(QPointF v, double theta) {
    return {v.x() * std::cos(theta) - v.y() * std::sin(theta),
            v.x() * std::sin(theta) + v.y() * std::cos(theta)};
}

// The offset of `point` from the centre of a frame of `size`; a side without length counts as centred.
QPointF offsetFromCentre(QPointF point, QSizeF size) {
    return {size.width() > 0 ? point.x() - size.width() / 2 : 0,
            size.height() > 0 ? point.y() - size.height() / 2 : 0};
}

// The size a picture area of `content` needs, and its natural size, for the element's frame.
void resizeForContent(CanvasElement& element, QSizeF content) {
    element.size = frameSize(element.framePreset, content);
    if (element.framePreset != FramePreset::none) {
        element.naturalSize = element.size;
    }
}

// Whole points: the origin rounded down, the far corner up.
QRectF integral(const QRectF& r) {
    return QRectF(QPointF(std::floor(r.left()), std::floor(r.top())),
                  QPointF(std::ceil(r.right()), std::ceil(r.bottom())));
}

} // namespace

std::optional<CanvasElement> CanvasDocument::croppableElement() const {
    if (m_selectedIDs.size() > 1) {
        return std::nullopt;
    }
    std::optional<CanvasElement> candidate = m_selectedIDs.isEmpty() && m_elements.size() == 1
                                                 ? std::optional(m_elements.first())
                                                 : selectedElement();
    if (!candidate || !candidate->isKind(CanvasElementKind::Type::image) || candidate->isLocked ||
        candidate->isHidden) {
        return std::nullopt;
    }
    return candidate;
}

void CanvasDocument::beginCrop() {
    const std::optional<CanvasElement> target = croppableElement();
    if (!target) {
        return;
    }
    selectOnly(target->id);
    setEditingTextID(std::nullopt);
    setTool(EditorTool::select);
    setCropSession(CropSession{target->id, framedContentRect(target->framePreset, target->size)});
}

void CanvasDocument::toggleCrop() {
    const ChangeBatch batch(*this);
    if (m_editingFeedback.cropSession) {
        commitCrop();
    } else {
        beginCrop();
    }
}

void CanvasDocument::commitCrop() {
    const ChangeBatch batch(*this);
    if (!m_editingFeedback.cropSession) {
        return;
    }
    const CropSession session = *m_editingFeedback.cropSession;
    setCropSession(std::nullopt);
    const std::optional<int> index = indexOfElement(session.id);
    if (!index) {
        return;
    }
    const CanvasElement old = m_elements[*index];
    const QRectF area = framedContentRect(old.framePreset, old.size);
    const QRectF kept = session.rect.normalized().intersected(area);
    if (kept.width() < 1 || kept.height() < 1 || integral(kept) == integral(area)) {
        return;
    }
    recordUndo(QStringLiteral("Crop"));
    CanvasElement changed = old;
    changed.cropRect = composedCropRect(old.cropRect, kept.translated(-area.topLeft()), area.size());
    resizeForContent(changed, kept.size());
    // The centre of the kept part stays on the canvas point it was on, along the element's axes.
    const QRectF newArea = framedContentRect(changed.framePreset, changed.size);
    const QPointF d = offsetFromCentre(kept.center(), old.size);
    const QPointF e = offsetFromCentre(newArea.center(), changed.size);
    changed.position = old.position + rotated(d, old.rotation) - rotated(e, old.rotation);
    writeElement(*index, changed);
    refreshAnchoredElements(old);
}

void CanvasDocument::resetCrop() {
    const ChangeBatch batch(*this);
    const std::optional<CanvasElement> selected = selectedElement();
    if (!selected || !selected->cropRect) {
        return;
    }
    const std::optional<int> index = selectedIndex();
    if (!index) {
        return;
    }
    recordUndo(QStringLiteral("Reset Crop"));
    const CanvasElement old = *selected;
    const QRectF area = framedContentRect(old.framePreset, old.size);
    const QRectF crop = *old.cropRect;
    CanvasElement changed = old;
    changed.cropRect.reset();
    resizeForContent(changed, uncroppedSize(area.size(), crop));
    // The point of the whole picture that was the centre of the visible part stays where it was.
    const QRectF newArea = framedContentRect(changed.framePreset, changed.size);
    const QPointF u(newArea.left() + crop.center().x() * newArea.width(),
                    newArea.top() + crop.center().y() * newArea.height());
    const QPointF d = offsetFromCentre(area.center(), old.size);
    const QPointF e = offsetFromCentre(u, changed.size);
    changed.position = old.position + rotated(d, old.rotation) - rotated(e, old.rotation);
    writeElement(*index, changed);
    refreshAnchoredElements(old);
}

void CanvasDocument::refreshAnchoredElements(const CanvasElement& oldHost) {
    const ChangeBatch batch(*this);
    const std::optional<CanvasElement> host = element(oldHost.id);
    if (!host) {
        return;
    }
    QList<QUuid> followers;
    for (int i = 0; i < m_elements.size(); ++i) {
        const CanvasElement e = m_elements[i];
        if (e.anchoredTo != host->id) {
            continue;
        }
        followers.append(e.id);
        if (!e.isKind(CanvasElementKind::Type::magnifier)) {
            continue;
        }
        // The source keeps looking at the same canvas spot, even one the crop cut away.
        const QPointF old(e.magnifierSource.x() * oldHost.size.width(),
                          e.magnifierSource.y() * oldHost.size.height());
        const QPointF local = rotated(oldHost.canvasPoint(old) - host->position, -host->rotation) +
                              QPointF(host->size.width() / 2, host->size.height() / 2);
        CanvasElement moved = e;
        moved.magnifierSource = QPointF(host->size.width() > 0 ? local.x() / host->size.width() : 0.5,
                                        host->size.height() > 0 ? local.y() / host->size.height() : 0.5);
        writeElement(i, moved);
    }
    for (const QUuid& id : followers) {
        refreshAnchor(id);
    }
}
