/*
 * Turns the document's elements into rows for the layer list and carries the list's clicks and
 * menu choices back to the document. The rows are copies, so they show the document as it was when
 * layerRows ran. Actions name their element by id, and the toggles and the menu look it up first,
 * because a row may outlast its element.
 */
#include "Inspector/LayersModel.h"

#include "Document/Document/CanvasDocument.h"

namespace {

// Sets the tool only when it differs, so repeated clicks in the list do not set it again.
void pickSelectTool(CanvasDocument& document) {
    if (document.tool() != EditorTool::select) {
        document.setTool(EditorTool::select);
    }
}

} // namespace

LayerRowState layerRowOf(const CanvasElement& element, bool selected) {
    return LayerRowState{element.id,
                         element.layerTitle(),
                         element.symbolName(),
                         element.acceptsColor(),
                         element.color,
                         element.isHidden,
                         element.isLocked,
                         element.isKind(CanvasElementKind::Type::text),
                         selected};
}

QList<LayerRowState> layerRows(const CanvasDocument& document) {
    QList<LayerRowState> rows;
    const QList<CanvasElement>& elements = document.elements();
    rows.reserve(elements.size());
    // Walked from the end, as the front-most element is stored last: elements A, B, C give the
    // rows C, B, A.
    for (auto it = elements.crbegin(); it != elements.crend(); ++it) {
        rows.append(layerRowOf(*it, document.selectedIDs().contains(it->id)));
    }
    return rows;
}

void clickLayer(CanvasDocument& document, const QUuid& id, bool extending) {
    document.select(id, extending);
    pickSelectTool(document);
}

void doubleClickLayer(CanvasDocument& document, const QUuid& id) {
    document.select(id, false);
    pickSelectTool(document);
    const std::optional<CanvasElement> element = document.element(id);
    // Elements of other kinds stay merely selected, and an id that is gone never starts editing.
    if (element && element->isKind(CanvasElementKind::Type::text)) {
        document.setEditingTextID(id);
    }
}

void toggleLayerHidden(CanvasDocument& document, const QUuid& id) {
    if (const std::optional<CanvasElement> element = document.element(id)) {
        // The title is read before the flip, so a visible element records "Hide". The selected
        // flag passed here has no bearing on it.
        document.recordUndo(layerRowOf(*element, false).visibilityTitle());
        document.toggleElementHidden(id);
    }
}

void toggleLayerLocked(CanvasDocument& document, const QUuid& id) {
    if (const std::optional<CanvasElement> element = document.element(id)) {
        // Recorded before the toggle, so that the step holds the old lock state.
        document.recordUndo(layerRowOf(*element, false).lockTitle());
        document.toggleElementLocked(id);
    }
}

QString layerMenuTitle(LayerMenuEntry entry) {
    switch (entry) {
    case LayerMenuEntry::bringToFront:
        return QStringLiteral("Bring to Front");
    case LayerMenuEntry::sendToBack:
        return QStringLiteral("Send to Back");
    case LayerMenuEntry::duplicate:
        return QStringLiteral("Duplicate");
    case LayerMenuEntry::remove:
        return QStringLiteral("Delete");
    }
    // Reached only by a value outside the enum, since each entry returns above.
    return {};
}

QString layerMenuSymbol(LayerMenuEntry entry) {
    switch (entry) {
    case LayerMenuEntry::bringToFront:
        return QStringLiteral("square.3.layers.3d.top.filled");
    case LayerMenuEntry::sendToBack:
        return QStringLiteral("square.3.layers.3d.bottom.filled");
    case LayerMenuEntry::duplicate:
        return QStringLiteral("plus.square.on.square");
    case LayerMenuEntry::remove:
        return QStringLiteral("trash");
    }
    return {};
}

void runLayerMenuEntry(CanvasDocument& document, const QUuid& id, LayerMenuEntry entry) {
    // Checked before selecting, because the entries below act on the selection and not on the id.
    if (!document.containsElement(id)) {
        return;
    }
    // Without extending, the row's element becomes the whole selection, so layers selected earlier
    // are not moved, copied or deleted with it.
    document.select(id, false);
    switch (entry) {
    case LayerMenuEntry::bringToFront:
        document.bringSelectionToFront();
        break;
    case LayerMenuEntry::sendToBack:
        document.sendSelectionToBack();
        break;
    case LayerMenuEntry::duplicate:
        document.duplicateSelection(24, 24);
        break;
    case LayerMenuEntry::remove:
        document.deleteSelection();
        break;
    }
}
