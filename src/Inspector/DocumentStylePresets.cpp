/*
 * Takes a style snapshot from the selection or the document, and applies a preset's snapshot to
 * both as one undoable change.
 */
#include "Inspector/DocumentStylePresets.h"

#include "Document/Document/CanvasDocument.h"
#include "Inspector/StylePreset.h"

#include <cmath>

StyleSnapshot currentStyleSnapshot(const CanvasDocument& document) {
    if (const std::optional<CanvasElement> selected = document.selectedElement()) {
        return StyleSnapshot::fromElement(*selected, document);
    }
    return StyleSnapshot::fromDocument(document);
}

void applyStylePreset(CanvasDocument& document, const StylePreset& preset) {
    // Recorded ahead of the writes, so the step holds the canvas as it was before the preset.
    document.recordUndo(QStringLiteral("Apply Preset"));
    const CanvasDocument::ChangeBatch batch(document);
    const StyleSnapshot& style = preset.snapshot;
    style.applyToDocument(document);
    // The size reaches every marker on the canvas: a number that is not finite never does.
    if (std::isfinite(style.counterSize) && style.counterSize != document.counterSize()) {
        document.setCounterSize(style.counterSize);
    }
    document.updateSelectedElements([&style](CanvasElement& element) { style.applyToElement(element); });
    // Comes last, since the notes must have their new style before they are measured.
    document.refitSelectedText();
}
