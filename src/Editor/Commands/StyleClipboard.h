#pragma once

#include "Document/Element/CanvasElement.h"

#include <optional>

class CanvasDocument;

// The style that Copy Style took from an element, kept in memory apart from the system clipboard,
// and Paste Style, which puts it on every selected element. What belongs to the target itself
// (its turn, size, ties to other elements, crop, magnified spot, frame and address, and its colour
// where it takes none) stays the target's.
class StyleClipboard {
public:
    bool hasStyle() const { return m_source.has_value(); }
    // Keeps the selection's representative element; nothing when nothing is selected.
    void copy(const CanvasDocument& document);
    // One "Paste Style" step; nothing without a copied style.
    void paste(CanvasDocument& document) const;

    // The style of `source` on `target`, keeping what is the target's own.
    static CanvasElement styled(const CanvasElement& target, const CanvasElement& source);

private:
    std::optional<CanvasElement> m_source;
};
