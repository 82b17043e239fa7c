#pragma once

#include "Document/Document/EditorTool.h"
#include "Document/Document/ToolStyle.h"
#include "Rendering/ElementRenderSignature.h"

#include <QList>
#include <QUuid>
#include <optional>

class CanvasDocument;

// What the style bar shows, as one comparable value: the bar works its content out again only
// when this changes. A selected element counts by its look without its contents (the text of a
// note, the character of an emoji, the number of a step), its size and its place, so typing into
// a note, which grows it, leaves the value alone; its turn, lock and callout tail count, because
// the More actions menu and the Text box group show them.
struct StyleBarInputs {
    struct Selected {
        ElementRenderSignature signature;
        double rotation = 0;
        bool isLocked = false;
        bool hasCalloutTail = false;

        bool operator==(const Selected&) const = default;
    };

    EditorTool tool = EditorTool::select;
    QList<QUuid> selectedIDs; // in stacking order
    QList<Selected> selection;
    int selectedImageCount = 0;
    bool canCrop = false;
    std::optional<QUuid> croppingID;
    std::optional<QUuid> editingTextID;
    // The style new elements take.
    ToolStyle toolStyle;

    bool operator==(const StyleBarInputs&) const = default;

    static StyleBarInputs from(const CanvasDocument& document);
    // Whether `document` gives these inputs now (`from(document) == *this`). It reads the selection
    // in place, one element at a time, and builds no list of it: the bar asks after every change,
    // and a nudge of thousands of selected elements leaves the inputs as they were.
    bool holdFor(const CanvasDocument& document) const;
};
