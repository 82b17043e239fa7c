#include "Inspector/StyleBarInputs.h"

#include "Document/Document/CanvasDocument.h"

StyleBarInputs StyleBarInputs::from(const CanvasDocument& document) {
    StyleBarInputs inputs;
    inputs.tool = document.tool();
    for (const CanvasElement& element : document.selectedElements()) {
        inputs.selectedIDs.append(element.id);
        Selected selected{ElementRenderSignature(element, false), element.rotation, element.isLocked,
                          element.calloutTarget.has_value()};
        selected.signature.kind.text.clear();
        selected.signature.kind.number = 0;
        inputs.selection.append(selected);
        if (element.type() == CanvasElementKind::Type::image) {
            ++inputs.selectedImageCount;
        }
    }
    inputs.canCrop = document.canCrop();
    if (const auto& crop = document.cropSession()) {
        inputs.croppingID = crop->id;
    }
    inputs.editingTextID = document.editingTextID();
    inputs.toolStyle = document.toolStyle();
    return inputs;
}
