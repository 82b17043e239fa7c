/*
 * Takes a snapshot of what the style bar depends on and later tells whether the document still
 * matches it. from walks the selected elements and stores their looks; holdFor makes the same walk
 * and compares as it goes, without building a second snapshot. An input added to from also has to
 * be compared in holdFor or sameSurroundings, or its changes go unnoticed.
 */
#include "Inspector/StyleBarInputs.h"

#include "Document/Document/CanvasDocument.h"
#include "Document/Element/ElementsWithIDs.h"

namespace {

bool isImage(const CanvasElement& element) {
    return element.type() == CanvasElementKind::Type::image;
}

StyleBarInputs::Selected selectedLook(const CanvasElement& element) {
    StyleBarInputs::Selected selected{ElementRenderSignature(element, false), element.rotation,
                                      element.isLocked, element.calloutTarget.has_value()};
    // Blanked so that a change of the text or the number alone still counts as the same look.
    selected.signature.kind.text.clear();
    selected.signature.kind.number = 0;
    return selected;
}

// Calls `visit` with each selected element in stacking order, read in place, until it answers false.
template <typename Visit> void forEachSelected(const CanvasDocument& document, const Visit& visit) {
    anyWithIDs(document.elements(), document.selectedIDs(),
               [&visit](const CanvasElement& e) { return !visit(e); });
}

// The inputs that are not the selection.
bool sameSurroundings(const StyleBarInputs& inputs, const CanvasDocument& document) {
    // Having no crop session has to match an empty croppingID, hence the optional on both sides
    // below.
    const auto& crop = document.cropSession();
    return inputs.tool == document.tool() && inputs.canCrop == document.canCrop() &&
           inputs.croppingID == (crop ? std::optional<QUuid>(crop->id) : std::nullopt) &&
           inputs.editingTextID == document.editingTextID() && inputs.toolStyle == document.toolStyle();
}

} // namespace

StyleBarInputs StyleBarInputs::from(const CanvasDocument& document) {
    StyleBarInputs inputs;
    inputs.tool = document.tool();
    inputs.selectedIDs.reserve(document.selectedIDs().size());
    inputs.selection.reserve(document.selectedIDs().size());
    forEachSelected(document, [&inputs](const CanvasElement& element) {
        // Filled in stacking order, not in order of selection; an identifier that names no element
        // adds nothing.
        inputs.selectedIDs.append(element.id);
        inputs.selection.append(selectedLook(element));
        inputs.selectedImageCount += isImage(element) ? 1 : 0;
        return true;
    });
    inputs.canCrop = document.canCrop();
    if (const auto& crop = document.cropSession()) {
        inputs.croppingID = crop->id;
    }
    inputs.editingTextID = document.editingTextID();
    inputs.toolStyle = document.toolStyle();
    return inputs;
}

bool StyleBarInputs::holdFor(const CanvasDocument& document) const {
    if (!sameSurroundings(*this, document)) {
        return false;
    }
    qsizetype next = 0;
    int images = 0;
    bool same = true;
    forEachSelected(document, [&](const CanvasElement& element) {
        // The length test comes first and guards both lookups, as a newly selected element can lie
        // past the stored lists.
        same = next < selectedIDs.size() && selectedIDs[next] == element.id &&
               selection[next] == selectedLook(element);
        ++next;
        images += isImage(element) ? 1 : 0;
        return same;
    });
    // The count of visited elements catches a selection that shrank: three stored and two visited
    // leaves next at 2.
    return same && next == selectedIDs.size() && images == selectedImageCount;
}
