/*
 * Reads the frame of the selected element and puts a preset on the selected pictures.
 * applyFramePreset walks the selection and leaves each decision to applyFramePresetToElement,
 * which records an undo step only once it knows that the element will change.
 */
#include "Inspector/FramePresetChoice.h"

#include "Document/Document/CanvasDocument.h"
#include "Document/Element/FrameGeometry.h"

const QList<FramePreset>& framePresetsInOrder() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QList<FramePreset> presets{FramePreset::none, FramePreset::macWindow, FramePreset::browser,
                                            FramePreset::iPhone, FramePreset::macBook};
    return presets;
}

FramePreset currentFramePreset(const CanvasDocument& document) {
    const std::optional<CanvasElement> element = document.selectedElement();
    return element ? element->framePreset : FramePreset::none;
}

QString framePresetToolTip(const CanvasDocument& document) {
    return QStringLiteral("Frame \u2014 ") + framePresetTitle(currentFramePreset(document));
}

std::optional<QUuid> frameAddressElement(const CanvasDocument& document) {
    const std::optional<CanvasElement> element = document.selectedElement();
    if (element && element->framePreset == FramePreset::browser) {
        return element->id;
    }
    return std::nullopt;
}

bool applyFramePresetToElement(CanvasDocument& document, FramePreset preset, const QUuid& id) {
    const std::optional<CanvasElement> element = document.element(id);
    // Checked before recording, so a missing element, one that is no picture or an unchanged frame
    // leaves no empty undo step.
    if (!element || !element->isKind(CanvasElementKind::Type::image) || element->framePreset == preset) {
        return false;
    }
    document.recordUndo(QStringLiteral("Change Frame"));
    document.setFramePreset(id, preset);
    return true;
}

int applyFramePreset(CanvasDocument& document, FramePreset preset) {
    // In stacking order, so the steps come in an order that does not change from run to run.
    int changed = 0;
    for (const CanvasElement& element : document.selectedElements()) {
        changed += applyFramePresetToElement(document, preset, element.id) ? 1 : 0;
    }
    return changed;
}
