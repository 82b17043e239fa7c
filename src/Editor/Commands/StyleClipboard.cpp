#include "Editor/Commands/StyleClipboard.h"

#include "Document/Document/CanvasDocument.h"

void StyleClipboard::copy(const CanvasDocument& document) {
    if (const std::optional<CanvasElement> selected = document.selectedElement()) {
        m_source = selected;
    }
}

void StyleClipboard::paste(CanvasDocument& document) const {
    if (!m_source) {
        return;
    }
    document.recordUndo(QStringLiteral("Paste Style"));
    document.updateSelectedElements([this](CanvasElement& element) { element = styled(element, *m_source); });
    document.refitSelectedText();
}

CanvasElement StyleClipboard::styled(const CanvasElement& target, const CanvasElement& source) {
    CanvasElement result = target;
    result.copyAttributes(source);
    result.rotation = target.rotation;
    result.naturalSize = target.naturalSize;
    result.anchoredTo = target.anchoredTo;
    result.anchorCenter = target.anchorCenter;
    result.anchorSize = target.anchorSize;
    result.anchorRotation = target.anchorRotation;
    result.textWrapWidth = target.textWrapWidth;
    result.calloutTarget = target.calloutTarget;
    result.calloutAttachment = target.calloutAttachment;
    result.framePreset = target.framePreset;
    result.frameURL = target.frameURL;
    // A crop and a magnified spot are places on the target's own picture, not style: another
    // element's would cut or magnify the wrong part, or a part outside the picture.
    result.cropRect = target.cropRect;
    result.magnifierSource = target.magnifierSource;
    if (!target.acceptsColor()) {
        result.color = target.color;
    }
    return result;
}
